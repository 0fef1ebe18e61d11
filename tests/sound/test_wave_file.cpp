/*
 * Builds small RIFF files byte by byte, loads them as sound effects and checks which are accepted,
 * which are refused and at which step. The helpers make format and data chunks, Riff joins them
 * and TempFolder puts the result on disk. A C_DSound, initialized before its first load, gives the
 * player's verdict, while Refusal runs the reader and the converter directly to name the failing
 * step. The table test also pulls the output and counts the frames that sound, so a wrong length
 * shows up as well as a wrong verdict.
 */
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sound/engine/c_dsound.h"
#include "sound/formats/wave_file.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

// Which of the two steps of loading an effect refuses a file: reading it,
// or converting what was read to the device format.
enum class Outcome { Loads, ReadFails, ConvertFails };

// The order matters: conversion is reached only with what a successful read filled in. An empty
// result stands for a refused conversion, so a file that reads well but holds no samples ends as
// ConvertFails, not ReadFails.
Outcome Refusal(const std::string& strPath)
{
    WaveFormat format;
    std::vector<uint8_t> vSamples;
    if (!ReadWaveFile(strPath, format, vSamples))
        return Outcome::ReadFails;
    return ConvertToDeviceFormat(format, vSamples).empty() ? Outcome::ConvertFails : Outcome::Loads;
}

// One row of the table. szName becomes part of the gtest name, so it must be unique and keep to
// letters, digits and underscores.
struct WaveCase {
    const char* szName;
    Bytes vFile;
    Outcome outcome;
    int nSoundingFrames; // output frames at 22050 Hz when it loads
};

std::vector<int16_t> Tone(int nFrames, int nChannels)
{
    return std::vector<int16_t>(static_cast<size_t>(nFrames * nChannels), 8000);
}

Bytes Fmt16(uint16_t wTag = 1, uint16_t nChannels = 2, uint32_t nRate = 22050, uint16_t nBits = 16)
{
    return Chunk("fmt ", FormatBody(wTag, nChannels, nRate, nBits));
}

Bytes Fmt18Pcm()
{
    Bytes v = FormatBody(1, 2, 22050, 16);
    PutLe16(v, 0);
    return Chunk("fmt ", v);
}

// cbClaimed is written as given, apart from the real length of vExtra, so a row can promise more
// than the chunk holds: 40 claimed with 4 present must fail to read.
Bytes FmtWithExtra(uint16_t wTag, uint16_t nBits, const Bytes& vExtra, uint16_t cbClaimed)
{
    Bytes v = FormatBody(wTag, 2, 22050, nBits);
    PutLe16(v, cbClaimed);
    v.insert(v.end(), vExtra.begin(), vExtra.end());
    return Chunk("fmt ", v);
}

// 2 + 4 + 2 + 14 = 22 bytes, the size the extensible row passes as cbClaimed. wSubTag fills the
// first two bytes of the GUID, so 1 there means PCM.
Bytes ExtensibleExtra(uint16_t wSubTag)
{
    Bytes v;
    PutLe16(v, 16);      // valid bits
    PutLe32(v, 3);       // front left and right
    PutLe16(v, wSubTag); // sub-format GUID: tag, then the fixed tail
    for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        v.push_back(b);
    return v;
}

Bytes Data(int nFrames, int nChannels = 2) { return Chunk("data", Pcm16(Tone(nFrames, nChannels))); }

// Copies the bit pattern of 0.25 into an integer so that it can be written little-endian; there
// are nFrames * 2 values because the sound is stereo.
Bytes Float32Data(int nFrames)
{
    Bytes v;
    const float f = 0.25f;
    uint32_t nBits;
    std::memcpy(&nBits, &f, sizeof nBits);
    for (int i = 0; i < nFrames * 2; ++i)
        PutLe32(v, nBits);
    return Chunk("data", v);
}

Bytes Cut(Bytes v, size_t nKeep)
{
    v.resize(nKeep);
    return v;
}

