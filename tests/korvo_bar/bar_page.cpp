/*
 * Reaches a KorvoBar as a script would, by member name, and gives the tests ways to wait for what
 * it shows. Get, Put and Call first turn the name into an id, which throws for an unknown name.
 * After that Get also throws on failure, while Put and Call hand the HRESULT back for the test to
 * check. ShowReport ties both sides together: it sends a command to the job peer and polls the
 * page until the texts match.
 */
#include "tests/korvo_bar/bar_page.h"

#include <stdexcept>
#include <thread>

#include "browser_module/korvo_bar/create_korvo_bar.h"

namespace harvexa::test {

BarPage::BarPage() {
    if (CreateKorvoBar(com::IDispatch::kIid, reinterpret_cast<void**>(&bar_)) != com::S_OK) {
        throw std::runtime_error("no KorvoBar");
    }
}

BarPage::~BarPage() { bar_->Release(); }

com::DISPID BarPage::Id(std::string_view name) {
    com::DISPID id = com::DISPID_UNKNOWN;
    if (bar_->GetIDsOfNames(name, &id) != com::S_OK) throw std::runtime_error("no member " + std::string(name));
    return id;
}

com::Variant BarPage::Get(std::string_view name) {
    com::Variant result;
    const com::HRESULT hr = bar_->Invoke(Id(name), com::DISPATCH_PROPERTYGET, {}, &result, nullptr);
    if (hr != com::S_OK) throw std::runtime_error("get " + std::string(name) + " failed");
    return result;
}

com::HRESULT BarPage::Put(std::string_view name, const com::Variant& value) {
    const com::Variant args[] = {value};
    return bar_->Invoke(Id(name), com::DISPATCH_PROPERTYPUT, args, nullptr, nullptr);
}

com::HRESULT BarPage::Call(std::string_view name) {
    return bar_->Invoke(Id(name), com::DISPATCH_METHOD, {}, nullptr, nullptr);
}

ShownTexts BarPage::Texts() {
    // These are four separate reads, so the texts may come from different reports; polling evens
    // that out.
    return {Text("HeadlineMsg"), Text("IEMsg"), Text("CustomMsg"), Text("PercDone")};
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is checked before the deadline, so it is tried at least once even with a bound
    // of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::unique_ptr<ScriptedPeer> KorvoBarTest::StartJob(const std::string& name) {
    auto job = std::make_unique<ScriptedPeer>(JOB_PEER_PATH, dir_.path(), name);
    // EXPECT is needed because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(job->WaitForLine("owner")) << name << " does not own the channel";
    return job;
}

void KorvoBarTest::ShowReport(ScriptedPeer& job, BarPage& page, int k) {
    const std::string n = std::to_string(k);
    job.Send("publish " + n);
    const ShownTexts expected{"Downloading file " + n + " of " + n, "file " + n, "status " + n,
                              std::to_string(k % 101) + "%"};
    // A failure leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    ASSERT_TRUE(Eventually([&] { return page.Texts() == expected; })) << "shown: " << page.Texts();
}

}  // namespace harvexa::test
