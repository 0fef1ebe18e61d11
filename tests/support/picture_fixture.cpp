/*
 * Paints test pictures whose colours tell where each pixel came from, and saves them as BMP files.
 * InCellShape decides which pixels belong to a cell, MakeSheet fills those with SpriteColour, and
 * ColumnOfSpriteColour turns a pixel back into its column. WritePictures paints one picture for
 * each entry of kPictureNames that is not left out.
 */
#include "picture_fixture.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <QDir>

#include "render/picture_slots.h"

namespace kov::test {

namespace {

constexpr int kSheetColumns = 15;
constexpr int kMaskColumn = 14;

} // namespace

// Level 0 gives w = 57, h = 43 and nStrip = 14. In the top row the left bound is (2 * 21 + 1) / 3
// = 14, so no pixel of the strip counts; in row 21 it is 0 and the right bound is 42 + 14 = 56,
// which takes in the whole width.
bool InCellShape(int nLevel, int x, int y)
{
    const int w = 57 - 8 * nLevel;
    const int h = 43 - 6 * nLevel;
    const int nStep = h - 1;
    const int nHalf = h / 2;
    const int nStrip = w - h;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    // Left strip: the slanted edges of PointToCell, edge pixels included.
    if (x < nStrip)
        return x >= (2 * std::abs(y - nHalf) + 1) / 3;
    if (x < nStep)
        return true;
    // Right of the column box: the next column's left strip, seen from its
    // rows, which are half a cell off.
    return x - nStep <= (2 * (nHalf - std::abs(y - nHalf)) + 1) / 3;
}

// For pixels of a cell the pattern stays within 0 to 15 and does not spill into the column: c = 5
// at (2, 3) gives 80 + 11 = 91, and 91 / 16 is 5 again. White gives 15, which is no column of a
// sheet.
QRgb SpriteColour(int c, int x, int y) { return qRgb(c * 16 + (x + 3 * y) % 16, 90, 40); }

int ColumnOfSpriteColour(QRgb colour) { return qRed(colour) / 16; }

QImage MakeSheet(int nLevel)
{
    const int w = 57 - 8 * nLevel;
    const int h = 43 - 6 * nLevel;
    QImage sheet(kSheetColumns * w, h, QImage::Format_RGB32);
    for (int c = 0; c < kSheetColumns; ++c) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool bInside = InCellShape(nLevel, x, y);
                QRgb colour = qRgb(255, 255, 255);
                if (c == kMaskColumn)
                    colour = bInside ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                else if (bInside)
                    colour = SpriteColour(c, x, y);
                sheet.setPixel(c * w + x, y, colour);
            }
        }
    }
    return sheet;
}

QImage MakeTitle()
{
    QImage title(100, 60, QImage::Format_RGB32);
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x)
            title.setPixel(x, y, qRgb(x * 2, y * 4, 200));
    return title;
}

QImage MakeLogo()
{
    QImage logo(179, 16, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(200, x, y * 10));
    return logo;
}

void WritePictures(const QString& strProgramFolder, const char* pszLeaveOut)
{
    const QString strPics = strProgramFolder + QStringLiteral("/pics");
    if (!QDir().mkpath(strPics))
        throw std::runtime_error("cannot create the pics folder");
    for (std::size_t i = 0; i < kPictureNames.size(); ++i) {
        const char* pszName = kPictureNames[i];
        if (pszLeaveOut != nullptr && std::strcmp(pszName, pszLeaveOut) == 0)
            continue;
        // The index doubles as the cell level, so the sheets must come first in kPictureNames, in
        // level order.
        QImage picture = i == psTitle ? MakeTitle() : i == psLogo ? MakeLogo() : MakeSheet(static_cast<int>(i));
        // At most 14 * 16 sprite colours plus black and white make 226, which fits a palette of
        // 256.
        if (i < psTitle && i % 2 == 1)
            picture = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        if (!picture.save(strPics + QLatin1Char('/') + QLatin1String(pszName) + QStringLiteral(".bmp"), "BMP"))
            throw std::runtime_error("cannot write a picture");
    }
}

} // namespace kov::test
