/*
 * Checks how the game's zoom is multiplied into Qt's scale factor, first as a pure function from
 * text to text, then through the QT_SCALE_FACTOR variable of this process.
 */
#include <gtest/gtest.h>

#include "app/zoom_scale.h"

namespace kov {
namespace {

TEST(ZoomedScaleFactor, MultipliesTheDesktopsFactor)
{
    // A desktop value that is empty, not a number, zero or negative counts as 1, so the zoom
    // stands alone; otherwise 1.25 at zoom 3 gives "3.75".
    const struct {
        const char* pszDesktop;
        int nZoom;
        const char* pszFactor;
    } cases[] = {
        {"", 1, "1"},     {"", 2, "2"},         {"", 3, "3"},     {"2", 2, "4"},   {"1.5", 2, "3"},
        {"1.25", 3, "3.75"}, {" 2 ", 3, "6"}, // as a shell may leave it
        {"abc", 2, "2"},  {"-1", 2, "2"},       {"0", 3, "3"},    // Qt ignores these
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoomedScaleFactor(c.pszDesktop, c.nZoom), QByteArray(c.pszFactor))
            << "'" << c.pszDesktop << "' x " << c.nZoom;
}

// The variable is the process's own; each case puts back what it found.
class ZoomAtStart : public testing::Test {
protected:
    // The flag is kept beside the value because qgetenv gives an empty array both for an unset
    // variable and for one set to nothing.
    ZoomAtStart() : m_bHad(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")), m_strWas(qgetenv("QT_SCALE_FACTOR")) {}
    ~ZoomAtStart() override
    {
        if (m_bHad)
            qputenv("QT_SCALE_FACTOR", m_strWas);
        else
            qunsetenv("QT_SCALE_FACTOR");
    }

    bool m_bHad;
    QByteArray m_strWas;
};

TEST_F(ZoomAtStart, OneLeavesTheDesktopsChoiceAlone)
{
    qunsetenv("QT_SCALE_FACTOR");
    ApplyZoomBeforeStart(1);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    qputenv("QT_SCALE_FACTOR", "1.5");
    ApplyZoomBeforeStart(1);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
}

TEST_F(ZoomAtStart, LargerZoomsSetTheProduct)
{
    qunsetenv("QT_SCALE_FACTOR");
    ApplyZoomBeforeStart(2);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    // Replaces the "2" left by the call before, which would otherwise be multiplied again.
    qputenv("QT_SCALE_FACTOR", "1.5");
    ApplyZoomBeforeStart(3);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("4.5"));
}

} // namespace
} // namespace kov
