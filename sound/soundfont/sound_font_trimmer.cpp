#include "sound/soundfont/sound_font_trimmer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace kov {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kGenInstrument = 41;
constexpr uint16_t kGenKeyRange = 43;
constexpr uint16_t kGenVelRange = 44;
constexpr uint16_t kGenSampleId = 53;

constexpr size_t kPresetSize = 38;
constexpr size_t kPresetBagAt = 24;
constexpr size_t kInstrumentSize = 22;
constexpr size_t kInstrumentBagAt = 20;
constexpr size_t kBagSize = 4;
constexpr size_t kModSize = 10;
constexpr size_t kGenSize = 4;
constexpr size_t kSampleSize = 46;

// Sample header fields, by their byte offsets in the record.
constexpr size_t kSampleStartAt = 20;
constexpr size_t kSampleLinkAt = 42;
constexpr size_t kSampleTypeAt = 44;
constexpr uint16_t kLinkedTypes = 2 | 4 | 8; // right, left, linked
constexpr uint16_t kCompressedType = 0x10;   // SF3
constexpr uint16_t kRomType = 0x8000;

// The hydra's chunks in the order the SF2 format lays them.
constexpr std::array<const char*, 9> kHydraIds = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                  "ibag", "imod", "igen", "shdr"};

// Points the SF2 format asks for after every sample (zero, it says), for
// interpolation past its end.
constexpr uint32_t kPadPoints = 46;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (uint32_t{Le16(p + 2)} << 16); }

// n as nBytes little-endian bytes at p, or appended to v.
void SetLe(uint8_t* p, uint32_t n, size_t nBytes)
{
    for (size_t i = 0; i < nBytes; ++i)
        p[i] = static_cast<uint8_t>(n >> (8 * i));
}
void PutLe(Bytes& v, uint32_t n, size_t nBytes)
{
    v.resize(v.size() + nBytes);
    SetLe(v.data() + v.size() - nBytes, n, nBytes);
}
void PutId(Bytes& v, const char* szId) { v.insert(v.end(), szId, szId + 4); }

void PutChunk(Bytes& v, const char* szId, const Bytes& vBody)
{
    PutId(v, szId);
    PutLe(v, static_cast<uint32_t>(vBody.size()), 4);
    v.insert(v.end(), vBody.begin(), vBody.end());
    if (vBody.size() % 2 != 0)
        v.push_back(0);
}

// The source file, read only where asked.
class Source {
public:
    explicit Source(const std::string& strPath) : m_in(strPath, std::ios::binary)
    {
        m_in.seekg(0, std::ios::end);
        m_nSize = m_in ? static_cast<uint64_t>(m_in.tellg()) : 0;
    }
    uint64_t Size() const { return m_nSize; }
    bool Read(uint64_t nOffset, uint64_t nLength, Bytes& v)
    {
        if (nOffset > m_nSize || nLength > m_nSize - nOffset)
            return false;
        v.resize(nLength);
        m_in.seekg(static_cast<std::streamoff>(nOffset));
        m_in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(nLength));
        return static_cast<bool>(m_in);
    }

private:
    std::ifstream m_in;
    uint64_t m_nSize = 0;
};

struct ChunkAt {
    uint64_t nBody = 0;
    uint32_t nSize = 0;
};

// The chunks inside [nBegin, nEnd), by id.
bool ListChunks(Source& in, uint64_t nBegin, uint64_t nEnd, std::vector<std::pair<std::string, ChunkAt>>& vOut)
{
    Bytes vHead;
    for (uint64_t nPos = nBegin; nPos + 8 <= nEnd;) {
        if (!in.Read(nPos, 8, vHead))
            return false;
        const ChunkAt chunk{nPos + 8, Le32(vHead.data() + 4)};
        if (chunk.nSize > nEnd - chunk.nBody)
            return false;
        vOut.emplace_back(std::string(vHead.begin(), vHead.begin() + 4), chunk);
        nPos = chunk.nBody + chunk.nSize + chunk.nSize % 2;
    }
    return true;
}

