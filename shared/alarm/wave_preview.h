#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace harvexa {

// The start of the box text when a script page's wave file cannot be played; the box is
// titled "Download Harvexa" and the text ends with the path.
inline constexpr char kWavePlayErrorText[] = "Error playing wave file: ";

// "Wave Path" as the browser module's path property reads and writes it.
std::string ReadWavePath();
bool WriteWavePath(std::string_view path);

// The browser module's alarm for its script pages: play and stop a sound and keep the
// playing flag. Unlike the main program it makes no existence check and never changes
// "Wave Path"; and it takes the built-in name in any letter case.
class CWavePreview {
public:
    // Sets the playing flag and plays `path` asynchronously: the built-in sound when the path,
    // lowercased, is "harvexaalarm.wav", else the file. A file that cannot be played clears
    // the flag and gives the text of the box to show.
    std::optional<std::string> Play(const std::string& path);
    // Stops any sound and clears the playing flag.
    void Stop();
    // Not cleared when a sound ends by itself.
    bool IsPlaying() const { return playing_.load(); }

private:
    std::atomic<bool> playing_{false};
};

}  // namespace harvexa
