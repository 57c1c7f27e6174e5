#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/http_server/scripted_http_server.h"

namespace harvexa::test {

// The bundled example (examples/site) served from its folder, as scripts/run-example serves
// it, so pictures of it show what a user of the example sees. The file named `slow_file`
// pauses half-way for `hold`, as a slow server would, so a download can be caught mid-way.
class ExampleSite {
public:
    ExampleSite(std::string slow_file, std::chrono::milliseconds hold);

    std::string PageUrl() const { return server_.Url("/index.html"); }
    // How many rows the picker lists for the page: its files of default types, each once.
    std::size_t PickerRows() const;

private:
    ScriptedReply Answer(const RecordedRequest& request) const;

    std::filesystem::path folder_;
    std::string slow_file_;
    std::chrono::milliseconds hold_;
    ScriptedHttpServer server_;
};

}  // namespace harvexa::test
