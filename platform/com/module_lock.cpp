/*
 * Keeps one atomic count for the module, so threads can take and drop locks without a mutex.
 */
#include "platform/com/module_lock.h"

#include <atomic>

namespace harvexa::com {
namespace {

std::atomic<std::int32_t> lock_count{0};

}  // namespace

void LockModule() { ++lock_count; }

void UnlockModule() { --lock_count; }

std::int32_t ModuleLockCount() { return lock_count.load(); }

HRESULT CanUnloadModule() { return lock_count.load() == 0 ? S_OK : S_FALSE; }

}  // namespace harvexa::com
