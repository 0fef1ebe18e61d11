#pragma once

namespace kov {

// FluidSynth builds its tables when the process makes its first synth, the
// better part of the music's set-up on the window's thread, and nothing
// guards them: a second thread making a synth meanwhile would use them half
// built. So the program makes that first synth on a thread of its own while
// the toolkit starts, and every maker of a synth waits for it first. Without
// a start, waiting returns at once.
void StartSynthWarmUp();
void AwaitSynthWarmUp();

} // namespace kov
