// Run by hand: build/bin/bench_sound_render OUT.raw
// Renders the game's own sounds through both modes' real players, pulled
// rather than played, as 16-bit stereo 22050 Hz raw samples: the DirectX
// mode's music started before its instruments, switched at a beat,
// stopped, resumed and restarted under an effect; the media-player mode's
// piece played to its end and the slots rewound, stopped and played. The
// output is the same from run to run, so renders of two revisions compare
// with cmp: the players were changed without changing what plays.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/sound_players.h"

namespace {

constexpr const char* kSounds = KOV_SOUNDS_DIR;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kSecond = kov::AudioEngine::kSampleRate;

// Stands in for the GUI thread's event loop.
class Gui {
public:
    kov::GuiPoster Poster()
    {
        return [this](kov::GuiTask task) {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
            m_ready.notify_one();
        };
    }
    // Runs what is queued, first waiting for something when bWait.
    void Run(bool bWait)
    {
        std::unique_lock lock(m_mutex);
        if (bWait)
            m_ready.wait(lock, [this] { return !m_tasks.empty(); });
        while (!m_tasks.empty()) {
            kov::GuiTask task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<kov::GuiTask> m_tasks;
};

std::vector<int16_t> g_vOut;

void Pull(kov::AudioEngine& engine, int nFrames)
{
    std::vector<int16_t> vBlock(kov::AudioEngine::kBlockFrames * kov::AudioEngine::kChannels);
    for (; nFrames > 0; nFrames -= kov::AudioEngine::kBlockFrames) {
        const int nBlock = std::min(nFrames, kov::AudioEngine::kBlockFrames);
        engine.Mix(vBlock.data(), nBlock);
        g_vOut.insert(g_vOut.end(), vBlock.begin(), vBlock.begin() + nBlock * kov::AudioEngine::kChannels);
    }
}

std::string Music(int n) { return std::string(kSounds) + "music0" + std::to_string(n) + ".mid"; }

bool RenderDirectX(Gui& gui)
{
    kov::SoundPlayers players =
        kov::OpenSoundPlayers(kov::AudioOutput::Pulled, kSounds, kSoundFont, gui.Poster(), [] {});
    kov::C_DSound& effects = *players.pEffects;
    kov::C_DMusic& music = *players.pMusic;
    effects.LoadWave(std::string(kSounds) + "effect00.wav");
    for (int n = 0; n < 4; ++n)
        music.LoadMidi(Music(n), -1);
    bool bLoaded = false;
    music.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
    music.PlayMusic(0);
    gui.Run(true);
    if (!bLoaded)
        return false;
    kov::AudioEngine& engine = *effects.Engine();
    Pull(engine, 3 * kSecond);
    effects.PlayEffect(0);
    Pull(engine, 2 * kSecond);
    music.PlayMusic(1);
    Pull(engine, 3 * kSecond);
    music.StopMusic();
    Pull(engine, kSecond / 2);
    music.ResumeMusic(1);
    Pull(engine, 2 * kSecond);
    music.MarkRestart(1);
    music.StopMusic();
    music.StopMusic();
    music.PlayMusic(2);
    Pull(engine, 3 * kSecond);
    music.PlayMusic(3);
    Pull(engine, 3 * kSecond);
    effects.StopEffect(0);
    music.ResumeMusic(1);
    Pull(engine, 2 * kSecond);
    return true;
}

bool RenderMedia(Gui& gui)
{
    int nEnds = 0;
    kov::SoundPlayers players =
        kov::OpenSoundPlayers(kov::AudioOutput::Pulled, kSounds, kSoundFont, gui.Poster(), [&nEnds] { ++nEnds; });
    kov::C_DSound& effects = *players.pEffects;
    kov::C_DMusic& music = *players.pMusic;
    effects.LoadWave(std::string(kSounds) + "effect00.wav");
    for (int n = 0; n < 4; ++n)
        music.LoadMidi(Music(n), 0);
    bool bLoaded = false;
    music.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
    music.PlayPiece(1, true);
    gui.Run(true);
    if (!bLoaded)
        return false;
    kov::AudioEngine& engine = *effects.Engine();
    Pull(engine, 120 * kSecond);
    // The end report comes through the engine's thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gui.Run(false);
    std::fprintf(stderr, "end reports: %d\n", nEnds);
    music.RewindPiece(1);
    music.PlayPiece(1, true);
    Pull(engine, kSecond);
    music.StopPiece(1);
    effects.RewindEffect(0);
    effects.PlayEffect(0);
    Pull(engine, kSecond);
    music.PlayPiece(1, false);
    Pull(engine, kSecond);
    music.RewindPiece(1);
    music.PlayPiece(2, false);
    Pull(engine, 2 * kSecond);
    return nEnds == 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.raw\n", argv[0]);
        return 2;
    }
    Gui gui;
    if (!RenderDirectX(gui) || !RenderMedia(gui)) {
        std::fprintf(stderr, "the game's sounds did not load or play\n");
        return 1;
    }
    std::FILE* pFile = std::fopen(argv[1], "wb");
    if (pFile == nullptr || std::fwrite(g_vOut.data(), sizeof(int16_t), g_vOut.size(), pFile) != g_vOut.size() ||
        std::fclose(pFile) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%zu frames\n", g_vOut.size() / kov::AudioEngine::kChannels);
    return 0;
}
