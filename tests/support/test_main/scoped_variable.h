#pragma once

#include <optional>
#include <string>

namespace harvexa::test {

// Sets (or, for no value, removes) one environment variable of this process until it goes
// out of scope, then puts back what was there before.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace harvexa::test
