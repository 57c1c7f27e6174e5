#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/registration_helper/module_call_log.h"
#include "tests/support/peers/child_process.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built browser module, copied into a folder of the test's own and registered there by
// a registration tool in a process of its own: what it does with the registration program.
class EmbeddedProgramTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(module_folder);
        fs::copy_file(HARVEXA_BROWSER_MODULE, module_folder / "Harvexa.so");
    }

    int Run(const char* what) {
        const ToolResult result = RunTool({HARVEXA_REGISTER_TOOL, (module_folder / "Harvexa.so").string(), what}, dir.path());
        return result.exit_code;
    }

    TempDir dir;
    fs::path module_folder = dir.path() / "installed";
    fs::path written = module_folder / "Tolvane";
    // The module's other files (error log, host manifests) go below the test's folder.
    ScopedVariable home{"HOME", (dir.path() / "home").c_str()};
    ScopedVariable config_home{"XDG_CONFIG_HOME", std::nullopt};
    ScopedVariable data_home{"XDG_DATA_HOME", std::nullopt};
    ScopedVariable browser_config{"HARVEXA_BROWSER_CONFIG", std::nullopt};
};

TEST_F(EmbeddedProgramTest, RegistrationWritesTheProgramByteForByteWithItsRunBitAndUnregistrationDeletesIt) {
    std::ofstream(written) << "an older Tolvane";

    ASSERT_EQ(Run("register"), 0);

    ASSERT_TRUE(fs::exists(written));
    EXPECT_TRUE(FileBytes(written) == FileBytes(HARVEXA_TOLVANE)) << "not the built program's bytes";
    struct stat info {};
    ASSERT_EQ(stat(written.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(std::distance(fs::directory_iterator(module_folder), fs::directory_iterator()), 2) << "no file left over";

    ASSERT_EQ(Run("unregister"), 0);
    EXPECT_FALSE(fs::exists(written));
    EXPECT_TRUE(fs::exists(module_folder / "Harvexa.so"));
    EXPECT_EQ(Run("unregister"), 0) << "nothing to delete is harmless";
}

TEST_F(EmbeddedProgramTest, AProgramThatCannotBeWrittenLeavesNothingAndRegistrationSucceeds) {
    fs::create_directories(written / "in the way");

    EXPECT_EQ(Run("register"), 0);

    EXPECT_TRUE(fs::is_directory(written));
    EXPECT_EQ(std::distance(fs::directory_iterator(module_folder), fs::directory_iterator()), 2) << "no file left over";
}

}  // namespace
}  // namespace harvexa::test
