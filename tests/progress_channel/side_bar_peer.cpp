// A side bar in a process of its own:
//   side_bar_peer <script fifo> <log>
// Logs "attached" first. Script lines:
//   abort | skip       logs "sent abort" or "not-sent abort" (skip alike)
//   pause              logs "sent pause 1", "sent pause 0" or "not-sent pause"
//   read-until TEXT    logs every new report as "report counter|current|status|percent|state"
//                      until one whose current line is TEXT, then "read-done"
//   hold               takes the side bars' command mutex and keeps it, logs "holding"
//   hold-report [MS]   takes the report block's lock, logs "holding report"; with MS lets it go
//                      after MS milliseconds and logs "released report"
//   exit

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "platform/kernel_objects/named_mutex.h"
#include "shared/channels/object_names.h"
#include "shared/progress_channel/report_block.h"
#include "shared/progress_channel/side_bar_channel.h"
#include "tests/progress_channel/peer_script.h"

namespace {

std::string Describe(const harvexa::ProgressReport& report) {
    return report.counterLine + "|" + report.currentLine + "|" + report.statusLine + "|" +
           std::to_string(report.percent) + "|" + std::to_string(report.jobState);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    harvexa::test::PeerLog log(argv[2]);
    harvexa::CSideBarChannel channel;
    if (!channel.AttachChannel()) return 3;
    harvexa::kobj::NamedMutex held;
    harvexa::kobj::NamedMutex heldReport;
    log.Write("attached");

    harvexa::test::RunScript(argv[1], [&](const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "abort" || command == "skip") {
            const bool sent = command == "abort" ? channel.SendAbort() : channel.SendSkip();
            log.Write((sent ? "sent " : "not-sent ") + command);
        } else if (command == "pause") {
            const std::optional<bool> flag = channel.SendPauseToggle();
            log.Write(flag ? std::string("sent pause ") + (*flag ? "1" : "0") : std::string("not-sent pause"));
        } else if (command == "read-until") {
            std::string text;
            std::getline(words >> std::ws, text);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline) {
                const harvexa::ReportWaitResult result = channel.WaitForReport(50);
                if (result.kind != harvexa::ReportWait::NewReport) {
                    // The side bar of the product pauses far longer between its looks.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                log.Write("report " + Describe(result.report));
                if (result.report.currentLine == text) break;
            }
            log.Write("read-done");
        } else if (command == "hold") {
            held.Open(harvexa::kCommandMutexName);
            held.Lock(harvexa::kobj::kInfinite);
            log.Write("holding");
        } else if (command == "hold-report") {
            heldReport.Open(harvexa::kProgressLockName);
            heldReport.Lock(harvexa::kobj::kInfinite);
            log.Write("holding report");
            if (int ms = 0; words >> ms) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                heldReport.Unlock();
                log.Write("released report");
            }
        } else if (command == "exit") {
            return false;
        }
        return true;
    });
    return 0;
}
