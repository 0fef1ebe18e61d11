// Feeds arbitrary bytes to the MIDI file check, FluidSynth's own reader
// included. A piece it accepts keeps its bytes and has a tempo base.

#include <cstdint>
#include <vector>

#include <fluidsynth.h>

#include "fuzz_check.h"
#include "sound/music/midi_file.h"

namespace {

// FluidSynth reports every damaged file on stderr; thousands a second
// would drown the fuzzer's own output.
const bool g_bQuiet = [] {
    for (const int nLevel : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(nLevel, nullptr, nullptr);
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::vector<uint8_t> vBytes(pData, pData + nSize);
    kov::MidiPiece piece;
    if (!kov::TakeMidiBytes(vBytes, piece))
        return 0;
    FUZZ_CHECK(piece.vBytes == vBytes);
    FUZZ_CHECK(piece.nDivision > 0 && piece.nDivision <= 0x7FFF);
    return 0;
}
