/*
 * Runs a separate probe program under chosen locale variables and compares the lines it prints
 * with the Japanese or the English texts, then checks the English translation file itself. A
 * LanguageCase names the environment and the list expected from it; ProbeLines turns it into a
 * process and returns its output, both for the built probe and for a copy that finds no Qt
 * translations. The tests after that start no probe: they ask PrefersJapanese about single
 * locales, read the .ts file as XML, and let lupdate update a copy of it to see whether MessagesOf
 * still gives the same list.
 */
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "app/translations.h"
#include "program_folder.h"

namespace kov {
namespace {

// What a player reads, in the probe's order: the menus, the records
// window's title over either kind of board's tables, the zoom notice twice
// (there and back), the exit question,
// the start item turned give-up item, the give-up question, the retry question.
const std::vector<const char*> kJapanese = {
    "menu\tゲーム(&G)",
    "item\tスタート(&S)",
    "item\t同じ盤面でやり直し",
    "item\t前回のゲームを再生(&L)",
    "item\t-",
    "item\t数字クリックで周りを開く",
    "item\t非アクティブ時は一時停止",
    "item\t運に頼らない盤面",
    "item\t統計(&T)...",
    "item\t-",
    "item\t終了(&X)",
    "menu\tレベル(&L)",
    "item\tVery Easy(&0)",
    "item\tEasy(&1)",
    "item\tNormal(&2)",
    "item\tHard(&3)",
    "item\tVeryHeard(&4)",
    "item\tFinal Hard(&5)",
    "menu\t記録(&R)...",
    "menu\tサウンド(&S)",
    "item\tBGM(&M)",
    "item\t効果音(&S)",
    "menu\t表示(&I)",
    "item\t100 %",
    "item\t200 %",
    "item\t300 %",
    "menu\tバージョン情報(&V)...",
    "window\tKOVARINE  -  記録",
    "window\tKOVARINE  -  記録（運に頼らない盤面）",
    "box\t表示倍率\t表示倍率は次回の起動から有効になります。\tOK",
    "box\t表示倍率\t表示倍率は次回の起動から有効になります。\tOK",
    "box\t終了\tKOVARINE を終了します！\tOK\tキャンセル",
    "item\tギブアップ(&G)",
    "box\tギブアップ\tギブアップしますか？\tはい(&Y)\tいいえ(&N)",
    "box\t同じ盤面でやり直し\tこのゲームをやめて、同じ盤面をはじめからやり直しますか？\tはい(&Y)\tいいえ(&N)",
};
// Runs line for line with kJapanese. The whole lists are compared, so a line the probe gains or
// loses needs a change at the same place in both. Tabs split a line into its kind and its texts; a
// box has its title, its question and then its buttons from left to right.
const std::vector<const char*> kEnglish = {
    "menu\t&Game",
    "item\t&Start",
    "item\tRetry the same board",
    "item\tReplay &Last Game",
    "item\t-",
    "item\tOpen around numbers",
    "item\tPause when inactive",
    "item\tNo-guess boards",
    "item\tStatis&tics...",
    "item\t-",
    "item\tE&xit",
    "menu\t&Level",
    "item\t&0 Very Easy",
    "item\t&1 Easy",
    "item\t&2 Normal",
    "item\t&3 Hard",
    "item\t&4 Very Hard",
    "item\t&5 Final Hard",
    "menu\t&Records...",
    "menu\t&Sound",
    "item\t&Music",
    "item\t&Sound Effects",
    "menu\tV&iew",
    "item\t100 %",
    "item\t200 %",
    "item\t300 %",
    "menu\t&Version...",
    "window\tKOVARINE - Records",
    "window\tKOVARINE - Records (No-guess)",
    "box\tZoom\tThe new zoom takes effect the next time KOVARINE starts.\tOK",
    "box\tZoom\tThe new zoom takes effect the next time KOVARINE starts.\tOK",
    "box\tExit\tExit KOVARINE?\tOK\tCancel",
    "item\t&Give Up",
    "box\tGive Up\tGive up?\t&Yes\t&No",
    "box\tRetry the Same Board\tLeave this game and play the same board again from the start?\t&Yes\t&No",
};

// One environment to start the probe in and the list it has to print there. The list is held by
// address, so it must be one of the file's constants, which outlive the tests.
struct LanguageCase {
    const char* pszLang;
    const char* pszLanguage; // LANGUAGE, the desktop's list of languages; null when unset
    const std::vector<const char*>* pExpected;
};

void PrintTo(const LanguageCase& language, std::ostream* pOut)
{
    *pOut << language.pszLang << " LANGUAGE=" << (language.pszLanguage ? language.pszLanguage : "(unset)");
}

// Runs the probe (the one built beside this test unless another is given)
// in language's locale and returns the lines it printed.
std::vector<std::string> ProbeLines(const LanguageCase& language, const QString& strProbe)
{
    // Declared before the process, so it is destroyed after it: the folder is still there for as
    // long as the probe can be running.
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE comes before them all when texts are
    // chosen. One of them left over from the machine running the tests would decide the language
    // instead of the case.
    for (const char* pszName : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(pszName));
    env.insert(QStringLiteral("LANG"), QLatin1String(language.pszLang));
    if (language.pszLanguage)
        env.insert(QStringLiteral("LANGUAGE"), QLatin1String(language.pszLanguage));
    // The offscreen platform lets the probe make its windows and boxes where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(strProbe, {dir.path()});
    // Expectations rather than assertions, because an ASSERT leaves with a bare return and this
    // function has a value to return. After a failure the lines printed so far are still returned
    // and compared.
    EXPECT_TRUE(probe.waitForFinished(30000)) << probe.errorString().toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    // Skipping empty parts drops the piece after the last newline, which would otherwise be one
    // entry too many. A blank line in the output goes unseen for the same reason.
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<std::string> seen;
    for (const QString& strLine : lines)
        seen.push_back(strLine.toStdString());
    return seen;
}

// The folder is known only once a QCoreApplication exists, so call this from a test's body, not
// while static objects are being made.
QString BuiltProbe() { return QCoreApplication::applicationDirPath() + QStringLiteral("/kov_language_probe"); }

class PlayerLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(PlayerLanguage, MenusAndQuestionsFollowTheDesktopsLanguage)
{
    const LanguageCase language = GetParam();
    // Copied into strings so that the comparison is of the characters and not of the pointers.
    const std::vector<std::string> expected(language.pExpected->begin(), language.pExpected->end());
    EXPECT_EQ(ProbeLines(language, BuiltProbe()), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, PlayerLanguage,
                         testing::Values(LanguageCase{"en_US.UTF-8", nullptr, &kEnglish},
                                         LanguageCase{"ja_JP.UTF-8", nullptr, &kJapanese},
                                         // Every language but Japanese reads the English.
                                         LanguageCase{"de_DE.UTF-8", nullptr, &kEnglish},
                                         // The desktop's first language decides, not the locale's.
                                         LanguageCase{"en_US.UTF-8", "ja:en", &kJapanese},
                                         LanguageCase{"ja_JP.UTF-8", "fr:ja", &kEnglish}));

// The game's own sentences have to stay Japanese here, while the texts of the standard buttons,
// which come from Qt's translations, fall back to English.
TEST(PlayerLanguageWithoutQtsTranslations, JapaneseTextsOverQtsEnglishButtons)
{
    // A copy of the probe whose qt.conf points Qt at a translations folder
    // with nothing in it, as on a system without Qt's translations.
    QTemporaryDir dir;
    const QString strProbe = dir.filePath(QStringLiteral("kov_language_probe"));
    // Qt looks for qt.conf in the folder of the running program, so the probe has to be started
    // from the temporary folder for the file written below to count.
    ASSERT_TRUE(QFile::copy(BuiltProbe(), strProbe));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("no-translations")));
    QFile conf(dir.filePath(QStringLiteral("qt.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Once there is a qt.conf, paths it leaves out are taken relative to the program's folder, so
    // the real plugins folder must be named or the offscreen platform would not be found. Both
    // paths go into one arg call, which does not look for markers again in the text it has put in.
    conf.write(QStringLiteral("[Paths]\nPlugins=%1\nTranslations=%2\n")
                   .arg(QLibraryInfo::path(QLibraryInfo::PluginsPath), dir.filePath(QStringLiteral("no-translations")))
                   .toUtf8());
    // Closing writes out what is still buffered; the probe must find the whole file when it
    // starts.
    conf.close();

    std::vector<std::string> expected(kJapanese.begin(), kJapanese.end());
    for (std::string& strLine : expected) {
        // Each pair is tried on each line, so a question with two buttons has both replaced: its
        // ending "はい(&Y)", tab, "いいえ(&N)" becomes "&Yes", tab, "&No". Only the first match of a
        // pair in a line is replaced. Position and length are both in UTF-8 bytes, so they fit
        // together.
        for (const auto& [pszQt, pszEnglish] :
             {std::pair{"キャンセル", "Cancel"}, std::pair{"はい(&Y)", "&Yes"}, std::pair{"いいえ(&N)", "&No"}}) {
            const std::size_t nAt = strLine.find(pszQt);
            if (nAt != std::string::npos)
                strLine.replace(nAt, std::string(pszQt).size(), pszEnglish);
        }
    }
    EXPECT_EQ(ProbeLines(LanguageCase{"ja_JP.UTF-8", nullptr, &kJapanese}, strProbe), expected);
}

TEST(PlayerLanguageChoice, JapaneseOnlyWhenItComesFirst)
{
    EXPECT_TRUE(PrefersJapanese(QLocale(QLocale::Japanese, QLocale::Japan)));
    EXPECT_FALSE(PrefersJapanese(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_FALSE(PrefersJapanese(QLocale(QLocale::Chinese, QLocale::China)));
    // The C locale stands for no particular language and must not count as Japanese.
    EXPECT_FALSE(PrefersJapanese(QLocale::c()));
}

// The accelerator of a menu text: the character after a single '&'.
QChar AcceleratorOf(const QString& strText)
{
    // Stops one short of the end so that there is always a character after the one looked at; an
    // '&' that ends the text names no accelerator.
    for (qsizetype i = 0; i + 1 < strText.size(); ++i) {
        // Upper case makes the two languages comparable: "E&xit" and "終了(&X)" both give X.
        if (strText[i] == QLatin1Char('&') && strText[i + 1] != QLatin1Char('&'))
            return strText[i + 1].toUpper();
    }
    // A null character for a text without an accelerator, so that two such texts count as equal.
    return QChar();
}

TEST(EnglishTranslation, EveryTextIsTranslatedKeepingItsAcceleratorAndMarkers)
{
    QFile ts(QStringLiteral(KOV_SOURCE_DIR "/translations/kovarine_en.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QString strSource;
    int nMessages = 0;
    // Matches a percent sign and one digit, such as %1. The "100 %" of the zoom items is no
    // marker, as no digit follows the sign.
    const QRegularExpression markers(QStringLiteral("%\\d"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            // Kept until the translation element of the same message comes, which follows its
            // source in a .ts file.
            strSource = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            SCOPED_TRACE(strSource.toStdString());
            ++nMessages;
            // The attributes belong to the start tag the reader stands on. They have to be taken
            // before readElementText, which moves on to the end tag.
            const QString strType = xml.attributes().value(QStringLiteral("type")).toString();
            const QString strText = xml.readElementText();
            // lupdate marks an entry that is unfinished or no longer used with a type; a finished
            // one has none.
            EXPECT_TRUE(strType.isEmpty()) << strType.toStdString();
            EXPECT_FALSE(strText.isEmpty());
            EXPECT_EQ(AcceleratorOf(strText), AcceleratorOf(strSource)) << strText.toStdString();
            QStringList sourceMarkers;
            QStringList textMarkers;
            for (const auto& match : markers.globalMatch(strSource))
                sourceMarkers << match.captured();
            for (const auto& match : markers.globalMatch(strText))
                textMarkers << match.captured();
            // Sorted because a translation may use the markers in another order: "%2 %1" is fine
            // for "%1 %2". A marker missing, added or used a different number of times still
            // fails.
            sourceMarkers.sort();
            textMarkers.sort();
            EXPECT_EQ(textMarkers, sourceMarkers) << strText.toStdString();
        }
    }
    // Broken XML ends the loop just as the real end does, so the error has to be asked for
    // afterwards.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Without a lower bound a file with no messages would pass, as the checks in the loop would
    // not run at all.
    EXPECT_GT(nMessages, 40);
}

// What a translator sees of each message of a .ts file, in its order:
// context, source, note, translation and whether it is finished. The
// places in the source are left out, so moving a text within the table
// changes nothing here.
std::vector<std::string> MessagesOf(const QString& strTs)
{
    QFile ts(strTs);
    // The failure is returned as a message, so it shows up in the caller's comparison and leaves
    // the list too short for its size check.
    if (!ts.open(QIODevice::ReadOnly))
        return {"cannot open " + strTs.toStdString()};
    QXmlStreamReader xml(&ts);
    std::vector<std::string> messages;
    QString strContext;
    QStringList message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            strContext = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts the message afresh with the context read last; the name of a context comes
            // before its messages.
            message = {strContext};
        } else if (xml.name() == QLatin1String("source") || xml.name() == QLatin1String("comment")) {
            // The element's name is put in front, so that a note cannot pass for a source text.
            message << xml.name().toString() + QLatin1Char('=') + xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The type is added even when empty and keeps its place in the line. Source A with the
            // finished translation B in context C becomes "C|source=A||B". The type is read before
            // the text, which moves the reader on.
            message << xml.attributes().value(QStringLiteral("type")).toString() << xml.readElementText();
            messages.push_back(message.join(QLatin1Char('|')).toStdString());
        }
    }
    if (xml.hasError())
        messages.push_back(xml.errorString().toStdString());
    return messages;
}

TEST(EnglishTranslation, HoldsEveryTextOfTheTableAndNoOther)
{
    // lupdate reading the table over a copy of the translation changes
    // nothing a translator sees: no text of the table is missing from it,
    // none it holds has left the table.
    const QString strTs = QStringLiteral(KOV_SOURCE_DIR "/translations/kovarine_en.ts");
    QTemporaryDir dir;
    // lupdate writes into the file it is given, so it gets a copy and the source tree stays as it
    // was.
    const QString strCopy = dir.filePath(QStringLiteral("kovarine_en.ts"));
    ASSERT_TRUE(QFile::copy(strTs, strCopy));
    // Split at every space, so a single option cannot itself contain one.
    QStringList arguments = QStringLiteral(KOV_LUPDATE_OPTIONS).split(QLatin1Char(' '));
    arguments << QStringLiteral(KOV_PLAYER_TEXTS) << QStringLiteral("-ts") << strCopy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(KOV_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(60000)) << lupdate.errorString().toStdString();
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const std::vector<std::string> expected = MessagesOf(strTs);
    // Two lists that are both nearly empty could be equal too; this shows that messages were
    // really read.
    EXPECT_GT(expected.size(), 40);
    EXPECT_EQ(MessagesOf(strCopy), expected);
}

} // namespace
} // namespace kov
