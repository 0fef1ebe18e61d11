#include <ostream>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "installed_game.h"

namespace kov {
namespace {

// scripts/prepare in a copy of its folder, run with a PATH of the test's
// making: real shell tools, and stand-ins for dpkg-query, apt-get, sudo and
// cmake that write what they were asked into a log instead of acting.
class PrepareScript : public testing::Test {
protected:
    void SetUp() override
    {
        // The assertions here are fatal: if one fails, GoogleTest skips the test's body.
        ASSERT_TRUE(m_root.isValid());
        // Readable and writable for the unprivileged user some cases run as.
        ASSERT_TRUE(QFile::setPermissions(m_root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                             QFileDevice::WriteOther | QFileDevice::ExeOther));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("repo/scripts")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOV_SOURCE_DIR "/scripts/prepare"), Path("repo/scripts/prepare")));
        for (const char* pszTool : {"bash", "dirname", "cat", "grep", "nproc", "env"})
            ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/") + QLatin1String(pszTool),
                                    Path("bin/") + QLatin1String(pszTool)));
        // Nothing counts as installed.
        Fake("dpkg-query", "exit 1");
        // Notes its arguments and succeeds, so the script goes on as if the build had worked.
        Fake("cmake", "echo \"cmake $*\" >> \"$KOV_LOG\"");
    }

    QString Path(const char* pszRelative) const
    {
        return m_root.path() + QLatin1Char('/') + QLatin1String(pszRelative);
    }

    // Writes an executable shell script into the sandbox's bin folder. It returns void because
    // ASSERT_TRUE needs that; a failed assertion leaves this function but not the calling test.
    void Fake(const char* pszName, const char* pszBody)
    {
        // A stand-in replaces a linked real tool: writing through the link
        // would overwrite the system's own.
        QFile::remove(Path("bin/") + QLatin1String(pszName));
        QFile script(Path("bin/") + QLatin1String(pszName));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/usr/bin/env bash\n") + pszBody + "\n");
        script.close();
        // Others need to read it as well as execute it, because the interpreter opens the script
        // as the user it runs as.
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                          QFileDevice::ReadOther));
    }

    // Runs the script, as the unprivileged user "nobody" when asked.
    test::RunResult Run(bool bAsNobody, const QStringList& scriptArguments = {})
    {
        // Starts empty rather than from the system's environment, so the script gets just the two
        // variables set below and cannot reach the real apt-get or sudo by name.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), Path("bin"));
        env.insert(QStringLiteral("KOV_LOG"), Path("log"));
        QStringList arguments = QStringList{Path("repo/scripts/prepare")} + scriptArguments;
        QString strProgram = QStringLiteral("/usr/bin/bash");
        // The command becomes setpriv, its options, /usr/bin/bash, the script and the script's
        // arguments. Changing to another user takes root's rights, so the tests calling this with
        // true need to run as root.
        if (bAsNobody) {
            arguments.prepend(strProgram);
            arguments = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                    QStringLiteral("--clear-groups")} +
                        arguments;
            strProgram = QStringLiteral("/usr/bin/setpriv");
        }
        return test::RunProgram(strProgram, arguments, env, 60000);
    }

    QString Log() const
    {
        QFile log(m_root.path() + QStringLiteral("/log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir m_root;
};

TEST_F(PrepareScript, WithoutAptGetListsThePackagesAndTheBuildCommandsAndFails)
{
    const test::RunResult result = Run(false);
    EXPECT_EQ(result.nExitCode, 1);
    for (const char* pszPart : {"apt-get is not available", "qt6-base-dev", "qt6-tools-dev", "desktop-file-utils",
                                "appstream", "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release", "cmake --build build"})
        EXPECT_TRUE(result.strOutput.contains(QLatin1String(pszPart))) << pszPart << "\n"
                                                                       << result.strOutput.toStdString();
    EXPECT_EQ(Log(), QString());
}

TEST_F(PrepareScript, AsRootInstallsWithAptGetItselfThenBuilds)
{
    Fake("apt-get", "echo \"apt-get $*\" >> \"$KOV_LOG\"");
    // A trap: if root went through sudo, the extra log line and the failing exit would both show.
    Fake("sudo", "echo sudo >> \"$KOV_LOG\"; exit 1");
    // Run(false) keeps the user the tests run as, so this case also expects that to be root.
    const test::RunResult result = Run(false);
    EXPECT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    const QStringList log = Log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Update, install, configure and build, one line each; the order is checked below.
    ASSERT_EQ(log.size(), 4) << Log().toStdString();
    EXPECT_EQ(log[0], QStringLiteral("apt-get update"));
    EXPECT_TRUE(log[1].startsWith(QLatin1String("apt-get install -y --no-install-recommends qt6-base-dev ")));
    EXPECT_TRUE(log[2].startsWith(QLatin1String("cmake -S . -B build -DCMAKE_BUILD_TYPE=Release")));
    EXPECT_TRUE(log[3].startsWith(QLatin1String("cmake --build build")));
}

TEST_F(PrepareScript, AsAnotherUserInstallsThroughSudo)
{
    Fake("apt-get", "echo \"apt-get as $(id -u) $*\" >> \"$KOV_LOG\"");
    // Stands in for sudo without raising anything: it notes the call and
    // runs the command, which then reports the user it ran as.
    Fake("sudo", "echo \"sudo $1\" >> \"$KOV_LOG\"; exec \"$@\"");
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/id"), Path("bin/id")));
    const test::RunResult result = Run(true);
    EXPECT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    const QString strLog = Log();
    // Each sudo line comes before the command it ran, and "env" is the first argument sudo was
    // given. The user is still 65534, nobody's number, because this sudo raises nothing.
    EXPECT_TRUE(
        strLog.startsWith(QLatin1String("sudo env\napt-get as 65534 update\nsudo env\napt-get as 65534 install")))
        << strLog.toStdString();
    EXPECT_TRUE(strLog.contains(QLatin1String("cmake --build build"))) << strLog.toStdString();
}

TEST_F(PrepareScript, AsAnotherUserWithoutSudoSaysSoAndFails)
{
    // apt-get is present this time, so the missing sudo alone has to stop the script.
    Fake("apt-get", "echo \"apt-get $*\" >> \"$KOV_LOG\"");
    const test::RunResult result = Run(true);
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_TRUE(result.strOutput.contains(QLatin1String("neither root nor sudo"))) << result.strOutput.toStdString();
    EXPECT_TRUE(result.strOutput.contains(QLatin1String("cmake -S . -B build"))) << result.strOutput.toStdString();
    EXPECT_EQ(Log(), QString());
}

// One way of calling the script and what it should lead to. The configure and build lines are
// compared whole, the packages one by one, so a package in neither list goes unchecked.
struct PrepareMode {
    const char* pszArgument; // null for none, as ./test calls it
    const char* pszConfigure;
    const char* pszBuild;
    std::vector<const char*> installed;
    std::vector<const char*> notInstalled;
};

// Names the mode in failure messages; a null argument cannot be streamed as text, so it gets a
// name of its own.
void PrintTo(const PrepareMode& mode, std::ostream* pOut) { *pOut << (mode.pszArgument ? mode.pszArgument : "(all)"); }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from PrepareScript.
class PrepareModes : public PrepareScript, public testing::WithParamInterface<PrepareMode> {};

TEST_P(PrepareModes, InstallsAndBuildsWhatTheModeNeeds)
{
    const PrepareMode mode = GetParam();
    Fake("apt-get", "echo \"apt-get $*\" >> \"$KOV_LOG\"");
    // Fixes the processor count, so that "-j 2" in the expected build lines holds on every
    // machine.
    Fake("nproc", "echo 2");
    const test::RunResult result =
        Run(false, mode.pszArgument ? QStringList{QLatin1String(mode.pszArgument)} : QStringList());
    EXPECT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    const QStringList log = Log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 4) << Log().toStdString();
    // Split into words so that a package has to match whole: "make" is not found inside a longer
    // name.
    const QStringList install = log[1].split(QLatin1Char(' '));
    for (const char* pszPackage : mode.installed)
        EXPECT_TRUE(install.contains(QLatin1String(pszPackage))) << pszPackage;
    for (const char* pszPackage : mode.notInstalled)
        EXPECT_FALSE(install.contains(QLatin1String(pszPackage))) << pszPackage;
    EXPECT_EQ(log[2], QLatin1String(mode.pszConfigure));
    EXPECT_EQ(log[3], QLatin1String(mode.pszBuild));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrepareModes,
    testing::Values(
        // ./run: the game's build and what it runs with, the game alone.
        PrepareMode{
            "game",
            "cmake -S . -B build-game -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF -DKOV_BENCH=OFF -DKOV_WERROR=OFF",
            "cmake --build build-game -j 2",
            {"qt6-base-dev", "qt6-tools-dev", "libsdl2-dev", "libfluidsynth-dev", "make", "g++", "fonts-ipafont-gothic",
             "timgm6mb-soundfont", "qt6-translations-l10n"},
            {"libgtest-dev", "libbenchmark-dev", "xvfb", "openbox", "xdotool", "wmctrl", "appstream",
             "desktop-file-utils", "dpkg-dev", "fluidsynth", "python3"}},
        // ./test: all of it, every target.
        PrepareMode{nullptr,
                    "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOV_WERROR=OFF",
                    "cmake --build build -j 2",
                    {"qt6-base-dev", "qt6-translations-l10n", "libgtest-dev", "libbenchmark-dev", "xvfb", "appstream",
                     "dpkg-dev", "git"},
                    {}}));

TEST_F(PrepareScript, WithEverythingInstalledOnlyBuilds)
{
    Fake("dpkg-query", "echo 'install ok installed'");
    Fake("apt-get", "echo \"apt-get $*\" >> \"$KOV_LOG\"");
    // Run as nobody with no sudo, a setting in which the script fails if it has something to
    // install. Success and a log of two lines show that it went straight to cmake.
    const test::RunResult result = Run(true, {QStringLiteral("game")});
    EXPECT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    const QStringList log = Log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 2) << Log().toStdString();
    EXPECT_TRUE(log[0].startsWith(QLatin1String("cmake -S . -B build-game"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith(QLatin1String("cmake --build build-game"))) << log[1].toStdString();
}

TEST_F(PrepareScript, RefusesAModeItDoesNotKnow)
{
    const test::RunResult result = Run(false, {QStringLiteral("everything")});
    // Told apart from the 1 that the script gives when it cannot install packages.
    EXPECT_EQ(result.nExitCode, 2);
    EXPECT_TRUE(result.strOutput.contains(QLatin1String("usage: scripts/prepare [game]")))
        << result.strOutput.toStdString();
    // The mode has to be refused before cmake is called.
    EXPECT_EQ(Log(), QString());
}

} // namespace
} // namespace kov
