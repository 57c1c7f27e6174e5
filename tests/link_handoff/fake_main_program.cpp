// Stands in for the main program "Harvexa" beside a writer: receives one hand-off and writes
// what it listed to files in $HARVEXA_TEST_RECEIVED_DIR, named after its process id:
//   reader-<pid>.pid   written first, so the test can end a reader it never saw finish
//   reader-<pid>.rows  one "url\treferer" line per listed link, in order
//   reader-<pid>.done  "received <links offered>" or "no-transfer"
// With HARVEXA_TEST_READER_EXIT_AFTER=N it dies while it holds link N+1, unacknowledged.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "shared/link_handoff/handoff_reader.h"
#include "tests/link_handoff/listing_picker.h"

namespace {

class DyingPicker : public harvexa::test::ListingPicker {
public:
    explicit DyingPicker(long exitAfter) : exit_after_(exitAfter) {}
    bool AcceptLink(const std::string& url) override {
        if (exit_after_ >= 0 && static_cast<long>(LinksOffered()) == exit_after_) _exit(3);
        return ListingPicker::AcceptLink(url);
    }

private:
    long exit_after_;
};

}  // namespace

int main() {
    const char* dir = std::getenv("HARVEXA_TEST_RECEIVED_DIR");
    if (dir == nullptr) return 2;
    const std::string base = std::string(dir) + "/reader-" + std::to_string(getpid());
    std::ofstream(base + ".pid") << getpid() << "\n";
    const char* exitAfter = std::getenv("HARVEXA_TEST_READER_EXIT_AFTER");
    DyingPicker picker(exitAfter != nullptr ? std::atol(exitAfter) : -1);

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