// The last of a repeated id wins.
std::optional<ChunkAt> Find(const std::vector<std::pair<std::string, ChunkAt>>& vChunks, const std::string& strId)
{
    std::optional<ChunkAt> found;
    for (const auto& [strFound, chunk] : vChunks) {
        if (strFound == strId)
            found = chunk;
    }
    return found;
}

struct Zone {
    std::vector<std::array<uint16_t, 2>> vGens; // operator, amount
    Bytes vMods;
    int nTarget = -1; // the instrument or sample it sounds, -1 for none
    bool bGlobal = false;
    int nKeyLow = 0, nKeyHigh = 127, nVelLow = 0, nVelHigh = 127;

    bool Sounds(const Note& note) const
    {
        return note.nKey >= nKeyLow && note.nKey <= nKeyHigh && note.nVelocity >= nVelLow && note.nVelocity <= nVelHigh;
    }
};

// A preset or an instrument: its header record and its zones.
struct Holder {
    Bytes vRecord;
    std::vector<Zone> vZones;
};

// The ranges count only where FluidSynth reads them (key range first,
// velocity range first or next); elsewhere it ignores them, and so the
// zone is taken as sounding every note, which can only keep too much.
bool ReadZone(const Bytes& vGens, size_t nGenFrom, size_t nGenTo, uint16_t wTargetGen, Zone& zone)
{
    for (size_t n = nGenFrom; n < nGenTo; ++n) {
        const uint8_t* p = vGens.data() + n * kGenSize;
        const uint16_t wOper = Le16(p);
        const uint16_t wAmount = Le16(p + 2);
        const size_t nAt = n - nGenFrom;
        if (wOper == kGenKeyRange && nAt == 0) {
            zone.nKeyLow = p[2];
            zone.nKeyHigh = p[3];
        } else if (wOper == kGenVelRange && (nAt == 0 || (nAt == 1 && zone.vGens[0][0] == kGenKeyRange))) {
            zone.nVelLow = p[2];
            zone.nVelHigh = p[3];
        } else if (wOper == wTargetGen) {
            if (zone.nTarget >= 0)
                return false;
            zone.nTarget = wAmount;
        }
        zone.vGens.push_back({wOper, wAmount});
    }
    return true;
}

// The holders (presets or instruments) of one level of the hydra, each
// with its zones; the terminal record comes last with no zones.
bool ReadHolders(const Bytes& vHeaders, size_t nRecordSize, size_t nBagAt, const Bytes& vBags, const Bytes& vMods,
                 const Bytes& vGens, uint16_t wTargetGen, std::vector<Holder>& vOut)
{
    const size_t nHolders = vHeaders.size() / nRecordSize;
    const size_t nBags = vBags.size() / kBagSize;
    const size_t nMods = vMods.size() / kModSize;
    const size_t nGens = vGens.size() / kGenSize;
    if (nHolders < 1 || nBags < 1 || nMods < 1 || nGens < 1 || vHeaders.size() % nRecordSize != 0 ||
        vBags.size() % kBagSize != 0 || vMods.size() % kModSize != 0 || vGens.size() % kGenSize != 0)
        return false;
    const auto Bag = [&](size_t nHolder) { return Le16(vHeaders.data() + nHolder * nRecordSize + nBagAt); };
    const auto GenAt = [&](size_t nBag) { return Le16(vBags.data() + nBag * kBagSize); };
    const auto ModAt = [&](size_t nBag) { return Le16(vBags.data() + nBag * kBagSize + 2); };
    for (size_t nHolder = 0; nHolder < nHolders; ++nHolder) {
        const auto pRecord = vHeaders.begin() + static_cast<std::ptrdiff_t>(nHolder * nRecordSize);
        Holder holder{Bytes(pRecord, pRecord + static_cast<std::ptrdiff_t>(nRecordSize)), {}};
        const size_t nBagFrom = Bag(nHolder);
        const size_t nBagTo = nHolder + 1 < nHolders ? Bag(nHolder + 1) : nBagFrom;
        if (nBagFrom > nBagTo || nBagTo > nBags - 1)
            return false;
        for (size_t nBag = nBagFrom; nBag < nBagTo; ++nBag) {
            if (GenAt(nBag) > GenAt(nBag + 1) || GenAt(nBag + 1) > nGens - 1 || ModAt(nBag) > ModAt(nBag + 1) ||
                ModAt(nBag + 1) > nMods - 1)
                return false;
            Zone zone;
            if (!ReadZone(vGens, GenAt(nBag), GenAt(nBag + 1), wTargetGen, zone))
                return false;
            zone.vMods.assign(vMods.begin() + ModAt(nBag) * kModSize, vMods.begin() + ModAt(nBag + 1) * kModSize);
            zone.bGlobal = nBag == nBagFrom && zone.nTarget < 0;
            holder.vZones.push_back(std::move(zone));
        }
        vOut.push_back(std::move(holder));
    }
    return true;
}

