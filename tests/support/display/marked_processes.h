#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace harvexa::test {

// Live processes whose environment holds exactly `entry` ("NAME=value"): the programs a test
// started and every process they started in turn, which inherit the entry.
std::vector<pid_t> ProcessesWithEnvironmentEntry(const std::string& entry);

// The program a process runs (its /proc exe link resolved), empty when it is gone.
std::filesystem::path ProgramOf(pid_t pid);

// True while the process exists and is not a zombie.
bool ProcessAlive(pid_t pid);

// True for a child of this process that shows as a zombie but has not been reaped: its main
// thread has ended (its other threads may still be running).
bool AwaitingReap(pid_t pid);

// Children of this process that have ended and were not reaped.
std::vector<pid_t> ZombieChildren();

// Reaps the process when it is a zombie child of this process: a program that a test's program
// started is handed to the test process when its parent ends (see AdoptOrphans).
// Gives its exit code (128 + signal number when killed) when it was reaped here.
std::optional<int> ReapIfZombieChild(pid_t pid);

// SIGTERM, SIGKILL after the grace period, then ReapIfZombieChild.
void EndProcess(pid_t pid);

// Makes this process the parent of every orphan among its descendants, so the programs they
// start stay within the test's reach and are reaped by it.
void AdoptOrphans();

}  // namespace harvexa::test
