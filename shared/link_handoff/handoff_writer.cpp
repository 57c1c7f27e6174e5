#include "shared/link_handoff/handoff_writer.h"

#include "platform/kernel_objects/named_mutex.h"
#include "shared/channels/field_text.h"
#include "shared/link_handoff/handoff_objects.h"
#include "shared/link_handoff/main_program_start.h"

namespace harvexa {

namespace {

void Transfer(CHandoffObjects& objects, const std::vector<const std::string*>& links, const std::string& referer,
              const std::string& programPath, HandoffResult& result) {
    // Tells a reader of an earlier transfer that these links are not its own.
    objects.TransferNumber().fetch_add(1);
    // Signals left by a transfer whose reader or writer gave up belong to nobody now.
    objects.LinkReady().Wait(0);
    objects.LinkTaken().Wait(0);

    objects.Active().store(1);
    if (!StartMainProgram(programPath)) {
        objects.Active().store(0);
        result.outcome = HandoffOutcome::ProgramNotFound;
        return;
    }

    result.refererTooLong = !FitsField(referer, kLinkFieldSize);
    LinkHandoffBlock& block = objects.Block();
    CopyToField(block.LinkReferer, result.refererTooLong ? std::string() : referer);
    // Cleared once; from then on each link overwrites only what the one before it used.
    CopyToField(block.LinkUrl, std::string_view());
    std::size_t urlBytesUsed = 0;
    result.outcome = HandoffOutcome::Completed;
    for (const std::string* link : links) {
        urlBytesUsed = OverwriteField(block.LinkUrl, *link, urlBytesUsed);
        objects.Active().store(1);
        objects.LinkReady().Set();
        if (objects.LinkTaken().Wait(kLinkTakenWaitMs) != kobj::WaitResult::Signalled) {
            result.outcome = HandoffOutcome::ReaderStopped;
            break;
        }
        ++result.linksTaken;
    }
    objects.Active().store(0);
}

}  // namespace

HandoffResult HandOffLinks(const std::vector<std::string>& links, const std::string& referer,
                           const std::string& programFolder, IHandoffMessages& messages) {
    HandoffResult result;
    std::vector<const std::string*> fitting;
    fitting.reserve(links.size());
    for (const std::string& link : links) {
        if (FitsField(link, kLinkFieldSize)) {
            fitting.push_back(&link);
        } else {
            ++result.linksTooLong;
        }
    }
    if (fitting.empty()) {
        result.outcome = HandoffOutcome::NothingToHandOff;
        return result;
    }
    const std::string programPath = MainProgramPath(programFolder);
    kobj::NamedMutex writers;
    if (!writers.Open(kHandoffWriterMutexName)) return result;
    const kobj::LockResult lock = writers.Lock(kobj::kInfinite);
    if (lock != kobj::LockResult::Obtained && lock != kobj::LockResult::Abandoned) return result;
    CHandoffObjects objects;
    if (objects.Open()) {
        Transfer(objects, fitting, referer, programPath, result);
        objects.Close();
    }
    writers.Unlock();
    writers.Close();
    // Shown once the transfer is closed, so that an unanswered box holds up no other writer.
    if (result.outcome == HandoffOutcome::ProgramNotFound) messages.ShowMessage("Unable to find " + programPath);
    return result;
}

}  // namespace harvexa
