/*
 * Checks how the stored size settings become a lower and an upper limit in bytes, and how those
 * limits untick a row in the picker. Each case clears the settings key, writes its own values and
 * then calls the code under test, so the cases do not depend on each other. The figures sit at the
 * edges: exactly on a limit, one byte past it, and beyond what 32 bits can hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "main_program/engine/size_query/apply_size_rule.h"
#include "main_program/engine/size_query/size_limits.h"
#include "shared/settings/settings_key.h"
#include "tests/size_query/size_query_fixture.h"

namespace harvexa::test {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(SizeLimits, AreComputedIn64BitsFromTheSixSettings) {
    struct LimitsCase {
        const char* name;
        std::map<std::string, std::uint32_t> stored;
        std::uint64_t lower;
        std::uint64_t upper;
    };
    // With no type stored the upper size counts in MB and the lower in KB. Type 0 means KB, while
    // 1 for the upper and 2 for the lower both mean MB. 4096 MB is 4096 * 1048576 = 4294967296
    // bytes, which is 0 when cut to 32 bits.
    const LimitsCase kCases[] = {
        {"nothing stored: no limits", {}, 0, UINT64_MAX},
        {"on with the default 250 MB", {{"Grater On", 1}}, 0, 250 * kMiB},
        {"upper in KB", {{"Grater On", 1}, {"Grater Size", 250}, {"Grater Type", 0}}, 0, 250 * kKiB},
        {"4096 MB is 4 GiB, not 0", {{"Grater On", 1}, {"Grater Size", 4096}, {"Grater Type", 1}}, 0, 4096 * kMiB},
        {"the largest size does not wrap", {{"Grater On", 1}, {"Grater Size", 4294967295u}}, 0, 4294967295ull * kMiB},
        {"sizes without their switch count for nothing", {{"Grater Size", 1}, {"Smaller Size", 9}}, 0, UINT64_MAX},
        {"lower with the default 1 KB", {{"Smaller On", 1}}, kKiB, UINT64_MAX},
        {"lower in MB", {{"Smaller On", 1}, {"Smaller Size", 3}, {"Smaller Type", 2}}, 3 * kMiB, UINT64_MAX},
    };
    for (const LimitsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case stored. The result is not checked, because the key may
        // not exist yet.
        RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath);
        for (const auto& [name, value] : c.stored) ASSERT_TRUE(SettingsKey().WriteDword(name, value));
        const SizeLimits limits = SizeLimits::Read();
        EXPECT_EQ(c.lower, limits.lower);
        EXPECT_EQ(c.upper, limits.upper);
    }
}

TEST(ApplySizeRule, UnticksKnownSizesOutsideTheLimitsReadAtEveryCall) {
    struct RuleCase {
        const char* name;
        std::map<std::string, std::uint32_t> stored;
        std::uint64_t size;
        bool passes;
    };
    // Both limits are inclusive. With an upper limit of 2 MB, 2097152 bytes pass and 2097153 do
    // not; with a lower limit of 10 KB, 10240 pass and 10239 do not. Size 0 means unknown and
    // passes although it is below 10240. The 5 GiB size cut to 32 bits would be 1 GiB and would
    // wrongly pass.
    const RuleCase kCases[] = {
        {"no limits", {}, 5 * kMiB * kKiB, true},
        {"exactly the upper limit", {{"Grater On", 1}, {"Grater Size", 2}}, 2 * kMiB, true},
        {"one byte above it", {{"Grater On", 1}, {"Grater Size", 2}}, 2 * kMiB + 1, false},
        {"a 5 GiB file under a 4096 MB limit", {{"Grater On", 1}, {"Grater Size", 4096}}, 5 * kKiB * kMiB, false},
        {"exactly the lower limit", {{"Smaller On", 1}, {"Smaller Size", 10}}, 10 * kKiB, true},
        {"one byte below it", {{"Smaller On", 1}, {"Smaller Size", 10}}, 10 * kKiB - 1, false},
        {"an unknown size always passes", {{"Smaller On", 1}, {"Smaller Size", 10}}, 0, true},
    };
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath);
        for (const auto& [name, value] : c.stored) ASSERT_TRUE(SettingsKey().WriteDword(name, value));
        // The row starts ticked by default, so it must end ticked exactly when the rule passes.
        PickerRows rows({{"http://a/x.zip"}});
        EXPECT_EQ(c.passes, ApplySizeRule(rows, 0, c.size));
        EXPECT_EQ(c.passes, rows.Row(0).ticked);
    }
}

}  // namespace
}  // namespace harvexa::test
