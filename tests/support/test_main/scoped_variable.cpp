/*
 * Saves the variable's earlier value, or the fact that it was unset, before changing it, so nested
 * scopes unwind correctly.
 */
#include "tests/support/test_main/scoped_variable.h"

#include <cstdlib>

namespace harvexa::test {

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied before the change below, since setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value)
    : ScopedVariable(name, value ? value->c_str() : nullptr) {}

ScopedVariable::~ScopedVariable() {
    if (old_) {
        setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace harvexa::test
