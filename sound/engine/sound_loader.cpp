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

// Where cores are few and busy, the loader's share would come out of the
// GUI thread's; a nicer thread gives the window the first turn.
constexpr int kLoaderNice = 10;

class SoundLoader {
public:
    std::shared_future<void> Run(std::function<void()> fnStep)
    {
        std::packaged_task<void()> step(std::move(fnStep));
        std::shared_future<void> done = step.get_future().share();
        std::lock_guard lock(m_mutex);
        if (!m_bStarted) {
            // Never joined: a program that ends during the warm-up need not
            // wait for it, and the owners of the later steps wait for their own.
            std::thread thread([this] { Serve(); });
            m_id = thread.get_id();
            thread.detach();
            m_bStarted = true;
        }
        m_steps.push_back(std::move(step));
        m_ready.notify_one();
        return done;
    }

    bool OnLoader() const
    {
        std::lock_guard lock(m_mutex);
        return m_bStarted && std::this_thread::get_id() == m_id;
    }

    void StartWarmUp(void (*fnAudio)(), void (*fnSynth)())
    {
        std::lock_guard lock(m_warmUpMutex);
        if (m_synthReady.valid())
            return;
        m_audioReady = Run(fnAudio);
        m_synthReady = Run(fnSynth);
    }

    void AwaitWarmUp(bool bSynth) const
    {
        std::shared_future<void> done;
        {
            std::lock_guard lock(m_warmUpMutex);
            done = bSynth ? m_synthReady : m_audioReady;
        }
        if (done.valid())
            done.wait();
    }

private:
    void Serve()
    {
        // Linux takes a thread id here and leaves the other threads alone.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLoaderNice);
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return !m_steps.empty(); });
            std::packaged_task<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            lock.unlock();
            step();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::packaged_task<void()>> m_steps;
    bool m_bStarted = false;
    std::thread::id m_id;
    mutable std::mutex m_warmUpMutex;
    std::shared_future<void> m_audioReady;
    std::shared_future<void> m_synthReady;
};

// Made once and never destroyed, as its thread outlives every owner.
SoundLoader& Loader()
{
    static SoundLoader& loader = *new SoundLoader;
    return loader;
}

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

std::shared_future<void> RunOnSoundLoader(std::function<void()> fnStep) { return Loader().Run(std::move(fnStep)); }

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
    // A failure here is met again, and reported, by the set-up's own start.
    Loader().StartWarmUp([] { static_cast<void>(StartAudioSubsystem()); }, MakeFirstSynth);
}

void AwaitAudioWarmUp() { Loader().AwaitWarmUp(false); }

void AwaitSynthWarmUp()
{
    if (!Loader().OnLoader())
        Loader().AwaitWarmUp(true);
}

} // namespace kov
