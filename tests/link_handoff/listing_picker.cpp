/*
 * Accepts a link if the main program's filter passes it and no added row has the same URL.
 */
#include "tests/link_handoff/listing_picker.h"

#include "shared/links/file_type_filter.h"

namespace harvexa::test {

bool ListingPicker::AcceptLink(const std::string& url) {
    ++links_offered_;
    return MatchesFileTypeFilter(url, FilterModule::MainProgram) && listed_.count(url) == 0;
}

// A URL counts as a duplicate from here on; acceptance alone does not record it.
void ListingPicker::AddLinkRow(const std::string& url, const std::string& referer, bool ticked) {
    rows_.push_back({url, referer, ticked});
    listed_.insert(url);
}

}  // namespace harvexa::test
