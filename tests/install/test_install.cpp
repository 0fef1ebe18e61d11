#include <algorithm>
#include <cstring>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "installed_game.h"
#include "x_session.h"

namespace kov {
namespace {

QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One install into a temporary prefix for the whole suite: every test looks
// at the same files, as a player's system would hold them.
class InstalledGame : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pPrefix = std::make_unique<QTemporaryDir>();
        // Everything the game installs is in CMake's default component;
        // naming it keeps this install's manifest apart from the one the
        // package test's install writes into the build folder meanwhile.
        s_install =
            test::RunProgram(QStringLiteral("cmake"),
                             {QStringLiteral("--install"), QStringLiteral(KOV_BUILD_DIR), QStringLiteral("--prefix"),
                              s_pPrefix->path(), QStringLiteral("--component"), QStringLiteral("Unspecified")});
    }
    static void TearDownTestSuite() { s_pPrefix.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_install.bFinished && s_install.nExitCode == 0) << s_install.strOutput.toStdString();
    }

    static QString Installed(const QString& strRelative) { return s_pPrefix->path() + QLatin1Char('/') + strRelative; }
    static QString Program() { return Installed(QStringLiteral("bin/kovarine")); }

    // Starts the installed game and reports the titles of its shown windows
    // once it shows any. A start that failed or asked anything shows a box
    // titled "KOVARINE - ..." instead of the main window alone.
    static QStringList StartAndLook(QProcess& game, const QString& strHome, const test::XSession& session,
                                    const QStringList& arguments = {})
    {
        game.setProcessEnvironment(session.Environment(strHome));
        game.setProcessChannelMode(QProcess::ForwardedChannels);
        game.start(Program(), arguments);
        if (!game.waitForStarted(10000))
            return {};
        return session.WaitForWindowTitles(QStringLiteral("KOVARINE"), 60000);
    }

    static void Stop(QProcess& game)
    {
        game.terminate();
        if (!game.waitForFinished(10000)) {
            game.kill();
            game.waitForFinished();
        }
    }

    static std::unique_ptr<QTemporaryDir> s_pPrefix;
    static test::RunResult s_install;
};

std::unique_ptr<QTemporaryDir> InstalledGame::s_pPrefix;
test::RunResult InstalledGame::s_install;

