#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kov {

// Record names live on disk as code page 932 bytes, while Qt and the
// Prompter speak UTF-8; these two calls are the only crossing point.

// Never fails: a byte sequence that is not valid CP932 (a save file edited
// by hand, a name cut in the middle of a double-byte character) shows as
// U+FFFD, one per bad byte, instead of stopping the window.
std::string SjisToUtf8(std::string_view strSjis);

// Empty when some character has no CP932 form, so the caller can refuse it.
std::optional<std::string> Utf8ToSjis(std::string_view strUtf8);

} // namespace kov
