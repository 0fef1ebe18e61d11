#include "sound/media_players.h"

#include <filesystem>
#include <utility>

#include "sound/midi_file.h"
#include "sound/sound_font.h"
#include "sound/wave_convert.h"
#include "sound/wave_file.h"

namespace kov {

MediaPlayerSet::MediaPlayerSet(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                               EndNotifier::Poster fnPost, EndNotifier::Task fnOnEnd)
    : m_notifier(std::move(fnPost), std::move(fnOnEnd))
{
    // The SoundFont loads before the engine renders the synth.
    m_bSynthReady = m_synth.Create() && m_synth.LoadSoundFont(SoundFontPath(strSoundsFolder, strSoundFont));
    m_bOutputReady = output == AudioOutput::Pulled || m_engine.OpenDevice() == AudioOpen::Ok;
    m_engine.SetEndNotifier(&m_notifier);
    m_synth.SetEndNotifier(&m_notifier);
    if (m_bSynthReady)
        m_engine.SetMusicSource(&m_synth);
}

MediaPlayerSet::~MediaPlayerSet() = default;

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
    slot.device = Device::Wave;
    slot.nId = m_engine.AddVoice(std::move(vFrames));
    return true;
}

bool MediaPlayerSet::OpenMidi(Slot& slot, const std::string& strPath)
{
    MidiPiece piece;
    if (!m_bSynthReady || !ReadMidiFile(strPath, piece))
        return false;
    int nPiece;
    {
        AudioLock lock(m_engine);
        nPiece = m_synth.AddPiece(piece, 1);
    }
    if (nPiece < 0)
        return false;
    slot.device = Device::Midi;
    slot.nId = nPiece;
    return true;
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
    AudioLock lock(m_engine);
    m_synth.Rewind(pSlot->nId);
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
    AudioLock lock(m_engine);
    m_synth.Play(pSlot->nId, bNotify);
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
    AudioLock lock(m_engine);
    m_synth.Stop(pSlot->nId);
}

} // namespace kov
