#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sound/formats/program_scan.h"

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

// The SoundFont cut down to the presets of needs and, of each, the zones
// one of its notes falls in, with the instruments and samples those use (a
// stereo sample keeps its partner). What is kept is copied unchanged:
// global zones, modulators, generators, sample points; only the indexes
// between the lists are renumbered. It is planned from the source's header
// chunks before a byte is written, so that its size is known first; the
// samples are read only where kept, as they are written.
class TrimmedSoundFont {
public:
    // WriteFile's answer when the source, not the target, failed.
    static constexpr int kSourceUnreadable = -1;

    TrimmedSoundFont(const std::string& strSource, const PresetNotes& needs);
    ~TrimmedSoundFont();

    // False when the source holds what this does not understand
    // (compressed or ROM samples, a malformed file).
    bool Planned() const { return m_bPlanned; }
    // The bytes WriteFile writes, once planned.
    uint64_t Size() const;
    // Writes the file to strTarget and flushes it to the disk: 0 once it is
    // there, else the errno of the step that failed, or kSourceUnreadable.
    int WriteFile(const std::string& strTarget);

private:
    class Trimmer;
    std::unique_ptr<Trimmer> m_pTrimmer;
    bool m_bPlanned = false;
};

} // namespace kov
