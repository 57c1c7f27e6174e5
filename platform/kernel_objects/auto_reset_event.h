#pragma once

#include <cstdint>
#include <stop_token>
#include <string_view>

#include "platform/kernel_objects/held_object.h"
#include "platform/kernel_objects/timeout.h"

namespace harvexa::kobj {

enum class WaitResult { Signalled, TimedOut, Failed };

// A named auto-reset event in the user's namespace, non-signalled when created. A signal stays
// pending until one wait takes it, for as long as any process holds the event; setting a
// signalled event changes nothing. Set and Wait may be called from any number of threads at
// once; Open and Close not concurrently with anything else on the same instance.
class AutoResetEvent {
public:
    // Creates the event, or opens it when another holder has it; Created() tells which.
    bool Open(std::string_view name);
    void Close() { object_.Close(); }

    bool IsOpen() const { return object_.IsOpen(); }
    bool Created() const { return object_.Created(); }

    // False only when the event is not open.
    bool Set();
    // Takes the signal, waiting up to `timeout_ms` (kInfinite: no limit, 0: only look) for one.
    // Failed when the event is not open.
    WaitResult Wait(std::uint32_t timeout_ms);
    // The same, but TimedOut as soon as `stop` is requested, so a thread that waits is joined
    // without waiting out its time; the signal, if one comes, stays for the next wait.
    WaitResult Wait(std::uint32_t timeout_ms, const std::stop_token& stop);

private:
    WaitResult WaitFor(std::uint32_t timeout_ms, const std::stop_token* stop);
    std::uint32_t* Word() const { return static_cast<std::uint32_t*>(object_.Data()); }

    HeldObject object_;
};

}  // namespace harvexa::kobj
