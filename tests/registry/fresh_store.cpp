#include "tests/registry/fresh_store.h"

#include <cstdlib>

namespace harvexa::test {

FreshStore::FreshStore() : path_(dir_.File("registry.sqlite")) {
    if (const char* previous = std::getenv("HARVEXA_REGISTRY")) previous_ = previous;
    setenv("HARVEXA_REGISTRY", path_.c_str(), 1);
}

FreshStore::~FreshStore() {
    if (previous_.empty()) {
        unsetenv("HARVEXA_REGISTRY");
    } else {
        setenv("HARVEXA_REGISTRY", previous_.c_str(), 1);
    }
}

}  // namespace harvexa::test