// The notes a holder must sound, by holder index.
using NotesByIndex = std::map<int, NoteSet>;

// Keeps each holder in needs with its global zone and the zones that
// sound one of its notes; what those zones point at is returned with the
// notes that reach it. A zone that points past the last target, or a
// target the file lacks, makes the file malformed.
bool KeepZones(std::vector<Holder>& vHolders, const NotesByIndex& needs, size_t nTargets, NotesByIndex& targetNotes)
{
    for (size_t n = 0; n + 1 < vHolders.size(); ++n) {
        const auto it = needs.find(static_cast<int>(n));
        if (it == needs.end()) {
            vHolders[n].vZones.clear();
            continue;
        }
        std::vector<Zone> vKept;
        for (Zone& zone : vHolders[n].vZones) {
            if (zone.bGlobal) {
                vKept.push_back(std::move(zone));
                continue;
            }
            if (zone.nTarget < 0)
                continue; // FluidSynth drops such a zone too
            NoteSet sounded;
            std::copy_if(it->second.begin(), it->second.end(), std::inserter(sounded, sounded.end()),
                         [&zone](const Note& note) { return zone.Sounds(note); });
            if (sounded.empty())
                continue;
            if (static_cast<size_t>(zone.nTarget) >= nTargets)
                return false;
            targetNotes[zone.nTarget].insert(sounded.begin(), sounded.end());
            vKept.push_back(std::move(zone));
        }
        vHolders[n].vZones = std::move(vKept);
    }
    return true;
}

// The kept holders' records, bags, modulators and generators, with the
// target generator renumbered through vNewTarget; the terminal records
// are the source's own.
struct Level {
    Bytes vHeaders, vBags, vMods, vGens;
};

Level WriteLevel(const std::vector<Holder>& vHolders, const std::vector<bool>& vKeep, size_t nBagAt,
                 uint16_t wTargetGen, const std::vector<int>& vNewTarget, const Bytes& vModEnd, const Bytes& vGenEnd)
{
    Level level;
    size_t nBags = 0;
    const auto PutBag = [&level] {
        PutLe(level.vBags, static_cast<uint32_t>(level.vGens.size() / kGenSize), 2);
        PutLe(level.vBags, static_cast<uint32_t>(level.vMods.size() / kModSize), 2);
    };
    for (size_t n = 0; n < vHolders.size(); ++n) {
        const bool bTerminal = n + 1 == vHolders.size();
        if (!bTerminal && !vKeep[n])
            continue;
        Bytes vRecord = vHolders[n].vRecord;
        SetLe(vRecord.data() + nBagAt, static_cast<uint32_t>(nBags), 2);
        level.vHeaders.insert(level.vHeaders.end(), vRecord.begin(), vRecord.end());
        for (const Zone& zone : vHolders[n].vZones) {
            PutBag();
            ++nBags;
            level.vMods.insert(level.vMods.end(), zone.vMods.begin(), zone.vMods.end());
            for (const auto& [wOper, wAmount] : zone.vGens) {
                PutLe(level.vGens, wOper, 2);
                PutLe(level.vGens, wOper == wTargetGen ? static_cast<uint32_t>(vNewTarget[wAmount]) : uint32_t{wAmount},
                      2);
            }
        }
    }
    PutBag();
    level.vMods.insert(level.vMods.end(), vModEnd.begin(), vModEnd.end());
    level.vGens.insert(level.vGens.end(), vGenEnd.begin(), vGenEnd.end());
    return level;
}

