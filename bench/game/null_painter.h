#pragma once

#include "game/mine_field.h"

namespace kov::bench {

// Draws nothing, so that the benchmarks time the rules alone.
class NullPainter : public BoardPainter {
public:
    void BeginBoardScreen() override {}
    void DrawCell(int, int, int) override {}
    void FinishBoardScreen(int, int) override {}
    void DrawRest(int, int) override {}
};

} // namespace kov::bench
