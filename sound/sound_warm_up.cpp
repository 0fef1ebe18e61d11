#include "sound/sound_warm_up.h"

#include <future>
#include <mutex>
#include <thread>

#include <fluidsynth.h>

#include "sound/audio_engine.h"

namespace kov {

namespace {

std::mutex g_mutex;
std::shared_future<void> g_audioReady;
std::shared_future<void> g_synthReady;

void MakeFirstSynth()
{
    fluid_settings_t* pSettings = new_fluid_settings();
    if (pSettings == nullptr)
        return;
    // The tables are built whatever the synth; its voices are not needed.
    fluid_settings_setint(pSettings, "synth.polyphony", 1);
    fluid_synth_t* pSynth = new_fluid_synth(pSettings);
    if (pSynth != nullptr)
        delete_fluid_synth(pSynth);
    delete_fluid_settings(pSettings);
}

// Detached: a program that ends early need not wait for it.
std::shared_future<void> StartThread(void (*fnJob)())
{
    std::packaged_task<void()> task(fnJob);
    std::shared_future<void> done = task.get_future().share();
    std::thread(std::move(task)).detach();
    return done;
}

void Await(const std::shared_future<void>& started)
{
    std::shared_future<void> done;
    {
        std::lock_guard lock(g_mutex);
        done = started;
    }
    if (done.valid())
        done.wait();
}

} // namespace

void StartSoundWarmUp()
{
    std::lock_guard lock(g_mutex);
    if (g_synthReady.valid())
        return;
    // A failure here is met again, and reported, by the set-up's own start.
    g_audioReady = StartThread([] { static_cast<void>(StartAudioSubsystem()); });
    g_synthReady = StartThread(MakeFirstSynth);
}

void AwaitAudioWarmUp() { Await(g_audioReady); }

void AwaitSynthWarmUp() { Await(g_synthReady); }

} // namespace kov
