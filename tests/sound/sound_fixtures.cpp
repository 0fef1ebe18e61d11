/*
 * Builds WAVE and MIDI files in memory, byte by byte, and supplies helpers for running the sound
 * players under test. Small writers append numbers to a byte vector, little-endian for RIFF and
 * big-endian for MIDI, and the larger builders nest their results. The rest pulls and measures
 * mixed sound, swaps SDL's driver variable for a scope, and runs posted tasks on the test's own
 * thread.
 */
#include "sound_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "sound/music/c_dmusic.h"

namespace kov::test {

void PutLe16(Bytes& v, uint32_t n)
{
    v.push_back(static_cast<uint8_t>(n));
    v.push_back(static_cast<uint8_t>(n >> 8));
}

void PutLe32(Bytes& v, uint32_t n)
{
    PutLe16(v, n & 0xFFFF);
    PutLe16(v, n >> 16);
}

// The claimed size is written as given and may differ from the body, which lets a test build a
// damaged header.
Bytes Chunk(const std::string& strId, uint32_t nClaimedSize, const Bytes& vBody)
{
    Bytes v(strId.begin(), strId.end());
    PutLe32(v, nClaimedSize);
    v.insert(v.end(), vBody.begin(), vBody.end());
    // The pad byte is not part of the size field: a 3-byte body claims 3 and makes a 12-byte
    // chunk.
    if (vBody.size() % 2 != 0)
        v.push_back(0);
    return v;
}

Bytes Chunk(const std::string& strId, const Bytes& vBody)
{
    return Chunk(strId, static_cast<uint32_t>(vBody.size()), vBody);
}

Bytes Riff(const std::string& strForm, const std::vector<Bytes>& vChunks)
{
    Bytes vBody(strForm.begin(), strForm.end());
    for (const Bytes& c : vChunks)
        vBody.insert(vBody.end(), c.begin(), c.end());
    // The RIFF size therefore covers the four form letters and every chunk with its header and
    // padding.
    return Chunk("RIFF", vBody);
}

Bytes FormatBody(uint16_t wTag, uint16_t nChannels, uint32_t nRate, uint16_t nBits)
{
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame, and so 88200 bytes per second at
    // 22050 Hz.
    const uint16_t nBlockAlign = static_cast<uint16_t>(nChannels * nBits / 8);
    Bytes v;
    PutLe16(v, wTag);
    PutLe16(v, nChannels);
    PutLe32(v, nRate);
    PutLe32(v, nRate * nBlockAlign);
    PutLe16(v, nBlockAlign);
    PutLe16(v, nBits);
    return v;
}

Bytes Pcm16(const std::vector<int16_t>& vSamples)
{
    Bytes v;
    for (int16_t n : vSamples)
        PutLe16(v, static_cast<uint16_t>(n));
    return v;
}

Bytes DeviceFormatWave(const std::vector<int16_t>& vSamples)
{
    return Riff("WAVE", {Chunk("fmt ", FormatBody(1, 2, 22050, 16)), Chunk("data", Pcm16(vSamples))});
}

} // namespace kov::test

#include "sound/engine/audio_engine.h"

namespace kov::test {

std::vector<int16_t> Pull(AudioEngine& engine, int nFrames)
{
    std::vector<int16_t> v(static_cast<size_t>(nFrames) * AudioEngine::kChannels);
    engine.Mix(v.data(), nFrames);
    return v;
}

int CountSoundingFrames(const std::vector<int16_t>& vMix, int nThreshold)
{
    int n = 0;
    // Steps by two because samples are interleaved left and right; a frame counts once even if
    // both channels are loud.
    for (size_t i = 0; i + 1 < vMix.size(); i += 2)
        n += (std::abs(vMix[i]) > nThreshold || std::abs(vMix[i + 1]) > nThreshold) ? 1 : 0;
    return n;
}

} // namespace kov::test

#include <algorithm>

