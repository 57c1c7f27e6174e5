/*
 * Opens the four shared objects of the link hand-off as a unit: either all are open or none stays
 * open.
 */
#include "shared/link_handoff/handoff_objects.h"

#include "shared/channels/object_names.h"

namespace harvexa {

static_assert(offsetof(LinkHandoffBlock, Active) == 0, "Active() reads the block's first word");

bool CHandoffObjects::Open() {
    // Stops at the first failure; Close then runs on all four, including those not yet opened.
    if (block_.Open(kLinkHandoffBlockName, sizeof(LinkHandoffBlock)) &&
        transfer_.Open(kHandoffTransferBlockName, sizeof(std::uint32_t)) && link_ready_.Open(kLinkReadyEventName) &&
        link_taken_.Open(kLinkTakenEventName)) {
        return true;
    }
    Close();
    return false;
}

void CHandoffObjects::Close() {
    link_taken_.Close();
    link_ready_.Close();
    transfer_.Close();
    block_.Close();
}

}  // namespace harvexa
