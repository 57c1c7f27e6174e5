#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/http_server/scripted_http_server.h"

namespace harvexa::test {

// One file of the sample site: served with a generated body, so any copy can be checked.
struct SampleFile {
    std::string name;
    std::uint64_t size;
    std::uint64_t seed;
};

// A page at /index.html whose anchors lead to files below /files/, in page order, and to a
// few that the default file-type filter leaves out. Files are answered whole, or from a
// range; the file named `slow_file` pauses for `hold` half-way, as a slow server would.
class SampleSite {
public:
    explicit SampleSite(std::vector<SampleFile> files, std::string slow_file = "",
                        std::chrono::milliseconds hold = std::chrono::milliseconds(0));

    std::string PageUrl() const { return server_.Url("/index.html"); }
    std::string FileUrl(const std::string& name) const { return server_.Url("/files/" + name); }
    const std::vector<SampleFile>& files() const { return files_; }
    std::uint64_t TotalSize() const;

    // Requests for the named file so far.
    std::size_t RequestsFor(const std::string& name) const;

private:
    ScriptedReply Answer(const RecordedRequest& request) const;

    std::vector<SampleFile> files_;
    std::string slow_file_;
    std::chrono::milliseconds hold_;
    ScriptedHttpServer server_;
};

}  // namespace harvexa::test
