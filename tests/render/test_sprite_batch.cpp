#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QPainter>

#include <gtest/gtest.h>

#include "render/band_helper.h"
#include "render/colours.h"
#include "render/compose_scale.h"
#include "render/screen_canvas.h"

namespace kov {
namespace {

constexpr const char* kHelperName = "kovarine-draw";

bool HasThreadNamed(const std::string& strName)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string strComm;
        if (std::getline(comm, strComm) && strComm == strName)
            return true;
    }
    return false;
}

bool HasTwoProcessors() { return std::thread::hardware_concurrency() >= 2; }

// A sheet of one 10 x 12 sprite, picture at the left, mask at the right: an
// ellipse white on black in the mask, the picture noise inside and white
// outside, so that which sprite was drawn last shows in every pixel two of
// them share.
QImage EllipseSheet(int nSalt, int nScale, QImage::Format format)
{
    QImage sheet(20 * nScale, 12 * nScale, format);
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < 10 * nScale; ++x) {
            const double dx = (x + 0.5) / nScale - 5.0;
            const double dy = (y + 0.5) / nScale - 6.0;
            const bool bInside = dx * dx / 25.0 + dy * dy / 36.0 < 1.0;
            const QRgb noise = qRgb((x * 37 + nSalt) & 0xFF, (y * 53 + nSalt) & 0xFF, (x * y + nSalt) & 0xFF);
            sheet.setPixel(x, y, bInside ? noise : 0xFFFFFFFFu);
            sheet.setPixel(10 * nScale + x, y, bInside ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    return sheet;
}

struct SpriteStep {
    QPoint pt;
    int nSheet;
};

// Sprites three pixels apart over the whole screen and past its edges, in
// an order that jumps about, so that neighbours overlap in every direction
// and bands of rows cut through most of them.
std::vector<SpriteStep> OverlappingSprites()
{
    std::vector<SpriteStep> steps;
    unsigned nState = 12345;
    for (int y = -6; y < 434; y += 7) {
        for (int x = -5; x < 632; x += 6) {
            nState = nState * 1103515245u + 12345u;
            steps.push_back({QPoint(x + static_cast<int>(nState >> 28) % 3, y), static_cast<int>((nState >> 16) % 3)});
        }
    }
    for (std::size_t n = steps.size() - 1; n > 0; --n) {
        nState = nState * 1103515245u + 12345u;
        std::swap(steps[n], steps[(nState >> 8) % (n + 1)]);
    }
    return steps;
}

class BigBatch : public testing::TestWithParam<std::tuple<int, QImage::Format>> {};

// However many sprites wait and however the rows are shared out, the
// screen comes out as if each had been drawn on the spot, one after the
// other: a fill in the middle of the sprites is drawn after those before
// it and under those after it, and sprites from three sheets take their
// own pictures. At 2x and 3x the batch is big enough to be shared with the
// helper thread, which is there to be seen.
TEST_P(BigBatch, ComesOutAsEachSpriteDrawnOnTheSpot)
{
    const auto [nScale, format] = GetParam();
    const std::array<QImage, 3> sheets{EllipseSheet(1, nScale, format), EllipseSheet(2, nScale, format),
                                       EllipseSheet(3, nScale, format)};
    const QRect rectMask(10, 0, 10, 12);
    const QRect rectPicture(0, 0, 10, 12);
    const auto toDevice = [nScale](const QRect& rect) { return QRect(rect.topLeft() * nScale, rect.size() * nScale); };
    const QRect rectFill(200, 150, 120, 80);
    ScreenCanvas canvas(nScale);
    canvas.FillRect(QRect(0, 0, 632, 434), clPanel);
    canvas.PresentScreen();
    QImage expected = canvas.MainScreen();

    const std::vector<SpriteStep> steps = OverlappingSprites();
    for (std::size_t n = 0; n < steps.size(); ++n) {
        if (n == steps.size() / 2) {
            canvas.FillRect(rectFill, clTextShadow);
            QPainter(&expected).fillRect(toDevice(rectFill), QColor(clTextShadow));
        }
        const QImage& sheet = sheets[static_cast<std::size_t>(steps[n].nSheet)];
        canvas.BlitMasked(sheet, rectMask, rectPicture, steps[n].pt);
        BlitMasked(expected, sheet, toDevice(rectMask), toDevice(rectPicture), steps[n].pt * nScale);
    }
    canvas.PresentScreen();

    EXPECT_EQ(canvas.ViewScreen(), expected);
    EXPECT_EQ(canvas.MainScreen(), expected);
    if (nScale > 1 && HasTwoProcessors()) {
        EXPECT_TRUE(HasThreadNamed(kHelperName));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BigBatch,
                         testing::Combine(testing::Range(1, kMaxArtScale + 1),
                                          testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32)));

// Every band is drawn exactly once and all are done when Run returns,
// whether the helper was told to get ready or not, wakes late, or finds
// nothing left; with bands slow enough, the helper takes some of them.
TEST(BandHelper, DrawsEveryBandOnceAndReturnsWhenAllAreDone)
{
    BandHelper helper;
    std::set<std::thread::id> threads;
    std::mutex mutexThreads;
    for (int nRun = 0; nRun < 400; ++nRun) {
        const int nBands = 1 + nRun % 37;
        const bool bSlow = nRun % 50 == 0;
        if (nRun % 3 == 0)
            helper.GetReady();
        std::vector<std::atomic<int>> counts(static_cast<std::size_t>(nBands));
        helper.Run(nBands, [&](int nBand) {
            if (bSlow)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            counts[static_cast<std::size_t>(nBand)].fetch_add(1);
            const std::lock_guard lock(mutexThreads);
            threads.insert(std::this_thread::get_id());
        });
        for (int nBand = 0; nBand < nBands; ++nBand) {
            ASSERT_EQ(counts[static_cast<std::size_t>(nBand)].load(), 1) << "run " << nRun << ", band " << nBand;
        }
    }
    if (HasTwoProcessors()) {
        EXPECT_EQ(threads.size(), 2U);
        EXPECT_TRUE(HasThreadNamed(kHelperName));
    }
}

} // namespace
} // namespace kov
