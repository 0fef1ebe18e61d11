#pragma once

namespace kov {

// Answers --stats (a table per kind of board) and --stats=json on the
// console from the history, without a display, and ends the program
// there. Reads only: a history it cannot read is reported, never moved or
// made. Returns when the command line asks for no statistics.
void AnswerStatsCommand(int argc, char** argv);

} // namespace kov
