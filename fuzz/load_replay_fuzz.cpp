// Feeds arbitrary bytes to the loader of replay files, which players send
// each other. Whatever a damaged or hostile file holds, loading must not
// crash; a file it takes must describe a game the board can hold, and
// writing it again must give back the very same bytes.

#include <algorithm>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "game/board_geometry.h"
#include "game/level_table.h"
#include "records/crc32.h"
#include "records/replay_file.h"

namespace {

void TryReplay(std::span<const uint8_t> bytes)
{
    const auto decoded = kov::DecodeReplay(bytes);
    if (std::holds_alternative<const char*>(decoded)) {
        FUZZ_CHECK(std::get<const char*>(decoded) != nullptr);
        return;
    }
    const kov::Replay& replay = std::get<kov::Replay>(decoded);
    kov::BoardGeometry geo;
    geo.SetLevel(replay.game.nLevel, kov::kLevelCount);
    FUZZ_CHECK(replay.game.mines.size() == static_cast<size_t>(geo.m_nCellNum - 7));
    std::uint32_t dwLast = 0;
    for (const kov::LoggedPress& press : replay.game.presses) {
        FUZZ_CHECK(geo.ClassifyCell(press.j, press.k) == kov::CellKind::Interior);
        FUZZ_CHECK(press.dwTime >= dwLast && press.dwTime <= replay.game.dwTime);
        dwLast = press.dwTime;
    }
    const std::vector<uint8_t> again = kov::EncodeReplay(replay);
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    kov::ReplayText(replay);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    TryReplay(std::span<const uint8_t>(pData, nSize));
    // The checksum turns away nearly every mutation at the door; the same
    // bytes with it made right reach the checks of the body too.
    if (nSize >= 4) {
        std::vector<uint8_t> resigned(pData, pData + nSize);
        const uint32_t nCrc = kov::Crc32(std::span(resigned).first(nSize - 4));
        for (size_t i = 0; i < 4; ++i) {
            resigned[nSize - 4 + i] = static_cast<uint8_t>(nCrc >> (8 * i));
        }
        TryReplay(resigned);
    }
    return 0;
}
