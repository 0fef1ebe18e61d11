#include "sound/formats/program_scan.h"

#include <array>
#include <cstddef>
#include <functional>

namespace kov {

namespace {

constexpr int kBankMsb = 0;
constexpr int kBankLsb = 32;

class Reader {
public:
    Reader(const std::vector<uint8_t>& v, size_t nBegin, size_t nEnd) : m_v(v), m_nPos(nBegin), m_nEnd(nEnd) {}

    bool AtEnd() const { return m_nPos >= m_nEnd; }
    bool Byte(int& n)
    {
        if (AtEnd())
            return false;
        n = m_v[m_nPos++];
        return true;
    }
    bool VarLen(uint32_t& n)
    {
        n = 0;
        for (int i = 0; i < 4; ++i) {
            int b = 0;
            if (!Byte(b))
                return false;
            n = (n << 7) | static_cast<uint32_t>(b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }
    bool Skip(uint32_t n)
    {
        if (n > m_nEnd - m_nPos)
            return false;
        m_nPos += n;
        return true;
    }

private:
    const std::vector<uint8_t>& m_v;
    size_t m_nPos;
    size_t m_nEnd;
};

uint32_t Be32(const std::vector<uint8_t>& v, size_t n)
{
    return (uint32_t{v[n]} << 24) | (uint32_t{v[n + 1]} << 16) | (uint32_t{v[n + 2]} << 8) | v[n + 3];
}

// Called with every channel message of a track: its status kind (the
// high nibble), channel and data bytes (the second 0 for one-byte ones).
using ChannelMessage = std::function<void(int nKind, int nChannel, int nData1, int nData2)>;

void ScanTrack(Reader in, const ChannelMessage& fnMessage)
{
    int nStatus = 0;
    while (!in.AtEnd()) {
        uint32_t nDelta = 0;
        int nFirst = 0;
        if (!in.VarLen(nDelta) || !in.Byte(nFirst))
            return;
        if (nFirst == 0xFF) {
            int nType = 0;
            uint32_t nLength = 0;
            if (!in.Byte(nType) || !in.VarLen(nLength) || !in.Skip(nLength))
                return;
            continue;
        }
        if (nFirst == 0xF0 || nFirst == 0xF7) {
            uint32_t nLength = 0;
            if (!in.VarLen(nLength) || !in.Skip(nLength))
                return;
            continue;
        }
        int nData1 = nFirst;
        if ((nFirst & 0x80) != 0) {
            nStatus = nFirst;
            if (!in.Byte(nData1))
                return;
        } else if (nStatus == 0) {
            return; // running status with nothing to run on
        }
        const int nKind = nStatus & 0xF0;
        int nData2 = 0;
        if (nKind != 0xC0 && nKind != 0xD0 && !in.Byte(nData2))
            return;
        fnMessage(nKind, nStatus & 0x0F, nData1, nData2);
    }
}

void ScanTracks(const std::vector<uint8_t>& vSmf, const ChannelMessage& fnMessage)
{
    size_t nPos = 0;
    while (vSmf.size() - nPos >= 8) {
        const uint32_t nLength = Be32(vSmf, nPos + 4);
        const size_t nBody = nPos + 8;
        if (nLength > vSmf.size() - nBody)
            break;
        if (vSmf[nPos] == 'M' && vSmf[nPos + 1] == 'T' && vSmf[nPos + 2] == 'r' && vSmf[nPos + 3] == 'k')
            ScanTrack(Reader(vSmf, nBody, nBody + nLength), fnMessage);
        nPos = nBody + nLength;
    }
}

struct BankState {
    int nMsb = -1;
    int nLsb = -1;
};

} // namespace

std::vector<ProgramSelect> ScanProgramSelects(const std::vector<uint8_t>& vSmf)
{
    std::vector<ProgramSelect> vOut;
    std::array<BankState, kMidiChannels> banks{};
    ScanTracks(vSmf, [&](int nKind, int nChannel, int nData1, int nData2) {
        BankState& bank = banks[static_cast<size_t>(nChannel)];
        if (nKind == 0xB0 && nData1 == kBankMsb)
            bank.nMsb = nData2;
        else if (nKind == 0xB0 && nData1 == kBankLsb)
            bank.nLsb = nData2;
        else if (nKind == 0xC0)
            vOut.push_back(ProgramSelect{nChannel, bank.nMsb, bank.nLsb, nData1});
    });
    return vOut;
}

ChannelNotes ScanChannelNotes(const std::vector<uint8_t>& vSmf)
{
    ChannelNotes notes;
    ScanTracks(vSmf, [&](int nKind, int nChannel, int nData1, int nData2) {
        // A note-on with velocity 0 is a note-off.
        if (nKind == 0x90 && nData2 > 0)
            notes[static_cast<size_t>(nChannel)].insert(Note{nData1, nData2});
    });
    return notes;
}

} // namespace kov
