#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace harvexa::test {

// Sets (or, for no value, removes) one environment variable of this process until it goes
// out of scope, then puts back what was there before.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const char* name, const std::optional<std::string>& value)
        : ScopedVariable(name, value ? value->c_str() : nullptr) {}
    ~ScopedVariable() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace harvexa::test
