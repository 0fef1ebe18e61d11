#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "sound/engine/audio_engine.h"
#include "sound/formats/program_scan.h"
#include "sound/music/midi_file.h"
#include "sound/soundfont/sound_font_trimmer.h"

namespace kov {

// The programs and controllers of the sixteen MIDI channels, which the
// pieces take turns on: a stopped piece keeps its own copy for its resume,
// and one starting from its beginning gets a fresh synth's.
class ChannelState {
public:
    void Capture(fluid_synth_t* pSynth);
    void Restore(fluid_synth_t* pSynth) const;

private:
    static constexpr int kControllers = 128;

    struct Channel {
        std::array<int, kControllers> cc{};
        int nSoundFont = 0;
        int nBank = 0;
        int nProgram = 0;
        int nPitchBend = 0;
        int nPitchWheelSens = 0;
    };

    std::array<Channel, kMidiChannels> m_channels{};
};

// FluidSynth with one MIDI player per piece, all on the synth's sixteen
// channels (FluidSynth 2.3's player cannot drive more). Once the engine
// renders it, every method is called under the engine's lock, as the audio
// thread reads the same state; before, only the loader touches it.
//
// Samples load only for the presets the pieces select, and those stay
// pinned: a program change in the audio thread then never reads the file.
class MidiSynth : public MusicSource {
public:
    MidiSynth() = default;
    ~MidiSynth() override;
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Within a piece, at most 94 voices sound at once with TimGM6mb and 118
    // with FluidR3_GM; every piece past its loop, and every change from one
    // piece to another, renders the same with these as with FluidSynth's
    // default 256, of which each costs about 10 KB sounding or not.
    static constexpr int kPolyphony = 128;
    bool Create(int nPolyphony = kPolyphony);
    // Blocks the synth, so before the engine renders it. Pins the presets of
    // the pieces added before it.
    bool LoadSoundFont(const std::string& strPath);
    // Returns the piece's number, or -1; pins the presets it selects once
    // a SoundFont is in. FluidSynth loops a piece seamlessly itself; one
    // that plays once is ended here as it reaches its length, because the
    // player would only report its end two seconds later.
    int AddPiece(const MidiPiece& piece, bool bLoop);
    // Every preset pinned, with the notes each piece plays on a channel
    // going to every preset that channel resolved to for it or starts
    // with. More than a preset plays, never less, so a SoundFont cut down
    // to these sounds the same.
    PresetNotes PresetsToSound() const;

    // From where the piece stands; one that has played to its end starts
    // over. bNotify has Render report its next natural end.
    bool Play(int nPiece, bool bNotify = false);
    bool Rewind(int nPiece);
    bool Restart(int nPiece);
    void Stop(int nPiece);
    // Cancels a switch still waiting, too.
    void StopAll(int nExcept = -1);
    // What sounds now ends at its next beat, its notes released, and
    // nPiece starts from its beginning.
    void SwitchAtNextBeat(int nPiece);
    int Tick(int nPiece) const;

    bool Render(int16_t* pOut, int nFrames) override;
    bool IsActive() const override;

private:
    using ChannelPresets = std::array<std::set<PresetId>, kMidiChannels>;

    struct Piece {
        fluid_player_t* pPlayer = nullptr;
        int nDivision = 0;
        bool bLoop = false;
        bool bRunning = false;
        bool bAtStart = true; // rewound, ended or never played
        bool bEnded = false;
        bool bNotify = false;
        ChannelState channels;
        PieceScan scan;
        // What its program changes resolved to, by channel.
        ChannelPresets presets;
    };

    struct Switch {
        int nTo = -1;
        int nFrom = -1;
        int nFromTick = 0;
        bool bFromStopped = false;
    };

    Piece& At(int nPiece) const { return *m_vPieces.at(static_cast<size_t>(nPiece)); }
    int SoundingPiece() const;
    bool NeedsSubBlocks() const;
    bool BeatPassed() const;
    void AdvanceSwitch();
    // Whether an end asked for came.
    bool NoticeEnds();
    void PinPresets(Piece& piece);
    void PinChannelPreset(int nChannel, ChannelPresets& resolved);

    fluid_settings_t* m_pSettings = nullptr;
    fluid_synth_t* m_pSynth = nullptr;
    bool m_bSoundFontLoaded = false;
    ChannelState m_freshChannels;
    ChannelPresets m_freshPresets;
    std::vector<std::unique_ptr<Piece>> m_vPieces;
    Switch m_switch;
};

} // namespace kov
