// Draws the game's pictures: the six cell sheets, the title and the logo at
// 1x, 2x and 3x (name@2x.bmp, name@3x.bmp, for screens of that device pixel
// ratio), and the program icon at every size of the desktop's theme. The
// files are then read back from disk and checked against the game's own
// point-to-cell arithmetic; a run that writes a faulty sheet fails.
//
//   kov_artgen <pics-folder> [preview-folder]   draw, then check
//   kov_artgen --check <pics-folder>            check the files only
//
// The icons go to icons/ beside the pics folder, as the data folder holds
// them.

#include "game/level_table.h"

#include "board_preview.h"
#include "cell_sheet.h"
#include "hex_shape.h"
#include "icon_art.h"
#include "sheet_check.h"
#include "title_art.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

using namespace artgen;

// The scales the game composes at; larger device pixel ratios are drawn
// from the largest and scaled down.
constexpr int kScales[] = {1, 2, 3};

QString PictureName(const QString& strBase, int nScale)
{
    return nScale == 1 ? strBase + ".bmp" : QString("%1@%2x.bmp").arg(strBase).arg(nScale);
}

QString SheetName(int nLevel, int nScale) { return PictureName(QString("hexas%1").arg(nLevel), nScale); }

bool Save(const QImage& image, const QString& strPath)
{
    if (image.save(strPath))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(strPath));
    return false;
}

bool Load(QImage& image, const QString& strPath)
{
    if (image.load(strPath)) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        return true;
    }
    std::fprintf(stderr, "cannot read %s\n", qPrintable(strPath));
    return false;
}

bool FitsRoom(const QImage& image, const char* pszName, int nMaxWidth, int nMaxHeight)
{
    if (image.width() <= nMaxWidth && image.height() <= nMaxHeight)
        return true;
    std::fprintf(stderr, "%s is %d x %d, room is %d x %d\n", pszName, image.width(), image.height(), nMaxWidth,
                 nMaxHeight);
    return false;
}

QDir DataFolder(const QDir& pics) { return QDir(pics.absoluteFilePath("..")); }

bool GenerateIcons(const QDir& data)
{
    for (const int nSize : kIconSizes) {
        const QString strPath = data.filePath(IconPath(nSize));
        QDir().mkpath(QFileInfo(strPath).path());
        if (!Save(BuildIcon(nSize), strPath))
            return false;
    }
    return true;
}

bool CheckIcons(const QDir& data)
{
    bool bSound = true;
    for (const int nSize : kIconSizes) {
        QImage icon;
        if (!Load(icon, data.filePath(IconPath(nSize)))) {
            bSound = false;
            continue;
        }
        const QString strFault = CheckIcon(icon, nSize);
        if (!strFault.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(strFault));
            bSound = false;
        }
    }
    return bSound;
}

bool GenerateScale(const QDir& pics, int nScale)
{
    std::vector<QImage> sheets;
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        const kov::BoardGeometry geometry = LevelGeometry(nLevel);
        std::string strError;
        const HexShape shape = HexShape::FromPointRule(geometry, strError);
        if (shape.IsEmpty()) {
            std::fprintf(stderr, "%s\n", strError.c_str());
            return false;
        }
        sheets.push_back(BuildCellSheet(geometry, shape.Scaled(nScale)));
        if (!Save(sheets.back(), pics.filePath(SheetName(nLevel, nScale))))
            return false;
    }
    // The title shows cells of level 4 and the logo one of level 5: the
    // sizes that fit their rooms.
    return Save(BuildTitle(sheets[4], LevelGeometry(4), nScale), pics.filePath(PictureName("title", nScale))) &&
           Save(BuildLogo(sheets[5], LevelGeometry(5), nScale), pics.filePath(PictureName("logo", nScale)));
}

bool Generate(const QDir& pics)
{
    for (const int nScale : kScales)
        if (!GenerateScale(pics, nScale))
            return false;
    return GenerateIcons(DataFolder(pics));
}

bool CheckScale(const QDir& pics, int nScale)
{
    bool bSound = true;
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        const kov::BoardGeometry geometry = LevelGeometry(nLevel);
        std::string strError;
        const HexShape shape = HexShape::FromPointRule(geometry, strError);
        QImage sheet;
        if (shape.IsEmpty()) {
            std::fprintf(stderr, "%s\n", strError.c_str());
            bSound = false;
        } else if (!Load(sheet, pics.filePath(SheetName(nLevel, nScale)))) {
            bSound = false;
        } else {
            for (const std::string& strFault : CheckCellSheet(sheet, geometry, shape.Scaled(nScale))) {
                std::fprintf(stderr, "%s\n", strFault.c_str());
                bSound = false;
            }
        }
    }
    QImage title;
    QImage logo;
    bSound = Load(title, pics.filePath(PictureName("title", nScale))) &&
             FitsRoom(title, "title", 178 * nScale, 89 * nScale) && bSound;
    bSound = Load(logo, pics.filePath(PictureName("logo", nScale))) &&
             FitsRoom(logo, "logo", 179 * nScale, 16 * nScale) && bSound;
    return bSound;
}

bool Check(const QDir& pics)
{
    bool bSound = true;
    for (const int nScale : kScales)
        bSound = CheckScale(pics, nScale) && bSound;
    return CheckIcons(DataFolder(pics)) && bSound;
}

void WritePreviews(const QDir& pics, const QString& strFolder)
{
    QDir().mkpath(strFolder);
    QImage title;
    QImage logo;
    Load(title, pics.filePath(PictureName("title", 1)));
    Load(logo, pics.filePath(PictureName("logo", 1)));
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        QImage sheet;
        Load(sheet, pics.filePath(SheetName(nLevel, 1)));
        ComposePreview(sheet, LevelGeometry(nLevel), title, logo)
            .save(QDir(strFolder).filePath(QString("board%1.png").arg(nLevel)));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool bCheckOnly = !args.isEmpty() && args[0] == "--check";
    if (args.isEmpty() || args.size() > 2 || (bCheckOnly && args.size() != 2)) {
        std::fprintf(stderr, "usage: kov_artgen <pics-folder> [preview-folder]\n"
                             "       kov_artgen --check <pics-folder>\n");
        return 2;
    }
    const QDir pics(bCheckOnly ? args[1] : args[0]);
    if (!pics.exists()) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(pics.path()));
        return 2;
    }
    if (!bCheckOnly && !Generate(pics))
        return 1;
    if (!Check(pics))
        return 1;
    if (!bCheckOnly && args.size() == 2)
        WritePreviews(pics, args[1]);
    std::printf("pictures in %s checked\n", qPrintable(pics.absolutePath()));
    return 0;
}