// Lengths are counted after conversion to 22050 Hz: 500 mono bytes at 11025 Hz last as long as
// 1000 output frames. Bytes of 200 lie off 128, the midpoint of unsigned 8-bit sound, so they are
// not silence. Cutting at 12 + 8 + 10 leaves the RIFF header, the chunk header and 10 of the 16
// format bytes. The row with 258 channels matters because a count kept in 8 bits would turn 258
// into 2 and pass for stereo.
std::vector<WaveCase> Cases()
{
    const Bytes good = Riff("WAVE", {Fmt16(), Data(1000)});
    return {
        {"fmt_then_data", good, Outcome::Loads, 1000},
        {"pcm_fmt_of_18_bytes", Riff("WAVE", {Fmt18Pcm(), Data(1000)}), Outcome::Loads, 1000},
        {"data_before_fmt", Riff("WAVE", {Data(1000), Fmt16()}), Outcome::Loads, 1000},
        {"list_and_fact_around_fmt",
         Riff("WAVE", {Chunk("LIST", Bytes(10, 'x')), Fmt16(), Chunk("fact", Bytes(4, 0)), Data(1000)}), Outcome::Loads,
         1000},
        {"odd_chunk_padded_before_fmt", Riff("WAVE", {Chunk("junk", Bytes(3, 7)), Fmt16(), Data(1000)}), Outcome::Loads,
         1000},
        {"mono_8_bit_11025_hz", Riff("WAVE", {Fmt16(1, 1, 11025, 8), Chunk("data", Bytes(500, 200))}), Outcome::Loads,
         1000},
        {"float_with_16_byte_fmt", Riff("WAVE", {Fmt16(3, 2, 22050, 32), Float32Data(1000)}), Outcome::Loads, 1000},
        {"extensible_pcm", Riff("WAVE", {FmtWithExtra(0xFFFE, 16, ExtensibleExtra(1), 22), Data(1000)}), Outcome::Loads,
         1000},
        {"fmt_shorter_than_16", Riff("WAVE", {Chunk("fmt ", Bytes(14, 1)), Data(1000)}), Outcome::ReadFails, 0},
        {"other_form_type", Riff("AVI ", {Fmt16(), Data(1000)}), Outcome::ReadFails, 0},
        {"not_riff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, Outcome::ReadFails, 0},
        {"no_data_chunk", Riff("WAVE", {Fmt16()}), Outcome::ReadFails, 0},
        {"no_fmt_chunk", Riff("WAVE", {Data(1000)}), Outcome::ReadFails, 0},
        {"data_claims_more_than_the_file", Riff("WAVE", {Fmt16(), Chunk("data", 0x7FFFFFF0u, Pcm16(Tone(100, 2)))}),
         Outcome::ReadFails, 0},
        {"truncated_in_fmt", Cut(good, 12 + 8 + 10), Outcome::ReadFails, 0},
        {"truncated_in_data", Cut(good, good.size() - 100), Outcome::ReadFails, 0},
        {"truncated_in_riff_header", Cut(good, 10), Outcome::ReadFails, 0},
        {"extra_bytes_beyond_fmt", Riff("WAVE", {FmtWithExtra(0x55, 16, Bytes(4, 1), 40), Data(1000)}),
         Outcome::ReadFails, 0},
        {"compressed_tag_is_refused", Riff("WAVE", {FmtWithExtra(0x55, 16, Bytes(12, 1), 12), Data(1000)}),
         Outcome::ConvertFails, 0},
        {"pcm_24_bit_is_refused", Riff("WAVE", {Fmt16(1, 2, 22050, 24), Chunk("data", Bytes(600, 1))}),
         Outcome::ConvertFails, 0},
        {"empty_data_is_refused", Riff("WAVE", {Fmt16(), Chunk("data", Bytes{})}), Outcome::ConvertFails, 0},
        // 1,000 bytes at 1 Hz would sound for 1,000 s: refused, not converted.
        {"one_hertz_for_1000_seconds_is_refused", Riff("WAVE", {Fmt16(1, 1, 1, 8), Chunk("data", Bytes(1000, 200))}),
         Outcome::ConvertFails, 0},
        {"more_channels_than_sdl_counts_is_refused",
         Riff("WAVE", {Fmt16(1, 258, 22050, 8), Chunk("data", Bytes(258 * 10, 200))}), Outcome::ConvertFails, 0},
    };
}

class WaveFileTable : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFileTable, LoadsOrFailsKeepingTheSlot)
{
    const WaveCase& c = GetParam();
    TempFolder dir;
    C_DSound player;
    ASSERT_TRUE(player.Initialize(AudioOutput::Pulled));

