#pragma once

namespace kov {

// Two first steps of the sound set-up are slow and show nothing, so a game
// with sound takes them on threads of their own while its window is made,
// and whatever needs them waits for them first. Without a start, waiting
// returns at once.
//
// SDL's audio subsystem: its first start looks for the desktop's session
// bus, and where there is none, libdbus tries to launch one and waits for
// that to fail. The warm-up keeps its reference for the whole run.
//
// FluidSynth's tables: built when the process makes its first synth, and
// nothing guards them, so a second thread making a synth meanwhile would
// use them half built.
void StartSoundWarmUp();
void AwaitAudioWarmUp();
void AwaitSynthWarmUp();

} // namespace kov
