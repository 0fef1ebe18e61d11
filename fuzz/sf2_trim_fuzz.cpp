// Feeds arbitrary bytes to the SoundFont trimmer as the SoundFont it cuts
// down. Whatever it writes, trimmed again for the same notes, comes out
// byte for byte the same: every zone it kept sounds one of them, and the
// points after each sample are the ones it copied.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "sound/soundfont/sound_font_trimmer.h"

namespace {

// The trimmer reads and writes files; they live in a folder of the run's
// own, removed when it ends.
struct RunFolder {
    std::string strPath;
    RunFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kov_sf2_fuzz_XXXXXX").string();
        if (mkdtemp(strTemplate.data()) == nullptr)
            std::abort();
        strPath = strTemplate;
    }
    ~RunFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(strPath, error);
    }
};
const RunFolder g_folder;

std::vector<uint8_t> ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The trimmed file written to strTarget; false when it cannot be planned or
// written.
bool Trim(const std::string& strSource, const kov::PresetNotes& needs, const std::string& strTarget)
{
    kov::TrimmedSoundFont trimmed(strSource, needs);
    return trimmed.Planned() && trimmed.WriteFile(strTarget) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strIn = g_folder.strPath + "/in.sf2";
    const std::string strOut = g_folder.strPath + "/out.sf2";
    const std::string strAgain = g_folder.strPath + "/again.sf2";
    std::ofstream(strIn, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    const kov::PresetNotes needs = {
        {kov::PresetId{0, 0}, {kov::Note{40, 100}, kov::Note{72, 64}}},
        {kov::PresetId{0, 1}, {}},
        {kov::PresetId{128, 0}, {kov::Note{36, 127}}},
    };
    if (!Trim(strIn, needs, strOut))
        return 0;
    FUZZ_CHECK(Trim(strOut, needs, strAgain));
    FUZZ_CHECK(ReadAll(strAgain) == ReadAll(strOut));
    return 0;
}
