#include "shared/link_handoff/handoff_reader.h"

#include "shared/channels/field_text.h"
#include "shared/link_handoff/handoff_objects.h"

namespace harvexa {

namespace {

void TakeLinks(CHandoffObjects& objects, IHandoffPicker& picker) {
    const std::uint32_t transfer = objects.TransferNumber().load();
    const LinkHandoffBlock& block = objects.Block();
    while (objects.Active().load() != 0 && objects.TransferNumber().load() == transfer) {
        if (objects.LinkReady().Wait(kLinkReadyPollMs) != kobj::WaitResult::Signalled) continue;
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
    if (!objects.Open() || objects.Active().load() == 0) {
        objects.Close();
        readForegroundBrowser();
        return ReceiveOutcome::NoTransfer;
    }
    TakeLinks(objects, picker);
    objects.Close();
    return ReceiveOutcome::Received;
}

}  // namespace harvexa
