#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/ui_text.h"

namespace kov {

// The failures the record files report, in the words the save file has
// always used; the files of our own say the same.
inline constexpr const char* kReadFailed = UiText("ファイル読み込みに失敗しました！");
inline constexpr const char* kCreateFailed = UiText("ファイル作成に失敗しました！");
inline constexpr const char* kWriteFailed = UiText("ファイル書き込みに失敗しました！");
inline constexpr const char* kNotSaveFile = UiText("は、セーブファイルではありません！");

// The refusal of a file that is not what its name says. The path goes in
// the middle of the sentence, so the sentence is put in the player's
// language here rather than where it is shown.
std::string NotSaveFileText(const std::string& strPath);

enum class ReadResult { Read, Missing, Failed };

// Up to nSize bytes from the start of the file; fewer when it is shorter.
// Non-blocking, so that a pipe planted under the name cannot stop the game:
// with no writer it reads as empty.
ReadResult ReadFileStart(const std::string& strPath, std::size_t nSize, std::vector<std::uint8_t>& bytes);

// Makes the file anew with these bytes, whole or not at all: a link under
// the name is followed, and the file is made where its target would be.
// 0, or 1 with kCreateFailed or kWriteFailed in strMessage.
int CreateWholeFile(const std::string& strPath, std::span<const std::uint8_t> bytes, std::string& strMessage);

// Replaces the first bytes.size() bytes of the existing file; bytes past
// them survive, and so do the file's mode and owner, and a link stays a
// link. A write that cannot finish leaves the old file whole, except where
// the folder allows no temporary file and the file is written in place; one
// torn there is removed. A file that has gone is not made again. False on
// failure.
bool RewriteFile(const std::string& strPath, std::span<const std::uint8_t> bytes);

} // namespace kov
