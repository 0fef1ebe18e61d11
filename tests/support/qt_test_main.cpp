#include <cstdlib>
#include <optional>
#include <string>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// No test may read or write the player's own records, settings or caches:
// every folder the XDG rules derive from the home goes to a temporary one,
// made before Qt has asked for any of them.
void KeepAwayFromTheRealHome(const QString& strHome)
{
    const std::string strBase = strHome.toStdString();
    setenv("HOME", strBase.c_str(), 1);
    setenv("XDG_DATA_HOME", (strBase + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (strBase + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (strBase + "/cache").c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A death test's child runs this main again: it keeps the home its
    // parent made rather than leaving one more behind when it ends abruptly.
    std::optional<QTemporaryDir> home;
    if (qEnvironmentVariableIsEmpty("KOV_TEST_HOME")) {
        home.emplace(QDir::tempPath() + QStringLiteral("/kov-test-home-XXXXXX"));
        if (!home->isValid())
            return 1;
        setenv("KOV_TEST_HOME", home->path().toLocal8Bit().constData(), 1);
        KeepAwayFromTheRealHome(home->path());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
