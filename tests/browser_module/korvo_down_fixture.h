#pragma once

#include <gtest/gtest.h>

#include "tests/browser_module/korvo_down_module.h"
#include "tests/browser_module/scripted_dialogs.h"

namespace harvexa::test {

// A KorvoDown of the built module, loaded with dlopen, whose windows the test answers.
class KorvoDownTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(korvo_down_.Ready()); }

    Script script() const { return korvo_down_.script(); }
    const LoadedModule& module() const { return korvo_down_.module(); }

    ScriptedDialogs dialogs_;
    LoadedKorvoDown korvo_down_{BuiltModulePath(), dialogs_};
};

}  // namespace harvexa::test
