// Run by hand: build/bin/bench_sound --benchmark_repetitions=5
// The mix must stay under 2% of one core in real time, that is under 20 ms
// of CPU for each second of audio.

#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "sound/engine/audio_engine.h"
#include "sound/engine/c_dsound.h"
#include "sound/music/c_dmusic.h"

namespace {

constexpr const char* kSounds = KOV_SOUNDS_DIR;
constexpr const char* kSoundFonts[] = {"", "/usr/share/sounds/sf2/TimGM6mb.sf2"};

// The music's instruments loaded as the game loads them, on the sound
// loader, and handed over on this thread as on the game's GUI thread.
class HandOver {
public:
    kov::GuiPoster Poster()
    {
        return [this](kov::GuiTask task) { m_task.set_value(std::move(task)); };
    }
    bool Load(kov::C_DMusic& music)
    {
        bool bLoaded = false;
        music.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
        m_task.get_future().get()();
        return bLoaded;
    }

private:
    std::promise<kov::GuiTask> m_task;
};

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long nPages = 0, nResident = 0;
    statm >> nPages >> nResident;
    return static_cast<double>(nResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Arg 0: the system's default General MIDI SoundFont, as the game uses;
// arg 1: the small one.
void BM_MixOneSecondOfMusicAndEffect(benchmark::State& state)
{
    HandOver handOver;
    kov::C_DSound effects;
    kov::C_DMusic music;
    if (!effects.Initialize(kov::AudioOutput::Pulled) || !effects.LoadWave(std::string(kSounds) + "effect00.wav") ||
        !music.Initialize(&effects, kSounds, kSoundFonts[state.range(0)], handOver.Poster()) ||
        !music.LoadMidi(std::string(kSounds) + "music00.mid", -1) || !handOver.Load(music) || !music.PlayMusic(0)) {
        state.SkipWithError("the game's sounds did not load");
        return;
    }
    constexpr int kChunk = 1024; // the device callback's size
    std::vector<int16_t> vBuffer(kChunk * kov::AudioEngine::kChannels);
    for (auto _ : state) {
        effects.PlayEffect(0);
        for (int nDone = 0; nDone < kov::AudioEngine::kSampleRate; nDone += kChunk)
            effects.Engine()->Mix(vBuffer.data(), std::min(kChunk, kov::AudioEngine::kSampleRate - nDone));
        benchmark::DoNotOptimize(vBuffer.data());
    }
}
BENCHMARK(BM_MixOneSecondOfMusicAndEffect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a loaded SoundFont costs in memory and start-up time.
void BM_LoadSoundFont(benchmark::State& state)
{
    // A fixed threshold keeps glibc from serving the next SoundFont's
    // samples from pages the last one left resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    kov::C_DSound effects;
    effects.Initialize(kov::AudioOutput::Pulled);
    double dGrowth = 0;
    for (auto _ : state) {
        const double dBefore = ResidentMegabytes();
        HandOver handOver;
        kov::C_DMusic music;
        if (!music.Initialize(&effects, kSounds, kSoundFonts[state.range(0)], handOver.Poster()) ||
            !handOver.Load(music)) {
            state.SkipWithError("no SoundFont");
            return;
        }
        dGrowth = ResidentMegabytes() - dBefore;
    }
    state.counters["resident_MB"] = dGrowth;
}
BENCHMARK(BM_LoadSoundFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
