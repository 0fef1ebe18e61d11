/*
 * Walks the chunks of a MIDI file and the events in each track, collecting the program changes
 * with the banks in force and the notes that start. ScanPiece finds the tracks and hands each to
 * ScanTrack, which adds to one shared result. The bank state is shared as well, so the order of
 * the tracks in the file matters.
 */
#include "sound/formats/program_scan.h"

#include <array>
#include <cstring>
#include <span>

namespace kov {

namespace {

constexpr int kBankMsb = 0;
constexpr int kBankLsb = 32;

struct BankState {
    int nMsb = -1;
    int nLsb = -1;
};

// Whatever does not parse ends the scan of the track.
void ScanTrack(std::span<const uint8_t> track, std::array<BankState, kMidiChannels>& banks, PieceScan& scan)
{
    size_t nPos = 0;
    const auto Byte = [&](int& n) {
        if (nPos == track.size())
            return false;
        n = track[nPos++];
        return true;
    };
    const auto VarLen = [&Byte](uint32_t& n) {
        n = 0;
        // Seven bits a byte, the high bit set while more follow: 0x81 0x48 gives 1 * 128 + 72 =
        // 200. b starts at 0x80 only to enter the loop; a fifth byte fails.
        for (int i = 0, b = 0x80; (b & 0x80) != 0; ++i) {
            if (i == 4 || !Byte(b))
                return false;
            n = (n << 7) | static_cast<uint32_t>(b & 0x7F);
        }
        return true;
    };
    int nStatus = 0;
    while (nPos < track.size()) {
        uint32_t nDelta = 0;
        int nFirst = 0;
        if (!VarLen(nDelta) || !Byte(nFirst))
            return;
        // A meta event (with its type byte) or a sysex, skipped whole.
        if (nFirst == 0xFF || nFirst == 0xF0 || nFirst == 0xF7) {
            int nType = 0;
            uint32_t nLength = 0;
            // The length is compared with what is left, not added to nPos first, so a huge one
            // cannot carry the position past the end.
            if ((nFirst == 0xFF && !Byte(nType)) || !VarLen(nLength) || nLength > track.size() - nPos)
                return;
            nPos += nLength;
            continue;
        }
        // Without the high bit this byte is already the first data byte, and the last status
        // applies again.
        int nData1 = nFirst;
        if ((nFirst & 0x80) != 0) {
            nStatus = nFirst;
            if (!Byte(nData1))
                return;
        } else if (nStatus == 0) {
            return; // running status with nothing to run on
        }
        const int nKind = nStatus & 0xF0;
        const int nChannel = nStatus & 0x0F;
        int nData2 = 0;
        // Program change and channel pressure carry one data byte: 0xC3 0x05 selects program 5 on
        // channel 3.
        if (nKind != 0xC0 && nKind != 0xD0 && !Byte(nData2))
            return;
        BankState& bank = banks[static_cast<size_t>(nChannel)];
        if (nKind == 0xB0 && nData1 == kBankMsb)
            bank.nMsb = nData2;
        else if (nKind == 0xB0 && nData1 == kBankLsb)
            bank.nLsb = nData2;
        else if (nKind == 0xC0)
            scan.vSelects.push_back(ProgramSelect{nChannel, bank.nMsb, bank.nLsb, nData1});
        else if (nKind == 0x90 && nData2 > 0) // velocity 0 is a note-off
            scan.notes[static_cast<size_t>(nChannel)].insert(Note{nData1, nData2});
    }
}

} // namespace

PieceScan ScanPiece(const std::vector<uint8_t>& vSmf)
{
    PieceScan scan;
    std::array<BankState, kMidiChannels> banks{};
    for (std::span<const uint8_t> rest(vSmf); rest.size() >= 8;) {
        const uint32_t nLength = (uint32_t{rest[4]} << 24) | (uint32_t{rest[5]} << 16) | (rest[6] << 8) | rest[7];
        // A chunk that claims more than is left ends the walk; what earlier tracks gave is kept.
        if (nLength > rest.size() - 8)
            break;
        if (std::memcmp(rest.data(), "MTrk", 4) == 0)
            ScanTrack(rest.subspan(8, nLength), banks, scan);
        rest = rest.subspan(8 + nLength);
    }
    return scan;
}

} // namespace kov
