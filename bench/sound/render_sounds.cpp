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

#include "sound/game_players.h"

namespace {

constexpr const char* kSounds = KOV_SOUNDS_DIR;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kSecond = kov::AudioEngine::kSampleRate;

// Stands in for the GUI thread's event loop.
class Gui {
public:
    kov::EndNotifier::Poster Poster()
    {
        return [this](kov::EndNotifier::Task task) {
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
            kov::EndNotifier::Task task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<kov::EndNotifier::Task> m_tasks;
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
    kov::DirectXPlayerPair players(kSounds, kSoundFont, kov::AudioOutput::Pulled, gui.Poster());
    players.LoadWave(std::string(kSounds) + "effect00.wav");
    for (int n = 0; n < 4; ++n)
        players.LoadMidi(Music(n), -1);
    bool bLoaded = false;
    players.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
    players.PlayMusic(0);
    gui.Run(true);
    if (!bLoaded)
        return false;
    kov::AudioEngine& engine = *players.Engine();
    Pull(engine, 3 * kSecond);
    players.PlayEffect(0);
    Pull(engine, 2 * kSecond);
    players.PlayMusic(1);
    Pull(engine, 3 * kSecond);
    players.StopMusic();
    Pull(engine, kSecond / 2);
    players.ResumeMusic(1);
    Pull(engine, 2 * kSecond);
    players.MarkRestart(1);
    players.StopMusic();
    players.StopMusic();
    players.PlayMusic(2);
    Pull(engine, 3 * kSecond);
    players.PlayMusic(3);
    Pull(engine, 3 * kSecond);
    players.StopAll();
    players.ResumeMusic(1);
    Pull(engine, 2 * kSecond);
    return true;
}

bool RenderMedia(Gui& gui)
{
    int nEnds = 0;
    kov::MediaPlayerSet players(kSounds, kSoundFont, kov::AudioOutput::Pulled, gui.Poster(), [&nEnds] { ++nEnds; });
    players.Open(0, std::string(kSounds) + "effect00.wav");
    for (int n = 0; n < 4; ++n)
        players.Open(1 + n, Music(n));
    bool bLoaded = false;
    players.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
    players.Play(2, true);
    gui.Run(true);
    if (!bLoaded)
        return false;
    kov::AudioEngine& engine = players.Engine();
    Pull(engine, 120 * kSecond);
    // The end report comes through a thread of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gui.Run(false);
    std::fprintf(stderr, "end reports: %d\n", nEnds);
    players.Rewind(2);
    players.Play(2, true);
    Pull(engine, kSecond);
    players.Stop(2);
    players.Rewind(0);
    players.Play(0, false);
    Pull(engine, kSecond);
    players.Play(2, false);
    Pull(engine, kSecond);
    players.Rewind(2);
    players.Play(3, false);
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
