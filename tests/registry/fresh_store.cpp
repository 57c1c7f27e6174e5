/*
 * Points HARVEXA_REGISTRY at a file in its own temporary folder.
 */
#include "tests/registry/fresh_store.h"

namespace harvexa::test {

FreshStore::FreshStore() : path_(dir_.File("registry.sqlite")), variable_("HARVEXA_REGISTRY", path_.c_str()) {}

}  // namespace harvexa::test
