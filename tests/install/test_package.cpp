/*
 * Builds the Debian package once, unpacks it without installing it, and checks its files, its
 * control fields and that its program runs. The suite's set-up stores the outcome of each step in
 * static members, and every test's own set-up checks these first. The tests then only read the
 * shared folder, so their order does not matter.
 */
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "installed_game.h"

namespace kov {
namespace {

// One package for the whole suite, made into a temporary folder (cpack -B)
// so that nothing of it lands in the build folder other tests share, then
// unpacked with dpkg-deb as a player's system would.
class DebianPackage : public testing::Test {
protected:
    // Nothing is asserted here: the results are stored, and SetUp reports them for each test.
    static void SetUpTestSuite()
    {
        s_pFolder = std::make_unique<QTemporaryDir>();
        // Packing gets 300000 ms, five minutes, in place of RunProgram's default of two.
        s_pack = test::RunProgram(QStringLiteral("cpack"),
                                  {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                   QStringLiteral(KOV_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                   s_pFolder->path()},
                                  QProcessEnvironment::systemEnvironment(), 300000);
        // Exactly one package is expected. With none or several, s_strDeb stays empty and SetUp
        // stops the test with cpack's output.
        const QStringList debs = QDir(s_pFolder->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (debs.size() == 1)
            s_strDeb = s_pFolder->filePath(debs.first());
        s_unpack = test::RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), s_strDeb, Root()});
    }
    // Destroying the QTemporaryDir deletes the package and the unpacked tree with it.
    static void TearDownTestSuite() { s_pFolder.reset(); }

    void SetUp() override
    {
        // Checked in the order the steps ran, so the first one that failed is the one reported.
        ASSERT_TRUE(s_pack.bFinished && s_pack.nExitCode == 0) << s_pack.strOutput.toStdString();
        ASSERT_FALSE(s_strDeb.isEmpty()) << s_pack.strOutput.toStdString();
        ASSERT_EQ(s_unpack.nExitCode, 0) << s_unpack.strOutput.toStdString();
    }

    static QString Root() { return s_pFolder->path() + QStringLiteral("/root"); }
    // Reads one control field from the package. Standard error is merged into the output, so a
    // message from dpkg-deb would show up as the differing value in the failed comparison.
    static QString Field(const char* pszName)
    {
        return test::RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), s_strDeb, QLatin1String(pszName)})
            .strOutput.trimmed();
    }

    static std::unique_ptr<QTemporaryDir> s_pFolder;
    static test::RunResult s_pack;
    static test::RunResult s_unpack;
    static QString s_strDeb;
};

std::unique_ptr<QTemporaryDir> DebianPackage::s_pFolder;
test::RunResult DebianPackage::s_pack;
test::RunResult DebianPackage::s_unpack;
QString DebianPackage::s_strDeb;

TEST_F(DebianPackage, HoldsTheInstalledLayoutUnderUsr)
{
    // Paths are relative to the prefix: bin/kovarine is looked for at Root()/usr/bin/kovarine.
    for (const QString& strFile : test::InstalledFiles())
        EXPECT_TRUE(QFileInfo(Root() + QStringLiteral("/usr/") + strFile).isFile()) << strFile.toStdString();
    EXPECT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("usr")});
}

TEST_F(DebianPackage, NamesItselfAndTheLibrariesItNeeds)
{
    EXPECT_EQ(Field("Package"), QStringLiteral("kovarine"));
    EXPECT_EQ(Field("Version"), QStringLiteral("1.01a"));
    EXPECT_EQ(Field("Section"), QStringLiteral("games"));
    // Worked out by dpkg-shlibdeps from the binary, not written by hand.
    const QString strDepends = Field("Depends");
    // Searched as parts of the text, since an entry may carry a version bound after the name.
    for (const char* pszLibrary :
         {"libqt6widgets6", "libsdl2-2.0-0", "libfluidsynth3", "libsqlite3-0", "libc6", "libstdc++6"})
        EXPECT_TRUE(strDepends.contains(QLatin1String(pszLibrary))) << pszLibrary << " in " << strDepends.toStdString();
    // Beside them, Qt's own translations of its standard buttons.
    EXPECT_TRUE(strDepends.split(QStringLiteral(", ")).contains(QStringLiteral("qt6-translations-l10n")))
        << strDepends.toStdString();
}

TEST_F(DebianPackage, UnpackedProgramAnswersVersion)
{
    // Without these variables the program has no display to connect to, so --version must answer
    // before it needs one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(pszName));
    const test::RunResult version =
        test::RunProgram(Root() + QStringLiteral("/usr/bin/kovarine"), {QStringLiteral("--version")}, env, 30000);
    EXPECT_EQ(version.nExitCode, 0);
    EXPECT_EQ(version.strOutput, QStringLiteral("KOVARINE 1.01a\n"));
}

} // namespace
} // namespace kov
