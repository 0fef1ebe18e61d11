#include <ostream>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "render/picture_slots.h"

namespace kov {
namespace {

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
    ASSERT_TRUE(pictures.LoadPictures(dir.path()));
    for (int nLevel = 0; nLevel < 6; ++nLevel) {
        SCOPED_TRACE(nLevel);
        EXPECT_EQ(pictures.Sheet(nLevel).format(), QImage::Format_RGB32);
        EXPECT_EQ(pictures.Sheet(nLevel), test::MakeSheet(nLevel));
    }
    EXPECT_EQ(pictures.Title(), test::MakeTitle());
    EXPECT_EQ(pictures.Logo(), test::MakeLogo());
}

enum class Damage { Missing, NotABitmap, HeaderOnly, LastByteCut, Empty };

struct BrokenPicture {
    const char* pszName;
    Damage damage;
};

void PrintTo(const BrokenPicture& broken, std::ostream* pOut)
{
    static const char* const kDamageNames[] = {"missing", "not a bitmap", "header only", "last byte cut", "empty"};
    *pOut << broken.pszName << " " << kDamageNames[static_cast<int>(broken.damage)];
}

class PictureSlotsBroken : public testing::TestWithParam<BrokenPicture> {};

TEST_P(PictureSlotsBroken, FailWhateverPictureIsBad)
{
    const BrokenPicture broken = GetParam();
    QTemporaryDir dir;
    test::WritePictures(dir.path());
    const QString strPath = PicturePath(dir, broken.pszName);
    QFile file(strPath);
    switch (broken.damage) {
    case Damage::Missing:
        ASSERT_TRUE(file.remove());
        break;
    case Damage::NotABitmap:
        ASSERT_TRUE(test::MakeLogo().save(strPath, "PNG"));
        break;
    case Damage::HeaderOnly:
        ASSERT_TRUE(file.resize(60));
        break;
    case Damage::LastByteCut:
        ASSERT_TRUE(file.resize(file.size() - 1));
        break;
    case Damage::Empty:
        ASSERT_TRUE(file.resize(0));
        break;
    }

    PictureSlots pictures;
    EXPECT_FALSE(pictures.LoadPictures(dir.path()));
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
                    BrokenPicture{"hexas5", Damage::Empty}));

TEST(PictureSlots, LoadingAgainReplacesEveryPicture)
{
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
    ASSERT_FALSE(pictures.LoadPictures(dirBroken.path()));
    ASSERT_TRUE(pictures.LoadPictures(dirWhole.path()));
    EXPECT_EQ(pictures.Title(), title.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(pictures.Logo(), test::MakeLogo());
    EXPECT_EQ(pictures.Sheet(5), test::MakeSheet(5));
}

TEST(PictureSlots, FailWhenThePicsFolderIsMissing)
{
    QTemporaryDir dir;
    PictureSlots pictures;
    EXPECT_FALSE(pictures.LoadPictures(dir.path()));
}

} // namespace
} // namespace kov
