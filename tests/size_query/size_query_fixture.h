/*
 * Provides what a size query needs in order to run without windows: a table of rows in place of
 * the picker's list, and prompts that answer from preset fields and record what they were asked. A
 * test fills a PickerRows, sets the prompts' answers, calls Check and then inspects the rows and
 * the records.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "main_program/engine/size_query/size_query.h"
#include "main_program/engine/size_query/size_query_rows.h"
#include "main_program/engine/transfer/certificate_prompt.h"
#include "main_program/engine/transfer/credential_prompt.h"

namespace harvexa::test {

// The defaults let a test give only an address: the row then starts ticked and shows the waiting
// text until a check replaces it.
struct PickerRow {
    std::string url;
    std::string referer = "";
    std::string size_text = "Please wait...";
    bool ticked = true;
};

// The picker's list as a plain table; `on_text` runs on the check's thread after each text.
class PickerRows : public ISizeQueryRows {
public:
    explicit PickerRows(std::vector<PickerRow> rows) : rows_(std::move(rows)) {}

    std::size_t RowCount() override;
    std::string RowUrl(std::size_t row) override;
    std::string RowReferer(std::size_t row) override;
    void ResetRowSizes(std::size_t count) override;
    void SetRowSize(std::size_t row, std::uint64_t size) override;
    void SetRowSizeText(std::size_t row, std::string_view text) override;
    void UntickRow(std::size_t row) override;

    // May be left empty. It is read without the mutex, so it must be set before the check starts.
    std::function<void(std::size_t row, std::string_view text)> on_text;

    PickerRow Row(std::size_t row) const;
    std::vector<std::uint64_t> Sizes() const;
    int Resets() const;

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::vector<PickerRow> rows_;
    // Kept apart from the rows and empty until the query calls ResetRowSizes, so a test can tell
    // whether the sizes were ever set up.
    std::vector<std::uint64_t> sizes_;
    int resets_ = 0;
};

// With no answer set, every request for credentials gets none. Each question is recorded as the
// server, a space and the realm.
class AnsweringCredentials : public CredentialPrompt {
public:
    std::optional<Credentials> AskCredentials(std::string_view server, std::string_view realm) override {
        asked.push_back(std::string(server) + " " + std::string(realm));
        return answer;
    }
    std::optional<Credentials> answer;
    std::vector<std::string> asked;
};

// Refuses each certificate unless a test sets accept. The two lists grow together, so the same
// index gives a server and its problem.
class AnsweringCertificates : public CertificatePrompt {
public:
    bool AcceptUnknownCertificate(std::string_view server, std::string_view problem) override {
        asked.push_back(std::string(server));
        problems.push_back(std::string(problem));
        return accept;
    }
    bool accept = false;
    std::vector<std::string> asked;
    std::vector<std::string> problems;
};

// A size query over a list of rows, its waits for a server kept short.
class SizeQueryTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Runs the whole check on this thread.
    void Check(PickerRows& rows);

    AnsweringCredentials credentials_;
    AnsweringCertificates certificates_;
};

}  // namespace harvexa::test
