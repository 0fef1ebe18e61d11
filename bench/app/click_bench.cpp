#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/kov_forms.h"
#include "render/compose_scale.h"
#include "null_ports.h"
#include "ring_pool.h"

namespace kov {
namespace {

// A program folder with the real pictures beside this binary and no sound:
// the click is measured, not the mixer.
bool MakeProgramFolder(const QString& strFolder)
{
    const QString strPics = QCoreApplication::applicationDirPath() + QStringLiteral("/pics");
    QDir(strFolder).mkpath(QStringLiteral("pics"));
    QDir(strFolder).mkpath(QStringLiteral("sounds"));
    for (const QString& strName : QDir(strPics).entryList(QDir::Files)) {
        if (!QFile::copy(strPics + QLatin1Char('/') + strName, strFolder + QStringLiteral("/pics/") + strName))
            return false;
    }
    QFile ini(strFolder + QStringLiteral("/sounds/kov_snds.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Mode]\nSoundStyle=0\n") > 0;
}

// One left press in play on the shown window at level 5, through the flood,
// the drawing of 900 cells with the real sheets, the present and the
// synchronous repaint of the view: what the player waits for after the
// biggest click the board allows.
void BM_ClickLargestFloodInTheWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!MakeProgramFolder(dir.path())) {
        state.SkipWithError("pics beside the binary are missing");
        return;
    }
    bench::NullPrompter prompter;
    KovForms forms(GameFolders{dir.path(), dir.path(), {}}, prompter);
    TfrmKovMain& main = forms.frmKovMain;
    main.show();
    QApplication::processEvents();
    main.SetLevelNum(kLevelCount);
    GameFlow& flow = main.Flow();
    flow.ChangeLevel(5);
    const BoardGeometry& geo = main.Field().Geometry();
    const std::vector<int> pool = bench::RingPool(geo);
    const CellRect far = geo.SpriteRect(0, 12);
    const int X = far.nLeft + geo.m_nHalfWidth;
    const int Y = far.nTop + geo.m_nHalfHeight;

    int nOpened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        main.Field().LayBoard(pool);
        flow.StartGame();
        flow.Tick(); // into play
        // The new board is on screen before the player can click it. Laid
        // here rather than dealt, it is drawn but not presented yet, and the
        // click would pay for showing the whole of it.
        main.Canvas().PresentScreen();
        QApplication::processEvents();
        const int nClosedBefore = main.Field().ClosedNum();
        state.ResumeTiming();

        flow.Press(mbLeft, X, Y);

        state.PauseTiming();
        nOpened = nClosedBefore - main.Field().ClosedNum();
        flow.ResetGame();
        flow.Tick(); // back to idle
        state.ResumeTiming();
    }
    state.counters["opened"] = nOpened;
    state.SetLabel(QStringLiteral("composed at %1x").arg(main.Canvas().Scale()).toStdString());
}
BENCHMARK(BM_ClickLargestFloodInTheWindow)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov

// Runs every benchmark at 1x, then once more in a child process for each
// larger art scale, on a screen of that device pixel ratio, where the
// screen is composed from the art of that scale: Qt reads the ratio only
// when the application starts.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* const pszScale = "KOV_BENCH_SCALE";
    const int nScale = qEnvironmentVariableIntValue(pszScale);
    if (nScale > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(nScale));
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (nScale > 1)
        return 0;
    int nResult = 0;
    for (int nChildScale = 2; nChildScale <= kov::kMaxArtScale; ++nChildScale) {
        qputenv(pszScale, QByteArray::number(nChildScale));
        nResult |= QProcess::execute(QApplication::applicationFilePath(), args);
    }
    return nResult;
}
