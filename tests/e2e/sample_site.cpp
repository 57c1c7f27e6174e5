/*
 * Serves a small made-up download page and the files it links, with bodies generated from a size
 * and a seed so that a test can check the saved bytes without keeping copies. One file can be held
 * half-way, and the server's request log shows what was asked for.
 */
#include "tests/e2e/sample_site.h"

#include <numeric>

namespace harvexa::test {

SampleSite::SampleSite(std::vector<SampleFile> files, std::string slow_file, std::chrono::milliseconds hold)
    : files_(std::move(files)),
      slow_file_(std::move(slow_file)),
      hold_(hold),
      server_([this](const RecordedRequest& request) { return Answer(request); }) {}

std::uint64_t SampleSite::TotalSize() const {
    // The sum takes the type of the start value; a plain 0 would add up in int.
    return std::accumulate(files_.begin(), files_.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const SampleFile& file) { return sum + file.size; });
}

std::size_t SampleSite::RequestsFor(const std::string& name) const {
    std::size_t count = 0;
    // Each comparison adds 1 or 0. The method is not looked at, so size checks and downloads both
    // count.
    for (const auto& request : server_.Requests()) count += request.Target() == "/files/" + name;
    return count;
}

ScriptedReply SampleSite::Answer(const RecordedRequest& request) const {
    if (request.Target() == "/index.html") {
        std::string page = "<html><head><title>Sample downloads</title></head><body><ul>\n";
        for (const auto& file : files_) page += "<li><a href=\"files/" + file.name + "\">" + file.name + "</a></li>\n";
        // Two extra links that are not in the file list: following either gives a 404, but the
        // request is still recorded.
        page += "<li><a href=\"files/notes.txt\">notes</a></li>\n<li><a href=\"other.html\">other page</a></li>\n";
        page += "</ul></body></html>\n";
        ScriptedReply reply = TextReply(200, page);
        reply.headers.emplace_back("Content-Type", "text/html");
        return reply;
    }
    for (const auto& file : files_) {
        if (request.Target() != "/files/" + file.name) continue;
        ScriptedReply reply = GeneratedReply(file.size, file.seed);
        reply.honour_range = true;
        if (file.name == slow_file_) {
            // For a file of 5000 bytes the pause comes after 2500.
            reply.hold_after = file.size / 2;
            reply.hold_for = hold_;
        }
        return reply;
    }
    return TextReply(404, "not found");
}

}  // namespace harvexa::test
