#include "sound/soundfont/sound_font_trimmer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kov {

namespace {

using Bytes = std::vector<uint8_t>;

// The hydra's lists in the SF2 format's order; each ends in a terminal
// record.
constexpr std::array<const char*, 9> kHydraIds = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                  "ibag", "imod", "igen", "shdr"};
constexpr std::array<size_t, kHydraIds.size()> kRecordSizes = {38, 4, 10, 4, 22, 4, 10, 4, 46};
constexpr size_t kSampleList = 8;

// Presets over instruments, instruments over samples: each level a list of
// holders, then their zones (bags), modulators and generators.
struct Level {
    size_t nHolders;     // the index in kHydraIds of its holders' list
    size_t nBagAt;       // where a holder's record keeps the index of its first bag
    uint16_t wTargetGen; // the generator naming what a zone sounds
};
constexpr Level kPresetLevel{0, 24, 41};
constexpr Level kInstrumentLevel{4, 20, 53};
// A bag's first generator, then its first modulator.
constexpr size_t kGens = 0;
constexpr size_t kMods = 1;

constexpr uint16_t kGenKeyRange = 43;
constexpr uint16_t kGenVelRange = 44;

// Start, end, loop start and loop end, 32 bits each, from kSampleStartAt.
constexpr size_t kSampleStartAt = 20;
constexpr size_t kSampleLinkAt = 42;
constexpr size_t kSampleTypeAt = 44;
constexpr uint16_t kLinkedTypes = 2 | 4 | 8; // right, left, linked
constexpr uint16_t kCompressedType = 0x10;   // SF3
constexpr uint16_t kRomType = 0x8000;

// Points the SF2 format asks for after every sample (zero, it says), for
// interpolation past its end.
constexpr uint32_t kPadPoints = 46;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (uint32_t{Le16(p + 2)} << 16); }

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
void Append(Bytes& v, const Bytes& vMore) { v.insert(v.end(), vMore.begin(), vMore.end()); }
Bytes Id(const char* szId) { return Bytes(szId, szId + 4); }

Bytes Header(const char* szId, uint64_t nSize)
{
    Bytes v = Id(szId);
    PutLe(v, static_cast<uint32_t>(nSize), 4);
    return v;
}
Bytes Chunk(const char* szId, const Bytes& vBody)
{
    Bytes v = Header(szId, vBody.size());
    Append(v, vBody);
    if (vBody.size() % 2 != 0)
        v.push_back(0);
    return v;
}

struct ChunkAt {
    uint64_t nBody = 0;
    uint32_t nSize = 0;
};

// What a zone points at (-1 for nothing) and the notes it sounds.
struct Zone {
    int nTarget = -1;
    int nKeyLow = 0, nKeyHigh = 127, nVelLow = 0, nVelHigh = 127;

    bool Sounds(const Note& note) const
    {
        return note.nKey >= nKeyLow && note.nKey <= nKeyHigh && note.nVelocity >= nVelLow && note.nVelocity <= nVelHigh;
    }
};

using NotesByIndex = std::map<int, NoteSet>;

std::vector<bool> Marks(const NotesByIndex& kept, size_t nCount)
{
    std::vector<bool> v(nCount, false);
    for (const auto& entry : kept)
        v[static_cast<size_t>(entry.first)] = true;
    return v;
}

std::vector<int> Renumbered(const std::vector<bool>& vKeep)
{
    std::vector<int> vNew(vKeep.size(), -1);
    int nNext = 0;
    for (size_t n = 0; n < vKeep.size(); ++n) {
        if (vKeep[n])
            vNew[n] = nNext++;
    }
    return vNew;
}

} // namespace

class TrimmedSoundFont::Trimmer {
public:
    explicit Trimmer(const std::string& strSource) : m_in(strSource, std::ios::binary | std::ios::ate)
    {
        m_nSize = m_in ? static_cast<uint64_t>(m_in.tellg()) : 0;
    }

