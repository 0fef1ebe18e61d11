#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "app/replay_command.h"

namespace kov {

namespace {

// Every option of the game's own, in the order --help lists them: the one
// place a new one goes. Its value is checked in ReadGameOptions, and one
// that prints and ends is named in AnswersOnTheConsole.
void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("A minesweeper on one large hexagon of small hexagonal cells.\n"
                       "Records are kept in $XDG_DATA_HOME/kovarine (~/.local/share/kovarine)."));
    // Qt's own options are single-dash words too; an unknown one is then
    // named whole instead of letter by letter.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    // Answered before this parser runs (app/stats_command.h); listed here for --help.
    parser.addOption(QCommandLineOption(QStringLiteral("stats"),
                                        QStringLiteral("Print the statistics of every level as a table, or as JSON "
                                                       "with --stats=json, and exit.")));
    parser.addOption(QCommandLineOption(QStringLiteral("replay"),
                                        QStringLiteral("Watch the game in a replay file (.kovr). A replay file "
                                                       "given without an option is watched too."),
                                        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QStringLiteral("replay-text"),
                                        QStringLiteral("Print a replay file as text: a header of 'key: value' "
                                                       "lines, then '<ms> <button> <j> <k>' for each press."),
                                        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QStringLiteral("export-replay"),
                                        QStringLiteral("Write the last finished game to a replay file: "
                                                       "--export-replay last FILE."),
                                        QStringLiteral("last")));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A replay file to watch."),
                                 QStringLiteral("[file]"));
}

bool AnswersOnTheConsole(const QCommandLineParser& parser)
{
    for (const char* pszName : {"help", "help-all", "version", "replay-text", "export-replay"}) {
        if (parser.isSet(QLatin1String(pszName)))
            return true;
    }
    return false;
}

enum class QtValue {
    None,
    Next,         // the next argument, whatever it looks like
    NextOrJoined, // or after '=' in the same argument
};

struct QtOption {
    const char* pszName;
    QtValue value;
};

// The options QApplication and its X11 platform take out of the command line
// themselves (Qt 6.4), each with one dash or two. They are let through with
// their values; anything else must be the game's, since whatever Qt leaves
// would otherwise reach the window as an argument it never reads.
constexpr QtOption kQtOptions[] = {
    {"platform", QtValue::Next},
    {"platformpluginpath", QtValue::Next},
    {"platformtheme", QtValue::Next},
    {"plugin", QtValue::Next},
    {"qwindowgeometry", QtValue::Next},
    {"qwindowtitle", QtValue::Next},
    {"qwindowicon", QtValue::Next},
    {"session", QtValue::Next},
    {"style", QtValue::NextOrJoined},
    {"stylesheet", QtValue::NextOrJoined},
    {"qmljsdebugger", QtValue::NextOrJoined},
    {"reverse", QtValue::None},
    {"widgetcount", QtValue::None},
    {"testability", QtValue::None},
    // The X11 platform's.
    {"display", QtValue::Next},
    {"geometry", QtValue::Next},
    {"title", QtValue::Next},
    {"icon", QtValue::Next},
    {"name", QtValue::Next},
    {"visual", QtValue::Next},
    {"nograb", QtValue::None},
    {"dograb", QtValue::None},
};

// Qt's option strArgument is, or null; bJoinedValue tells whether it
// carries its value after '='.
const QtOption* QtOptionOf(const QString& strArgument, bool& bJoinedValue)
{
    if (!strArgument.startsWith(QLatin1Char('-')))
        return nullptr;
    QStringView name = QStringView(strArgument).mid(strArgument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype nEquals = name.indexOf(QLatin1Char('='));
    bJoinedValue = nEquals >= 0;
    if (bJoinedValue)
        name = name.left(nEquals);
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.pszName))
            return !bJoinedValue || option.value == QtValue::NextOrJoined ? &option : nullptr;
    }
    return nullptr;
}

// The arguments meant for the game: Qt's options and their values left out,
// as QApplication will take them. A Qt option without its value is a
// problem already.
struct GameArguments {
    QStringList arguments;
    QString strProblem;
};

GameArguments LeaveOutQtOptions(const QStringList& arguments)
{
    GameArguments game;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool bJoinedValue = false;
        const QtOption* pOption = i > 0 ? QtOptionOf(arguments[i], bJoinedValue) : nullptr;
        if (!pOption) {
            game.arguments << arguments[i];
            continue;
        }
        if (pOption->value == QtValue::None || bJoinedValue)
            continue;
        if (++i == arguments.size())
            game.strProblem = QStringLiteral("Missing value after '%1'.").arg(arguments.last());
    }
    return game;
}

// Reads the game's options into parser; the problem, if any, is returned.
QString ReadGameOptions(const GameArguments& game, QCommandLineParser& parser)
{
    if (!game.strProblem.isEmpty())
        return game.strProblem;
    if (!parser.parse(game.arguments))
        return parser.errorText();
    const QStringList files = parser.positionalArguments();
    const bool bExport = parser.isSet(QStringLiteral("export-replay"));
    if (bExport && parser.value(QStringLiteral("export-replay")) != QLatin1String("last"))
        return QStringLiteral("--export-replay writes the last game only: --export-replay last FILE.");
    if (bExport && files.isEmpty())
        return QStringLiteral("Missing the replay file after '--export-replay last'.");
    // One file: the replay an export writes, or the one a desktop opens,
    // which is a replay by its name or at least a file.
    const bool bWatches = parser.isSet(QStringLiteral("replay")) || parser.isSet(QStringLiteral("replay-text"));
    const qsizetype nAllowed = bWatches ? 0 : 1;
    if (files.size() > nAllowed)
        return QStringLiteral("Unexpected argument '%1'.").arg(files.at(nAllowed));
    if (!bExport && !files.isEmpty() && !files.first().endsWith(QLatin1String(".kovr"), Qt::CaseInsensitive) &&
        !QFileInfo(files.first()).isFile())
        return QStringLiteral("Unexpected argument '%1'.").arg(files.first());
    return {};
}

} // namespace

QString CommandLineProblem(const QStringList& arguments)
{
    QCommandLineParser parser;
    DescribeOptions(parser);
    return ReadGameOptions(LeaveOutQtOptions(arguments), parser);
}

QString AnswerConsoleOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeOptions(parser);
    const GameArguments game = LeaveOutQtOptions(arguments);
    const QString strProblem = ReadGameOptions(game, parser);
    if (!strProblem.isEmpty()) {
        // Named as the player called it, so the hint can be typed back.
        const QByteArray program = QFileInfo(arguments.value(0, QStringLiteral("kovarine"))).fileName().toLocal8Bit();
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.constData(),
                     strProblem.toLocal8Bit().constData(), program.constData());
        std::exit(2);
    }
    if (!AnswersOnTheConsole(parser)) {
        const QStringList files = parser.positionalArguments();
        return parser.isSet(QStringLiteral("replay")) ? parser.value(QStringLiteral("replay")) : files.value(0);
    }
    // Help names the program from the application; nothing else is needed.
    int nProgramOnly = 1;
    QCoreApplication console(nProgramOnly, argv);
    if (parser.isSet(QStringLiteral("replay-text")))
        AnswerReplayText(parser.value(QStringLiteral("replay-text")));
    if (parser.isSet(QStringLiteral("export-replay")))
        AnswerExportReplay(parser.positionalArguments().first());
    parser.process(game.arguments); // prints and exits
    return {};
}

} // namespace kov
