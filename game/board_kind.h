#pragma once

namespace kov {

// How the board on the table was laid, which decides the top ten a win on
// it enters: the plain shuffle, or a board the solver clears from the centre.
enum class BoardKind { Standard, NoGuess };

} // namespace kov
