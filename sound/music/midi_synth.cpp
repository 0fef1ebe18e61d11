#include "sound/music/midi_synth.h"

#include <algorithm>

#include "sound/engine/sound_loader.h"

namespace kov {

namespace {

// FluidSynth renders in blocks of this size anyway; checking for the
// next beat between them makes a transition land within 3 ms of it.
constexpr int kSubBlockFrames = 64;
// The default gain of 0.2 is far quieter than the effects.
constexpr double kGain = 0.6;

// Controllers that act instead of holding a value: data entry and its
// increments would change whatever parameter is selected (the pitch-bend
// range they set is restored on its own), 120 and up are mode messages.
bool IsRestorable(int nController)
{
    return nController != 6 && nController != 38 && nController != 96 && nController != 97 && nController < 120;
}

} // namespace

void ChannelState::Capture(fluid_synth_t* pSynth)
{
    for (int nChannel = 0; nChannel < kMidiChannels; ++nChannel) {
        Channel& ch = m_channels[static_cast<size_t>(nChannel)];
        for (int n = 0; n < kControllers; ++n)
            fluid_synth_get_cc(pSynth, nChannel, n, &ch.cc[static_cast<size_t>(n)]);
        fluid_synth_get_program(pSynth, nChannel, &ch.nSoundFont, &ch.nBank, &ch.nProgram);
        fluid_synth_get_pitch_bend(pSynth, nChannel, &ch.nPitchBend);
        fluid_synth_get_pitch_wheel_sens(pSynth, nChannel, &ch.nPitchWheelSens);
    }
}

void ChannelState::Restore(fluid_synth_t* pSynth) const
{
    for (int nChannel = 0; nChannel < kMidiChannels; ++nChannel) {
        const Channel& ch = m_channels[static_cast<size_t>(nChannel)];
        for (int n = 0; n < kControllers; ++n) {
            if (IsRestorable(n))
                fluid_synth_cc(pSynth, nChannel, n, ch.cc[static_cast<size_t>(n)]);
        }
        fluid_synth_program_select(pSynth, nChannel, ch.nSoundFont, ch.nBank, ch.nProgram);
        fluid_synth_pitch_bend(pSynth, nChannel, ch.nPitchBend);
        fluid_synth_pitch_wheel_sens(pSynth, nChannel, ch.nPitchWheelSens);
    }
}

MidiSynth::~MidiSynth()
{
    for (const auto& pPiece : m_vPieces)
        delete_fluid_player(pPiece->pPlayer);
    if (m_pSynth != nullptr)
        delete_fluid_synth(m_pSynth);
    if (m_pSettings != nullptr)
        delete_fluid_settings(m_pSettings);
}

bool MidiSynth::Create(int nPolyphony)
{
    AwaitSynthWarmUp();
    m_pSettings = new_fluid_settings();
    if (m_pSettings == nullptr)
        return false;
    // The samples we render drive the player, not the wall clock.
    fluid_settings_setstr(m_pSettings, "player.timing-source", "sample");
    // A reset at each pass would cut the notes still ringing at the loop.
    fluid_settings_setint(m_pSettings, "player.reset-synth", 0);
    fluid_settings_setnum(m_pSettings, "synth.sample-rate", AudioEngine::kSampleRate);
    fluid_settings_setnum(m_pSettings, "synth.gain", kGain);
    fluid_settings_setint(m_pSettings, "synth.polyphony", nPolyphony);
    // sfload then reads only the preset headers: memory holds the samples
    // of the presets we pin, whatever the size of the SoundFont.
    fluid_settings_setint(m_pSettings, "synth.dynamic-sample-loading", 1);
    m_pSynth = new_fluid_synth(m_pSettings);
    return m_pSynth != nullptr;
}

bool MidiSynth::LoadSoundFont(const std::string& strPath)
{
    if (fluid_synth_sfload(m_pSynth, strPath.c_str(), 1) == FLUID_FAILED)
        return false;
    m_freshChannels.Capture(m_pSynth);
    // A piece that plays before its first program change, or starts over
    // on a fresh channel, uses the presets every channel starts with.
    for (int nChannel = 0; nChannel < fluid_synth_count_midi_channels(m_pSynth); ++nChannel)
        PinChannelPreset(nChannel, m_freshPresets);
    m_bSoundFontLoaded = true;
    for (const auto& pPiece : m_vPieces)
        PinPresets(*pPiece);
    return true;
}

// The piece's program changes, replayed on fresh channels, so that
// FluidSynth resolves bank select mode, drum channel and missing presets
// as it will while the piece plays; the channels are put back after.
void MidiSynth::PinPresets(Piece& piece)
{
    ChannelState current;
    current.Capture(m_pSynth);
    m_freshChannels.Restore(m_pSynth);
    for (const ProgramSelect& select : piece.scan.vSelects) {
        if (select.nBankMsb >= 0)
            fluid_synth_cc(m_pSynth, select.nChannel, 0, select.nBankMsb);
        if (select.nBankLsb >= 0)
            fluid_synth_cc(m_pSynth, select.nChannel, 32, select.nBankLsb);
        fluid_synth_program_change(m_pSynth, select.nChannel, select.nProgram);
        PinChannelPreset(select.nChannel, piece.presets);
    }
    current.Restore(m_pSynth);
}

void MidiSynth::PinChannelPreset(int nChannel, ChannelPresets& resolved)
{
    fluid_preset_t* pPreset = fluid_synth_get_channel_preset(m_pSynth, nChannel);
    if (pPreset == nullptr)
        return;
    const PresetId preset{fluid_preset_get_banknum(pPreset), fluid_preset_get_num(pPreset)};
    fluid_synth_pin_preset(m_pSynth, fluid_sfont_get_id(fluid_preset_get_sfont(pPreset)), preset.nBank,
                           preset.nProgram);
    resolved[static_cast<size_t>(nChannel)].insert(preset);
}

PresetNotes MidiSynth::PresetsToSound() const
{
    PresetNotes needs;
    const auto Add = [&needs](const std::set<PresetId>& presets, const NoteSet& notes) {
        for (const PresetId& preset : presets)
            needs[preset].insert(notes.begin(), notes.end());
    };
    for (size_t nChannel = 0; nChannel < kMidiChannels; ++nChannel) {
        Add(m_freshPresets[nChannel], {});
        for (const auto& pPiece : m_vPieces) {
            Add(m_freshPresets[nChannel], pPiece->scan.notes[nChannel]);
            Add(pPiece->presets[nChannel], pPiece->scan.notes[nChannel]);
        }
    }
    return needs;
}

int MidiSynth::AddPiece(const MidiPiece& piece, bool bLoop)
{
    auto pPiece = std::make_unique<Piece>();
    pPiece->nDivision = piece.nDivision;
    pPiece->bLoop = bLoop;
    pPiece->scan = ScanPiece(piece.vBytes);
    pPiece->pPlayer = new_fluid_player(m_pSynth);
    if (pPiece->pPlayer == nullptr)
        return -1;
    if (fluid_player_add_mem(pPiece->pPlayer, piece.vBytes.data(), piece.vBytes.size()) != FLUID_OK ||
        fluid_player_set_loop(pPiece->pPlayer, bLoop ? -1 : 1) != FLUID_OK) {
        delete_fluid_player(pPiece->pPlayer);
        return -1;
    }
    if (m_bSoundFontLoaded)
        PinPresets(*pPiece);
    m_vPieces.push_back(std::move(pPiece));
    return static_cast<int>(m_vPieces.size()) - 1;
}

bool MidiSynth::Play(int nPiece, bool bNotify)
{
    Piece& piece = At(nPiece);
    piece.bNotify = bNotify;
    if (piece.bRunning)
        return true;
    if (piece.bEnded) {
        if (fluid_player_seek(piece.pPlayer, 0) != FLUID_OK)
            return false;
        piece.bEnded = false;
    }
    (piece.bAtStart ? m_freshChannels : piece.channels).Restore(m_pSynth);
    if (fluid_player_play(piece.pPlayer) != FLUID_OK)
        return false;
    piece.bAtStart = false;
    piece.bRunning = true;
    return true;
}

bool MidiSynth::Rewind(int nPiece)
{
    Stop(nPiece);
    Piece& piece = At(nPiece);
    piece.bAtStart = true;
    return fluid_player_seek(piece.pPlayer, 0) == FLUID_OK;
}

bool MidiSynth::Restart(int nPiece) { return Rewind(nPiece) && Play(nPiece); }

void MidiSynth::Stop(int nPiece)
{
    Piece& piece = At(nPiece);
    if (!piece.bRunning)
        return;
    fluid_player_stop(piece.pPlayer);
    piece.channels.Capture(m_pSynth);
    piece.bRunning = false;
}

void MidiSynth::StopAll(int nExcept)
{
    m_switch = Switch{};
    for (int n = 0; n < static_cast<int>(m_vPieces.size()); ++n) {
        if (n != nExcept)
            Stop(n);
    }
}

void MidiSynth::SwitchAtNextBeat(int nPiece)
{
    // A switch already waiting keeps the beat it waits for.
    if (m_switch.nTo < 0) {
        m_switch.nFrom = SoundingPiece();
        m_switch.nFromTick = m_switch.nFrom < 0 ? 0 : Tick(m_switch.nFrom);
        m_switch.bFromStopped = false;
    }
    m_switch.nTo = nPiece;
}

int MidiSynth::Tick(int nPiece) const { return fluid_player_get_current_tick(At(nPiece).pPlayer); }

int MidiSynth::SoundingPiece() const
{
    for (int n = 0; n < static_cast<int>(m_vPieces.size()); ++n) {
        if (m_vPieces[static_cast<size_t>(n)]->bRunning)
            return n;
    }
    return -1;
}

bool MidiSynth::BeatPassed() const
{
    const Piece& from = At(m_switch.nFrom);
    if (!from.bRunning)
        return true;
    const int nTick = Tick(m_switch.nFrom);
    // A loop back to the start is a beat too.
    return nTick < m_switch.nFromTick || nTick / from.nDivision != m_switch.nFromTick / from.nDivision;
}

// In two steps: the old piece stops on the beat and its notes are
// released; the new one starts a sub-block later, once the old player has
// handled its own stop, which would otherwise release the new notes too.
void MidiSynth::AdvanceSwitch()
{
    if (m_switch.nFrom >= 0 && !m_switch.bFromStopped) {
        if (!BeatPassed())
            return;
        Stop(m_switch.nFrom);
        fluid_synth_all_notes_off(m_pSynth, -1);
        m_switch.bFromStopped = true;
        return;
    }
    Restart(m_switch.nTo);
    m_switch = Switch{};
}

bool MidiSynth::NoticeEnds()
{
    bool bEnded = false;
    for (int n = 0; n < static_cast<int>(m_vPieces.size()); ++n) {
        Piece& piece = *m_vPieces[static_cast<size_t>(n)];
        if (!piece.bRunning || piece.bLoop || Tick(n) < fluid_player_get_total_ticks(piece.pPlayer))
            continue;
        Stop(n);
        piece.bEnded = true;
        piece.bAtStart = true;
        bEnded = bEnded || piece.bNotify;
    }
    return bEnded;
}

bool MidiSynth::IsActive() const
{
    return SoundingPiece() >= 0 || m_switch.nTo >= 0 || fluid_synth_get_active_voice_count(m_pSynth) > 0;
}

bool MidiSynth::NeedsSubBlocks() const
{
    return m_switch.nTo >= 0 ||
           std::ranges::any_of(m_vPieces, [](const auto& pPiece) { return pPiece->bRunning && !pPiece->bLoop; });
}

// Each call of FluidSynth's render enters a parallel region whose barrier
// costs system calls even on one thread, so a buffer with no beat or end to
// watch for goes in one call; FluidSynth still plays the events at their
// own 64-frame steps inside it.
bool MidiSynth::Render(int16_t* pOut, int nFrames)
{
    bool bEnded = false;
    while (nFrames > 0) {
        const int nBlock = NeedsSubBlocks() ? std::min(nFrames, kSubBlockFrames) : nFrames;
        if (m_switch.nTo >= 0)
            AdvanceSwitch();
        fluid_synth_write_s16(m_pSynth, nBlock, pOut, 0, 2, pOut, 1, 2);
        bEnded = NoticeEnds() || bEnded;
        pOut += nBlock * AudioEngine::kChannels;
        nFrames -= nBlock;
    }
    return bEnded;
}

} // namespace kov
