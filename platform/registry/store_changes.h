#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace harvexa::reg {

// A count of the write transactions made on one store file by any process, kept in a small
// file beside it ("<store>-changes") that every connection maps. A reader that finds the
// count as it was at its last read transaction may answer from its cache without a
// transaction of its own: nothing has been committed since. Writers count after their
// transaction ends, so the count never runs ahead of what a reader's snapshot can see.
class StoreChanges {
public:
    StoreChanges() = default;
    ~StoreChanges() { Close(); }
    StoreChanges(const StoreChanges&) = delete;
    StoreChanges& operator=(const StoreChanges&) = delete;

    // Maps the count of the store at `store_path`, creating its file (mode 0600) when
    // missing; false when that cannot be done, and then Current() has no count.
    bool Open(const std::string& store_path);
    void Close();

    std::optional<std::uint64_t> Current() const;
    void CountWrite();

private:
    std::uint64_t* count_ = nullptr;
};

}  // namespace harvexa::reg
