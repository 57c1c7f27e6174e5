/*
 * Checks a call that runs at most once per interval: the first request runs immediately, later
 * ones within the interval merge into a single run at its end, and a flush brings that run
 * forward. Each run records its time, so the tests can check both the number of runs and the gap
 * between them.
 */
#include "main_program/ui/common/paced_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kInterval{100};

class PacedCallTest : public testing::Test {
protected:
    std::vector<Clock::time_point> runs_;
    // The callback writes to runs_, so runs_ is declared first and destroyed last.
    CPacedCall paced_{kInterval, [this] { runs_.push_back(Clock::now()); }};
};

TEST_F(PacedCallTest, TheFirstRequestRunsAtOnce)
{
    paced_.Request();
    EXPECT_EQ(1u, runs_.size());
}

TEST_F(PacedCallTest, RequestsWithinTheIntervalRunOnceWhenItIsOver)
{
    paced_.Request();
    // These five requests add one run in total, not five.
    for (int i = 0; i < 5; ++i) paced_.Request();
    EXPECT_EQ(1u, runs_.size()) << "the later requests wait for the interval";
    ASSERT_TRUE(test::WaitUntil([this] { return runs_.size() == 2; }));
    EXPECT_GE(runs_[1] - runs_[0], kInterval);
    // Nothing else was kept back.
    test::WaitUntil([] { return false; }, 2 * kInterval);
    EXPECT_EQ(2u, runs_.size());
}

TEST_F(PacedCallTest, ARequestAfterTheIntervalRunsAtOnce)
{
    paced_.Request();
    // Lets 120 ms pass, just over the interval, while timers can still fire.
    test::WaitUntil([] { return false; }, kInterval + std::chrono::milliseconds(20));
    paced_.Request();
    EXPECT_EQ(2u, runs_.size());
}

TEST_F(PacedCallTest, FlushRunsAKeptRequestAtOnceAndOnlyThat)
{
    paced_.Flush();
    EXPECT_TRUE(runs_.empty()) << "nothing was requested";
    paced_.Request();
    paced_.Request();
    paced_.Flush();
    EXPECT_EQ(2u, runs_.size()) << "the kept request ran without waiting";
    paced_.Flush();
    test::WaitUntil([] { return false; }, 2 * kInterval);
    EXPECT_EQ(2u, runs_.size()) << "the flushed request does not run again";
}

}  // namespace
}  // namespace harvexa::ui
