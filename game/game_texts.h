#pragma once

#include "game/ui_text.h"

namespace kov {

// Texts of the game flow, exactly as the player sees them. The gaps in the
// two dialog titles are ideographic spaces (U+3000).
inline constexpr const char* kTextStartItem = UiText("スタート(&S)");
inline constexpr const char* kTextGiveUpItem = UiText("ギブアップ(&G)");
inline constexpr const char* kTextGiveUpQuestion = UiText("ギブアップしますか？");
inline constexpr const char* kTextGiveUpTitle = UiText("ギブアップ");
inline constexpr const char* kTextRetryQuestion = UiText("このゲームをやめて、同じ盤面をはじめからやり直しますか？");
inline constexpr const char* kTextRetryTitle = UiText("同じ盤面でやり直し");
inline constexpr const char* kTextGameOverTitle = UiText("ゲーム　オーバー");
inline constexpr const char* kTextGameOverMessage = "Game Over !! ";
inline constexpr const char* kTextTimeOverTitle = UiText("タイム　オーバー");
inline constexpr const char* kTextTimeOverMessage = "Time Over !! ";
// The title of every warning box: a save that failed, a sound that cannot play.
inline constexpr const char* kTitleWarning = "警告";

} // namespace kov
