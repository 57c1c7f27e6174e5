// A download window's end of the progress channel in a process of its own, with a job that
// only logs what the channel asks of it:
//   job_peer <script fifo> <log>
// Logs "owner" or "not-owner" first, then for the listener's calls "append url|path|referer|size",
// "pause", "resume", "skip", "abort". Script lines:
//   publish K          a running report whose every field names K
//   publish-long K     the same with texts near their field's size: "file K " and one letter
//                      repeated, "status K " and another
//   burst N            reports 1..N as fast as they go, then "burst-done"
//   final [aborted]    the closing report
//   window-pause       the window's own Pause button
//   handover FILE      hands over the entries of FILE (url\tpath\treferer\tsize lines), logs "handed-over N"
//   errors             signals that the job ended with failures
//   exit               closes the channel and ends

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "main_program/engine/progress_channel/progress_channel.h"
#include "tests/progress_channel/peer_script.h"

namespace {

using harvexa::CProgressChannel;
using harvexa::test::PeerLog;

const char kCurrentUrl[] = "http://site/files/current.zip";

class LoggingJob : public harvexa::IChannelJob {
public:
    LoggingJob(PeerLog& log, CProgressChannel& channel) : log_(log), channel_(channel) {}

    void AppendEntry(const std::string& url, const std::string& localPath, const std::string& referer,
                     std::uint64_t size) override {
        log_.Write("append " + url + "|" + localPath + "|" + referer + "|" + std::to_string(size));
    }
    void Pause() override {
        log_.Write("pause");
        if (paused_) return;
        paused_ = true;
        channel_.PublishProgress(harvexa::PausedText(kCurrentUrl), "", -1, false, {1, 1});
    }
    void Resume() override {
        log_.Write("resume");
        if (!paused_) return;
        paused_ = false;
        channel_.PublishProgress(harvexa::ResumingText(kCurrentUrl), "", 40, false, {1, 1});
    }
    void Skip() override { log_.Write("skip"); }
    void Abort() override { log_.Write("abort"); }

private:
    PeerLog& log_;
    CProgressChannel& channel_;
    bool paused_ = false;
};

void PublishNumbered(CProgressChannel& channel, int k) {
    const std::string name = std::to_string(k);
    channel.PublishProgress("file " + name, "status " + name, k % 101, false, {k, 0});
}

void PublishLong(CProgressChannel& channel, int k) {
    const std::string name = std::to_string(k);
    channel.PublishProgress("file " + name + " " + std::string(240, static_cast<char>('a' + k % 26)),
                            "status " + name + " " + std::string(240, static_cast<char>('z' - k % 26)), k % 101, false,
                            {k, 0});
}

std::vector<harvexa::HandOverEntry> ReadEntries(const std::string& path) {
    std::vector<harvexa::HandOverEntry> entries;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        harvexa::HandOverEntry entry;
        std::string size;
        std::getline(fields, entry.url, '\t');
        std::getline(fields, entry.localPath, '\t');
        std::getline(fields, entry.referer, '\t');
        std::getline(fields, size, '\t');
        entry.size = std::stoull(size);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    PeerLog log(argv[2]);
    CProgressChannel channel;
    channel.OpenChannel();
    LoggingJob job(log, channel);
    log.Write(channel.OwnsChannel() ? "owner" : "not-owner");
    std::jthread listener([&](std::stop_token stop) { channel.Listen(job, stop); });

    harvexa::test::RunScript(argv[1], [&](const std::string& line) {
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        if (command == "publish") {
            PublishNumbered(channel, std::stoi(argument));
            log.Write("published " + argument);
        } else if (command == "publish-long") {
            PublishLong(channel, std::stoi(argument));
        } else if (command == "burst") {
            const int count = std::stoi(argument);
            for (int k = 1; k <= count; ++k) PublishNumbered(channel, k);
            log.Write("burst-done");
        } else if (command == "final") {
            const std::string text = harvexa::ClosingText(argument == "aborted");
            channel.PublishProgress(text, text, 0, true);
            log.Write("final");
        } else if (command == "window-pause") {
            job.Pause();
        } else if (command == "handover") {
            log.Write("handed-over " + std::to_string(channel.HandOverEntries(ReadEntries(argument))));
        } else if (command == "errors") {
            channel.SignalJobErrors();
            log.Write("signalled");
        } else if (command == "exit") {
            return false;
        }
        return true;
    });
    listener.request_stop();
    listener.join();
    channel.CloseChannel();
    log.Write("closed");
    return 0;
}
