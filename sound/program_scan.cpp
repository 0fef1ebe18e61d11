/*
 * Walks the bytes of a Standard MIDI File and lists its program changes, each with the bank
 * numbers last set on its channel. ScanProgramSelects steps from chunk to chunk and hands each
 * MTrk body to ScanTrack, which decodes events through a bounded Reader. The bank state is shared
 * by the tracks in file order, not merged by time. Malformed data ends the track or the walk
 * early, and what was found before it is kept.
 */
#include "sound/program_scan.h"

#include <array>
#include <cstddef>

namespace kov {

namespace {

constexpr int kChannels = 16;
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
    // Seven bits a byte, the high bit saying that more follow: 0x81 0x48 gives (1 << 7) | 0x48 =
    // 200. A fourth byte with its high bit still set fails.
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
        // Compared with what is left rather than added to m_nPos first, so a huge length cannot
        // wrap round.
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

// -1 means that no controller has set that half of the bank yet, which differs from a bank set to
// 0.
struct BankState {
    int nMsb = -1;
    int nLsb = -1;
};

void ScanTrack(Reader in, std::array<BankState, kChannels>& banks, std::vector<ProgramSelect>& vOut)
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
        // A byte without the high bit is already the first data byte, and the last status applies
        // again: after C0 05, a delta time and 07 select program 7 on channel 0.
        int nData1 = nFirst;
        if ((nFirst & 0x80) != 0) {
            nStatus = nFirst;
            if (!in.Byte(nData1))
                return;
        } else if (nStatus == 0) {
            return; // running status with nothing to run on
        }
        const int nKind = nStatus & 0xF0;
        const int nChannel = nStatus & 0x0F;
        int nData2 = 0;
        // Program change and channel pressure carry one data byte; reading a second would swallow
        // the next event's delta time.
        if (nKind != 0xC0 && nKind != 0xD0 && !in.Byte(nData2))
            return;
        if (nKind == 0xB0 && nData1 == kBankMsb)
            banks[static_cast<size_t>(nChannel)].nMsb = nData2;
        else if (nKind == 0xB0 && nData1 == kBankLsb)
            banks[static_cast<size_t>(nChannel)].nLsb = nData2;
        else if (nKind == 0xC0) {
            const BankState& bank = banks[static_cast<size_t>(nChannel)];
            vOut.push_back(ProgramSelect{nChannel, bank.nMsb, bank.nLsb, nData1});
        }
    }
}

} // namespace

std::vector<ProgramSelect> ScanProgramSelects(const std::vector<uint8_t>& vSmf)
{
    std::vector<ProgramSelect> vOut;
    std::array<BankState, kChannels> banks{};
    size_t nPos = 0;
    // A chunk header is a four-byte tag and a four-byte length. nPos never passes the size, so the
    // subtraction cannot wrap.
    while (vSmf.size() - nPos >= 8) {
        const uint32_t nLength = Be32(vSmf, nPos + 4);
        const size_t nBody = nPos + 8;
        if (nLength > vSmf.size() - nBody)
            break;
        if (vSmf[nPos] == 'M' && vSmf[nPos + 1] == 'T' && vSmf[nPos + 2] == 'r' && vSmf[nPos + 3] == 'k')
            ScanTrack(Reader(vSmf, nBody, nBody + nLength), banks, vOut);
        nPos = nBody + nLength;
    }
    return vOut;
}

} // namespace kov
