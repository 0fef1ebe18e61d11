/*
 * Feeds argument lists to CommandLineProblem and checks the text it returns: empty when the line
 * is acceptable, otherwise a message that names the offending argument. The parameter table at the
 * end drives the one test body, so a new rule is covered by adding a row there. The rows mix Qt's
 * own options with the game's, because both arrive on the same command line and neither kind may
 * be reported as unknown.
 */
#include <ostream>

#include <QStringList>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace kov {
namespace {

struct CommandLineCase {
    QStringList arguments;  // after the program's name
    const char* pszProblem; // a part of what is wrong; null when nothing is
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandLineCase. A failing row is then printed as a command line, such as "kovarine -platform
// offscreen", instead of as raw bytes.
void PrintTo(const CommandLineCase& line, std::ostream* pOut)
{
    *pOut << "kovarine " << line.arguments.join(QLatin1Char(' ')).toStdString();
}

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, NamesWhatIsWrongOrNothing)
{
    const CommandLineCase line = GetParam();
    // The program's name goes first, as in the list QCoreApplication::arguments() gives. The row
    // {"-platform"} is passed as {"kovarine", "-platform"}.
    const QString strProblem = CommandLineProblem(QStringList{QStringLiteral("kovarine")} + line.arguments);
    // Only a part of the message has to match, so the wording around it may change. A null problem
    // is stricter and demands an empty string, and any message that does come back is printed by
    // the failure.
    if (line.pszProblem)
        EXPECT_TRUE(strProblem.contains(QLatin1String(line.pszProblem))) << strProblem.toStdString();
    else
        EXPECT_EQ(strProblem.toStdString(), "");
}

// Several rows differ in one detail to pin down where a value ends. In "-platform offscreen
// --bogus" the word offscreen is consumed as a value and bogus is reported, while "-qwindowtitle
// --bogus" passes because --bogus is itself the value. "--export-replay last" has its first value
// but no file, which gives a message other than "Missing value".
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLine,
    testing::Values(
        CommandLineCase{{}, nullptr}, CommandLineCase{{QStringLiteral("--version")}, nullptr},
        CommandLineCase{{QStringLiteral("-h")}, nullptr},
        // Qt's own, with one dash or two, their values apart or after '='.
        CommandLineCase{{QStringLiteral("-platform"), QStringLiteral("offscreen")}, nullptr},
        CommandLineCase{{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse")},
                        nullptr},
        CommandLineCase{{QStringLiteral("-style=Fusion"), QStringLiteral("--stylesheet"), QStringLiteral("a.qss")},
                        nullptr},
        CommandLineCase{{QStringLiteral("-display"), QStringLiteral(":1"), QStringLiteral("-geometry"),
                         QStringLiteral("+0+0"), QStringLiteral("-nograb"), QStringLiteral("--version")},
                        nullptr},
        // Qt takes the next argument as the value, whatever it looks like.
        CommandLineCase{{QStringLiteral("-qwindowtitle"), QStringLiteral("--bogus")}, nullptr},
        CommandLineCase{{QStringLiteral("--bogus")}, "Unknown option 'bogus'"},
        CommandLineCase{{QStringLiteral("-bogus")}, "Unknown option 'bogus'"},
        CommandLineCase{{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
                        "Unknown option 'bogus'"},
        // Only -style, -stylesheet and -qmljsdebugger take "=value" in Qt.
        CommandLineCase{{QStringLiteral("-platform=offscreen")}, "Unknown option 'platform'"},
        CommandLineCase{{QStringLiteral("-reverse=yes")}, "Unknown option 'reverse'"},
        CommandLineCase{{QStringLiteral("-platform")}, "Missing value after '-platform'"},
        CommandLineCase{{QStringLiteral("--version=2")}, "Unexpected value after '--version'"},
        CommandLineCase{{QStringLiteral("level5")}, "Unexpected argument 'level5'"},
        CommandLineCase{{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("level5")},
                        "Unexpected argument 'level5'"},
        // A replay file, alone as the desktop passes it, or after --replay.
        CommandLineCase{{QStringLiteral("game.kovr")}, nullptr},
        CommandLineCase{{QStringLiteral("--replay"), QStringLiteral("game.kovr")}, nullptr},
        CommandLineCase{{QStringLiteral("--replay-text"), QStringLiteral("game.kovr")}, nullptr},
        CommandLineCase{{QStringLiteral("--export-replay"), QStringLiteral("last"), QStringLiteral("out.kovr")},
                        nullptr},
        CommandLineCase{{QStringLiteral("a.kovr"), QStringLiteral("b.kovr")}, "Unexpected argument 'b.kovr'"},
        CommandLineCase{{QStringLiteral("--replay"), QStringLiteral("a.kovr"), QStringLiteral("b.kovr")},
                        "Unexpected argument 'b.kovr'"},
        CommandLineCase{{QStringLiteral("--replay")}, "Missing value after '--replay'"},
        CommandLineCase{{QStringLiteral("--export-replay"), QStringLiteral("first"), QStringLiteral("out.kovr")},
                        "--export-replay writes the last game only"},
        CommandLineCase{{QStringLiteral("--export-replay"), QStringLiteral("last")}, "Missing the replay file"}));

} // namespace
} // namespace kov
