/*
 * Puts the pieces into a synth first, then gives it a SoundFont: the cached cut when one loads,
 * else the full file. SynthLoadJob runs this on a loading thread, which fills m_pSynth and
 * m_fnMakeCache. Late pieces and drops therefore wait for that thread before touching either,
 * while Take does not wait and relies on fnDone having been heard.
 */
#include "sound/synth_loading.h"

#include <utility>

#include "sound/midi_synth.h"
#include "sound/sound_font_cache.h"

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
        // The cache is looked up by these bytes; nPlays has no part in it.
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
    // The closure owns copies of the cache and the presets, so it can outlive both this call and
    // the synth.
    if (cache.Enabled())
        loaded.fnMakeCache = [cache, needs = pSynth->PresetsToSound()] { return cache.Make(needs); };
    loaded.pSynth = std::move(pSynth);
    return loaded;
}

void SynthLoadJob::Start(std::vector<PendingPiece> vPieces, const std::string& strSoundFontPath,
                         const std::string& strCacheFolder, const BackgroundJob::Poster& fnPost,
                         std::function<void(bool)> fnDone)
{
    m_fnPost = fnPost;
    const auto fnJob = [this, vPieces = std::move(vPieces), strSoundFontPath, strCacheFolder] {
        LoadedSynth loaded = LoadSynth(vPieces, strSoundFontPath, strCacheFolder);
        m_pSynth = std::move(loaded.pSynth);
        m_fnMakeCache = std::move(loaded.fnMakeCache);
        return m_pSynth != nullptr;
    };
    m_load.Start(fnJob, fnPost, std::move(fnDone));
}

int SynthLoadJob::AddLatePiece(const MidiPiece& piece, int nPlays)
{
    m_load.Wait();
    // Its preset list was taken before this piece went in.
    m_fnMakeCache = nullptr;
    return m_pSynth ? m_pSynth->AddPiece(piece, nPlays) : -1;
}

std::unique_ptr<MidiSynth> SynthLoadJob::Take()
{
    if (m_fnMakeCache)
        m_cacheJob.Start(std::move(m_fnMakeCache), m_fnPost, [](bool) {});
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    m_fnMakeCache = nullptr;
    return std::move(m_pSynth);
}

void SynthLoadJob::Drop()
{
    m_load.Wait();
    m_fnMakeCache = nullptr;
    m_pSynth.reset();
}

} // namespace kov
