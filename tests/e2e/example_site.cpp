/*
 * Answers HTTP requests with files read from a folder on disk at the time of each request, and can
 * hold one of them half-way through its body. Anything that is not a regular file inside the
 * folder gets a 404.
 */
#include "tests/e2e/example_site.h"

#include "shared/links/file_type_filter.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

// The server is the last member, so the fields its callback reads are set before it starts and
// outlive it.
ExampleSite::ExampleSite(std::string slow_file, std::chrono::milliseconds hold)
    : folder_(HARVEXA_EXAMPLE_SITE),
      slow_file_(std::move(slow_file)),
      hold_(hold),
      server_([this](const RecordedRequest& request) { return Answer(request); }) {}

std::size_t ExampleSite::PickerRows() const {
    std::size_t rows = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder_ / "files")) {
        rows += MatchFilterList(file.path().filename().string(), kMainProgramDefaultFilter);
    }
    return rows;
}

ScriptedReply ExampleSite::Answer(const RecordedRequest& request) const {
    // Dropping the leading slash keeps the join below from replacing the folder with an absolute
    // path. Normalising moves any remaining ".." to the front: "/files/../../x" becomes "../x" and
    // is refused.
    const std::filesystem::path relative = std::filesystem::path(request.Target()).relative_path().lexically_normal();
    const std::filesystem::path file = folder_ / relative;
    if (relative.empty() || *relative.begin() == ".." || !std::filesystem::is_regular_file(file)) {
        return TextReply(404, "not found");
    }
    ScriptedReply reply = TextReply(200, ReadTextFile(file));
    reply.honour_range = true;
    if (file.extension() == ".html") reply.headers.emplace_back("Content-Type", "text/html");
    if (file.filename() == slow_file_) {
        reply.hold_after = reply.body.size() / 2;
        reply.hold_for = hold_;
    }
    return reply;
}

}  // namespace harvexa::test
