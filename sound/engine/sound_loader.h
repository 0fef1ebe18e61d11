#pragma once

#include <functional>
#include <future>

namespace kov {

// The sound's slow steps run on one thread of its own, one after another in
// the order they are asked for, niced past the warm-up so that the window
// gets the first turn where cores are few: the warm-up, then the music's load, whose end
// it hands to the GUI thread, then the trimming of the SoundFont for the
// next start. The thread starts with the first step, and between steps it
// sleeps on its queue for the rest of the run.
//
// The warm-up takes two first steps that are slow and show nothing while
// the window is made; whatever needs them waits for them first, and
// without a warm-up the waits return at once:
// - SDL's audio subsystem: its first start looks for the desktop's session
//   bus, and where there is none, libdbus tries to launch one and waits for
//   that to fail. The warm-up keeps its reference for the whole run.
// - FluidSynth's tables: built when the process makes its first synth, and
//   nothing guards them, so a synth made on another thread meanwhile would
//   use them half built.

// Queues fnStep behind the steps asked for before it; the future is ready
// once it has run.
std::shared_future<void> RunOnSoundLoader(std::function<void()> fnStep);

void StartSoundWarmUp();
// Both return at once on the loader itself: its steps never overlap.
void AwaitAudioWarmUp();
void AwaitSynthWarmUp();

// One more reference on SDL's audio subsystem, started on the first; false
// when it cannot start.
bool StartAudioSubsystem();

} // namespace kov
