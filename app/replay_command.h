#pragma once

#include <QString>

namespace kov {

// The console's replay commands, answered without a display; each ends the
// program: 0 when done, 1 with the reason on stderr when not. A
// QCoreApplication must exist, for the translations.

// --replay-text FILE: the replay as text on stdout.
[[noreturn]] void AnswerReplayText(const QString& strFile);

// --export-replay last FILE: the last finished game in the history, as a
// replay file. Reads the history only: one it cannot read is reported,
// never moved or made.
[[noreturn]] void AnswerExportReplay(const QString& strFile);

} // namespace kov
