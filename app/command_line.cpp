#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

namespace kov {

namespace {

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("A minesweeper on one large hexagon of small hexagonal cells.\n"
                       "Records are kept in $XDG_DATA_HOME/kovarine (~/.local/share/kovarine)."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Answered before this parser runs (app/stats_command.h); listed here for --help.
    parser.addOption(QCommandLineOption(QStringLiteral("stats"),
                                        QStringLiteral("Print the statistics of every level as a table, or as JSON "
                                                       "with --stats=json, and exit.")));
}

} // namespace

void AnswerConsoleOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeOptions(parser);
    // Options meant for the window system are not known yet; they are
    // checked once QApplication has taken them.
    parser.parse(arguments);
    if (!parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("version")))
        return;
    QCoreApplication console(argc, argv);
    parser.process(console); // prints and exits
}

void RefuseUnknownOptions()
{
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(*QCoreApplication::instance());
    const QStringList extra = parser.positionalArguments();
    if (!extra.isEmpty()) {
        std::fprintf(stderr, "%s takes no arguments: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(extra.join(QLatin1Char(' '))));
        std::exit(1);
    }
}

} // namespace kov
