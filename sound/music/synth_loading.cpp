/*
 * Builds a synth that is ready to play, or an empty LoadedSynth when a step without a fallback
 * fails. The pieces go in before the SoundFont, because loading it pins the presets of the pieces
 * already added. A cached SoundFont is tried first; the full one follows if there is none or it
 * will not load.
 */
#include "sound/music/synth_loading.h"

#include <utility>

#include "sound/music/midi_synth.h"
#include "sound/soundfont/sound_font_cache.h"

namespace kov {

LoadedSynth LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath,
                      const std::string& strCacheFolder)
{
    auto pSynth = std::make_unique<MidiSynth>();
    if (!pSynth->Create())
        return {};
    std::vector<std::vector<uint8_t>> vBytes;
    for (const PendingPiece& pending : vPieces) {
        if (pSynth->AddPiece(pending.piece, pending.nPlays) < 0)
            return {};
        vBytes.push_back(pending.piece.vBytes);
    }
    const SoundFontCache cache(strCacheFolder, strSoundFontPath, vBytes);
    const std::string strCached = cache.FindIntact();
    if (!strCached.empty()) {
        if (pSynth->LoadSoundFont(strCached))
            return {std::move(pSynth), strCached, {}};
        cache.Discard(strCached);
    }
    if (!pSynth->LoadSoundFont(strSoundFontPath))
        return {};
    LoadedSynth loaded{nullptr, strSoundFontPath, {}};
    // The needs are worked out here and the cache is copied in, so the task holds nothing of the
    // synth.
    if (cache.Enabled())
        loaded.fnMakeCache = [cache, needs = pSynth->PresetsToSound()] { return cache.Make(needs); };
    loaded.pSynth = std::move(pSynth);
    return loaded;
}

} // namespace kov
