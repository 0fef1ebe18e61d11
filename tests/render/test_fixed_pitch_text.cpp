#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "render/colours.h"
#include "render/fixed_pitch_text.h"
#include "render/screen_canvas.h"

namespace kov {
namespace {

// Shadow and face over the panel, as the screen draws its texts, once
// through the painter's own shaping and once from the looked-up glyphs.
QImage Drawn(const QString& strText, int nScale, FixedPitchText* pGlyphs)
{
    const QFont font = ScreenFont(false, nScale);
    QImage image(200 * nScale, 40 * nScale, QImage::Format_RGB32);
    image.fill(clPanel);
    QPainter painter(&image);
    painter.setFont(font);
    const int nBaseline = 2 + QFontMetrics(font).ascent();
    for (const auto& [nOffset, colour] : {std::pair{1, clTextShadow}, std::pair{0, clTextFace}}) {
        painter.setPen(QColor(colour));
        const QPointF pt(3 + nOffset * nScale, nBaseline + nOffset * nScale);
        if (pGlyphs != nullptr)
            pGlyphs->Draw(painter, pt, strText);
        else
            painter.drawText(pt, strText);
    }
    return image;
}

class FixedPitchGlyphs : public testing::TestWithParam<const char*> {};

// Every digit in every place of the clock, the rest count's spaces and
// slash, and characters the face has no glyph of its own for, at each
// scale the screen is composed at.
TEST_P(FixedPitchGlyphs, DrawEveryPixelAsTheShapedText)
{
    const QString strText = QString::fromUtf8(GetParam());
    for (int nScale = 1; nScale <= 3; ++nScale) {
        FixedPitchText glyphs(ScreenFont(false, nScale));
        // Twice: the second time from what the first looked up.
        for (int nRound = 0; nRound < 2; ++nRound) {
            const QImage expected = Drawn(strText, nScale, nullptr);
            const QImage actual = Drawn(strText, nScale, &glyphs);
            ASSERT_EQ(actual, expected) << "\"" << GetParam() << "\" scale " << nScale << " round " << nRound;
        }
        EXPECT_NE(Drawn(strText, nScale, nullptr), Drawn(QString(), nScale, nullptr)) << "nothing was drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FixedPitchGlyphs,
                         testing::Values("00:00.00", "12:34.56", "78:90.12", "99:59.99", "01:11.17", " 123/ 45",
                                         "   0/999", "G\xe2\x99\xaa\xf0\x9f\x98\x80x", "\xe6\xbc\xa2\xe5\xad\x97"));

} // namespace
} // namespace kov
