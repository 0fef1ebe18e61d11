/*
 * Checks where the game looks for its data and where it keeps its records and cache, using
 * temporary folders and a changed environment. The first tests cover the lookup functions alone.
 * The migration tests then run PrepareRecordsFolder on an old save file beside the binary, and the
 * last test builds the real forms to see that they write to the records folder. Environment
 * changes go through a scoped object, since they would otherwise leak into later tests of the same
 * process.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/game_folders.h"
#include "app/kov_forms.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

// A file that cannot be opened reads as empty, the same as an empty file. The comparisons here are
// against 1024 bytes of content, so a missing file still fails them.
QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole array was accepted. The QFile closes and flushes on return, so the next
// step finds the bytes in the file.
bool WriteAll(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sets one environment variable for a scope and puts back what was there.
class ScopedEnv {
public:
    // An empty optional removes the variable, which is different from setting it to an empty
    // string.
    ScopedEnv(const char* pszName, const std::optional<QString>& value) : m_pszName(pszName)
    {
        // The old value is copied before setenv or unsetenv runs, because either may invalidate
        // the pointer from getenv.
        if (const char* pszOld = std::getenv(pszName))
            m_old = pszOld;
        if (value)
            setenv(pszName, value->toLocal8Bit().constData(), 1);
        else
            unsetenv(pszName);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    // Nested objects unwind in reverse order, so each puts back what it found.
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_pszName, m_old->c_str(), 1);
        else
            unsetenv(m_pszName);
    }
    // A copy would restore the old value a second time, possibly after someone else had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not owned: the name must outlive this object, as the string literals used here do.
    const char* m_pszName;
    std::optional<std::string> m_old;
};

struct DataCase {
    const char* pszName;
    bool bPicsBesideBinary;
    bool bInstalledData;
    const char* pszExpected; // relative to the temporary root
};

void PrintTo(const DataCase& data, std::ostream* pOut) { *pOut << data.pszName; }

class DataFolder : public testing::TestWithParam<DataCase> {};

TEST_P(DataFolder, IsBesideTheBinaryOrInstalledUnderShare)
{
    const DataCase data = GetParam();
    QTemporaryDir root;
    QDir dir(root.path());
    // The binary's folder exists in each layout, so the "neither" case still has a real folder to
    // fall back to.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/bin")));
    // Only an empty pics folder is made, so the choice has to rest on that folder being there and
    // not on any picture in it.
    if (data.bPicsBesideBinary) {
        ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/bin/pics")));
    }
    if (data.bInstalledData) {
        ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/share/kovarine/pics")));
    }
    // The paths are compared as text, so an equivalent path with ".." in it would fail. The
    // "installed" case expects <root>/prefix/share/kovarine for a binary in <root>/prefix/bin.
    EXPECT_EQ(FindDataFolder(root.path() + QStringLiteral("/prefix/bin")),
              root.path() + QLatin1Char('/') + QLatin1String(data.pszExpected));
}

// A build folder wins over an installed copy below the same prefix, and with
// neither the binary's own folder stays, where the missing pictures are
// reported as before.
INSTANTIATE_TEST_SUITE_P(Layouts, DataFolder,
                         testing::Values(DataCase{"build folder", true, false, "prefix/bin"},
                                         DataCase{"installed", false, true, "prefix/share/kovarine"},
                                         DataCase{"both", true, true, "prefix/bin"},
                                         DataCase{"neither", false, false, "prefix/bin"}));

// The records and the cache (the trimmed SoundFont) each in their XDG
// folder.
TEST(RecordsAndCacheFolders, FollowTheirXdgVariableAndFallBackToTheHome)
{
    const struct {
        const char* pszVariable;
        QString (*fnFolder)();
        const char* pszDefault;
    } aCases[] = {
        {"XDG_DATA_HOME", RecordsFolder, "/.local/share/kovarine"},
        {"XDG_CACHE_HOME", CacheFolder, "/.cache/kovarine"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszVariable);
        QTemporaryDir home;
        // HOME points into the temporary folder, so the fallback is checked without depending on
        // the user's real home.
        const ScopedEnv homeEnv("HOME", home.path());
        {
            const ScopedEnv env(c.pszVariable, home.path() + QStringLiteral("/elsewhere"));
            EXPECT_EQ(c.fnFolder(), home.path() + QStringLiteral("/elsewhere/kovarine"));
        }
        const ScopedEnv env(c.pszVariable, std::nullopt);
        EXPECT_EQ(c.fnFolder(), home.path() + QLatin1String(c.pszDefault));
    }
}

// Gives each test a fresh root with a binary folder and an old save file's bytes ready to write.
// The records folder is deliberately not created, since making it is part of what is tested.
class RecordsMigration : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_strBinary));
        // 14 bytes of header and 1010 of filler make 1024, the size of the save file the game
        // itself writes.
        m_old = QByteArray("KOV_WIN095@ZEP") + QByteArray(1010, '\x07');
    }

    QString OldFile() const { return m_strBinary + QStringLiteral("/kov_save.dat"); }
    QString NewFile() const { return m_strRecords + QStringLiteral("/kov_save.dat"); }

    // Declared before the two paths because their initialisers read it; members are initialised in
    // order of declaration.
    QTemporaryDir m_root;
    QString m_strBinary = m_root.path() + QStringLiteral("/build/bin");
    // Two levels that do not exist yet: the whole path is made.
    QString m_strRecords = m_root.path() + QStringLiteral("/data/deeper/kovarine");
    QByteArray m_old;
};

TEST_F(RecordsMigration, CopiesTheSaveFileFromBesideTheBinaryAndLeavesTheOldOne)
{
    ASSERT_TRUE(WriteAll(OldFile(), m_old));
    PrepareRecordsFolder(m_strRecords, m_strBinary);
    EXPECT_EQ(ReadAll(NewFile()), m_old);
    EXPECT_EQ(ReadAll(OldFile()), m_old);
    // The lock the copies share lies with the file it guards.
    EXPECT_TRUE(QFile::exists(m_strRecords + QStringLiteral("/KOV_WIN_MUTEX")));
    EXPECT_FALSE(QFile::exists(m_strBinary + QStringLiteral("/KOV_WIN_MUTEX")));
}

TEST_F(RecordsMigration, NeverOverwritesRecordsTheFolderAlreadyHolds)
{
    ASSERT_TRUE(WriteAll(OldFile(), m_old));
    ASSERT_TRUE(QDir().mkpath(m_strRecords));
    // The same header and length as the old file but a different filler byte, so an unwanted copy
    // would show in the comparison.
    const QByteArray current = QByteArray("KOV_WIN095@ZEP") + QByteArray(1010, '\x01');
    ASSERT_TRUE(WriteAll(NewFile(), current));
    PrepareRecordsFolder(m_strRecords, m_strBinary);
    // The second call stands for a later start, which must leave the records alone just as the
    // first did.
    PrepareRecordsFolder(m_strRecords, m_strBinary);
    EXPECT_EQ(ReadAll(NewFile()), current);
    EXPECT_EQ(ReadAll(OldFile()), m_old);
}

TEST_F(RecordsMigration, WithoutAnOldFileOnlyTheFolderIsMade)
{
    PrepareRecordsFolder(m_strRecords, m_strBinary);
    EXPECT_TRUE(QFileInfo(m_strRecords).isDir());
    EXPECT_FALSE(QFile::exists(NewFile()));
}

TEST(GameFoldersAtStart, SaveFileAndLockGoToTheRecordsFolderNotTheData)
{
    QTemporaryDir data;
    QTemporaryDir records;
    test::WriteProgramFolder(data.path());
    test::QueuedAnswers prompter;
    // Building the forms is enough to create the save file and the lock; no game is started. The
    // forms are declared last and so destroyed first, while both folders and the prompter still
    // exist.
    KovForms forms(GameFolders{data.path(), records.path(), {}}, prompter);
    EXPECT_EQ(QFileInfo(records.path() + QStringLiteral("/kov_save.dat")).size(), 1024);
    EXPECT_TRUE(QFile::exists(records.path() + QStringLiteral("/KOV_WIN_MUTEX")));
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("/kov_save.dat")));
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("/KOV_WIN_MUTEX")));
}

} // namespace
} // namespace kov
