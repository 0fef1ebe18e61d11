/*
 * Plays the media-player mode's slots on an engine and a synth of its own: waves become engine
 * voices at once, while pieces wait in a list for a synth that is loaded later. LoadInstruments
 * hands that list to the load job, whose callback takes the synth over, makes it the engine's
 * music source and starts the pieces asked for meanwhile. A .mid must therefore be opened before
 * LoadInstruments, while a Play that comes before the synth is kept in its slot.
 */
#include "sound/media_players.h"

#include <filesystem>
#include <utility>

#include "sound/midi_file.h"
#include "sound/midi_synth.h"
#include "sound/sound_font.h"
#include "sound/wave_convert.h"
#include "sound/wave_file.h"

namespace kov {

MediaPlayerSet::MediaPlayerSet(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                               EndNotifier::Poster fnPost, EndNotifier::Task fnOnEnd, const std::string& strCacheFolder)
    : m_notifier(fnPost, std::move(fnOnEnd)), m_strSoundFontPath(SoundFontPath(strSoundsFolder, strSoundFont)),
      m_strCacheFolder(strCacheFolder), m_fnPost(std::move(fnPost))
{
    // Pulled output opens no device; otherwise a failed open makes every later Open return false.
    m_bOutputReady = output == AudioOutput::Pulled || m_engine.OpenDevice() == AudioOpen::Ok;
    m_engine.SetEndNotifier(&m_notifier);
}

MediaPlayerSet::~MediaPlayerSet()
{
    // The job may still be filling its synth.
    m_synthLoad.Drop();
    // The engine was given a bare pointer to the synth, so it must let go before the members are
    // destroyed.
    m_engine.SetMusicSource(nullptr);
}

bool MediaPlayerSet::Open(int nSlot, const std::string& strPath)
{
    if (!m_bOutputReady || nSlot < 0 || nSlot >= static_cast<int>(m_slots.size()))
        return false;
    Slot& slot = m_slots[static_cast<size_t>(nSlot)];
    const std::string strExtension = std::filesystem::path(strPath).extension().string();
    if (strExtension == ".wav")
        return OpenWave(slot, strPath);
    if (strExtension == ".mid")
        return OpenMidi(slot, strPath);
    return false;
}

bool MediaPlayerSet::OpenWave(Slot& slot, const std::string& strPath)
{
    WaveFormat format;
    std::vector<uint8_t> vSamples;
    std::vector<int16_t> vFrames;
    if (!ReadWaveFile(strPath, format, vSamples) || !ConvertToDeviceFormat(format, vSamples, vFrames))
        return false;
    // The slot is written only after both steps succeed, so a bad file leaves it as it was.
    slot.device = Device::Wave;
    slot.nId = m_engine.AddVoice(std::move(vFrames));
    return true;
}

// Numbered as the loading thread will add it; opened after the load has
// started, there is no synth to take it.
bool MediaPlayerSet::OpenMidi(Slot& slot, const std::string& strPath)
{
    MidiPiece piece;
    if (m_bLoadStarted || !ReadMidiFile(strPath, piece))
        return false;
    slot.device = Device::Midi;
    slot.nId = static_cast<int>(m_vPending.size());
    m_vPending.push_back({std::move(piece), 1});
    return true;
}

void MediaPlayerSet::LoadInstruments(std::function<void(bool)> fnDone)
{
    // No second load: the answer comes at once, and is false while the first is still running.
    if (m_bLoadStarted) {
        fnDone(m_pSynth != nullptr);
        return;
    }
    m_bLoadStarted = true;
    m_synthLoad.Start(std::exchange(m_vPending, {}), m_strSoundFontPath, m_strCacheFolder, m_fnPost,
                      [this, fnDone = std::move(fnDone)](bool bLoaded) {
                          // First the synth, then the caller's answer, so that fnDone finds the
                          // pieces playable.
                          SynthLoaded(bLoaded);
                          fnDone(bLoaded);
                      });
}

void MediaPlayerSet::SynthLoaded(bool bLoaded)
{
    if (!bLoaded)
        return;
    m_pSynth = m_synthLoad.Take();
    // Set before a piece can start, so that its end has somewhere to go.
    m_pSynth->SetEndNotifier(&m_notifier);
    AudioLock lock(m_engine);
    m_engine.SetMusicSource(m_pSynth.get());
    // Under the same lock as the hand-over, the pieces start in slot order, each with the notify
    // flag of its last Play.
    for (Slot& slot : m_slots) {
        if (slot.device == Device::Midi && slot.bPlayPending)
            m_pSynth->Play(slot.nId, slot.bNotifyPending);
        slot.bPlayPending = false;
    }
}

MediaPlayerSet::Slot* MediaPlayerSet::Opened(int nSlot)
{
    if (nSlot < 0 || nSlot >= static_cast<int>(m_slots.size()))
        return nullptr;
    Slot& slot = m_slots[static_cast<size_t>(nSlot)];
    return slot.device == Device::None ? nullptr : &slot;
}

void MediaPlayerSet::Rewind(int nSlot)
{
    Slot* pSlot = Opened(nSlot);
    if (pSlot == nullptr)
        return;
    if (pSlot->device == Device::Wave) {
        m_engine.RewindVoice(pSlot->nId);
        return;
    }
    // A piece that never sounded stands at its beginning anyway.
    pSlot->bPlayPending = false;
    if (!m_pSynth)
        return;
    AudioLock lock(m_engine);
    m_pSynth->Rewind(pSlot->nId);
}

void MediaPlayerSet::Play(int nSlot, bool bNotify)
{
    Slot* pSlot = Opened(nSlot);
    if (pSlot == nullptr)
        return;
    if (pSlot->device == Device::Wave) {
        m_engine.PlayVoice(pSlot->nId, bNotify);
        return;
    }
    if (!m_pSynth) {
        // Kept until SynthLoaded; a later Play overwrites the flag, and Stop or Rewind withdraws
        // the wish.
        pSlot->bPlayPending = true;
        pSlot->bNotifyPending = bNotify;
        return;
    }
    AudioLock lock(m_engine);
    m_pSynth->Play(pSlot->nId, bNotify);
}

void MediaPlayerSet::Stop(int nSlot)
{
    Slot* pSlot = Opened(nSlot);
    if (pSlot == nullptr)
        return;
    if (pSlot->device == Device::Wave) {
        m_engine.StopVoice(pSlot->nId);
        return;
    }
    pSlot->bPlayPending = false;
    if (!m_pSynth)
        return;
    AudioLock lock(m_engine);
    m_pSynth->Stop(pSlot->nId);
}

} // namespace kov
