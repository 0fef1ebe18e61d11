#include "sound/engine/sound_loader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <SDL.h>
#include <fluidsynth.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kov {

namespace {

// The warm-up runs before the loader turns nicer: the window's set-up
// waits for it, and on a busy machine a nicer warm-up only made that wait
// longer.
constexpr int kLoaderNice = 10;

// Nothing here is held while a step runs.
struct Loader {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::packaged_task<void()>> steps;
    std::thread::id id; // the thread's, once started
    bool bNicerQueued = false;
    std::shared_future<void> audioReady;
    std::shared_future<void> synthReady;
};

// Made once and never destroyed, as its thread outlives every owner.
Loader& g_loader = *new Loader;

void Serve()
{
    for (;;) {
        std::unique_lock lock(g_loader.mutex);
        g_loader.ready.wait(lock, [] { return !g_loader.steps.empty(); });
        std::packaged_task<void()> step = std::move(g_loader.steps.front());
        g_loader.steps.pop_front();
        lock.unlock();
        step();
    }
}

// With the loader's mutex held.
std::shared_future<void> Queue(std::function<void()> fnStep)
{
    std::packaged_task<void()> step(std::move(fnStep));
    std::shared_future<void> done = step.get_future().share();
    if (g_loader.id == std::thread::id()) {
        // Never joined: a program that ends during the warm-up need not
        // wait for it, and the owners of the later steps wait for their own.
        std::thread thread(Serve);
        g_loader.id = thread.get_id();
        thread.detach();
    }
    g_loader.steps.push_back(std::move(step));
    g_loader.ready.notify_one();
    return done;
}

void Await(std::shared_future<void> Loader::*pReady)
{
    std::shared_future<void> done;
    {
        std::lock_guard lock(g_loader.mutex);
        if (std::this_thread::get_id() != g_loader.id)
            done = g_loader.*pReady;
    }
    if (done.valid())
        done.wait();
}

void MakeFirstSynth()
{
    fluid_settings_t* pSettings = new_fluid_settings();
    if (pSettings == nullptr)
        return;
    // The tables are built whatever the synth.
    fluid_settings_setint(pSettings, "synth.polyphony", 1);
    delete_fluid_synth(new_fluid_synth(pSettings));
    delete_fluid_settings(pSettings);
}

} // namespace

std::shared_future<void> RunOnSoundLoader(std::function<void()> fnStep)
{
    std::lock_guard lock(g_loader.mutex);
    if (!g_loader.bNicerQueued) {
        // Linux takes a thread id here and leaves the other threads alone.
        Queue([] { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLoaderNice); });
        g_loader.bNicerQueued = true;
    }
    return Queue(std::move(fnStep));
}

bool StartAudioSubsystem()
{
    // SDL would otherwise take SIGINT and SIGTERM for its own event queue,
    // which this program never reads: the game would ignore a request to
    // end, at logout for one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void StartSoundWarmUp()
{
    std::lock_guard lock(g_loader.mutex);
    if (g_loader.synthReady.valid())
        return;
    // A failure here is met again, and reported, by the set-up's own start.
    g_loader.audioReady = Queue([] { static_cast<void>(StartAudioSubsystem()); });
    g_loader.synthReady = Queue(MakeFirstSynth);
}

void AwaitAudioWarmUp() { Await(&Loader::audioReady); }

void AwaitSynthWarmUp() { Await(&Loader::synthReady); }

} // namespace kov
