#include "sound/music/channel_state.h"

namespace kov {

namespace {

// Controllers that act instead of holding a value: data entry and its
// increments would change whatever parameter is selected, 120 and up are
// channel mode messages. The pitch-bend range they set is restored on its
// own.
bool IsRestorable(int nController)
{
    return nController != 6 && nController != 38 && nController != 96 && nController != 97 && nController < 120;
}

} // namespace

void ChannelState::Capture(fluid_synth_t* pSynth)
{
    for (int nChannel = 0; nChannel < kChannels; ++nChannel) {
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
    for (int nChannel = 0; nChannel < kChannels; ++nChannel) {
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

} // namespace kov
