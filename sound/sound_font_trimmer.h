#pragma once

#include <map>
#include <string>

#include "sound/program_scan.h"

namespace kov {

// A preset as a SoundFont's header names it.
struct PresetId {
    int nBank = 0;
    int nProgram = 0;

    auto operator<=>(const PresetId&) const = default;
};
// The notes each preset must sound; a preset with none is kept all the
// same (with its global zone), so that a program change finds it.
using PresetNotes = std::map<PresetId, NoteSet>;

// Writes to strTarget an SF2 file holding only the presets of needs and,
// of each, only the zones one of its notes falls in, with the instruments
// and samples those zones use (a stereo sample keeps its partner). What is
// kept is copied unchanged: global zones, modulators, every generator, the
// sample points; only the indexes between the lists are renumbered. The
// source's header chunks are read whole, its samples only where kept.
// False when the source holds anything this does not understand
// (compressed or ROM samples, a malformed file) or the target cannot be
// written: the caller then plays the whole file.
bool TrimSoundFont(const std::string& strSource, const PresetNotes& needs, const std::string& strTarget);

} // namespace kov
