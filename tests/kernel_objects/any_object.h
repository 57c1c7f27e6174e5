/*
 * Puts a shared memory block, an event and a mutex behind one Open, Created and Close picked by a
 * kind, and builds the text command with which a peer process opens the same kind of object. Open
 * stores the kind and Created reads it back, so Created speaks for the kind opened last.
 */
#pragma once

#include <string>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/shared_memory.h"

namespace harvexa::test {

// Lets one table of cases cover all three kinds of named object, here and in a peer.
enum class Kind { Block, Event, Mutex };

inline const Kind kAllKinds[] = {Kind::Block, Kind::Event, Kind::Mutex};

inline const char* KindLabel(Kind kind) {
    switch (kind) {
        case Kind::Block: return "block";
        case Kind::Event: return "event";
        case Kind::Mutex: return "mutex";
    }
    return "?";
}

// The object peer's command that opens `name` as that kind.
inline std::string PeerOpenCommand(Kind kind, const std::string& name) {
    // A block also needs its size, the same 64 that Open below uses: "First" gives "block First
    // 64" as a block and "event First" as an event.
    return kind == Kind::Block ? "block " + name + " 64" : std::string(KindLabel(kind)) + " " + name;
}

class AnyObject {
public:
    bool Open(Kind kind, const std::string& name) {
        kind_ = kind;
        switch (kind) {
            case Kind::Block: return block_.Open(name, 64);
            case Kind::Event: return event_.Open(name);
            case Kind::Mutex: return mutex_.Open(name);
        }
        return false;
    }
    bool Created() const {
        switch (kind_) {
            case Kind::Block: return block_.Created();
            case Kind::Event: return event_.Created();
            case Kind::Mutex: return mutex_.Created();
        }
        return false;
    }
    // Goes through all three members, whatever kind was opened last.
    void Close() {
        block_.Close();
        event_.Close();
        mutex_.Close();
    }

private:
    Kind kind_ = Kind::Block;
    kobj::SharedMemory block_;
    kobj::AutoResetEvent event_;
    kobj::NamedMutex mutex_;
};

}  // namespace harvexa::test
