/*
 * Checks how PictureSlots loads its six level sheets, title and logo from the pics folder under a
 * given path. Tests work in temporary folders that are deleted when they end, so damage to one set
 * cannot reach another. Except where the folder itself is absent, the fixture writes a whole set
 * first, and a test then spoils or replaces single files. The outcome is judged by the PictureLoad
 * result and, after a successful load, by comparing images with the fixture's.
 */
#include <ostream>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "render/picture_slots.h"

namespace kov {
namespace {

// The name goes in without folder or extension: "logo" gives <dir>/pics/logo.bmp.
QString PicturePath(const QTemporaryDir& dir, const char* pszName)
{
    return dir.path() + QStringLiteral("/pics/") + QLatin1String(pszName) + QStringLiteral(".bmp");
}

TEST(PictureSlots, LoadsAllEightAsPlainRgb32EvenWhenSavedWithAPalette)
{
    QTemporaryDir dir;
    test::WritePictures(dir.path());
    ASSERT_EQ(QImage(PicturePath(dir, "hexas1")).format(), QImage::Format_Indexed8)
        << "the fixture should exercise the conversion of indexed sheets";

    PictureSlots pictures;
    ASSERT_EQ(pictures.LoadPictures(dir.path()), PictureLoad::Loaded);
    for (int nLevel = 0; nLevel < 6; ++nLevel) {
        SCOPED_TRACE(nLevel);
        EXPECT_EQ(pictures.Sheet(nLevel).format(), QImage::Format_RGB32);
        EXPECT_EQ(pictures.Sheet(nLevel), test::MakeSheet(nLevel));
    }
    EXPECT_EQ(pictures.Title(), test::MakeTitle());
    EXPECT_EQ(pictures.Logo(), test::MakeLogo());
}

// The values index kDamageNames in PrintTo, so a new kind needs its text at the same position
// there.
enum class Damage { Missing, NotABitmap, HeaderOnly, LastByteCut, Empty, HugeSizes };

struct BrokenPicture {
    const char* pszName;
    Damage damage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenPicture. Failures then name the file and the damage instead of dumping raw bytes.
void PrintTo(const BrokenPicture& broken, std::ostream* pOut)
{
    static const char* const kDamageNames[] = {"missing",       "not a bitmap", "header only",
                                               "last byte cut", "empty",        "huge sizes"};
    *pOut << broken.pszName << " " << kDamageNames[static_cast<int>(broken.damage)];
}

class PictureSlotsBroken : public testing::TestWithParam<BrokenPicture> {};

TEST_P(PictureSlotsBroken, FailWhateverPictureIsBad)
{
    const BrokenPicture broken = GetParam();
    QTemporaryDir dir;
    test::WritePictures(dir.path());
    const QString strPath = PicturePath(dir, broken.pszName);
    // The file stays unopened here: remove() and resize() work by name, and only the HugeSizes
    // case opens it.
    QFile file(strPath);
    switch (broken.damage) {
    case Damage::Missing:
        ASSERT_TRUE(file.remove());
        break;
    case Damage::NotABitmap:
        // The content is a valid image under a .bmp name, so a loader that accepted whatever
        // format it detects would wrongly succeed.
        ASSERT_TRUE(test::MakeLogo().save(strPath, "PNG"));
        break;
    case Damage::HeaderOnly:
        // 60 bytes keep the 54 bytes of headers and only 6 of what follows.
        ASSERT_TRUE(file.resize(60));
        break;
    case Damage::LastByteCut:
        ASSERT_TRUE(file.resize(file.size() - 1));
        break;
    case Damage::Empty:
        ASSERT_TRUE(file.resize(0));
        break;
    case Damage::HugeSizes: {
        // Width and height 2^31 - 1 at 32 bits, in an otherwise whole file:
        // the size check itself must not overflow.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // 54 bytes are the 14-byte file header plus the 40-byte info header. Reading moves the
        // file position, hence the seek back before writing.
        QByteArray header = file.read(54);
        ASSERT_EQ(header.size(), 54);
        const char kHuge[4] = {'\xff', '\xff', '\xff', '\x7f'};
        // Width is at offset 18 and height at 22, both little-endian, so ff ff ff 7f reads as
        // 2147483647. At 4 bytes a pixel that makes about 1.8e19 bytes, beyond a signed 64-bit
        // integer.
        header.replace(18, 4, kHuge, 4).replace(22, 4, kHuge, 4);
        header[28] = 32;
        header[29] = 0;
        // Zero in the compression field means plain uncompressed pixels, which suits the 32 bits
        // set above.
        header.replace(30, 4, QByteArray(4, '\0'));
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(header), 54);
        // Closing flushes the buffered header, so the loader reads the changed bytes from disk.
        file.close();
        break;
    }
    }

    PictureSlots pictures;
    EXPECT_EQ(pictures.LoadPictures(dir.path()), PictureLoad::FileFailed);
    // The fatal path releases what was loaded so far; twice must be harmless.
    pictures.Release();
    pictures.Release();
}

// Every file is needed at start-up, whatever the level: the last sheet too.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureSlotsBroken,
    testing::Values(BrokenPicture{"hexas0", Damage::Missing}, BrokenPicture{"hexas1", Damage::Missing},
                    BrokenPicture{"hexas2", Damage::Missing}, BrokenPicture{"hexas3", Damage::Missing},
                    BrokenPicture{"hexas4", Damage::Missing}, BrokenPicture{"hexas5", Damage::Missing},
                    BrokenPicture{"title", Damage::Missing}, BrokenPicture{"logo", Damage::Missing},
                    BrokenPicture{"hexas2", Damage::NotABitmap}, BrokenPicture{"title", Damage::HeaderOnly},
                    BrokenPicture{"hexas0", Damage::LastByteCut}, BrokenPicture{"hexas3", Damage::LastByteCut},
                    BrokenPicture{"hexas5", Damage::Empty}, BrokenPicture{"hexas4", Damage::HugeSizes},
                    BrokenPicture{"logo", Damage::HugeSizes}));

TEST(PictureSlots, LoadingAgainReplacesEveryPicture)
{
    // Only the logo is missing here, and Release() is not called between the loads: the second
    // must succeed straight after a failed one.
    QTemporaryDir dirBroken;
    test::WritePictures(dirBroken.path());
    ASSERT_TRUE(QFile::remove(PicturePath(dirBroken, "logo")));
    QTemporaryDir dirWhole;
    test::WritePictures(dirWhole.path());
    // A title that differs from the fixture's shows which folder it came from.
    QImage title = test::MakeTitle();
    title.fill(Qt::red);
    ASSERT_TRUE(title.save(PicturePath(dirWhole, "title"), "BMP"));

    PictureSlots pictures;
    ASSERT_EQ(pictures.LoadPictures(dirBroken.path()), PictureLoad::FileFailed);
    ASSERT_EQ(pictures.LoadPictures(dirWhole.path()), PictureLoad::Loaded);
    // QImage equality also compares formats, so the expected title is converted to RGB32 first.
    EXPECT_EQ(pictures.Title(), title.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(pictures.Logo(), test::MakeLogo());
    EXPECT_EQ(pictures.Sheet(5), test::MakeSheet(5));
}

TEST(PictureSlots, FailWhenThePicsFolderIsMissing)
{
    // The folder exists but is left empty, so not even pics is there.
    QTemporaryDir dir;
    PictureSlots pictures;
    EXPECT_EQ(pictures.LoadPictures(dir.path()), PictureLoad::FileFailed);
}

} // namespace
} // namespace kov
