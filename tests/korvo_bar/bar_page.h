#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"
#include "tests/progress_channel/scripted_peer.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// The four texts as the page shows them.
struct ShownTexts {
    std::string headline, current, status, percent;
    friend bool operator==(const ShownTexts&, const ShownTexts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownTexts& t) {
        return out << '"' << t.headline << "\" \"" << t.current << "\" \"" << t.status << "\" \"" << t.percent << '"';
    }
};

inline const ShownTexts kIdleTexts{"Ready", "@your command", "No download", "0%"};

// A KorvoBar as the bar page reaches it: by member name through its dispatch interface.
class BarPage {
public:
    BarPage();
    ~BarPage();
    BarPage(const BarPage&) = delete;
    BarPage& operator=(const BarPage&) = delete;

    com::IDispatch& Dispatch() { return *bar_; }

    com::Variant Get(std::string_view name);
    std::string Text(std::string_view name) { return Get(name).string_value(); }
    std::int32_t Long(std::string_view name) { return Get(name).long_value(); }
    std::int16_t Short(std::string_view name) { return Get(name).short_value(); }
    com::HRESULT Put(std::string_view name, const com::Variant& value);
    com::HRESULT Call(std::string_view name);
    ShownTexts Texts();

private:
    com::DISPID Id(std::string_view name);

    com::IDispatch* bar_ = nullptr;
};

// True once `condition` holds, looking every 10 ms until `bound` has passed.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(10));

// The job's window in a process of its own, and the bar page in this one.
class KorvoBarTest : public testing::Test {
protected:
    // A download window that owns the channel; its job logs the commands it is given.
    std::unique_ptr<ScriptedPeer> StartJob(const std::string& name = "job");
    // Publishes report `k` of the job peer ("Downloading file k of k", "file k", "status k",
    // k%) and waits until the page shows it.
    void ShowReport(ScriptedPeer& job, BarPage& page, int k);

    TempDir dir_;
};

}  // namespace harvexa::test
