// Run by hand: build/bin/bench_sound --benchmark_filter=Cache
// What the cache's checksum adds to a start that loads the trimmed file:
// it reads the file through once before FluidSynth does.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "sound/music/c_dmusic.h"
#include "sound/music/midi_file.h"
#include "sound/music/midi_synth.h"
#include "sound/soundfont/content_sum.h"
#include "sound/soundfont/sound_font_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class BenchFolder {
public:
    BenchFolder()
    {
        std::string strTemplate = (fs::temp_directory_path() / "kov_bench_XXXXXX").string();
        m_path = mkdtemp(strTemplate.data()) != nullptr ? strTemplate : std::string();
    }
    ~BenchFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<kov::PendingPiece> GamePieces()
{
    std::vector<kov::PendingPiece> vPieces(4);
    for (int n = 0; n < 4; ++n) {
        kov::ReadMidiFile(std::string(KOV_SOUNDS_DIR) + "music0" + std::to_string(n) + ".mid", vPieces[n].piece);
        vPieces[n].bLoop = true;
    }
    return vPieces;
}

// The search for the cached file and its checksum, on TimGM6mb trimmed to
// the game's music, as a second start does before loading it.
void BM_CacheFindIntact(benchmark::State& state)
{
    const BenchFolder folder;
    const std::vector<kov::PendingPiece> vPieces = GamePieces();
    const kov::LoadedSynth first = kov::LoadSynth(vPieces, kSmallSoundFont, folder.Path().string());
    if (!first.fnMakeCache || !first.fnMakeCache()) {
        state.SkipWithError("no trimmed SoundFont");
        return;
    }
    std::vector<std::vector<uint8_t>> vBytes;
    for (const kov::PendingPiece& pending : vPieces)
        vBytes.push_back(pending.piece.vBytes);
    const kov::SoundFontCache cache(folder.Path().string(), kSmallSoundFont, vBytes);
    uint64_t nBytes = 0;
    for (auto _ : state) {
        const std::string strCached = cache.FindIntact();
        nBytes = fs::file_size(strCached);
        benchmark::DoNotOptimize(strCached.data());
    }
    state.counters["file_MB"] = static_cast<double>(nBytes) / 1e6;
}
BENCHMARK(BM_CacheFindIntact)->Unit(benchmark::kMillisecond);

// The checksum over a file the size of FluidR3_GM trimmed (24.7 MB), read
// from the page cache.
void BM_CacheSumOfLargeFile(benchmark::State& state)
{
    const BenchFolder folder;
    const std::string strPath = (folder.Path() / "large.sf2").string();
    {
        std::vector<char> v(24'700'000);
        for (size_t n = 0; n < v.size(); ++n)
            v[n] = static_cast<char>(n * 2654435761U >> 13);
        std::ofstream(strPath, std::ios::binary).write(v.data(), static_cast<std::streamsize>(v.size()));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(kov::SumOfFile(strPath));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 24'700'000);
}
BENCHMARK(BM_CacheSumOfLargeFile)->Unit(benchmark::kMillisecond);

} // namespace
