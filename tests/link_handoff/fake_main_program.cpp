// Stands in for the main program "Harvexa" beside a writer: receives one hand-off and writes
// what it listed to files in $HARVEXA_TEST_RECEIVED_DIR, named after its process id:
//   reader-<pid>.pid   written first, so the test can end a reader it never saw finish
//   reader-<pid>.rows  one "url\treferer" line per listed link, in order
//   reader-<pid>.done  "received <links offered>" or "no-transfer"
// With HARVEXA_TEST_READER_EXIT_AFTER=N it dies while it holds link N+1, unacknowledged.
// With HARVEXA_TEST_READER_PAUSE_AFTER=N it holds link N+1 unacknowledged, writes
// reader-<pid>.paused and goes on once a file "resume" is in that folder.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shared/link_handoff/handoff_reader.h"
#include "tests/link_handoff/listing_picker.h"

namespace {

long NumberFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atol(value) : -1;
}

class DyingPicker : public harvexa::test::ListingPicker {
public:
    DyingPicker(const std::string& base, const std::string& folder)
        : base_(base), folder_(folder), exit_after_(NumberFromEnvironment("HARVEXA_TEST_READER_EXIT_AFTER")),
          pause_after_(NumberFromEnvironment("HARVEXA_TEST_READER_PAUSE_AFTER")) {}
    bool AcceptLink(const std::string& url) override {
        const long offered = static_cast<long>(LinksOffered());
        if (offered == exit_after_) _exit(3);
        if (offered == pause_after_) Pause();
        return ListingPicker::AcceptLink(url);
    }

private:
    void Pause() {
        std::ofstream(base_ + ".paused").close();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(folder_ + "/resume") && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string base_;
    std::string folder_;
    long exit_after_;
    long pause_after_;
};

}  // namespace

int main() {
    const char* dir = std::getenv("HARVEXA_TEST_RECEIVED_DIR");
    if (dir == nullptr) return 2;
    const std::string base = std::string(dir) + "/reader-" + std::to_string(getpid());
    std::ofstream(base + ".pid") << getpid() << "\n";
    DyingPicker picker(base, dir);

    bool readBrowser = false;
    const harvexa::ReceiveOutcome outcome = harvexa::ReceiveLinks(picker, [&] { readBrowser = true; });

    std::ofstream rows(base + ".rows");
    for (const auto& row : picker.Rows()) rows << row.url << "\t" << row.referer << "\n";
    rows.close();
    {
        std::ofstream done(base + ".done.tmp");
        if (outcome == harvexa::ReceiveOutcome::NoTransfer && readBrowser) {
            done << "no-transfer\n";
        } else {
            done << "received " << picker.LinksOffered() << "\n";
        }
    }
    // Appears whole: the test reads the rows once it sees it.
    std::rename((base + ".done.tmp").c_str(), (base + ".done").c_str());
    return 0;
}
