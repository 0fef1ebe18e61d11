#pragma once

#include <functional>
#include <future>

namespace kov {

// The sound's slow steps run on one thread of its own, in the order asked
// for: the warm-up, the music's load (whose end it hands to the GUI
// thread), then the trimming of the SoundFont for the next start. Past
// the warm-up it is niced, so that the window gets the first turn where
// cores are few.
//
// The warm-up takes two slow first steps while the window is made; what
// needs them waits for them, and without a warm-up the waits return at once:
// - SDL's audio subsystem: its first start looks for the session bus, and
//   where there is none, libdbus tries to launch one and waits for that to
//   fail. The warm-up keeps its reference for the whole run.
// - FluidSynth's tables: built, unguarded, with the process's first synth,
//   so a synth made on another thread meanwhile would use them half built.

// Queues fnStep behind the steps asked for before it; the future is ready
// once it has run.
std::shared_future<void> RunOnSoundLoader(std::function<void()> fnStep);

void StartSoundWarmUp();
// Both return at once on the loader itself: its steps never overlap.
void AwaitAudioWarmUp();
void AwaitSynthWarmUp();

// One more reference on SDL's audio subsystem; false when it cannot start.
bool StartAudioSubsystem();

} // namespace kov
