#include "shared/link_handoff/handoff_reader.h"

#include "platform/kernel_objects/named_mutex.h"
#include "shared/channels/field_text.h"
#include "shared/link_handoff/handoff_objects.h"

namespace harvexa {

namespace {

// A writer holds the writers' mutex from before it sets Active until after it clears it, so a
// mutex that can be had while Active is set was left by a writer that died mid-transfer (the
// kernel releases it). Active is cleared under the mutex, where no writer can be running.
bool WriterGone(kobj::NamedMutex& writers, CHandoffObjects& objects) {
    const kobj::LockResult lock = writers.Lock(0);
    if (lock != kobj::LockResult::Obtained && lock != kobj::LockResult::Abandoned) return false;
    objects.Active().store(0);
    writers.Unlock();
    return true;
}

void TakeLinks(CHandoffObjects& objects, kobj::NamedMutex& writers, IHandoffPicker& picker) {
    const std::uint32_t transfer = objects.TransferNumber().load();
    const LinkHandoffBlock& block = objects.Block();
    while (objects.Active().load() != 0 && objects.TransferNumber().load() == transfer) {
        if (objects.LinkReady().Wait(kLinkReadyPollMs) != kobj::WaitResult::Signalled) {
            // A live writer sets the next link at once, so only a quiet channel needs the look.
            if (WriterGone(writers, objects)) return;
            continue;
        }
        if (objects.TransferNumber().load() != transfer) {
            // The link belongs to the next writer's reader: give the signal back.
            objects.LinkReady().Set();
            return;
        }
        const std::string url = ReadField(block.LinkUrl);
        const std::string referer = ReadField(block.LinkReferer);
        picker.SetCurrentReferer(referer);
        if (picker.AcceptLink(url)) picker.AddLinkRow(url, referer, true);
        objects.LinkTaken().Set();
    }
}

}  // namespace

ReceiveOutcome ReceiveLinks(IHandoffPicker& picker, const std::function<void()>& readForegroundBrowser) {
    CHandoffObjects objects;
    kobj::NamedMutex writers;
    if (!objects.Open() || !writers.Open(kHandoffWriterMutexName) || objects.Active().load() == 0 ||
        WriterGone(writers, objects)) {
        writers.Close();
        objects.Close();
        readForegroundBrowser();
        return ReceiveOutcome::NoTransfer;
    }
    TakeLinks(objects, writers, picker);
    writers.Close();
    objects.Close();
    return ReceiveOutcome::Received;
}

}  // namespace harvexa