    bool Plan(const PresetNotes& needs)
    {
        if (!ReadLayout() || !ReadHydra() || !Choose(needs) || !CheckSamples())
            return false;
        Lay();
        return true;
    }

    uint64_t Size() const
    {
        uint64_t nSize = 0;
        for (const Piece& piece : m_vPieces)
            nSize += piece.vOwn.size() + piece.nRead + piece.nZeros;
        return nSize;
    }

    // As WriteFile answers, but unflushed.
    int Write(int hOut)
    {
        Bytes vBytes;
        for (const Piece& piece : m_vPieces) {
            if (!Read(piece.nFrom, piece.nRead, vBytes))
                return kSourceUnreadable;
            vBytes.insert(vBytes.begin(), piece.vOwn.begin(), piece.vOwn.end());
            vBytes.resize(piece.vOwn.size() + piece.nRead + piece.nZeros, 0);
            for (size_t nDone = 0; nDone < vBytes.size();) {
                const ssize_t nWritten = write(hOut, vBytes.data() + nDone, vBytes.size() - nDone);
                if (nWritten < 0)
                    return errno;
                nDone += static_cast<size_t>(nWritten);
            }
        }
        return 0;
    }

private:
    bool Read(uint64_t nOffset, uint64_t nLength, Bytes& v)
    {
        if (nOffset > m_nSize || nLength > m_nSize - nOffset)
            return false;
        v.resize(nLength);
        m_in.seekg(static_cast<std::streamoff>(nOffset));
        m_in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(nLength));
        return static_cast<bool>(m_in);
    }

    template <typename Fn>
    bool EachChunk(uint64_t nBegin, uint64_t nEnd, Fn fnChunk)
    {
        Bytes vHead;
        for (uint64_t nPos = nBegin; nPos + 8 <= nEnd;) {
            if (!Read(nPos, 8, vHead))
                return false;
            const ChunkAt chunk{nPos + 8, Le32(vHead.data() + 4)};
            if (chunk.nSize > nEnd - chunk.nBody || !fnChunk(std::string(vHead.begin(), vHead.begin() + 4), chunk))
                return false;
            nPos = chunk.nBody + chunk.nSize + chunk.nSize % 2;
        }
        return true;
    }

    // Every chunk of the file's lists, by the list's type and its own id
    // ("pdtaphdr"); each list itself by its type.
    bool ReadLayout()
    {
        Bytes vHead;
        if (!Read(0, 12, vHead) || std::memcmp(vHead.data(), "RIFF", 4) != 0 ||
            std::memcmp(vHead.data() + 8, "sfbk", 4) != 0)
            return false;
        const uint64_t nEnd = std::min<uint64_t>(m_nSize, uint64_t{Le32(vHead.data() + 4)} + 8);
        const bool bRead = EachChunk(12, nEnd, [this](const std::string& strId, const ChunkAt& list) {
            Bytes vType;
            if (strId != "LIST" || list.nSize < 4 || !Read(list.nBody, 4, vType))
                return true;
            const std::string strType(vType.begin(), vType.end());
            m_chunks[strType] = list;
            return EachChunk(list.nBody + 4, list.nBody + list.nSize, [&](const std::string& strSub, ChunkAt chunk) {
                m_chunks[strType + strSub] = chunk;
                return true;
            });
        });
        m_smpl = Find("sdtasmpl");
        m_sm24 = Find("sdtasm24");
        return bRead && ReadInfo() && m_smpl.has_value();
    }

    // The last of a repeated one.
    std::optional<ChunkAt> Find(const std::string& strKey) const
    {
        const auto it = m_chunks.find(strKey);
        return it == m_chunks.end() ? std::nullopt : std::optional(it->second);
    }

    // Only version 2 files hold plain 16-bit samples; version 3 ones are
    // compressed.
    bool ReadInfo()
    {
        const std::optional<ChunkAt> info = Find("INFO");
        const std::optional<ChunkAt> ifil = Find("INFOifil");
        Bytes vVersion;
        if (!info || !ifil || ifil->nSize < 4 || !Read(ifil->nBody, 4, vVersion) || Le16(vVersion.data()) != 2)
            return false;
        if (!Read(info->nBody, info->nSize, m_vInfo) || m_vInfo.size() == 4)
            return false;
        // Padded here, so that the list's size counts its pad byte.
        m_vInfo.resize(m_vInfo.size() + m_vInfo.size() % 2);
        return true;
    }

    // Whole records, a terminal one at least, and every index inside the
    // list it points into.
    bool ReadHydra()
    {
        for (size_t n = 0; n < kHydraIds.size(); ++n) {
            const std::optional<ChunkAt> chunk = Find(std::string("pdta") + kHydraIds[n]);
            if (!chunk || !Read(chunk->nBody, chunk->nSize, m_lists[n]) || m_lists[n].size() < kRecordSizes[n] ||
                m_lists[n].size() % kRecordSizes[n] != 0)
                return false;
        }
        return CheckLevel(kPresetLevel) && CheckLevel(kInstrumentLevel);
    }

    bool CheckLevel(const Level& level) const
    {
        for (size_t nHolder = 0; nHolder < Count(level.nHolders); ++nHolder) {
            const size_t nFrom = FirstBag(level, nHolder);
            const size_t nTo = BagEnd(level, nHolder);
            if (nFrom > nTo || nTo >= Count(level.nHolders + 1))
                return false;
            for (size_t nBag = nFrom; nBag < nTo; ++nBag) {
                for (const size_t nPart : {kGens, kMods}) {
                    if (Index(level, nBag, nPart) > Index(level, nBag + 1, nPart) ||
                        Index(level, nBag + 1, nPart) >= Count(level.nHolders + 3 - nPart))
                        return false;
                }
                if (!ZoneOf(level, nBag))
                    return false;
            }
        }
        return true;
    }

    size_t Count(size_t nList) const { return m_lists[nList].size() / kRecordSizes[nList]; }
    const uint8_t* Record(size_t nList, size_t n) const { return m_lists[nList].data() + n * kRecordSizes[nList]; }
    size_t SampleCount() const { return Count(kSampleList) - 1; }

    size_t FirstBag(const Level& level, size_t nHolder) const
    {
        return Le16(Record(level.nHolders, nHolder) + level.nBagAt);
    }
    // The terminal holder has no bags.
    size_t BagEnd(const Level& level, size_t nHolder) const
    {
        return FirstBag(level, nHolder + 1 < Count(level.nHolders) ? nHolder + 1 : nHolder);
    }
    size_t Index(const Level& level, size_t nBag, size_t nPart) const
    {
        return Le16(Record(level.nHolders + 1, nBag) + 2 * nPart);
    }

    // The ranges count only where FluidSynth reads them (key range first,
    // velocity range first or next); elsewhere it ignores them, and so the
    // zone is taken as sounding every note, which can only keep too much.
    // None when two generators name its target.
    std::optional<Zone> ZoneOf(const Level& level, size_t nBag) const
    {
        Zone zone;
        const size_t nFrom = Index(level, nBag, kGens);
        for (size_t n = nFrom; n < Index(level, nBag + 1, kGens); ++n) {
            const uint8_t* p = Record(level.nHolders + 3, n);
            const uint16_t wOper = Le16(p);
            if (wOper == kGenKeyRange && n == nFrom) {
                zone.nKeyLow = p[2];
                zone.nKeyHigh = p[3];
            } else if (wOper == kGenVelRange &&
                       (n == nFrom || (n == nFrom + 1 && Le16(Record(level.nHolders + 3, nFrom)) == kGenKeyRange))) {
                zone.nVelLow = p[2];
                zone.nVelHigh = p[3];
            } else if (wOper == level.wTargetGen) {
                if (zone.nTarget >= 0)
                    return std::nullopt;
                zone.nTarget = Le16(p + 2);
            }
        }
        return zone;
    }

    bool Choose(const PresetNotes& needs)
    {
        NotesByIndex presetNotes;
        for (size_t n = 0; n + 1 < Count(kPresetLevel.nHolders); ++n) {
            const uint8_t* p = Record(kPresetLevel.nHolders, n);
            const auto it = needs.find(PresetId{Le16(p + 22), Le16(p + 20)});
            if (it != needs.end())
                presetNotes[static_cast<int>(n)] = it->second;
        }
        NotesByIndex instrumentNotes;
        NotesByIndex sampleNotes;
        if (!KeepZones(kPresetLevel, presetNotes, Count(kInstrumentLevel.nHolders) - 1, instrumentNotes) ||
            !KeepZones(kInstrumentLevel, instrumentNotes, SampleCount(), sampleNotes))
            return false;
        std::vector<bool>& vKeepSamples = m_keep[kSampleList] = Marks(sampleNotes, Count(kSampleList));
        // A stereo half keeps its partner, whether or not a note reaches it.
        for (size_t n = 0; n < SampleCount(); ++n) {
            const uint8_t* p = Record(kSampleList, n);
            const uint16_t wLink = Le16(p + kSampleLinkAt);
            if (vKeepSamples[n] && (Le16(p + kSampleTypeAt) & kLinkedTypes) != 0 && wLink < SampleCount())
                vKeepSamples[wLink] = true;
        }
        vKeepSamples.back() = true;
        return true;
    }

    // Keeps each holder in needs with its global zone and the zones that
    // sound one of its notes; what those point at is returned with the
    // notes that reach it.
    bool KeepZones(const Level& level, const NotesByIndex& needs, size_t nTargets, NotesByIndex& targetNotes)
    {
        m_keep[level.nHolders] = Marks(needs, Count(level.nHolders));
        m_keep[level.nHolders].back() = true;
        std::vector<bool>& vKeepBags = m_keep[level.nHolders + 1];
        vKeepBags.assign(Count(level.nHolders + 1), false);
        for (const auto& [nHolder, notes] : needs) {
            const size_t nFirst = FirstBag(level, static_cast<size_t>(nHolder));
            for (size_t nBag = nFirst; nBag < BagEnd(level, static_cast<size_t>(nHolder)); ++nBag) {
                const Zone zone = *ZoneOf(level, nBag);
                // Without a target, the first zone is the global one;
                // FluidSynth drops any other, and so does the trimming.
                if (zone.nTarget < 0) {
                    vKeepBags[nBag] = nBag == nFirst;
                    continue;
                }
                NoteSet sounded;
                std::copy_if(notes.begin(), notes.end(), std::inserter(sounded, sounded.end()),
                             [&zone](const Note& note) { return zone.Sounds(note); });
                if (sounded.empty())
                    continue;
                if (static_cast<size_t>(zone.nTarget) >= nTargets)
                    return false;
                targetNotes[zone.nTarget].insert(sounded.begin(), sounded.end());
                vKeepBags[nBag] = true;
            }
        }
        return true;
    }

    // Every kept sample plain 16-bit data inside the smpl chunk, its loop
    // points where rebasing keeps them whole.
    bool CheckSamples() const
    {
        const uint64_t nPoints = m_smpl->nSize / 2;
        if (m_sm24 && m_sm24->nSize != nPoints && m_sm24->nSize != nPoints + nPoints % 2)
            return false;
        for (size_t n = 0; n < SampleCount(); ++n) {
            const uint8_t* p = Record(kSampleList, n);
            const uint32_t nStart = Le32(p + kSampleStartAt);
            const uint32_t nEnd = Le32(p + kSampleStartAt + 4);
            if (m_keep[kSampleList][n] &&
                ((Le16(p + kSampleTypeAt) & (kRomType | kCompressedType)) != 0 || nStart > nEnd || nEnd > nPoints ||
                 Le32(p + kSampleStartAt + 8) < nStart || Le32(p + kSampleStartAt + 12) < nStart))
                return false;
        }
        return true;
    }

    // The terminal records are the source's own.
    void WriteLevel(const Level& level, const std::vector<int>& vNewTarget,
                    std::array<Bytes, kHydraIds.size()>& aOut) const
    {
        Bytes& vHolders = aOut[level.nHolders];
        Bytes& vBags = aOut[level.nHolders + 1];
        Bytes& vMods = aOut[level.nHolders + 2];
        Bytes& vGens = aOut[level.nHolders + 3];
        const auto PutBag = [&] {
            PutLe(vBags, static_cast<uint32_t>(vGens.size() / kRecordSizes[level.nHolders + 3]), 2);
            PutLe(vBags, static_cast<uint32_t>(vMods.size() / kRecordSizes[level.nHolders + 2]), 2);
        };
        const auto Copy = [this](size_t nList, size_t nFrom, size_t nTo, Bytes& v) {
            v.insert(v.end(), Record(nList, nFrom), Record(nList, nTo));
        };
        for (size_t n = 0; n < Count(level.nHolders); ++n) {
            if (!m_keep[level.nHolders][n])
                continue;
            const size_t nRecord = vHolders.size();
            Copy(level.nHolders, n, n + 1, vHolders);
            SetLe(vHolders.data() + nRecord + level.nBagAt, static_cast<uint32_t>(vBags.size() / 4), 2);
            for (size_t nBag = FirstBag(level, n); nBag < BagEnd(level, n); ++nBag) {
                if (!m_keep[level.nHolders + 1][nBag])
                    continue;
                PutBag();
                Copy(level.nHolders + 2, Index(level, nBag, kMods), Index(level, nBag + 1, kMods), vMods);
                const size_t nGen = vGens.size();
                Copy(level.nHolders + 3, Index(level, nBag, kGens), Index(level, nBag + 1, kGens), vGens);
                for (uint8_t* p = vGens.data() + nGen; p < vGens.data() + vGens.size(); p += 4) {
                    if (Le16(p) == level.wTargetGen)
                        SetLe(p + 2, static_cast<uint32_t>(vNewTarget[Le16(p + 2)]), 2);
                }
            }
        }
        PutBag();
        Copy(level.nHolders + 2, Count(level.nHolders + 2) - 1, Count(level.nHolders + 2), vMods);
        Copy(level.nHolders + 3, Count(level.nHolders + 3) - 1, Count(level.nHolders + 3), vGens);
    }

    // Their points counted from where each lies in the trimmed file.
    Bytes SampleHeaders(const std::vector<int>& vNewSample)
    {
        Bytes vHeaders;
        for (size_t n = 0; n < SampleCount(); ++n) {
            if (!m_keep[kSampleList][n])
                continue;
            Bytes vRecord(Record(kSampleList, n), Record(kSampleList, n + 1));
            uint8_t* p = vRecord.data() + kSampleStartAt;
            const uint32_t nStart = Le32(p);
            for (int nField = 0; nField < 4; ++nField)
                SetLe(p + nField * 4, Le32(p + nField * 4) - nStart + m_nPoints, 4);
            const uint16_t wLink = Le16(vRecord.data() + kSampleLinkAt);
            if ((Le16(vRecord.data() + kSampleTypeAt) & kLinkedTypes) != 0 && wLink < SampleCount())
                SetLe(vRecord.data() + kSampleLinkAt, static_cast<uint32_t>(vNewSample[wLink]), 2);
            vHeaders.insert(vHeaders.end(), vRecord.begin(), vRecord.end());
            m_nPoints += Le32(p + 4) - Le32(p) + kPadPoints;
        }
        vHeaders.insert(vHeaders.end(), Record(kSampleList, SampleCount()), Record(kSampleList, SampleCount() + 1));
        return vHeaders;
    }

    void Lay()
    {
        std::array<Bytes, kHydraIds.size()> aLists;
        const std::vector<int> vNewSample = Renumbered(m_keep[kSampleList]);
        WriteLevel(kPresetLevel, Renumbered(m_keep[kInstrumentLevel.nHolders]), aLists);
        WriteLevel(kInstrumentLevel, vNewSample, aLists);
        aLists[kSampleList] = SampleHeaders(vNewSample);
        Bytes vPdta = Id("pdta");
        for (size_t n = 0; n < kHydraIds.size(); ++n)
            Append(vPdta, Chunk(kHydraIds[n], aLists[n]));

        const uint32_t nSm24Size = m_nPoints + m_nPoints % 2;
        Bytes vHead = Id("sfbk");
        Append(vHead, Chunk("LIST", m_vInfo));
        Append(vHead, Header("LIST", 4 + 8 + m_nPoints * 2 + (m_sm24 ? 8 + nSm24Size : 0)));
        Append(vHead, Id("sdta"));
        Append(vHead, Header("smpl", m_nPoints * 2));
        m_vPieces.push_back({vHead});
        AddPoints(*m_smpl, 2);
        if (m_sm24) {
            m_vPieces.push_back({Header("sm24", nSm24Size)});
            AddPoints(*m_sm24, 1);
            m_vPieces.push_back({Bytes(m_nPoints % 2, 0)});
        }
        m_vPieces.push_back({Chunk("LIST", vPdta)});
        m_vPieces.insert(m_vPieces.begin(), {Header("RIFF", Size())});
    }

    // Each kept sample's points from the chunk, nBytes a point, with the 46
    // points that follow it there: FluidSynth loads those with the sample
    // and plays them where a loop reaches past its end, and not every
    // SoundFont keeps them zero. Past the end of the chunk they are.
    void AddPoints(const ChunkAt& chunk, uint32_t nBytes)
    {
        for (size_t n = 0; n < SampleCount(); ++n) {
            if (!m_keep[kSampleList][n])
                continue;
            const uint8_t* p = Record(kSampleList, n) + kSampleStartAt;
            const uint64_t nStart = Le32(p);
            const uint64_t nEnd = uint64_t{Le32(p + 4)} + kPadPoints;
            const uint64_t nRead = std::min<uint64_t>(nEnd, chunk.nSize / nBytes) - nStart;
            m_vPieces.push_back({{}, chunk.nBody + nStart * nBytes, nRead * nBytes, (nEnd - nStart - nRead) * nBytes});
        }
    }

    // A run of the trimmed file: bytes of its own, then nRead bytes of the
    // source from nFrom, then nZeros zeros.
    struct Piece {
        Bytes vOwn;
        uint64_t nFrom = 0;
        uint64_t nRead = 0;
        uint64_t nZeros = 0;
    };

    std::ifstream m_in;
    uint64_t m_nSize = 0;
    Bytes m_vInfo; // the INFO list's body
    std::optional<ChunkAt> m_smpl;
    std::optional<ChunkAt> m_sm24;
    std::map<std::string, ChunkAt> m_chunks;
    std::array<Bytes, kHydraIds.size()> m_lists;
    // Which records of the lists of holders, bags and samples are kept.
    std::array<std::vector<bool>, kHydraIds.size()> m_keep;
    uint32_t m_nPoints = 0;
    std::vector<Piece> m_vPieces;
};

TrimmedSoundFont::TrimmedSoundFont(const std::string& strSource, const PresetNotes& needs)
    : m_pTrimmer(std::make_unique<Trimmer>(strSource)), m_bPlanned(m_pTrimmer->Plan(needs))
{
}

TrimmedSoundFont::~TrimmedSoundFont() = default;

uint64_t TrimmedSoundFont::Size() const { return m_pTrimmer->Size(); }

int TrimmedSoundFont::WriteFile(const std::string& strTarget)
{
    if (!m_bPlanned)
        return kSourceUnreadable;
    // The player's own file, never written through a link.
    const int hOut = open(strTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (hOut < 0)
        return errno;
    int nError = m_pTrimmer->Write(hOut);
    if (nError == 0 && fsync(hOut) != 0)
        nError = errno;
    if (close(hOut) != 0 && nError == 0)
        nError = errno;
    return nError;
}

} // namespace kov
