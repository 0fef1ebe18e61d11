// The real main window on a screen of device pixel ratio above 1. CTest runs
// this program under QT_SCALE_FACTOR=2 and again under 1.5, the ratio a
// desktop set to 150 % gives.

#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/kov_forms.h"
#include "app/view_screen_widget.h"
#include "end_of_game_player.h"
#include "game/level_table.h"
#include "picture_fixture.h"
#include "program_folder.h"
#include "prompter_fakes.h"
#include "render/cell_outline.h"
#include "render/colours.h"
#include "render/compose_scale.h"
#include "screen_mouse.h"

namespace kov {
namespace {

class ScaledWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(qGuiApp->devicePixelRatio(), 1.0) << "run under QT_SCALE_FACTOR";
        test::WriteProgramFolder(m_dir.path());
        m_pForms = std::make_unique<KovForms>(test::OneFolder(m_dir.path()), m_prompter);
        Main().show();
        QApplication::processEvents();
    }

    TfrmKovMain& Main() { return m_pForms->frmKovMain; }
    int Scale() { return Main().Canvas().Scale(); }

    void Press(Qt::MouseButton button, QPoint pt)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            test::SendMouse(Main().ViewScreen(), type, button, pt);
    }

    QTemporaryDir m_dir;
    test::QueuedAnswers m_prompter;
    std::unique_ptr<KovForms> m_pForms;
};

TEST_F(ScaledWindow, ComposesAtTheScreensScaleInTheLayoutsSize)
{
    const int nScale = ComposeScale(Main().devicePixelRatio());
    EXPECT_EQ(Scale(), nScale);
    EXPECT_EQ(Main().Canvas().ViewScreen().size(), QSize(kClientWidth, kClientHeight) * nScale);
    EXPECT_EQ(Main().ViewScreen().size(), QSize(kClientWidth, kClientHeight));
    EXPECT_EQ(Main().Pictures().ScaledSheet(0).height(), 43 * nScale);
}

TEST_F(ScaledWindow, AClickAtACellsCentreOpensThatCell)
{
    Main().Flow().ChangeLevel(2);
    // Started from the menu: the game opens the centre and its flood.
    Main().Flow().StartOrGiveUp();
    // The start runs its short sequence on the timer first.
    QElapsedTimer clock;
    clock.start();
    while (Main().Flow().State() != gsPlaying && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(Main().Flow().State(), gsPlaying);

    // A covered cell without a mine, beyond the flood.
    const BoardGeometry& geo = Main().Field().Geometry();
    int nIndex = -1;
    for (int i = 0; i < geo.m_nBoardSize && nIndex < 0; ++i) {
        if (Main().Field().Cell(i) < cvMine && geo.ClassifyCell(geo.ColumnOf(i), geo.RowOf(i)) == CellKind::Interior)
            nIndex = i;
    }
    ASSERT_GE(nIndex, 0);
    const CellRect rect = geo.SpriteRect(geo.ColumnOf(nIndex), geo.RowOf(nIndex));
    const QPoint ptCentre(rect.nLeft + geo.m_nHalfWidth, rect.nTop + geo.m_nHalfHeight);
    ASSERT_EQ(StateOf(Main().Field().Cell(nIndex)), csClosed);
    Press(Qt::LeftButton, ptCentre);

    EXPECT_EQ(StateOf(Main().Field().Cell(nIndex)), csOpened);
    // Drawn there at the device resolution: the whole block of device
    // pixels under the centre shows an opened cell's picture.
    const QImage& view = Main().Canvas().ViewScreen();
    for (int dy = 0; dy < Scale(); ++dy) {
        for (int dx = 0; dx < Scale(); ++dx) {
            const int nColumn =
                test::ColumnOfSpriteColour(view.pixel(ptCentre.x() * Scale() + dx, ptCentre.y() * Scale() + dy));
            EXPECT_LE(nColumn, 6) << dx << "," << dy;
        }
    }
}

TEST_F(ScaledWindow, TheBiggestFloodShowsAllItChanged)
{
    Main().SetLevelNum(kLevelCount);
    Main().Flow().ChangeLevel(kLevelCount - 1);
    // One mine, first in walking order: the start opens the centre, and
    // its flood nearly the whole board.
    std::vector<int> pool(static_cast<std::size_t>(Main().Field().PoolSize()), 0);
    pool.front() = cvMine;
    Main().Field().LayBoard(pool);
    const int nClosedBefore = Main().Field().ClosedNum();

    Press(Qt::LeftButton, QPoint(220, 217));
    ASSERT_TRUE(test::WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));

    ASSERT_GT(nClosedBefore - Main().Field().ClosedNum(), 800);
    // Every changed row reached the visible copy, to the last device pixel.
    EXPECT_EQ(Main().Canvas().ViewScreen(), Main().Canvas().MainScreen());
    QApplication::processEvents();
    if (Main().devicePixelRatio() == Scale()) {
        const QImage shown = Main().ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, Main().Canvas().ViewScreen().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(ScaledWindow, TheWidgetShowsTheComposedImage)
{
    const QImage shown = Main().ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dRatio = Main().devicePixelRatio();
    ASSERT_EQ(shown.size(), (QSizeF(kClientWidth, kClientHeight) * dRatio).toSize());
    if (dRatio == Scale()) {
        // One image pixel to one device pixel, nothing resampled.
        EXPECT_EQ(shown, Main().Canvas().ViewScreen().convertToFormat(QImage::Format_RGB32));
    } else {
        // Scaled down: wide areas keep their colour exactly, in the band
        // between board and panel and in the panel below the counter.
        EXPECT_EQ(shown.pixel(QPoint(440, 200) * dRatio) & 0xFFFFFF, clFrame & 0xFFFFFF);
        EXPECT_EQ(shown.pixel(QPoint(540, 235) * dRatio) & 0xFFFFFF, clPanel & 0xFFFFFF);
    }
}

TEST_F(ScaledWindow, AMarkOutlinesItsCellInLayoutPixels)
{
    const QImage viewBefore = Main().Canvas().ViewScreen();
    const QImage unmarked = Main().ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const BoardGeometry& geo = Main().Field().Geometry();
    Main().ViewScreen().SetMark(CellMark::Cursor, CellOutline(geo, 0, 0));
    const QImage shown = Main().ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Main().Canvas().ViewScreen(), viewBefore) << "the mark reached the composed image";

    // The mark shows on the cell's corners, not anywhere else.
    const qreal dRatio = Main().devicePixelRatio();
    const QRect rectCell = CellOutline(geo, 0, 0).boundingRect();
    int nMarked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == unmarked.pixel(x, y))
                continue;
            const QPointF ptLayout(x / dRatio, y / dRatio);
            ASSERT_TRUE(QRectF(rectCell).adjusted(-3, -3, 3, 3).contains(ptLayout)) << x << "," << y;
            ++nMarked;
        }
    }
    EXPECT_GT(nMarked, rectCell.width() * dRatio);
    Main().ViewScreen().SetMark(CellMark::Cursor, QPolygon());
}

} // namespace
} // namespace kov
