#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include <SDL2/SDL_audio.h>

namespace kov {

// A task for the GUI thread, and what queues one on its event loop.
using GuiTask = std::function<void()>;
using GuiPoster = std::function<void(GuiTask)>;

// Where the mix goes: to the sound card, or to whoever calls Mix (tests,
// benchmarks). A pulled engine never touches SDL's audio subsystem.
enum class AudioOutput { Device, Pulled };

enum class AudioOpen { Ok, Failed };

// Music rendered into the mix. Render runs on the audio thread, so it must
// neither block nor allocate; it returns true when a piece whose end was
// asked for ended.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    virtual bool Render(int16_t* pOut, int nFrames) = 0;
    // Whether rendering could give anything but silence. Asked under the
    // engine's lock.
    virtual bool IsActive() const = 0;
};

// The one output of the game: effects as pre-converted voices plus one
// music source, mixed at 22050 Hz, 16-bit, stereo. Every method takes the
// device lock itself, so a caller holding an AudioLock calls none of them.
//
// An SDL 2 device that is only paused still wakes its thread for every
// buffer, so an engine silent for kSleepAfterSilence closes its device,
// and the next unlock that leaves something sounding opens it again.
//
// The engine's own thread does what the audio thread must not: it closes
// the device, and hands the end of a piece to fnEnded.
class AudioEngine {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kChannels = 2;
    static constexpr std::chrono::milliseconds kSleepAfterSilence{1000};
    // One device buffer, mixed as one block: each block costs the synth a
    // parallel region of its own, with its system calls.
    static constexpr int kBlockFrames = 1024;

    explicit AudioEngine(std::function<void()> fnEnded = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // A pulled engine needs no call.
    AudioOpen OpenDevice();

    // Interleaved stereo frames in the device format, numbered from 0 in
    // the order added; voices live as long as the engine. An empty one
    // keeps the numbers of the later ones and never sounds.
    void AddVoice(std::vector<int16_t> vFrames);
    // False for a voice that is not there or empty. A sounding voice goes
    // on, one played to its end starts over.
    bool PlayVoice(int nVoice);
    void StopVoice(int nVoice, bool bRewind = false);

    void SetMusicSource(MusicSource* pMusic);

    // As a standard lockable, for AudioLock.
    void lock();
    void unlock();

    void Mix(int16_t* pOut, int nFrames);

private:
    struct Voice {
        std::vector<int16_t> vFrames;
        size_t nPos = 0; // in samples, a multiple of kChannels
        bool bPlaying = false;
    };

    // Null when there is no voice nVoice.
    Voice* FindVoice(int nVoice);
    static void SDLCALL Callback(void* pUser, Uint8* pStream, int nLen);
    void MixBlock(int16_t* pOut, int nFrames);
    bool IsSounding() const;
    bool OpenStream();
    void Watch();
    void SleepIfSilent();

    bool m_bDevice = false;      // opened once: the engine plays on a device
    SDL_AudioDeviceID m_dev = 0; // 0 while asleep
    // Held from lock to unlock, and by the watcher while it takes the
    // device away: unlock releases the device that lock locked.
    std::mutex m_devMutex;
    // Held by the watcher while SDL closes a device, which waits for SDL's
    // audio thread; only a reopening waits for it, taken after m_devMutex.
    std::mutex m_closeMutex;
    // Released by the audio thread, which must not lock, for a silence or
    // an end, and for the end of the engine.
    std::counting_semaphore<> m_wake{0};
    std::atomic<bool> m_bSilenceSignalled{false};
    std::atomic<bool> m_bEnded{false};
    std::atomic<bool> m_bQuit{false};
    std::function<void()> m_fnEnded;
    std::vector<Voice> m_vVoices;
    MusicSource* m_pMusic = nullptr;
    int16_t m_musicBlock[kBlockFrames * kChannels] = {};
    int32_t m_accBlock[kBlockFrames * kChannels] = {};
    // Last, so that it starts once everything it reads is there.
    std::thread m_watcher;
};

using AudioLock = std::lock_guard<AudioEngine>;

} // namespace kov
