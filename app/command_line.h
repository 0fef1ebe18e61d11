#pragma once

namespace kov {

// Answers --help and --version on the console and ends the program there,
// before any window system is touched, so both work without a display.
// Returns when the game is to run.
void AnswerConsoleOptions(int argc, char** argv);

// Checks the command line once the application has taken its own options
// (-platform, -style and the like): anything else unknown, or any argument
// at all, ends the program with a message and status 1.
void RefuseUnknownOptions();

} // namespace kov
