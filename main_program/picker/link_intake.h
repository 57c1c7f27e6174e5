#pragma once

#include "main_program/picker/page_grab.h"
#include "shared/link_handoff/handoff_reader.h"

namespace harvexa {

// Where the picker's links come from while it initialises.
class ILinkIntake {
public:
    virtual ~ILinkIntake() = default;

    // Adds the links through the picker; true when the page grab dealt with a highlighted
    // area ("SelectionHandled").
    virtual bool ReceiveLinks(IHandoffPicker& picker) = 0;
};

// The links of a running hand-off, else those of the foreground browser window.
class HandoffLinkIntake final : public ILinkIntake {
public:
    explicit HandoffLinkIntake(IPageGrab& grab) : grab_(grab) {}

    bool ReceiveLinks(IHandoffPicker& picker) override;

private:
    IPageGrab& grab_;
};

}  // namespace harvexa
