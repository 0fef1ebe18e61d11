#pragma once

namespace kov {

// Texts of the game flow, exactly as the player sees them. The gaps in the
// two dialog titles are ideographic spaces (U+3000).
inline constexpr const char* kTextStartItem = "スタート(&S)";
inline constexpr const char* kTextGiveUpItem = "ギブアップ(&G)";
inline constexpr const char* kTextGiveUpQuestion = "ギブアップしますか？";
inline constexpr const char* kTextGiveUpTitle = "ギブアップ";
inline constexpr const char* kTextGameOverTitle = "ゲーム　オーバー";
inline constexpr const char* kTextGameOverMessage = "Game Over !! ";
inline constexpr const char* kTextTimeOverTitle = "タイム　オーバー";
inline constexpr const char* kTextTimeOverMessage = "Time Over !! ";
// The title of every warning box: a save that failed, a sound that cannot play.
inline constexpr const char* kTitleWarning = "警告";

} // namespace kov
