#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace kov::test {

using Bytes = std::vector<uint8_t>;

void PutLe16(Bytes& v, uint32_t n);
void PutLe32(Bytes& v, uint32_t n);

// RIFF building blocks: a chunk is its id, size and body (padded to even).
Bytes Chunk(const std::string& strId, const Bytes& vBody);
Bytes Chunk(const std::string& strId, uint32_t nClaimedSize, const Bytes& vBody);
Bytes Riff(const std::string& strForm, const std::vector<Bytes>& vChunks);

// The 16 PCM bytes of a "fmt " chunk.
Bytes FormatBody(uint16_t wTag, uint16_t nChannels, uint32_t nRate, uint16_t nBits);

// Interleaved 16-bit samples as little-endian bytes.
Bytes Pcm16(const std::vector<int16_t>& vSamples);

// A stereo 16-bit 22050 Hz file (the engine's own format, so it is not
// converted) holding vSamples.
Bytes DeviceFormatWave(const std::vector<int16_t>& vSamples);

} // namespace kov::test

namespace kov {
class AudioEngine;
class C_DMusic;
} // namespace kov

namespace kov::test {

// Pulls nFrames of the mix, as the audio thread would.
std::vector<int16_t> Pull(AudioEngine& engine, int nFrames);

// Frames of a pulled mix in which either channel is louder than
// nThreshold (the synth's dither alone reaches a few units).
int CountSoundingFrames(const std::vector<int16_t>& vMix, int nThreshold = 0);

} // namespace kov::test

namespace kov::test {

// SDL reads the driver name when its audio subsystem starts, and the
// players start and stop that subsystem themselves, so a test can pick
// its own driver for the players it makes.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* szDriver);
    ~ScopedAudioDriver();
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::string m_strOld;
    bool m_bHadOld = false;
};

// Small enough to load in a blink; the system default may be a 140 MB one.
inline constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// One MIDI event at an absolute tick.
struct MidiEvent {
    int nTick;
    Bytes vMessage;
};

// A format-0 standard MIDI file: a tempo, then the events, then the end of
// the track at nEndTick.
Bytes Smf(int nDivision, int nMicrosPerBeat, std::vector<MidiEvent> vEvents, int nEndTick);

// A note on channel 0 at the start of every beat, held for most of it,
// after a program change and a channel volume at tick 0.
Bytes BeatPiece(int nDivision, int nMicrosPerBeat, int nBeats, int nProgram, int nKey, int nVolume = 100);

} // namespace kov::test

namespace kov::test {

// Stands in for the GUI thread's event loop.
class TaskQueue {
public:
    void Post(std::function<void()> task)
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_ready.notify_one();
    }
    bool RunNext(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, timeout, [this] { return !m_tasks.empty(); }))
            return false;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        return true;
    }
    bool WaitForTask(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_ready.wait_for(lock, timeout, [this] { return !m_tasks.empty(); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
};

// The poster the game hands its players, with gui for its event loop.
std::function<void(std::function<void()>)> PostTo(TaskQueue& gui);

// The music's instruments loaded as the game loads them, on the sound
// loader, and handed over through gui, whose tasks must come from music's
// poster; what LoadInstruments reported.
bool LoadInstrumentsNow(C_DMusic& music, TaskQueue& gui);

} // namespace kov::test
