#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "shared/link_handoff/handoff_reader.h"

namespace harvexa::test {

// A link picker as the main program's: the main program's file-type filter, then the exact
// duplicate test, with a hash set beside the ordered rows so a long list stays linear.
class ListingPicker : public IHandoffPicker {
public:
    struct Row {
        std::string url;
        std::string referer;
        bool ticked = false;
    };

    bool AcceptLink(const std::string& url) override;
    void SetCurrentReferer(const std::string& referer) override { current_referer_ = referer; }
    void AddLinkRow(const std::string& url, const std::string& referer, bool ticked) override;

    const std::vector<Row>& Rows() const { return rows_; }
    const std::string& CurrentReferer() const { return current_referer_; }
    std::size_t LinksOffered() const { return links_offered_; }

private:
    std::vector<Row> rows_;
    std::unordered_set<std::string> listed_;
    std::string current_referer_;
    std::size_t links_offered_ = 0;
};

}  // namespace harvexa::test
