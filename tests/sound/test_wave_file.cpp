/*
 * Makes tone files for the sound tests with libsndfile, so that the program's own wave reader is
 * tested on files it did not write.
 */
#include "tests/sound/test_wave_file.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace harvexa::test {

bool WriteToneWaveFile(const std::string& path, double seconds, int sampleRate)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // The fraction is cut off: 0.25 s at 8000 Hz gives 2000 samples.
    std::vector<short> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(2000 * std::sin(2 * 3.14159265 * 440.0 * static_cast<double>(i) / sampleRate));
    }
    const sf_count_t written = sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing comes first in the condition, so the file is closed even after a short write.
    return sf_close(file) == 0 && written == static_cast<sf_count_t>(samples.size());
}

}  // namespace harvexa::test
