#include "sound/midi_file.h"

#include <fstream>
#include <iterator>
#include <memory>

#include <fluidsynth.h>

namespace kov {

namespace {

constexpr size_t kHeaderSize = 14; // "MThd", length, format, tracks, division
constexpr int kTrialFrames = 64;

struct SettingsDeleter {
    void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};

int DivisionFromHeader(const std::vector<uint8_t>& v)
{
    if (v.size() < kHeaderSize || v[0] != 'M' || v[1] != 'T' || v[2] != 'h' || v[3] != 'd')
        return 0;
    const uint32_t nLength = (uint32_t { v[4] } << 24) | (uint32_t { v[5] } << 16) | (uint32_t { v[6] } << 8) | v[7];
    if (nLength < 6)
        return 0;
    // The top bit marks SMPTE time, which has no beats (and FluidSynth
    // does not play it either).
    if ((v[12] & 0x80) != 0)
        return 0;
    return (v[12] << 8) | v[13];
}

// Loads the piece into a silent throwaway synth and plays its first few
// milliseconds: the player parses the whole file when it starts.
bool FluidSynthTakes(const std::vector<uint8_t>& vBytes)
{
    std::unique_ptr<fluid_settings_t, SettingsDeleter> pSettings(new_fluid_settings());
    if (!pSettings)
        return false;
    fluid_settings_setstr(pSettings.get(), "player.timing-source", "sample");
    fluid_settings_setint(pSettings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(pSettings.get(), "synth.chorus.active", 0);
    // Voices cost most of a synth's making, and this one sounds no note.
    fluid_settings_setint(pSettings.get(), "synth.polyphony", 1);
    std::unique_ptr<fluid_synth_t, SynthDeleter> pSynth(new_fluid_synth(pSettings.get()));
    if (!pSynth)
        return false;
    std::unique_ptr<fluid_player_t, PlayerDeleter> pPlayer(new_fluid_player(pSynth.get()));
    // The events go nowhere: the trial synth has no instruments to play.
    const auto dropEvent = [](void*, fluid_midi_event_t*) { return FLUID_OK; };
    if (!pPlayer || fluid_player_add_mem(pPlayer.get(), vBytes.data(), vBytes.size()) != FLUID_OK
        || fluid_player_set_playback_callback(pPlayer.get(), dropEvent, nullptr) != FLUID_OK
        || fluid_player_play(pPlayer.get()) != FLUID_OK)
        return false;
    int16_t buffer[kTrialFrames * 2];
    fluid_synth_write_s16(pSynth.get(), kTrialFrames, buffer, 0, 2, buffer, 1, 2);
    // A file that fails to load stops the player at once.
    const bool bTaken = fluid_player_get_status(pPlayer.get()) == FLUID_PLAYER_PLAYING
        && fluid_player_get_total_ticks(pPlayer.get()) > 0;
    fluid_player_stop(pPlayer.get());
    return bTaken;
}

} // namespace

bool ReadMidiFile(const std::string& strPath, MidiPiece& piece)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> vBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int nDivision = DivisionFromHeader(vBytes);
    if (nDivision <= 0 || !FluidSynthTakes(vBytes))
        return false;
    piece.vBytes = std::move(vBytes);
    piece.nDivision = nDivision;
    return true;
}

} // namespace kov