Bytes LastRecord(const Bytes& v, size_t nSize) { return Bytes(v.end() - static_cast<std::ptrdiff_t>(nSize), v.end()); }

} // namespace

class TrimmedSoundFont::Trimmer {
public:
    explicit Trimmer(const std::string& strSource) : m_in(strSource) {}

    bool Plan(const PresetNotes& needs)
    {
        if (!ReadLayout() || !ReadHydra() || !Choose(needs) || !CheckSamples())
            return false;
        Lay();
        return true;
    }

    uint64_t Size() const
    {
        return m_vHead.size() + uint64_t{m_nPoints} * 2 + (m_sm24 ? 8 + Sm24Size() : 0) + m_vPdta.size();
    }

    bool Write(const Sink& fnSink)
    {
        if (!fnSink(m_vHead) || !CopyPoints(*m_smpl, 2, fnSink))
            return false;
        if (m_sm24) {
            Bytes vSm24Head;
            PutId(vSm24Head, "sm24");
            PutLe(vSm24Head, Sm24Size(), 4);
            if (!fnSink(vSm24Head) || !CopyPoints(*m_sm24, 1, fnSink) || (m_nPoints % 2 != 0 && !fnSink(Bytes(1, 0))))
                return false;
        }
        return fnSink(m_vPdta);
    }

private:
    bool ReadLayout()
    {
        Bytes vHead;
        if (!m_in.Read(0, 12, vHead) || std::memcmp(vHead.data(), "RIFF", 4) != 0 ||
            std::memcmp(vHead.data() + 8, "sfbk", 4) != 0)
            return false;
        const uint64_t nEnd = std::min<uint64_t>(m_in.Size(), uint64_t{Le32(vHead.data() + 4)} + 8);
        std::vector<std::pair<std::string, ChunkAt>> vTop;
        if (!ListChunks(m_in, 12, nEnd, vTop))
            return false;
        for (const auto& [strId, chunk] : vTop) {
            Bytes vType;
            if (strId != "LIST" || chunk.nSize < 4 || !m_in.Read(chunk.nBody, 4, vType))
                continue;
            const std::string strType(vType.begin(), vType.end());
            std::vector<std::pair<std::string, ChunkAt>> vSub;
            if (!ListChunks(m_in, chunk.nBody + 4, chunk.nBody + chunk.nSize, vSub))
                return false;
            if (strType == "INFO" && !ReadInfo(chunk, vSub))
                return false;
            if (strType == "sdta") {
                m_smpl = Find(vSub, "smpl");
                m_sm24 = Find(vSub, "sm24");
            }
            if (strType == "pdta")
                m_pdta = vSub;
        }
        return !m_vInfo.empty() && m_smpl.has_value();
    }

    // Only version 2 files hold plain 16-bit samples; version 3 ones are
    // compressed.
    bool ReadInfo(const ChunkAt& chunk, const std::vector<std::pair<std::string, ChunkAt>>& vSub)
    {
        const std::optional<ChunkAt> ifil = Find(vSub, "ifil");
        Bytes vVersion;
        if (!ifil || ifil->nSize < 4 || !m_in.Read(ifil->nBody, 4, vVersion) || Le16(vVersion.data()) != 2)
            return false;
        return m_in.Read(chunk.nBody + 4, chunk.nSize - 4, m_vInfo);
    }

