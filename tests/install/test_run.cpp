#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "installed_game.h"

namespace kov {
namespace {

// ./run as a new player meets it: a clean clone of the commit at hand, on a
// system that has every package (dpkg-query says so; apt-get and sudo only
// note that they were called), with the game asked for --version, which it
// answers without a window. The real CMake and compiler build the game in the
// clone, which takes minutes: one CTest test, run alone.
class CleanClone : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const test::RunResult head =
            test::RunProgram(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(KOV_SOURCE_DIR),
                                                     QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
        ASSERT_EQ(head.nExitCode, 0) << head.strOutput.toStdString();
        const test::RunResult clone = test::RunProgram(
            QStringLiteral("git"), {QStringLiteral("clone"), QStringLiteral("--quiet"), QStringLiteral("--no-checkout"),
                                    QStringLiteral(KOV_SOURCE_DIR), Clone()});
        ASSERT_EQ(clone.nExitCode, 0) << clone.strOutput.toStdString();
        const test::RunResult checkout =
            test::RunProgram(QStringLiteral("git"), {QStringLiteral("-C"), Clone(), QStringLiteral("checkout"),
                                                     QStringLiteral("--quiet"), head.strOutput.trimmed()});
        ASSERT_EQ(checkout.nExitCode, 0) << checkout.strOutput.toStdString();

        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("bin")));
        Fake("dpkg-query", "echo 'install ok installed'");
        Fake("apt-get", "echo \"apt-get $*\" >> \"$KOV_LOG\"; exit 1");
        Fake("sudo", "echo \"sudo $*\" >> \"$KOV_LOG\"; exit 1");
    }

    QString Clone() const { return m_root.path() + QStringLiteral("/kovarine"); }
    QString Log() const
    {
        QFile log(m_root.path() + QStringLiteral("/log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    void Fake(const char* pszName, const char* pszBody)
    {
        QFile script(m_root.path() + QStringLiteral("/bin/") + QLatin1String(pszName));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/usr/bin/env bash\n") + pszBody + "\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }

    test::RunResult RunVersion() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), m_root.path() + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("KOV_LOG"), m_root.path() + QStringLiteral("/log"));
        for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(pszName));
        return test::RunProgram(Clone() + QStringLiteral("/run"), {QStringLiteral("--version")}, env, 1500000);
    }

    QTemporaryDir m_root;
};

TEST_F(CleanClone, RunBuildsTheGameAloneAndASecondRunNothing)
{
    const test::RunResult first = RunVersion();
    ASSERT_TRUE(first.bFinished) << first.strOutput.toStdString();
    EXPECT_EQ(first.nExitCode, 0) << first.strOutput.toStdString();
    EXPECT_TRUE(first.strOutput.endsWith(QLatin1String("\nKOVARINE 1.01a\n"))) << first.strOutput.toStdString();
    EXPECT_EQ(Log(), QString());

    // The build system of the clone knows the game's targets and none of
    // the tests', benchmarks' or fuzzers'; only the game was made.
    const test::RunResult help =
        test::RunProgram(QStringLiteral("cmake"), {QStringLiteral("--build"), Clone() + QStringLiteral("/build-game"),
                                                   QStringLiteral("--target"), QStringLiteral("help")});
    ASSERT_EQ(help.nExitCode, 0) << help.strOutput.toStdString();
    for (const char* pszTarget : {"... kovarine", "... kov_data", "... kov_app"})
        EXPECT_TRUE(help.strOutput.contains(QLatin1String(pszTarget))) << pszTarget;
    const QRegularExpression notTheGame(QStringLiteral("\\.\\.\\. .*(test|bench|fuzz|probe|gtest|gmock)"));
    EXPECT_FALSE(help.strOutput.contains(notTheGame)) << help.strOutput.toStdString();
    EXPECT_EQ(QDir(Clone() + QStringLiteral("/build-game/bin")).entryList(QDir::Files),
              QStringList{QStringLiteral("kovarine")});
    EXPECT_FALSE(QDir(Clone() + QStringLiteral("/build")).exists());

    const test::RunResult second = RunVersion();
    EXPECT_EQ(second.nExitCode, 0) << second.strOutput.toStdString();
    EXPECT_TRUE(second.strOutput.endsWith(QLatin1String("\nKOVARINE 1.01a\n"))) << second.strOutput.toStdString();
    for (const char* pszWork : {"Building", "Linking"})
        EXPECT_FALSE(second.strOutput.contains(QLatin1String(pszWork))) << second.strOutput.toStdString();
}

} // namespace
} // namespace kov
