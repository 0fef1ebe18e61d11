#pragma once

#include <array>

#include <fluidsynth.h>

namespace kov {

// The programs and controllers of the synth's sixteen MIDI channels. The
// pieces take turns on the same channels, so a piece that stops keeps a
// copy of its own and gets it back when it resumes; a piece that starts
// from its beginning gets the state of a fresh synth.
class ChannelState {
public:
    void Capture(fluid_synth_t* pSynth);
    void Restore(fluid_synth_t* pSynth) const;

private:
    static constexpr int kChannels = 16;
    static constexpr int kControllers = 128;

    struct Channel {
        std::array<int, kControllers> cc{};
        int nSoundFont = 0;
        int nBank = 0;
        int nProgram = 0;
        int nPitchBend = 0;
        int nPitchWheelSens = 0;
    };

    std::array<Channel, kChannels> m_channels{};
};

} // namespace kov
