// A picture object that cannot be had: requests of its size are made to
// fail on demand (failing_new.h). Start-up takes the memory text to the
// fatal path for it; a bad file keeps the image text.
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "failing_new.h"
#include "picture_fixture.h"
#include "render/picture_slots.h"

namespace kov {
namespace {

TEST(PictureOutOfMemory, SlotsReportItApartFromABadFile)
{
    QTemporaryDir dir;
    test::WritePictures(dir.path());
    PictureSlots pictures;
    test::g_nFailExactly = sizeof(QImage);
    PictureLoad result = PictureLoad::Loaded;
    EXPECT_NO_THROW(result = pictures.LoadPictures(dir.path()));
    test::g_nFailExactly = 0;
    EXPECT_EQ(result, PictureLoad::NoMemory);
    pictures.Release();
    EXPECT_EQ(pictures.LoadPictures(dir.path()), PictureLoad::Loaded);
}

} // namespace
} // namespace kov
