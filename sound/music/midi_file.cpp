#include "sound/music/midi_file.h"

#include <cstring>
#include <memory>
#include <utility>

#include <fluidsynth.h>

#include "sound/engine/sound_loader.h"
#include "sound/formats/file_bytes.h"

namespace kov {

namespace {

constexpr size_t kHeaderSize = 14;     // "MThd", length, format, tracks, division
constexpr size_t kChunkHeaderSize = 8; // id, length
constexpr int kTrialFrames = 64;

template <auto fnDelete>
struct Deleter {
    void operator()(auto* p) const { fnDelete(p); }
};

uint32_t ReadBe32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// FluidSynth reads the tracks right behind the 14 header bytes and meets
// any other chunk by skipping lengths it takes as signed: one of 2 GiB or
// more steps backwards, and its walk can then go round for ever inside the
// trial below, with the game not yet on screen. So every chunk up to the
// last track the header announces must be a track lying wholly inside the
// file; chunks of other kinds, which the standard lets a reader skip, are
// refused with them, since FluidSynth's skipping is what goes wrong.
// Returns the ticks per beat of a file laid out so, 0 for any other.
int CheckedDivision(const std::vector<uint8_t>& v)
{
    // SMPTE time (the top bit of the division) has no beats, and FluidSynth
    // does not play it either.
    if (v.size() < kHeaderSize || std::memcmp(v.data(), "MThd", 4) != 0 || ReadBe32(&v[4]) < 6 || (v[12] & 0x80) != 0)
        return 0;
    const unsigned nTracks = (v[10] << 8) | v[11];
    size_t nPos = kHeaderSize;
    for (unsigned nTrack = 0; nTrack < nTracks; ++nTrack) {
        if (v.size() - nPos < kChunkHeaderSize || std::memcmp(&v[nPos], "MTrk", 4) != 0)
            return 0;
        const uint64_t nLength = ReadBe32(&v[nPos + 4]);
        if (nLength > v.size() - nPos - kChunkHeaderSize)
            return 0;
        nPos += kChunkHeaderSize + nLength;
    }
    return (v[12] << 8) | v[13];
}

// Loads the piece into a silent throwaway synth and plays its first few
// milliseconds: the player parses the whole file when it starts.
bool FluidSynthTakes(const std::vector<uint8_t>& vBytes)
{
    AwaitSynthWarmUp();
    std::unique_ptr<fluid_settings_t, Deleter<delete_fluid_settings>> pSettings(new_fluid_settings());
    if (!pSettings)
        return false;
    fluid_settings_setstr(pSettings.get(), "player.timing-source", "sample");
    fluid_settings_setint(pSettings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(pSettings.get(), "synth.chorus.active", 0);
    // Voices cost most of a synth's making, and this one sounds no note.
    fluid_settings_setint(pSettings.get(), "synth.polyphony", 1);
    std::unique_ptr<fluid_synth_t, Deleter<delete_fluid_synth>> pSynth(new_fluid_synth(pSettings.get()));
    if (!pSynth)
        return false;
    std::unique_ptr<fluid_player_t, Deleter<delete_fluid_player>> pPlayer(new_fluid_player(pSynth.get()));
    // The events go nowhere: the trial synth has no instruments to play.
    const auto dropEvent = [](void*, fluid_midi_event_t*) { return FLUID_OK; };
    if (!pPlayer || fluid_player_add_mem(pPlayer.get(), vBytes.data(), vBytes.size()) != FLUID_OK ||
        fluid_player_set_playback_callback(pPlayer.get(), dropEvent, nullptr) != FLUID_OK ||
        fluid_player_play(pPlayer.get()) != FLUID_OK)
        return false;
    int16_t buffer[kTrialFrames * 2];
    fluid_synth_write_s16(pSynth.get(), kTrialFrames, buffer, 0, 2, buffer, 1, 2);
    // A file that fails to load stops the player at once.
    const bool bTaken = fluid_player_get_status(pPlayer.get()) == FLUID_PLAYER_PLAYING &&
                        fluid_player_get_total_ticks(pPlayer.get()) > 0;
    fluid_player_stop(pPlayer.get());
    return bTaken;
}

} // namespace

bool ReadMidiFile(const std::string& strPath, MidiPiece& piece)
{
    std::optional<std::vector<uint8_t>> vBytes = ReadFileBytes(strPath);
    return vBytes && TakeMidiBytes(std::move(*vBytes), piece);
}

bool TakeMidiBytes(std::vector<uint8_t> vBytes, MidiPiece& piece)
{
    const int nDivision = CheckedDivision(vBytes);
    if (nDivision <= 0 || !FluidSynthTakes(vBytes))
        return false;
    piece.vBytes = std::move(vBytes);
    piece.nDivision = nDivision;
    return true;
}

} // namespace kov
