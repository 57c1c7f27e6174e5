// A second process for the named-object tests: it reads one command per line on stdin and
// answers each with one line on stdout, so a test can drive it step by step.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/shared_memory.h"

namespace {

using namespace harvexa::kobj;

// A failed open hides `created`, which tells nothing in that case.
const char* Disposition(bool opened, bool created) {
    if (!opened) return "failed";
    return created ? "created" : "opened";
}

// The tests compare these words letter by letter, so a changed word must be changed there too.
const char* Text(WaitResult result) {
    switch (result) {
        case WaitResult::Signalled: return "signalled";
        case WaitResult::TimedOut: return "timedout";
        case WaitResult::Failed: return "failed";
    }
    return "failed";
}

const char* Text(LockResult result) {
    switch (result) {
        case LockResult::Obtained: return "obtained";
        case LockResult::Abandoned: return "abandoned";
        case LockResult::TimedOut: return "timedout";
        case LockResult::Failed: return "failed";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when an enumerator is left out above.
    return "failed";
}

// "inf" gives kInfinite and "20" gives 20. Missing or non-numeric text makes stoul throw, which
// nothing here catches, so the peer ends and the test gets no answer.
std::uint32_t ReadTimeout(std::istream& in) {
    std::string text;
    in >> text;
    return text == "inf" ? kInfinite : static_cast<std::uint32_t>(std::stoul(text));
}

}  // namespace

// The three objects outlive the single commands, so a lock taken by one line stays held until
// "unlock", "close" or the end of the process. Commands run one after another on one thread: while
// "lock inf" blocks, later lines wait in the pipe.
int main() {
    SharedMemory block;
    AutoResetEvent event;
    NamedMutex mutex;
    // The PeerProcess constructor waits for exactly this word. std::endl flushes it, as output to
    // a pipe would otherwise stay in the buffer.
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        std::string name;
        in >> command;
        std::string answer = "ok";
        if (command == "block") {
            std::size_t size = 0;
            in >> name >> size;
            // Kept in a variable so that Open has run before Created() is asked; the order in
            // which call arguments are evaluated is not fixed.
            const bool opened = block.Open(name, size);
            answer = Disposition(opened, block.Created());
        } else if (command == "fill") {
            int byte = 0;
            in >> byte;
            // A block has to be open by now. memset stores the number as one byte, so 171 fills
            // the block with 171.
            std::memset(block.Data(), byte, block.Size());
        } else if (command == "event") {
            in >> name;
            const bool opened = event.Open(name);
            answer = Disposition(opened, event.Created());
        } else if (command == "set") {
            answer = event.Set() ? "ok" : "failed";
        } else if (command == "wait") {
            answer = Text(event.Wait(ReadTimeout(in)));
        } else if (command == "mutex") {
            in >> name;
            const bool opened = mutex.Open(name);
            answer = Disposition(opened, mutex.Created());
        } else if (command == "lock") {
            answer = Text(mutex.Lock(ReadTimeout(in)));
        } else if (command == "unlock") {
            answer = mutex.Unlock() ? "ok" : "failed";
        } else if (command == "churn") {
            int rounds = 0;
            in >> name >> rounds;
            for (int round = 0; round < rounds && answer == "ok"; ++round) {
                // Lives for one round only, so the name is opened and closed each time. The first
                // failure puts the errno text in the answer, which ends the loop.
                SharedMemory churned;
                if (!churned.Open(name, 64)) answer = std::string("failed: ") + std::strerror(errno);
            }
        } else if (command == "close") {
            block.Close();
            event.Close();
            mutex.Close();
        } else if (command == "exit") {
            // Leaves without an answer line, so a test that uses Ask for this gets "".
            return 0;
        } else {
            answer = "unknown command";
        }
        std::cout << answer << std::endl;
    }
    // The end of stdin also leads here, which is how EndNormally stops the peer.
    return 0;
}