    bool ReadHydra()
    {
        std::array<Bytes, kHydraIds.size()> aChunks;
        for (size_t n = 0; n < kHydraIds.size(); ++n) {
            const std::optional<ChunkAt> chunk = Find(m_pdta, kHydraIds[n]);
            if (!chunk || !m_in.Read(chunk->nBody, chunk->nSize, aChunks[n]))
                return false;
        }
        m_vSamples = aChunks[8];
        if (m_vSamples.size() % kSampleSize != 0 || m_vSamples.size() < kSampleSize ||
            !ReadHolders(aChunks[0], kPresetSize, kPresetBagAt, aChunks[1], aChunks[2], aChunks[3], kGenInstrument,
                         m_vPresets) ||
            !ReadHolders(aChunks[4], kInstrumentSize, kInstrumentBagAt, aChunks[5], aChunks[6], aChunks[7],
                         kGenSampleId, m_vInstruments))
            return false;
        // ReadHolders has seen a whole record in each.
        m_vPmodEnd = LastRecord(aChunks[2], kModSize);
        m_vPgenEnd = LastRecord(aChunks[3], kGenSize);
        m_vImodEnd = LastRecord(aChunks[6], kModSize);
        m_vIgenEnd = LastRecord(aChunks[7], kGenSize);
        return true;
    }

    size_t SampleCount() const { return m_vSamples.size() / kSampleSize - 1; }
    const uint8_t* SampleRecord(size_t n) const { return m_vSamples.data() + n * kSampleSize; }

    bool Choose(const PresetNotes& needs)
    {
        NotesByIndex presetNotes;
        for (size_t n = 0; n + 1 < m_vPresets.size(); ++n) {
            const uint8_t* p = m_vPresets[n].vRecord.data();
            const auto it = needs.find(PresetId{Le16(p + 22), Le16(p + 20)});
            if (it != needs.end())
                presetNotes[static_cast<int>(n)] = it->second;
        }
        NotesByIndex instrumentNotes;
        NotesByIndex sampleNotes;
        if (!KeepZones(m_vPresets, presetNotes, m_vInstruments.size() - 1, instrumentNotes) ||
            !KeepZones(m_vInstruments, instrumentNotes, SampleCount(), sampleNotes))
            return false;
        m_vKeepPresets = Marks(presetNotes, m_vPresets.size());
        m_vKeepInstruments = Marks(instrumentNotes, m_vInstruments.size());
        m_vKeepSamples = Marks(sampleNotes, SampleCount());
        // A stereo half keeps its partner, whether or not a note reaches it.
        for (size_t n = 0; n < SampleCount(); ++n) {
            const uint8_t* p = SampleRecord(n);
            const uint16_t wLink = Le16(p + kSampleLinkAt);
            if (m_vKeepSamples[n] && (Le16(p + kSampleTypeAt) & kLinkedTypes) != 0 && wLink < SampleCount())
                m_vKeepSamples[wLink] = true;
        }
        return true;
    }

    static std::vector<bool> Marks(const NotesByIndex& kept, size_t nCount)
    {
        std::vector<bool> v(nCount, false);
        for (const auto& entry : kept)
            v[static_cast<size_t>(entry.first)] = true;
        return v;
    }

