#pragma once

#include <string>

namespace harvexa {

// Asynchronous: returns at once, the alarm plays until it ends or StopAlarm. Synchronous:
// returns when the alarm has ended.
enum class AlarmMode { Asynchronous, Synchronous };

// The sound "Wave Path" chooses: exactly "harvexaalarm.wav" (letter case counts) is the
// built-in sound, any other text the path of a wave file.
struct AlarmSound {
    bool builtIn = true;
    std::string path;  // the wave file, when not built in
};

// Reads "Wave Path". A file that no longer exists is replaced by the built-in sound, and
// "harvexaalarm.wav" is written back to the setting.
AlarmSound ChooseAlarmSound();

// Plays the alarm ChooseAlarmSound picks. False when it could not start (a chosen file that
// cannot be read as sound, or no audio device).
bool PlayAlarm(AlarmMode mode);

// Stops any sound that is playing.
void StopAlarm();

}  // namespace harvexa
