// Writes the built-in alarm as a C++ source file that holds the whole wave file: two
// falling bell-like arpeggios and a closing chord, about 2.9 seconds.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/sound/built_in_alarm.h"

namespace {

using harvexa::sound::kAlarmBitsPerSample;
using harvexa::sound::kAlarmChannels;
using harvexa::sound::kAlarmSampleBytes;
using harvexa::sound::kAlarmSampleRate;

constexpr double kPi = 3.14159265358979323846;
// A sample takes two bytes, as WaveFile writes it.
constexpr std::size_t kSampleCount = kAlarmSampleBytes / 2;

struct Note {
    double start;      // seconds
    double frequency;  // Hz
    double loudness;
    double decay;      // seconds for the fundamental to fall to 1/e
};

constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kC6 = 1046.50;

// The second arpeggio repeats the first 1.10 seconds later. Notes are added together, so each
// rings on under the next, and the three that share the start 2.20 form the chord.
const Note kNotes[] = {
    {0.00, kC6, 1.0, 0.30}, {0.16, kG5, 0.9, 0.30}, {0.32, kE5, 0.9, 0.30}, {0.48, kC5, 1.0, 0.45},
    {1.10, kC6, 1.0, 0.30}, {1.26, kG5, 0.9, 0.30}, {1.42, kE5, 0.9, 0.30}, {1.58, kC5, 1.0, 0.45},
    {2.20, kC5, 0.6, 0.40}, {2.20, kE5, 0.5, 0.40}, {2.20, kG5, 0.5, 0.40},
};

// A struck bell: a short attack, then partials that fade the faster the higher they are.
double BellSample(const Note& note, double t)
{
    if (t < 0) return 0;
    // The level climbs in a straight line for 4 ms: after 1 ms it is a quarter of the full one.
    const double attack = std::min(1.0, t / 0.004);
    // Each pair is a multiple of the note's frequency and its level. The 4.2 is no whole multiple,
    // which gives the sound its metallic edge.
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}};
    double sum = 0;
    for (const auto& [ratio, level] : partials) {
        // A tone at or above half the sample rate cannot be represented and would be heard as a
        // false lower one.
        if (note.frequency * ratio >= kAlarmSampleRate / 2.0) continue;
        // The ratio also speeds up the fade: with a decay of 0.45 seconds, the partial at 2.0
        // falls to 1/e in 0.225.
        sum += level * std::exp(-t * ratio / note.decay) * std::sin(2 * kPi * note.frequency * ratio * t);
    }
    return note.loudness * attack * sum;
}

// Mixes in floating point and converts last. The peak is taken after the fade, so the scale fits
// the values that are really written.
std::vector<std::int16_t> Samples()
{
    std::vector<double> mix(kSampleCount, 0.0);
    for (std::size_t i = 0; i < kSampleCount; ++i) {
        const double t = static_cast<double>(i) / kAlarmSampleRate;
        // Before a note starts, the time passed is negative and BellSample returns 0.
        for (const Note& note : kNotes) mix[i] += BellSample(note, t - note.start);
    }
    const double fadeSamples = 0.06 * kAlarmSampleRate;
    for (std::size_t i = 0; i < kSampleCount; ++i) {
        // The factor falls to exactly 0 at the last sample, so notes still ringing after the final
        // 60 ms are not cut off with a click.
        const double left = static_cast<double>(kSampleCount - 1 - i);
        if (left < fadeSamples) mix[i] *= left / fadeSamples;
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // The loudest sample becomes about 19660, so however many notes overlap, the sum fits 16 bits.
    // A silent mix gets 0 instead of a division by zero.
    const double scale = peak > 0 ? 0.6 * 32767 / peak : 0;
    std::vector<std::int16_t> samples(kSampleCount);
    for (std::size_t i = 0; i < kSampleCount; ++i) samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
    return samples;
}

// The lowest byte goes first: 0x1234 in two bytes is 34 12.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    // Exactly four characters are copied, without the NUL, so a tag must not be shorter.
    out.insert(out.end(), tag, tag + 4);
}

std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const std::uint32_t blockAlign = kAlarmChannels * kAlarmBitsPerSample / 8;
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The size leaves out the tag and the size field itself: of the 44 header bytes, 36 remain.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // The six format fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, kAlarmChannels, 2);
    PutLittleEndian(out, kAlarmSampleRate, 4);
    PutLittleEndian(out, kAlarmSampleRate * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, kAlarmBitsPerSample, 2);
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

bool WriteSource(const std::string& path, const std::vector<std::uint8_t>& wave)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "#include \"platform/sound/built_in_alarm.h\"\n\n"
           "namespace harvexa::sound {\nnamespace {\n\nconst std::uint8_t kWave[] = {";
    for (std::size_t i = 0; i < wave.size(); ++i) {
        // Without the cast a byte would be printed as a character, not a number.
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(wave[i]) << ',';
    }
    out << "\n};\n\n}  // namespace\n\n"
           "std::span<const std::uint8_t> BuiltInAlarmWave() { return kWave; }\n\n"
           "}  // namespace harvexa::sound\n";
    // Closing flushes the buffer, so a full disk shows in the state tested next.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: generate_alarm_clip <output.cpp>\n";
        // 2 marks a wrong command line, 1 a failed write.
        return 2;
    }
    if (!WriteSource(argv[1], WaveFile(Samples()))) {
        std::cerr << "generate_alarm_clip: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
