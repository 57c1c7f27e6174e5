#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/registry/forked_peer.h"
#include "tests/registry/fresh_store.h"
#include "tests/registry/reg_tool_runner.h"

namespace harvexa::reg {
namespace {

constexpr const char* kTurnsPath = "Software\\Turns";
constexpr std::uint32_t kRounds = 2000;
constexpr std::uint32_t kUnread = 0xDEADBEEF;

long SetNumber(std::string_view name, std::uint32_t number) {
    return RegSetKeyValue(kHkeyCurrentUser, kTurnsPath, name, kRegDword, &number, sizeof number);
}

// The number stored under `name`, or kUnread when it cannot be read.
std::uint32_t ReadNumber(std::string_view name) {
    std::vector<std::uint8_t> data;
    if (RegGetValue(kHkeyCurrentUser, kTurnsPath, name, nullptr, &data) != kErrorSuccess || data.size() != 4) {
        return kUnread;
    }
    return data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

// What a round does to the key: most set the number, some delete it, some delete the whole
// key and make it again, so that cached keys go stale as well as cached values.
enum class Change { SetNumber, DeleteValue, RemakeKey };

Change ChangeOf(std::uint32_t round) {
    if (round % 7 == 3) return Change::DeleteValue;
    if (round % 7 == 5) return Change::RemakeKey;
    return Change::SetNumber;
}

long Apply(std::uint32_t round) {
    if (ChangeOf(round) == Change::DeleteValue) {
        ScopedKey key;
        const long opened = RegOpenKeyEx(kHkeyCurrentUser, kTurnsPath, key.receive());
        return opened != kErrorSuccess ? opened : RegDeleteValue(key.get(), "Turn");
    }
    if (ChangeOf(round) == Change::RemakeKey) {
        if (const long deleted = RegDeleteTree(kHkeyCurrentUser, kTurnsPath); deleted != kErrorSuccess) return deleted;
    }
    return SetNumber("Turn", round);
}

// Reads what `round` left, by path and through `held` (this process's handle of the key,
// opened again when the key was made again), twice each, so that the second answer comes
// from the cache. Returns what differed from the round's change, or "".
std::string Check(std::uint32_t round, ScopedKey* held) {
    const Change change = ChangeOf(round);
    const std::uint32_t expected = change == Change::DeleteValue ? kUnread : round;
    const std::string seen = "round " + std::to_string(round) + ": ";
    for (int pass = 0; pass < 2; ++pass) {
        if (const std::uint32_t by_path = ReadNumber("Turn"); by_path != expected) {
            return seen + "read " + std::to_string(by_path) + " by path";
        }
        if (held->get() == 0) RegOpenKeyEx(kHkeyCurrentUser, kTurnsPath, held->receive());
        std::uint32_t number = kUnread;
        std::uint32_t size = sizeof number;
        long by_handle = RegQueryValueEx(held->get(), "Turn", nullptr, &number, &size);
        if (by_handle == kErrorKeyDeleted && change == Change::RemakeKey && pass == 0) {
            RegOpenKeyEx(kHkeyCurrentUser, kTurnsPath, held->receive());
            by_handle = RegQueryValueEx(held->get(), "Turn", nullptr, &number, &size);
        }
        if (by_handle != (change == Change::DeleteValue ? kErrorFileNotFound : kErrorSuccess) || number != expected) {
            return seen + "read " + std::to_string(number) + " (" + std::to_string(by_handle) + ") by handle";
        }
    }
    return "";
}

// Both processes run this, one the even rounds, the other the odd ones: each checks its own
// write, tells the other, and the other checks it at once, with its cache full of the round
// before. Returns the first difference, or "".
std::string TakeTurns(test::PeerLine& line, bool even_rounds) {
    ScopedKey held;
    for (std::uint32_t round = 0; round < kRounds; ++round) {
        if ((round % 2 == 0) == even_rounds) {
            if (const long error = Apply(round); error != kErrorSuccess) {
                return "round " + std::to_string(round) + ": the write failed with " + std::to_string(error);
            }
            if (std::string differs = Check(round, &held); !differs.empty()) return differs + " after its own write";
            if (!line.Send(round)) return "the other process has gone";
        } else {
            if (line.Receive() != round) return "round " + std::to_string(round) + ": the other process did not say";
            if (std::string differs = Check(round, &held); !differs.empty()) return differs;
        }
    }
    return "";
}

int ExitCodeOf(const std::string& differs) {
    if (differs.empty()) return 0;
    std::fprintf(stderr, "forked peer: %s\n", differs.c_str());
    return 1;
}

TEST(RegistryFreshnessTest, EveryReadSeesTheWriteAnotherProcessMadeJustBefore) {
    test::FreshStore store;
    test::ForkedPeer peer([](test::PeerLine& line) { return ExitCodeOf(TakeTurns(line, false)); });
    EXPECT_EQ("", TakeTurns(peer.line(), true));
    EXPECT_EQ(0, peer.WaitForExit());
}

TEST(RegistryFreshnessTest, AForkedChildReadsThroughItsOwnConnection) {
    test::FreshStore store;
    ASSERT_EQ(kErrorSuccess, SetNumber("Forked", 1));
    ASSERT_EQ(1u, ReadNumber("Forked"));
    test::ForkedPeer child([](test::PeerLine& line) {
        const bool done = line.Receive() && line.Send(ReadNumber("Forked")) && SetNumber("FromChild", 7) == kErrorSuccess;
        return done ? 0 : 1;
    });
    ASSERT_EQ(kErrorSuccess, SetNumber("Forked", 2));
    ASSERT_TRUE(child.line().Send(0));
    EXPECT_EQ(2u, child.line().Receive());
    EXPECT_EQ(0, child.WaitForExit());
    EXPECT_EQ(7u, ReadNumber("FromChild"));
    EXPECT_EQ(2u, ReadNumber("Forked"));
}

TEST(RegistryFreshnessTest, ChangesMadeWithHarvexaRegAreSeenAtTheNextRead) {
    struct Case { const char* label; const char* count_file; };
    const Case kCases[] = {{"writes counted beside the store", nullptr},
                           {"a count file of another size, so no count", "not a count"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        test::FreshStore store;
        if (c.count_file != nullptr) std::ofstream(store.path() + "-changes") << c.count_file;
        ASSERT_EQ(kErrorSuccess, SetNumber("Tool", 1));
        ASSERT_EQ(1u, ReadNumber("Tool"));
        ASSERT_EQ(1u, ReadNumber("Tool"));
        const std::string key = std::string("HKCU\\") + kTurnsPath;
        ASSERT_EQ(0, test::RunRegTool({"add", key, "/v", "Tool", "/t", "REG_DWORD", "/d", "2", "/f"}).exit_code);
        EXPECT_EQ(2u, ReadNumber("Tool"));
        ASSERT_EQ(0, test::RunRegTool({"delete", key, "/f"}).exit_code);
        EXPECT_EQ(kUnread, ReadNumber("Tool"));
    }
}

TEST(RegistryFreshnessTest, NamingAnotherStoreMidProcessReadsThatStore) {
    test::FreshStore first;
    ASSERT_EQ(kErrorSuccess, SetNumber("Which", 1));
    ASSERT_EQ(1u, ReadNumber("Which"));
    ScopedKey held;
    ASSERT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, kTurnsPath, held.receive()));
    {
        test::FreshStore second;
        EXPECT_EQ(kUnread, ReadNumber("Which"));
        ASSERT_EQ(kErrorSuccess, SetNumber("Which", 2));
        EXPECT_EQ(2u, ReadNumber("Which"));
        std::string name;
        EXPECT_EQ(kErrorInvalidHandle, RegEnumValue(held.get(), 0, &name, nullptr, nullptr));
    }
    EXPECT_EQ(1u, ReadNumber("Which"));
}

}  // namespace
}  // namespace harvexa::reg
