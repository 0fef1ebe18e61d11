#include "sound/synth_warm_up.h"

#include <future>
#include <mutex>
#include <thread>

#include <fluidsynth.h>

namespace kov {

namespace {

std::mutex g_mutex;
std::shared_future<void> g_warmedUp;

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

} // namespace

void StartSynthWarmUp()
{
    std::lock_guard lock(g_mutex);
    if (g_warmedUp.valid())
        return;
    std::packaged_task<void()> task(MakeFirstSynth);
    g_warmedUp = task.get_future().share();
    // Detached: a program that ends early need not wait for it.
    std::thread(std::move(task)).detach();
}

void AwaitSynthWarmUp()
{
    std::shared_future<void> warmedUp;
    {
        std::lock_guard lock(g_mutex);
        warmedUp = g_warmedUp;
    }
    if (warmedUp.valid())
        warmedUp.wait();
}

} // namespace kov