    // Every kept sample plain 16-bit data inside the smpl chunk, its loop
    // points where rebasing keeps them whole.
    bool CheckSamples() const
    {
        const uint64_t nPoints = m_smpl->nSize / 2;
        if (m_sm24 && m_sm24->nSize != nPoints && m_sm24->nSize != nPoints + nPoints % 2)
            return false;
        for (size_t n = 0; n < SampleCount(); ++n) {
            if (!m_vKeepSamples[n])
                continue;
            const uint8_t* p = SampleRecord(n);
            const uint32_t nStart = Le32(p + kSampleStartAt);
            const uint32_t nEnd = Le32(p + kSampleStartAt + 4);
            const uint32_t nLoopStart = Le32(p + kSampleStartAt + 8);
            const uint32_t nLoopEnd = Le32(p + kSampleStartAt + 12);
            if ((Le16(p + kSampleTypeAt) & (kRomType | kCompressedType)) != 0 || nStart > nEnd || nEnd > nPoints ||
                nLoopStart < nStart || nLoopEnd < nStart)
                return false;
        }
        return true;
    }

    // The headers and the hydra of the trimmed file, around the kept
    // samples' points, which are read only as they are written.
    void Lay()
    {
        std::vector<int> vNewInstrument(m_vInstruments.size(), -1);
        std::vector<int> vNewSample(SampleCount(), -1);
        Renumber(m_vKeepInstruments, vNewInstrument);
        Renumber(m_vKeepSamples, vNewSample);
        const Level presets = WriteLevel(m_vPresets, m_vKeepPresets, kPresetBagAt, kGenInstrument, vNewInstrument,
                                         m_vPmodEnd, m_vPgenEnd);
        const Level instruments = WriteLevel(m_vInstruments, m_vKeepInstruments, kInstrumentBagAt, kGenSampleId,
                                             vNewSample, m_vImodEnd, m_vIgenEnd);

        Bytes vHeaders;
        for (size_t n = 0; n < SampleCount(); ++n) {
            if (!m_vKeepSamples[n])
                continue;
            Bytes vRecord(SampleRecord(n), SampleRecord(n) + kSampleSize);
            uint8_t* p = vRecord.data() + kSampleStartAt;
            const uint32_t nStart = Le32(p);
            for (int nField = 0; nField < 4; ++nField)
                SetLe(p + nField * 4, Le32(p + nField * 4) - nStart + m_nPoints, 4);
            if ((Le16(vRecord.data() + kSampleTypeAt) & kLinkedTypes) != 0) {
                const uint16_t wLink = Le16(vRecord.data() + kSampleLinkAt);
                SetLe(vRecord.data() + kSampleLinkAt,
                      wLink < SampleCount() ? static_cast<uint32_t>(vNewSample[wLink]) : uint32_t{wLink}, 2);
            }
            vHeaders.insert(vHeaders.end(), vRecord.begin(), vRecord.end());
            m_nPoints += Le32(p + 4) - Le32(p) + kPadPoints;
        }
        const Bytes vEnd = LastRecord(m_vSamples, kSampleSize);
        vHeaders.insert(vHeaders.end(), vEnd.begin(), vEnd.end());

        Bytes vPdta;
        PutId(vPdta, "pdta");
        const std::array<const Bytes*, kHydraIds.size()> aBodies = {
            &presets.vHeaders,  &presets.vBags,     &presets.vMods,     &presets.vGens, &instruments.vHeaders,
            &instruments.vBags, &instruments.vMods, &instruments.vGens, &vHeaders};
        for (size_t n = 0; n < kHydraIds.size(); ++n)
            PutChunk(vPdta, kHydraIds[n], *aBodies[n]);
        PutChunk(m_vPdta, "LIST", vPdta);

        const uint32_t nSmplSize = m_nPoints * 2;
        const uint32_t nSdtaSize = 4 + 8 + nSmplSize + (m_sm24 ? 8 + Sm24Size() : 0);
        const uint32_t nInfoSize = static_cast<uint32_t>(4 + m_vInfo.size() + m_vInfo.size() % 2);

        PutId(m_vHead, "RIFF");
        PutLe(m_vHead, 4 + 8 + nInfoSize + 8 + nSdtaSize + static_cast<uint32_t>(m_vPdta.size()), 4);
        PutId(m_vHead, "sfbk");
        PutId(m_vHead, "LIST");
        PutLe(m_vHead, nInfoSize, 4);
        PutId(m_vHead, "INFO");
        m_vHead.insert(m_vHead.end(), m_vInfo.begin(), m_vInfo.end());
        if (m_vInfo.size() % 2 != 0)
            m_vHead.push_back(0);
        PutId(m_vHead, "LIST");
        PutLe(m_vHead, nSdtaSize, 4);
        PutId(m_vHead, "sdta");
        PutId(m_vHead, "smpl");
        PutLe(m_vHead, nSmplSize, 4);
    }

