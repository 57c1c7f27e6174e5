/*
 * Decodes a sound from disk or from memory into interleaved 16-bit samples. Both readers open a
 * libsndfile handle and pass it to one shared routine, which checks the header, reads every frame
 * and closes the handle. Bytes in memory reach libsndfile through callbacks that imitate a file
 * with a read position.
 */
#include "platform/sound/wave_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace harvexa::sound {
namespace {

struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

MemoryFile& FileOf(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(FileOf(user).bytes.size()); }

// The result is held within the data: with 100 bytes and position 90, a SEEK_CUR of 20 gives 110
// and lands on 100. MemoryRead relies on this, since its count of bytes left must not go negative.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = FileOf(user);
    const sf_count_t size = static_cast<sf_count_t>(file.bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file.position;
    if (whence == SEEK_END) base = size;
    file.position = std::clamp<sf_count_t>(base + offset, 0, size);
    return file.position;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user)
{
    MemoryFile& file = FileOf(user);
    const sf_count_t left = static_cast<sf_count_t>(file.bytes.size()) - file.position;
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    if (taken > 0) std::memcpy(destination, file.bytes.data() + file.position, static_cast<std::size_t>(taken));
    file.position += taken;
    return taken;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return FileOf(user).position; }

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

std::optional<WaveClip> ReadAll(SndFile file, const SF_INFO& info)
{
    // A failed open arrives here as an empty handle, so neither reader has to test for it.
    if (!file || info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) return std::nullopt;
    WaveClip clip;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    try {
        clip.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    const sf_count_t read = sf_readf_short(file.get(), clip.samples.data(), info.frames);
    // The header may promise more than the data holds. If a stereo clip announces 1000 frames and
    // 600 are read, 2000 samples shrink to 1200 and Frames() gives 600.
    clip.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) * static_cast<std::size_t>(info.channels));
    return clip;
}

}  // namespace

std::optional<WaveClip> ReadWaveFile(const std::string& path)
{
    SF_INFO info{};
    SndFile file(sf_open(path.c_str(), SFM_READ, &info));
    return ReadAll(std::move(file), info);
}

std::optional<WaveClip> ReadWaveMemory(std::span<const std::uint8_t> bytes)
{
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    // libsndfile keeps a pointer to this object for its callbacks, so it must outlive the handle,
    // which ReadAll takes over and closes.
    MemoryFile memory{bytes};
    SF_INFO info{};
    SndFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    return ReadAll(std::move(file), info);
}

}  // namespace harvexa::sound
