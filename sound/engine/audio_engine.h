#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include <SDL2/SDL_audio.h>

namespace kov {

class EndNotifier;

// Where the mix goes: to the sound card, or to whoever calls Mix (tests,
// benchmarks). A pulled engine never touches SDL's audio subsystem.
enum class AudioOutput { Device, Pulled };

enum class AudioOpen { Ok, SubsystemFailed, DeviceFailed };

// Music rendered into the mix. Render writes exactly nFrames interleaved
// stereo frames; it runs on the audio thread and must neither block nor
// allocate.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    virtual void Render(int16_t* pOut, int nFrames) = 0;
    // Whether rendering could give anything but silence: a piece running,
    // or notes still dying away. Asked with the engine's lock held.
    virtual bool IsActive() const = 0;
};

// The one output of the game: effects as static pre-converted voices plus
// one music source, mixed at 22050 Hz, 16-bit, stereo. Every method that
// changes what the audio thread reads takes the device lock itself, so a
// caller holding an AudioLock calls none of them: under its own lock it
// changes only the music source's state.
//
// The device sleeps while nothing sounds: an SDL 2 device that is only
// paused still wakes its thread for every buffer, so an engine silent for
// kSleepAfterSilence closes it, and the end of the next lock that leaves
// something sounding opens it again.
class AudioEngine {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kChannels = 2;
    static constexpr std::chrono::milliseconds kSleepAfterSilence{1000};
    // One device buffer, mixed as one block: each block costs the synth a
    // parallel region of its own, with its system calls.
    static constexpr int kBlockFrames = 1024;

    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens and starts the device; a pulled engine needs no call.
    AudioOpen OpenDevice();
    bool HasDevice() const { return m_bDevice; }
    // Whether the device is open now rather than asleep.
    bool IsAwake() const;

    // Adds a voice from interleaved stereo frames in the device format and
    // returns its id. Voices live until RemoveAllVoices.
    int AddVoice(std::vector<int16_t> vFrames);
    void RemoveAllVoices();
    // Play once from the current position; a sounding voice goes on, one
    // that has played to its end starts over. bNotify reports its natural
    // end to the end notifier.
    void PlayVoice(int nVoice, bool bNotify = false);
    void StopVoice(int nVoice);
    void RewindVoice(int nVoice);

    void SetMusicSource(MusicSource* pMusic);
    void SetEndNotifier(EndNotifier* pNotifier);

    void Lock();
    void Unlock();

    // Fills pOut with nFrames interleaved stereo frames of the mix.
    void Mix(int16_t* pOut, int nFrames);

private:
    struct Voice {
        std::vector<int16_t> vFrames;
        size_t nPos = 0; // in samples, a multiple of kChannels
        bool bPlaying = false;
        bool bNotify = false;
    };

    static void SDLCALL Callback(void* pUser, Uint8* pStream, int nLen);
    void MixBlock(int16_t* pOut, int nFrames);
    bool IsSounding() const;
    bool OpenStream();
    void CloseDevice();
    void SleepWhenSilent();

    bool m_bDevice = false;      // opened once: the engine plays on a device
    SDL_AudioDeviceID m_dev = 0; // 0 while asleep
    // Held from Lock to Unlock and by the sleeper while it takes the device
    // away, so that the device a lock was taken on is the one released.
    // Never taken twice by one thread: see the class comment.
    mutable std::mutex m_devMutex;
    // Held by the sleeper while SDL closes a device, which waits for SDL's
    // audio thread; only a reopening waits for it, taken after m_devMutex.
    mutable std::mutex m_closeMutex;
    std::counting_semaphore<> m_silence{0};
    std::atomic<bool> m_bSilenceSignalled{false};
    std::atomic<bool> m_bQuit{false};
    std::thread m_sleeper;
    std::vector<Voice> m_vVoices;
    MusicSource* m_pMusic = nullptr;
    EndNotifier* m_pNotifier = nullptr;
    int16_t m_musicBlock[kBlockFrames * kChannels] = {};
    int32_t m_accBlock[kBlockFrames * kChannels] = {};
};

// Holds the engine's device lock for a scope: main-thread changes of what
// the audio thread reads happen inside one.
class AudioLock {
public:
    explicit AudioLock(AudioEngine& engine) : m_engine(engine) { m_engine.Lock(); }
    ~AudioLock() { m_engine.Unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    AudioEngine& m_engine;
};

} // namespace kov
