/*
 * Carries the two directions between test and peer: script lines are read and handled one at a
 * time, and answers are appended under a mutex.
 */
#include "tests/progress_channel/peer_script.h"

#include <fstream>

namespace harvexa::test {

void PeerLog::Write(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream out(path_, std::ios::app);
    out << line << "\n";
}

void RunScript(const std::string& fifoPath, const std::function<bool(const std::string& line)>& handle) {
    std::ifstream in(fifoPath);
    for (std::string line; std::getline(in, line);) {
        if (!handle(line)) return;
    }
}

}  // namespace harvexa::test
