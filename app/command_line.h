#pragma once

#include <QString>
#include <QStringList>

namespace kov {

// What is wrong with the command line (arguments[0] being the program), in
// one line; empty when the game may start. Qt's own options (-platform,
// -style and the others QApplication takes) are let through with their
// values. Touches no window system, so it works without a display.
QString CommandLineProblem(const QStringList& arguments);

// Answers --help, --version, --replay-text and --export-replay on the
// console and ends the program there; a wrong command line ends it with
// what is wrong, the --help hint and status 2. All of it before any window
// system is touched, so it works without a display. Returns when the game
// is to run: with the replay file it is to show (--replay FILE, or a file
// the desktop opens with the game), else empty.
QString AnswerConsoleOptions(int argc, char** argv);

} // namespace kov