TEST_F(InstalledGame, LaysOutProgramDataDesktopFilesIconsAndManual)
{
    for (const QString& strFile : test::InstalledFiles())
        EXPECT_TRUE(QFileInfo(Installed(strFile)).isFile()) << strFile.toStdString();
    EXPECT_TRUE(QFileInfo(Program()).isExecutable());
    // Only the game: no test, benchmark or tool comes along.
    EXPECT_EQ(QDir(Installed(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("kovarine")});
    // No records either: those are the player's, made at the first start.
    EXPECT_FALSE(QFile::exists(Installed(QStringLiteral("share/kovarine/kov_save.dat"))));
    for (const int nSize : test::IconSizes()) {
        const QImage icon(
            Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/org.kovarine.Kovarine.png").arg(nSize)));
        EXPECT_EQ(icon.size(), QSize(nSize, nSize)) << nSize;
        EXPECT_TRUE(icon.hasAlphaChannel()) << nSize;
    }
}

TEST_F(InstalledGame, DesktopEntryValidatesAndOffersTheGame)
{
    const QString strEntry = Installed(QStringLiteral("share/applications/org.kovarine.Kovarine.desktop"));
    const test::RunResult check = test::RunProgram(QStringLiteral("desktop-file-validate"), {strEntry});
    EXPECT_EQ(check.nExitCode, 0);
    EXPECT_EQ(check.strOutput.trimmed(), QString());

    const QStringList lines = QString::fromUtf8(ReadAll(strEntry)).split(QLatin1Char('\n'));
    for (const char* pszLine :
         {"Name=KOVARINE", "Exec=kovarine %f", "Icon=org.kovarine.Kovarine", "Categories=Game;LogicGame;",
          "MimeType=application/x-kovarine-replay;"})
        EXPECT_TRUE(lines.contains(QLatin1String(pszLine))) << pszLine;
    for (const char* pszKey : {"GenericName=", "GenericName[ja]=", "Comment=", "Comment[ja]=", "Keywords="}) {
        const bool bFound = std::any_of(lines.begin(), lines.end(), [pszKey](const QString& strLine) {
            return strLine.startsWith(QLatin1String(pszKey)) && strLine.size() > static_cast<qsizetype>(strlen(pszKey));
        });
        EXPECT_TRUE(bFound) << pszKey;
    }
}

// The desktop learns the replay type from the installed package: the
// database made from it names the type, its file ending and its magic.
TEST_F(InstalledGame, ReplayTypeBuildsIntoTheMimeDatabase)
{
    QTemporaryDir database;
    ASSERT_TRUE(database.isValid());
    ASSERT_TRUE(QDir().mkpath(database.filePath(QStringLiteral("packages"))));
    ASSERT_TRUE(QFile::copy(Installed(QStringLiteral("share/mime/packages/org.kovarine.Kovarine.xml")),
                            database.filePath(QStringLiteral("packages/org.kovarine.Kovarine.xml"))));
    const test::RunResult update = test::RunProgram(QStringLiteral("update-mime-database"), {database.path()});
    ASSERT_EQ(update.nExitCode, 0) << update.strOutput.toStdString();
    EXPECT_TRUE(QFileInfo(database.filePath(QStringLiteral("application/x-kovarine-replay.xml"))).isFile());
    EXPECT_TRUE(ReadAll(database.filePath(QStringLiteral("globs2"))).contains("application/x-kovarine-replay:*.kovr"));
    EXPECT_TRUE(ReadAll(database.filePath(QStringLiteral("magic"))).contains("KOVR"));
}

TEST_F(InstalledGame, AppStreamDataValidatesAndNamesTheEntryAndRelease)
{
    const QString strData = Installed(QStringLiteral("share/metainfo/org.kovarine.Kovarine.metainfo.xml"));
    const test::RunResult check = test::RunProgram(QStringLiteral("appstreamcli"),
                                                   {QStringLiteral("validate"), QStringLiteral("--no-net"), strData});
    EXPECT_EQ(check.nExitCode, 0) << check.strOutput.toStdString();

    const QString strText = QString::fromUtf8(ReadAll(strData));
    for (const char* pszPart :
         {"<id>org.kovarine.Kovarine</id>",
          "<launchable type=\"desktop-id\">org.kovarine.Kovarine.desktop</launchable>", "<release version=\"1.01a\"",
          "<content_rating type=\"oars-1.1\"", "<screenshot type=\"default\">"})
        EXPECT_TRUE(strText.contains(QLatin1String(pszPart))) << pszPart;
}

TEST_F(InstalledGame, ManualPageFormatsCleanly)
{
    QProcess groff;
    // Plain text, no overstriking, so the page reads as words.
    groff.start(QStringLiteral("groff"),
                {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou"), QStringLiteral("-ww"),
                 Installed(QStringLiteral("share/man/man6/kovarine.6"))});
    ASSERT_TRUE(groff.waitForFinished(30000));
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(groff.readAllStandardError()), QString());
    const QString strPage = QString::fromUtf8(groff.readAllStandardOutput());
    for (const char* pszPart : {"kovarine", "--version", "XDG_DATA_HOME", "kov_save.dat"})
        EXPECT_TRUE(strPage.contains(QLatin1String(pszPart))) << pszPart;
}

TEST_F(InstalledGame, StartsFromThePrefixAndKeepsItsRecordsInXdgDataHome)
{
    const test::XSession session;
    ASSERT_TRUE(session.Running());
    QTemporaryDir home;
    QProcess game;
    // Qt's own options on the way, the X11 platform's among them, reach Qt.
    const QStringList titles = StartAndLook(
        game, home.path(), session,
        {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--name"), QStringLiteral("kovarine")});
    const QString strRecords = home.path() + QStringLiteral("/.local/share/kovarine");
    const qint64 nSaveSize = QFileInfo(strRecords + QStringLiteral("/kov_save.dat")).size();
    const bool bLock = QFile::exists(strRecords + QStringLiteral("/KOV_WIN_MUTEX"));
    Stop(game);

    // The main window alone: the pictures loaded (else an error box) and so
    // did the sounds (else the warning that asks whether to play on).
    EXPECT_EQ(titles, QStringList{QStringLiteral("KOVARINE")});
    EXPECT_EQ(nSaveSize, 1024);
    EXPECT_TRUE(bLock);
    EXPECT_FALSE(QFile::exists(Installed(QStringLiteral("bin/kov_save.dat"))));
    EXPECT_FALSE(QFile::exists(Installed(QStringLiteral("share/kovarine/kov_save.dat"))));
}

TEST_F(InstalledGame, FirstStartCopiesTheSaveFileLeftBesideTheBinary)
{
    // A valid save file as an earlier build left it: a distinctive best time
    // on Very Easy (12345 ms), every other time the slowest, so that the
    // last level stays closed and nothing is announced.
    QByteArray old = QByteArray("KOV_WIN095@ZEP") + QByteArray(720, ' ');
    for (int nTime = 0; nTime < 60; ++nTime)
        old += nTime == 0 ? QByteArray("\x39\x30\0\0", 4) : QByteArray("\x7f\x8d\x5b\0", 4);
    old += QByteArray(50, '\0');
    old[975] = 1;
    ASSERT_EQ(old.size(), 1024);
    const QString strOld = Installed(QStringLiteral("bin/kov_save.dat"));
    struct RemoveAfter {
        QString strPath;
        ~RemoveAfter() { QFile::remove(strPath); }
    } const removeOld{strOld};
    QFile oldFile(strOld);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly) && oldFile.write(old) == old.size());
    oldFile.close();

    const test::XSession session;
    ASSERT_TRUE(session.Running());
    QTemporaryDir home;
    QProcess game;
    const QStringList titles = StartAndLook(game, home.path(), session);
    const QByteArray copied = ReadAll(home.path() + QStringLiteral("/.local/share/kovarine/kov_save.dat"));
    Stop(game);

    EXPECT_EQ(titles, QStringList{QStringLiteral("KOVARINE")});
    EXPECT_EQ(copied, old);
    EXPECT_EQ(ReadAll(strOld), old);
}

TEST_F(InstalledGame, AnswersHelpAndVersionWithoutADisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(pszName));
    const test::RunResult version = test::RunProgram(Program(), {QStringLiteral("--version")}, env, 30000);
    EXPECT_EQ(version.nExitCode, 0);
    EXPECT_EQ(version.strOutput, QStringLiteral("KOVARINE 1.01a\n"));

    const test::RunResult help = test::RunProgram(Program(), {QStringLiteral("--help")}, env, 30000);
    EXPECT_EQ(help.nExitCode, 0);
    for (const char* pszPart : {"--help", "--version", "hexagon"})
        EXPECT_TRUE(help.strOutput.contains(QLatin1String(pszPart))) << pszPart;
}

TEST_F(InstalledGame, RefusesAWrongCommandLineWithoutADisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(pszName));
    const QList<QStringList> lines{{QStringLiteral("--no-such-option")},
                                   {QStringLiteral("-style")},
                                   {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("level5")}};
    for (const QStringList& arguments : lines) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const test::RunResult result = test::RunProgram(Program(), arguments, env, 30000);
        EXPECT_EQ(result.nExitCode, 2) << result.strOutput.toStdString();
        // Named as the player wrote it, but for the dashes of an option.
        const QString strNamed = QString(arguments.last()).remove(QRegularExpression(QStringLiteral("^-+")));
        EXPECT_TRUE(result.strOutput.contains(strNamed)) << result.strOutput.toStdString();
        EXPECT_TRUE(result.strOutput.endsWith(QLatin1String("Try 'kovarine --help' for more information.\n")))
            << result.strOutput.toStdString();
    }
}

} // namespace
} // namespace kov