namespace kov::test {

namespace {

// Splits n into 7-bit groups, lowest first, then writes them highest first with the top bit set on
// all but the last. 200 becomes 0x81 0x48, and 0 still gives one byte. Five groups are enough for
// 32 bits.
void PutVarLen(Bytes& v, uint32_t n)
{
    uint8_t groups[5];
    int nCount = 0;
    do {
        groups[nCount++] = static_cast<uint8_t>(n & 0x7F);
        n >>= 7;
    } while (n != 0);
    while (nCount > 1)
        v.push_back(static_cast<uint8_t>(groups[--nCount] | 0x80));
    v.push_back(groups[0]);
}

void PutBe(Bytes& v, uint32_t n, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        v.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

} // namespace

Bytes Smf(int nDivision, int nMicrosPerBeat, std::vector<MidiEvent> vEvents, int nEndTick)
{
    Bytes vTempo = {0xFF, 0x51, 0x03};
    PutBe(vTempo, static_cast<uint32_t>(nMicrosPerBeat), 3);
    vEvents.insert(vEvents.begin(), MidiEvent{0, vTempo});
    // The sort must be stable: events on the same tick keep the caller's order, and the tempo,
    // inserted at the front, stays ahead of the others at tick 0.
    std::stable_sort(vEvents.begin(), vEvents.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.nTick < b.nTick; });
    // Added after the sort so that it stays last. nEndTick must not lie before the last event, as
    // the difference below is cast to unsigned.
    vEvents.push_back({nEndTick, {0xFF, 0x2F, 0x00}});

    Bytes vTrack;
    int nLast = 0;
    for (const MidiEvent& e : vEvents) {
        // The track stores the distance from the previous event, not the absolute tick.
        PutVarLen(vTrack, static_cast<uint32_t>(e.nTick - nLast));
        vTrack.insert(vTrack.end(), e.vMessage.begin(), e.vMessage.end());
        nLast = e.nTick;
    }

    Bytes v = {'M', 'T', 'h', 'd'};
    PutBe(v, 6, 4);
    PutBe(v, 0, 2);
    PutBe(v, 1, 2);
    PutBe(v, static_cast<uint32_t>(nDivision), 2);
    v.insert(v.end(), {'M', 'T', 'r', 'k'});
    // The length is known only now, which is why the track is built in its own vector first.
    PutBe(v, static_cast<uint32_t>(vTrack.size()), 4);
    v.insert(v.end(), vTrack.begin(), vTrack.end());
    return v;
}

Bytes BeatPiece(int nDivision, int nMicrosPerBeat, int nBeats, int nProgram, int nKey, int nVolume)
{
    std::vector<MidiEvent> vEvents = {{0, {0xC0, static_cast<uint8_t>(nProgram)}},
                                      {0, {0xB0, 7, static_cast<uint8_t>(nVolume)}}};
    for (int nBeat = 0; nBeat < nBeats; ++nBeat) {
        const int nTick = nBeat * nDivision;
        vEvents.push_back({nTick, {0x90, static_cast<uint8_t>(nKey), 100}});
        // At 96 ticks per beat the first note runs from 0 to 72 and the next starts at 96, so
        // repeats of the same key never overlap.
        vEvents.push_back({nTick + nDivision * 3 / 4, {0x80, static_cast<uint8_t>(nKey), 0}});
    }
    return Smf(nDivision, nMicrosPerBeat, vEvents, nBeats * nDivision);
}

} // namespace kov::test

namespace kov::test {

ScopedAudioDriver::ScopedAudioDriver(const char* szDriver)
{
    if (const char* szOld = std::getenv("SDL_AUDIODRIVER")) {
        // Copied, because the setenv below may invalidate the pointer from getenv.
        m_strOld = szOld;
        m_bHadOld = true;
    }
    setenv("SDL_AUDIODRIVER", szDriver, 1);
}

ScopedAudioDriver::~ScopedAudioDriver()
{
    // The flag tells a variable that was set but empty from one that was not set at all.
    if (m_bHadOld)
        setenv("SDL_AUDIODRIVER", m_strOld.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

std::function<void(std::function<void()>)> PostTo(TaskQueue& gui)
{
    // The queue is captured by reference and must outlive every copy of the poster.
    return [&gui](std::function<void()> task) { gui.Post(std::move(task)); };
}

bool LoadInstrumentsNow(C_DMusic& music, TaskQueue& gui)
{
    // Kept apart from the result so that a reported failure ends the loop as well. The tasks run
    // here on the calling thread, and 20 seconds without one gives up and returns false.
    bool bReported = false;
    bool bLoaded = false;
    music.LoadInstruments([&](bool b) {
        bReported = true;
        bLoaded = b;
    });
    // A player that cannot load reports at once, without the loader.
    while (!bReported && gui.RunNext(std::chrono::seconds(20))) {
    }
    return bLoaded;
}

} // namespace kov::test
