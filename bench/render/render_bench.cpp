#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "game/mine_field.h"
#include "picture_fixture.h"
#include "screen_rig.h"

namespace {

// The shipped art beside the binary when it is there, else home-made
// pictures of the same sizes.
std::unique_ptr<kov::test::ScreenRig> MakeRig(QTemporaryDir& dir)
{
    QString strFolder = QCoreApplication::applicationDirPath();
    if (!QFileInfo::exists(strFolder + QStringLiteral("/pics/hexas5.bmp"))) {
        strFolder = dir.path();
        kov::test::WritePictures(strFolder);
    }
    return std::make_unique<kov::test::ScreenRig>(strFolder);
}

// What start-up, a level change and every new game pay: mines, all 1027
// cells of the last level, frame, pictures, texts and buttons.
void BM_NewBoardLevel5(benchmark::State& state)
{
    QTemporaryDir dir;
    auto pRig = MakeRig(dir);
    pRig->ShowLevel(5);
    for (auto _ : state)
        pRig->field.NewBoard();
}
BENCHMARK(BM_NewBoardLevel5)->Unit(benchmark::kMicrosecond);

// What one opened or marked cell costs on screen.
void BM_DrawCellAndCopyToView(benchmark::State& state)
{
    QTemporaryDir dir;
    auto pRig = MakeRig(dir);
    pRig->ShowLevel(5);
    const kov::CellRect rect = pRig->field.Geometry().SpriteRect(3, -2);
    const QRect rectCell(rect.nLeft, rect.nTop, rect.nWidth, rect.nHeight);
    int nColumn = kov::scFlag;
    for (auto _ : state) {
        pRig->painter.DrawCell(3, -2, nColumn);
        pRig->canvas.CopyToView(rectCell);
        nColumn = nColumn == kov::scFlag ? kov::scCovered : kov::scFlag;
    }
}
BENCHMARK(BM_DrawCellAndCopyToView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application; no display is needed for it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
