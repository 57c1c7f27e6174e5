#pragma once

// A document as the extension read it in one go (docs/page-grab.md, "What the extension
// reads"), offered through the document view. A snapshot that does not have the expected
// shape throws BrowserError when read.

#include <memory>

#include <nlohmann/json.hpp>

#include "main_program/page_grab/browser_view.h"

namespace harvexa {

class PageSnapshot final : public IPageDocument {
public:
    // `node` is a document object inside `whole`, which it keeps alive.
    PageSnapshot(std::shared_ptr<const nlohmann::json> whole, const nlohmann::json& node);

    std::string Url() const override;
    std::vector<DocumentLink> Links() const override;
    std::size_t FrameCount() const override;
    FrameRead Frame(std::size_t index) const override;
    std::string SelectionType() const override;
    std::string SelectionHtml() const override;
    std::string FirstBaseHref() const override;

private:
    std::shared_ptr<const nlohmann::json> whole_;
    const nlohmann::json& node_;
};

}  // namespace harvexa