    const std::string strPath = dir.Write("case.wav", c.vFile);
    const bool bLoaded = player.LoadWave(strPath);
    ASSERT_TRUE(player.LoadWave(dir.Write("good.wav", DeviceFormatWave(Tone(300, 2)))));

    EXPECT_EQ(bLoaded, c.outcome == Outcome::Loads);
    EXPECT_EQ(Refusal(strPath), c.outcome);
    EXPECT_EQ(player.PlayEffect(0), bLoaded);
    // 3000 frames outlast the longest case of 1000, so effect 0 has ended before effect 1 is
    // played and cannot add to its count. The margin of 16 below leaves room for the edges of
    // resampled sound.
    const int nSounding = CountSoundingFrames(Pull(*player.Engine(), 3000));
    if (bLoaded)
        EXPECT_NEAR(nSounding, c.nSoundingFrames, 16);
    else
        EXPECT_EQ(nSounding, 0);

    // The good file stays at index 1 whatever happened to the first.
    ASSERT_TRUE(player.PlayEffect(1));
    EXPECT_EQ(CountSoundingFrames(Pull(*player.Engine(), 1000)), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveFileTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(WaveFile, PcmFormatOf16And18BytesReadsTheSame)
{
    TempFolder dir;
    WaveFormat fmt16, fmt18;
    std::vector<uint8_t> v16, v18;
    ASSERT_TRUE(ReadWaveFile(dir.Write("a.wav", Riff("WAVE", {Fmt16(1, 1, 11025, 8), Data(10)})), fmt16, v16));
    Bytes body = FormatBody(1, 1, 11025, 8);
    PutLe16(body, 0);
    ASSERT_TRUE(ReadWaveFile(dir.Write("b.wav", Riff("WAVE", {Chunk("fmt ", body), Data(10)})), fmt18, v18));

    for (const WaveFormat* p : {&fmt16, &fmt18}) {
        EXPECT_EQ(p->wFormatTag, 1);
        EXPECT_EQ(p->nChannels, 1);
        EXPECT_EQ(p->nSamplesPerSec, 11025u);
        EXPECT_EQ(p->nBlockAlign, 1);
        EXPECT_EQ(p->wBitsPerSample, 8);
        EXPECT_TRUE(p->vExtra.empty());
    }
    EXPECT_EQ(v16, v18);
    // Data(10) writes 10 frames * 2 channels * 2 bytes = 40 bytes; the reader hands them over
    // unconverted although the format says 8-bit mono.
    EXPECT_EQ(v16.size(), 40u);
}

// Only the reader is called, since the converter refuses this tag. Five extra bytes make a format
// body of 16 + 2 + 5 = 23 bytes, so the walk must also get past an odd-sized chunk to find the
// data.
TEST(WaveFile, NonPcmExtraBytesAreCarriedOver)
{
    TempFolder dir;
    const Bytes vExtra = {9, 8, 7, 6, 5};
    WaveFormat format;
    std::vector<uint8_t> vSamples;
    ASSERT_TRUE(
        ReadWaveFile(dir.Write("x.wav", Riff("WAVE", {FmtWithExtra(0x55, 0, vExtra, 5), Data(4)})), format, vSamples));
    EXPECT_EQ(format.wFormatTag, 0x55);
    EXPECT_EQ(format.vExtra, vExtra);
}

// RIFF of 12 bytes holding one chunk whose size, added to its header in
// 32 bits, comes to nothing: the walk used to stand still on it for ever.
Bytes WrappingJunk(uint32_t nJunkSize)
{
    Bytes v{'R', 'I', 'F', 'F'};
    PutLe32(v, 12);
    for (char c : std::string("WAVEJUNK"))
        v.push_back(static_cast<uint8_t>(c));
    PutLe32(v, nJunkSize);
    return v;
}

// A chunk header takes 8 bytes, so 0xFFFFFFF8 + 8 is 2^32, which is 0 in 32 bits; 0xFFFFFFF7 is
// odd and gets there with its pad byte. 0xFFFFFFFF with header and pad wraps to 8, just past the
// header.
TEST(WaveFile, ChunkSizeNearFourGibibytesEndsTheWalk)
{
    TempFolder dir;
    for (const uint32_t nSize : {0xFFFFFFF7u, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(nSize);
        const Bytes vFile = WrappingJunk(nSize);
        ASSERT_EQ(vFile.size(), 20u);
        C_DSound player;
        ASSERT_TRUE(player.Initialize(AudioOutput::Pulled));
        // A walk that loops ends the test here instead of at the suite's
        // time-out.
        alarm(10);
        const std::string strPath = dir.Write("junk.wav", vFile);
        EXPECT_FALSE(player.LoadWave(strPath));
        EXPECT_EQ(Refusal(strPath), Outcome::ReadFails);
        alarm(0);
    }
}

// The refusal has to come before the conversion's work buffer exists: at
// 1 Hz SDL asks for hundreds of megabytes to convert a thousand bytes. A
// child process measures its own peak, which starts at its size at fork.
TEST(WaveFile, OneHertzEffectIsRefusedWithoutALargeAllocation)
{
    TempFolder dir;
    const std::string strPath =
        dir.Write("slow.wav", Riff("WAVE", {Fmt16(1, 1, 1, 8), Chunk("data", Bytes(1000, 200))}));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        C_DSound player;
        const bool bRefused = player.Initialize(AudioOutput::Pulled) && !player.LoadWave(strPath) &&
                              Refusal(strPath) == Outcome::ConvertFails;
        getrusage(RUSAGE_SELF, &after);
        const long nGrowthKiB = after.ru_maxrss - before.ru_maxrss;
        // _exit skips destructors and the test runner's exit handlers, so the child's copy of dir
        // is not torn down under the parent. The code carries the verdict: 2 for no refusal, 3 for
        // growth above 32 MiB (ru_maxrss is in KiB on Linux), 0 for success.
        _exit(!bRefused ? 2 : nGrowthKiB > 32 * 1024 ? 3 : 0);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_NE(WEXITSTATUS(nStatus), 2) << "the 1 Hz effect was not refused by the conversion";
    EXPECT_NE(WEXITSTATUS(nStatus), 3) << "the refusal came after a large allocation";
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
}

// One byte is one frame in 8-bit mono, so 60 * nRate bytes last exactly 60 s and one byte more is
// the smallest possible excess. At 1 Hz that is 60 bytes against 61, at 48000 Hz 2,880,000 against
// 2,880,001: the limit is on time, not on size.
TEST(WaveFile, AMinuteLoadsAndAFrameMoreIsRefused)
{
    TempFolder dir;
    for (const uint32_t nRate : {1u, 8000u, 48000u}) {
        SCOPED_TRACE(nRate);
        const Bytes vFmt = Fmt16(1, 1, nRate, 8);
        C_DSound player;
        ASSERT_TRUE(player.Initialize(AudioOutput::Pulled));
        EXPECT_TRUE(
            player.LoadWave(dir.Write("minute.wav", Riff("WAVE", {vFmt, Chunk("data", Bytes(60 * nRate, 200))}))));
        const std::string strLonger =
            dir.Write("longer.wav", Riff("WAVE", {vFmt, Chunk("data", Bytes(60 * nRate + 1, 200))}));
        EXPECT_FALSE(player.LoadWave(strLonger));
        EXPECT_EQ(Refusal(strLonger), Outcome::ConvertFails);
    }
}

TEST(WaveFile, MissingFileFailsToRead)
{
    TempFolder dir;
    C_DSound player;
    ASSERT_TRUE(player.Initialize(AudioOutput::Pulled));
    const std::string strPath = (dir.Path() / "absent.wav").string();
    EXPECT_FALSE(player.LoadWave(strPath));
    EXPECT_EQ(Refusal(strPath), Outcome::ReadFails);
    EXPECT_FALSE(player.PlayEffect(0));
}

} // namespace
} // namespace kov::test
