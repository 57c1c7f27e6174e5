#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/engine/transfer/file_transfer.h"
#include "main_program/engine/transfer/progress_sink.h"
#include "main_program/engine/transfer/status_window.h"
#include "main_program/engine/transfer/transfer_control.h"
#include "tests/support/http_server/generated_body.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

struct ProgressUpdate {
    std::string current;
    std::string status;
    int percent = 0;
};

// Keeps every update (or only the count and the last one, for long transfers) and runs
// an optional hook after each, on the transfer's thread.
class RecordingSink : public ProgressSink {
public:
    explicit RecordingSink(bool keepAll = true) : keep_all_(keepAll) {}

    void Update(std::string_view currentText, std::string_view statusText, int percent) override {
        ++count_;
        last_ = {std::string(currentText), std::string(statusText), percent};
        if (keep_all_) updates_.push_back(last_);
        if (on_update) on_update(last_);
    }

    std::function<void(const ProgressUpdate&)> on_update;
    const std::vector<ProgressUpdate>& updates() const { return updates_; }
    const ProgressUpdate& last() const { return last_; }
    std::size_t count() const { return count_.load(); }

private:
    bool keep_all_;
    std::atomic<std::size_t> count_{0};
    ProgressUpdate last_;
    std::vector<ProgressUpdate> updates_;
};

class RecordingStatusWindow : public StatusWindow {
public:
    void ShowStatus(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

// Answers the credential prompt from a list; an empty entry is a cancel.
class ScriptedCredentialPrompt : public CredentialPrompt {
public:
    std::optional<Credentials> AskCredentials(std::string_view server, std::string_view realm) override {
        asked.push_back(std::string(server) + " " + std::string(realm));
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<Credentials>> answers;
    std::vector<std::string> asked;
};

// A transfer into a fresh folder from a scripted server, with the job's flags attached.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The machine's proxy settings must not reach the test's own server.
        for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(name);
        NewTransfer();
    }

    // A transfer as the job makes one for each file, with the job's `Proxy Type` choice.
    void NewTransfer(std::uint32_t proxyType = 0, std::string proxyName = {}, std::uint16_t proxyPort = 0) {
        transfer_ = std::make_unique<CFileTransfer>();
        ApplyProxyType(*transfer_, proxyType, std::move(proxyName), proxyPort);
        transfer_->CreateSession("Download Harvexa", &status_window_);
        transfer_->SetControl(&control_);
        transfer_->Session()->SetTimeouts({std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)});
    }

    FetchOutcome Fetch(const std::string& path) { return transfer_->Fetch(server_.Url(path), local_path_, sink_); }

    std::string LocalFile() const;
    void WriteLocalFile(const std::string& content) const;

    CFileTransfer& transfer() { return *transfer_; }

    ScriptedHttpServer server_;
    TempDir dir_;
    std::string local_path_ = dir_.File("a.zip");
    TransferControl control_;
    RecordingSink sink_;
    RecordingStatusWindow status_window_;
    std::unique_ptr<CFileTransfer> transfer_;
};

// The answer for any request: the same reply every time.
inline ReplyScript Always(ScriptedReply reply) {
    return [reply](const RecordedRequest&) { return reply; };
}

// Answers in turn with each reply of the list; the last one repeats.
ReplyScript InTurn(std::vector<ScriptedReply> replies);

}  // namespace harvexa::test
