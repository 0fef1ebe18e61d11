#include "sound/synth_loading.h"

#include "sound/midi_synth.h"

namespace kov {

std::unique_ptr<MidiSynth> LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath)
{
    auto pSynth = std::make_unique<MidiSynth>();
    if (!pSynth->Create())
        return nullptr;
    for (const PendingPiece& pending : vPieces) {
        if (pSynth->AddPiece(pending.piece, pending.nPlays) < 0)
            return nullptr;
    }
    if (!pSynth->LoadSoundFont(strSoundFontPath))
        return nullptr;
    return pSynth;
}

} // namespace kov
