#pragma once

#include <string>
#include <string_view>

namespace kov {

// The rules of a player's name, on CP932 bytes.

// A name needs one byte above 32 somewhere; trailing blanks and control
// bytes do not count. (A CP932 trail byte is never 32 or less.)
bool IsBlankName(std::string_view strSjis);

// "%-12s": left-aligned, blanks up to twelve bytes, nothing cut.
std::string PadName(std::string_view strSjis);

// What the edit box lets through: CP932 text of at most twelve bytes.
bool FitsNameField(std::string_view strUtf8);

} // namespace kov
