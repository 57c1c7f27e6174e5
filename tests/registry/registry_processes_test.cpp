/*
 * Drives the registry store from separate writer processes and checks in this one what they left
 * behind. Both tests take a new store, start REGISTRY_TEST_WRITER children and wait for them
 * before reading. One releases eight loaders together and counts lost values; the other kills an
 * endless rewriter and looks for a value made of two writes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/registry/fresh_store.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::reg {
namespace {

constexpr int kWriters = 8;
constexpr int kValuesPerWriter = 1000;

TEST(RegistryProcessesTest, EightProcessesWritingAtOnceLoseNoValue) {
    test::FreshStore store;
    test::TempDir scratch;
    // Only a name so far. The writers poll until the file exists, so their different start-up
    // times do not spread out the load.
    const std::string gate = scratch.File("go");
    std::vector<std::unique_ptr<test::ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<test::ChildProcess>(
            std::vector<std::string>{REGISTRY_TEST_WRITER, "load", gate, "w" + std::to_string(w),
                                     std::to_string(kValuesPerWriter)},
            scratch.File("writer" + std::to_string(w) + ".log")));
    }
    std::ofstream(gate).put('\n');
    for (int w = 0; w < kWriters; ++w) {
        SCOPED_TRACE("writer " + std::to_string(w));
        EXPECT_EQ(0, writers[w]->WaitForExit(std::chrono::minutes(2)))
            << test::ReadTextFile(scratch.File("writer" + std::to_string(w) + ".log"));
    }

    ScopedKey key;
    ASSERT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Load", key.receive()));
    int missing = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (std::uint32_t i = 0; i < kValuesPerWriter; ++i) {
            // Starts at a number no writer stores (they store 0 to 999), so an untouched buffer
            // cannot pass for a match.
            std::uint32_t value = ~0u;
            std::uint32_t size = sizeof value;
            const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
            if (RegQueryValueEx(key.get(), name, nullptr, &value, &size) != kErrorSuccess || value != i) ++missing;
        }
    }
    EXPECT_EQ(0, missing);
    std::string name;
    // 8 * 1000 values fill indexes 0 to 7999, so index 8000 must be past the end; an extra value
    // would show up here.
    EXPECT_EQ(kErrorNoMoreItems, RegEnumValue(key.get(), kWriters * kValuesPerWriter, &name, nullptr, nullptr));
}

TEST(RegistryProcessesTest, AWriterKilledMidWriteLeavesNoHalfWrittenValue) {
    test::FreshStore store;
    test::TempDir scratch;
    constexpr std::uint32_t kSize = 1 << 20;
    const std::string log = scratch.File("churn.log");
    test::ChildProcess writer({REGISTRY_TEST_WRITER, "churn", std::to_string(kSize)}, log);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The writer prints this word after its first write, so the key and value exist before the
    // kill.
    while (test::ReadTextFile(log).find("started") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(std::string::npos, test::ReadTextFile(log).find("started")) << test::ReadTextFile(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(writer.pid(), SIGKILL);
    writer.WaitForExit(std::chrono::seconds(10));

    ScopedKey key;
    ASSERT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Churn", key.receive()));
    std::vector<std::uint8_t> data(kSize + 1);
    std::uint32_t size = kSize + 1;
    ASSERT_EQ(kErrorSuccess, RegQueryValueEx(key.get(), "Big", nullptr, data.data(), &size));
    ASSERT_EQ(kSize, size);
    data.resize(size);
    // Each round fills the value with one byte, round % 251, so an unmixed value equals its first
    // byte repeated.
    EXPECT_EQ(std::vector<std::uint8_t>(kSize, data[0]), data) << "the value mixes two writes";
    // The killed writer must not leave the store refusing later writes.
    const std::uint32_t one = 1;
    EXPECT_EQ(kErrorSuccess, RegSetValueEx(key.get(), "After", kRegDword, &one, 4));
}

}  // namespace
}  // namespace harvexa::reg
