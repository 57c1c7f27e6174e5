#pragma once

#include <gtest/gtest.h>

#include "tests/browser_module/korvo_down_module.h"
#include "tests/browser_module/scripted_dialogs.h"

namespace harvexa::test {

// A KorvoDown of the built module, loaded with dlopen, whose windows the test answers.
class KorvoDownTest : public testing::Test {
protected:
    explicit KorvoDownTest(const std::filesystem::path& module_path = BuiltModulePath()) : module_(module_path) {}

    void SetUp() override {
        ASSERT_TRUE(module_.loaded()) << module_.error();
        module_.SetDialogs(&dialogs_);
        object_ = module_.CreateKorvoDown();
        ASSERT_NE(nullptr, object_);
    }

    Script script() const { return Script(object_.get()); }

    LoadedModule module_;
    ScriptedDialogs dialogs_;
    ComRef<com::IDispatch> object_;
};

}  // namespace harvexa::test
