#include "sound/engine/audio_engine.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "sound/engine/sound_loader.h"

namespace kov {

AudioEngine::AudioEngine(std::function<void()> fnEnded) : m_fnEnded(std::move(fnEnded)), m_watcher([this] { Watch(); })
{
}

AudioEngine::~AudioEngine()
{
    m_bQuit = true;
    m_wake.release();
    m_watcher.join();
    if (!m_bDevice)
        return;
    if (m_dev != 0)
        SDL_CloseAudioDevice(m_dev);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOpen AudioEngine::OpenDevice()
{
    if (m_bDevice)
        return AudioOpen::Ok;
    AwaitAudioWarmUp();
    if (!StartAudioSubsystem())
        return AudioOpen::Failed;
    // Opened here so that a missing device is known at set-up.
    std::lock_guard guard(m_devMutex);
    if (!OpenStream()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioOpen::Failed;
    }
    m_bDevice = true;
    return AudioOpen::Ok;
}

bool AudioEngine::OpenStream()
{
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBlockFrames;
    want.callback = &AudioEngine::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the card wants, and the
    // mixer keeps the one format the effects were converted to.
    m_dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_dev == 0)
        return false;
    m_bSilenceSignalled = false;
    SDL_PauseAudioDevice(m_dev, 0);
    return true;
}

// A silence puts the device to sleep only once it has lasted: a device
// closed at once is often opened again moments later, by the title music
// or the next cue, and the reopening would wait for the close, a tenth of
// a second on the window's thread.
void AudioEngine::Watch()
{
    using Clock = std::chrono::steady_clock;
    bool bTimingSilence = false;
    Clock::time_point sleepAt;
    for (;;) {
        if (bTimingSilence)
            static_cast<void>(m_wake.try_acquire_until(sleepAt));
        else
            m_wake.acquire();
        if (m_bQuit)
            return;
        if (m_bEnded.exchange(false))
            m_fnEnded();
        if (bTimingSilence && Clock::now() >= sleepAt) {
            bTimingSilence = false;
            SleepIfSilent();
        } else if (!bTimingSilence && m_bSilenceSignalled) {
            bTimingSilence = true;
            sleepAt = Clock::now() + kSleepAfterSilence;
        }
    }
}

// Checked again under the lock, as a cue may have started something since
// the audio thread saw the silence. The close waits for SDL's audio thread
// to finish its buffer, so it happens outside the lock: a cue meanwhile
// does not wait for it.
void AudioEngine::SleepIfSilent()
{
    std::unique_lock closing(m_closeMutex, std::defer_lock);
    SDL_AudioDeviceID dev = 0;
    {
        std::lock_guard guard(m_devMutex);
        if (m_dev == 0)
            return;
        SDL_LockAudioDevice(m_dev);
        const bool bSilent = !IsSounding();
        SDL_UnlockAudioDevice(m_dev);
        if (!bSilent) {
            m_bSilenceSignalled = false;
            return;
        }
        // Paused, SDL calls the callback no more while the device closes.
        SDL_PauseAudioDevice(m_dev, 1);
        dev = std::exchange(m_dev, 0);
        closing.lock();
    }
    SDL_CloseAudioDevice(dev);
}

bool AudioEngine::IsSounding() const
{
    return std::ranges::any_of(m_vVoices, &Voice::bPlaying) || (m_pMusic != nullptr && m_pMusic->IsActive());
}

void AudioEngine::AddVoice(std::vector<int16_t> vFrames)
{
    AudioLock lock(*this);
    const size_t nEnd = vFrames.size(); // the first Play starts over
    m_vVoices.push_back(Voice{std::move(vFrames), nEnd});
}

AudioEngine::Voice* AudioEngine::FindVoice(int nVoice)
{
    return nVoice >= 0 && nVoice < std::ssize(m_vVoices) ? &m_vVoices[static_cast<size_t>(nVoice)] : nullptr;
}

bool AudioEngine::PlayVoice(int nVoice)
{
    AudioLock lock(*this);
    Voice* pVoice = FindVoice(nVoice);
    if (pVoice == nullptr || pVoice->vFrames.empty())
        return false;
    // A sounding voice is never at its end, so it goes on.
    if (pVoice->nPos >= pVoice->vFrames.size())
        pVoice->nPos = 0;
    pVoice->bPlaying = true;
    return true;
}

void AudioEngine::StopVoice(int nVoice, bool bRewind)
{
    AudioLock lock(*this);
    if (Voice* pVoice = FindVoice(nVoice)) {
        pVoice->bPlaying = false;
        if (bRewind)
            pVoice->nPos = 0;
    }
}

void AudioEngine::SetMusicSource(MusicSource* pMusic)
{
    AudioLock lock(*this);
    m_pMusic = pMusic;
}

void AudioEngine::lock()
{
    m_devMutex.lock();
    if (m_dev != 0)
        SDL_LockAudioDevice(m_dev);
}

// What the lock's holder changed may have started a sound to wake for.
void AudioEngine::unlock()
{
    if (m_dev != 0) {
        SDL_UnlockAudioDevice(m_dev);
    } else if (m_bDevice && IsSounding()) {
        // A device still closing is gone before the next one opens.
        std::lock_guard closed(m_closeMutex);
        OpenStream();
    }
    m_devMutex.unlock();
}

void SDLCALL AudioEngine::Callback(void* pUser, Uint8* pStream, int nLen)
{
    auto* pEngine = static_cast<AudioEngine*>(pUser);
    pEngine->Mix(reinterpret_cast<int16_t*>(pStream), nLen / static_cast<int>(kChannels * sizeof(int16_t)));
    if (!pEngine->IsSounding() && !pEngine->m_bSilenceSignalled.exchange(true))
        pEngine->m_wake.release();
}

void AudioEngine::Mix(int16_t* pOut, int nFrames)
{
    while (nFrames > 0) {
        const int nBlock = std::min(nFrames, kBlockFrames);
        MixBlock(pOut, nBlock);
        pOut += nBlock * kChannels;
        nFrames -= nBlock;
    }
}

void AudioEngine::MixBlock(int16_t* pOut, int nFrames)
{
    const size_t nSamples = static_cast<size_t>(nFrames) * kChannels;
    if (m_pMusic != nullptr) {
        if (m_pMusic->Render(m_musicBlock, nFrames) && m_fnEnded && !m_bEnded.exchange(true))
            m_wake.release();
        std::copy_n(m_musicBlock, nSamples, m_accBlock);
    } else {
        std::fill_n(m_accBlock, nSamples, 0);
    }

    for (Voice& voice : m_vVoices) {
        if (!voice.bPlaying)
            continue;
        const size_t nTake = std::min(nSamples, voice.vFrames.size() - voice.nPos);
        const int16_t* pSrc = voice.vFrames.data() + voice.nPos;
        for (size_t i = 0; i < nTake; ++i)
            m_accBlock[i] += pSrc[i];
        voice.nPos += nTake;
        voice.bPlaying = voice.nPos < voice.vFrames.size();
    }

    for (size_t i = 0; i < nSamples; ++i)
        pOut[i] = static_cast<int16_t>(std::clamp<int32_t>(m_accBlock[i], INT16_MIN, INT16_MAX));
}

} // namespace kov