    uint32_t Sm24Size() const { return m_nPoints + m_nPoints % 2; }

    // Each kept sample's points from the chunk at nBody, nBytes a point,
    // with the 46 points that follow it there: FluidSynth loads those with
    // the sample and plays them where a loop reaches past its end, and not
    // every SoundFont keeps them zero. Past the end of the chunk they are.
    bool CopyPoints(const ChunkAt& chunk, uint32_t nBytes, const Sink& fnSink)
    {
        const uint64_t nChunkPoints = chunk.nSize / nBytes;
        Bytes vData;
        for (size_t n = 0; n < SampleCount(); ++n) {
            if (!m_vKeepSamples[n])
                continue;
            const uint8_t* p = SampleRecord(n) + kSampleStartAt;
            const uint64_t nStart = Le32(p);
            const uint64_t nEnd = uint64_t{Le32(p + 4)} + kPadPoints;
            const uint64_t nAvailable = std::min(nEnd, nChunkPoints) - nStart;
            if (!m_in.Read(chunk.nBody + nStart * nBytes, nAvailable * nBytes, vData))
                return false;
            vData.resize((nEnd - nStart) * nBytes, 0);
            if (!fnSink(vData))
                return false;
        }
        return true;
    }

    static void Renumber(const std::vector<bool>& vKeep, std::vector<int>& vNew)
    {
        int nNext = 0;
        for (size_t n = 0; n < vKeep.size(); ++n) {
            if (vKeep[n])
                vNew[n] = nNext++;
        }
    }

    Source m_in;
    Bytes m_vInfo;
    std::optional<ChunkAt> m_smpl;
    std::optional<ChunkAt> m_sm24;
    std::vector<std::pair<std::string, ChunkAt>> m_pdta;
    std::vector<Holder> m_vPresets;
    std::vector<Holder> m_vInstruments;
    Bytes m_vSamples;
    Bytes m_vPmodEnd, m_vPgenEnd, m_vImodEnd, m_vIgenEnd;
    std::vector<bool> m_vKeepPresets;
    std::vector<bool> m_vKeepInstruments;
    std::vector<bool> m_vKeepSamples;
    uint32_t m_nPoints = 0;
    Bytes m_vHead; // through the smpl chunk's header
    Bytes m_vPdta; // the hydra's whole LIST chunk
};

TrimmedSoundFont::TrimmedSoundFont(const std::string& strSource, const PresetNotes& needs)
    : m_pTrimmer(std::make_unique<Trimmer>(strSource)), m_bPlanned(m_pTrimmer->Plan(needs))
{
}

TrimmedSoundFont::~TrimmedSoundFont() = default;

uint64_t TrimmedSoundFont::Size() const { return m_pTrimmer->Size(); }

bool TrimmedSoundFont::Write(const Sink& fnSink) { return m_bPlanned && m_pTrimmer->Write(fnSink); }

bool TrimSoundFont(const std::string& strSource, const PresetNotes& needs, const std::string& strTarget)
{
    TrimmedSoundFont trimmed(strSource, needs);
    if (!trimmed.Planned())
        return false;
    std::ofstream out(strTarget, std::ios::binary | std::ios::trunc);
    const bool bWritten = trimmed.Write([&out](std::span<const uint8_t> v) {
        out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
        return static_cast<bool>(out);
    });
    return bWritten && out.flush();
}

} // namespace kov
