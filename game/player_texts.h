#pragma once

#include <array>

namespace kov {

// Every text the player reads, in one table. The game is written in
// Japanese, its own language, and these are the sources; UiText marks a
// text for the translation tools (the build tells lupdate to read it as
// QT_TR_NOOP, so every text here is filed under the context "kov"). A
// text without the mark is shown as written in every language: the reason
// stands beside it. Put a text in the player's language with Translated()
// (game/text_translation.h) or, for a widget, ShownText()
// (dialogs/shown_text.h).

// Words that stand in two places whose English differs. The note keeps
// the two translations apart, and goes along to the lookup.
struct NotedText {
    const char* pszSource;
    const char* pszNote;
};

constexpr const char* UiText(const char* pszSource) { return pszSource; }
constexpr NotedText UiText(const char* pszSource, const char* pszNote) { return {pszSource, pszNote}; }

// The game's English flourishes (the play screen's labels, the name
// entry's cheers, the records window's title) are part of its look, drawn
// in its own lettering, and read the same in every language.

// The main window. The program's name is its title in every language.
inline constexpr const char* kTitleMainWindow = "KOVARINE";
inline constexpr const char* kTextGameMenu = UiText("ゲーム(&G)");
// The Game menu's first item turns into the give-up item while a game runs.
inline constexpr const char* kTextStartItem = UiText("スタート(&S)");
inline constexpr const char* kTextGiveUpItem = UiText("ギブアップ(&G)");
// The same words title the retry question, where English capitalises them.
inline constexpr NotedText kTextRetryItem = UiText("同じ盤面でやり直し", "menu item");
inline constexpr const char* kTextReplayLastItem = UiText("前回のゲームを再生(&L)");
inline constexpr const char* kTextChordingItem = UiText("数字クリックで周りを開く");
inline constexpr const char* kTextPauseInactiveItem = UiText("非アクティブ時は一時停止");
// Also the statistics window's name for the second kind of board.
inline constexpr const char* kTextNoGuessBoards = UiText("運に頼らない盤面");
inline constexpr const char* kTextStatisticsItem = UiText("統計(&T)...");
inline constexpr const char* kTextExitItem = UiText("終了(&X)");
inline constexpr const char* kTextLevelMenu = UiText("レベル(&L)");
// The Level menu's items; the menu keeps its own spelling of level 4.
inline constexpr const char* kTextVeryEasyItem = UiText("Very Easy(&0)");
inline constexpr const char* kTextEasyItem = UiText("Easy(&1)");
inline constexpr const char* kTextNormalItem = UiText("Normal(&2)");
inline constexpr const char* kTextHardItem = UiText("Hard(&3)");
inline constexpr const char* kTextVeryHardItem = UiText("VeryHeard(&4)");
inline constexpr const char* kTextFinalHardItem = UiText("Final Hard(&5)");
inline constexpr const char* kTextRecordsMenu = UiText("記録(&R)...");
inline constexpr const char* kTextSoundMenu = UiText("サウンド(&S)");
inline constexpr const char* kTextMusicItem = UiText("BGM(&M)");
inline constexpr const char* kTextSoundEffectsItem = UiText("効果音(&S)");
inline constexpr const char* kTextViewMenu = UiText("表示(&I)");
inline constexpr const char* kTextVersionMenu = UiText("バージョン情報(&V)...");

// The play screen's labels, drawn in the game's lettering.
inline constexpr const char* kTextTimeLabel = "Time:";
inline constexpr const char* kTextRestLabel = "Rest:";
inline constexpr const char* kTextLevelLabel = "Level:";
inline constexpr const char* kTextStartButton = "S T A R T !!";
inline constexpr const char* kTextGiveUpButton = "GIVE UP !!";
inline constexpr const char* kTextExitButton = " E  X  I  T";

// The game's questions and its end. The gaps in the two end titles are
// ideographic spaces (U+3000); the end messages are the game's cheers.
// Also the statistics' column and result for a game given up.
inline constexpr const char* kTextGiveUp = UiText("ギブアップ");
inline constexpr const char* kTextGiveUpQuestion = UiText("ギブアップしますか？");
inline constexpr const char* kTextRetryTitle = UiText("同じ盤面でやり直し");
inline constexpr const char* kTextRetryQuestion = UiText("このゲームをやめて、同じ盤面をはじめからやり直しますか？");
inline constexpr const char* kTextGameOverTitle = UiText("ゲーム　オーバー");
inline constexpr const char* kTextGameOverMessage = "Game Over !! ";
inline constexpr const char* kTextTimeOverTitle = UiText("タイム　オーバー");
inline constexpr const char* kTextTimeOverMessage = "Time Over !! ";
// The button of the end message, drawn like the rest of that dialog.
inline constexpr const char* kTextMessageOk = "OK";
inline constexpr const char* kTextCloseQuestion = UiText("KOVARINE を終了します！");
inline constexpr const char* kTitleClose = UiText("終了");
inline constexpr const char* kTextLevelUp = UiText("レベルアップしました！更に苦しんでね☆");
inline constexpr const char* kTitleLevelUp = UiText("KOVARINE - レベルアップ");
inline constexpr const char* kTextZoomNextStart = UiText("表示倍率は次回の起動から有効になります。");
inline constexpr const char* kTitleZoom = UiText("表示倍率");

// What stops the game, and the sounds it can start without.
inline constexpr const char* kTitleError = UiText("KOVARINE - エラー");
inline constexpr const char* kTextOutOfMemory = UiText("メモリ確保に失敗しました！");
inline constexpr const char* kTextImageLoadFailed = UiText("イメージ読み込みに失敗しました！");
inline constexpr const char* kTextSoundWarning =
    UiText("サウンドが一部または全て演奏できません。\nゲームを開始しますか？");
inline constexpr const char* kTitleSoundWarning = UiText("KOVARINE - 警告");
// Said when the sound warning is answered No.
inline constexpr const char* kTextGameCouldNotStart = UiText("ゲームが開始できませんでした！");

// The version notice, as the game has always shown it.
inline constexpr const char* kTitleVersion = UiText("バージョン情報");
inline constexpr const char* kTextVersionNotice = "KOVARINE for Windows\n<< Ver.%1 >>\n\n(C) 2026 The KOVARINE Team";

// The records window: the title over the table, the cheer for a new
// record, the rows as they read before the records are in, and the name
// held in a new record's row while its name is typed.
inline constexpr const char* kTextRecordsTitle = "Records  -- %1 -- ";
inline constexpr const char* kTextGameClear = "Game Clear !! ";
inline constexpr const char* kTextEmptyRowName = "------------ ";
inline constexpr const char* kTextEmptyRowTime = "99:59:99 ";
inline constexpr const char* kTextNameBeingTyped = "－－－－－－";
inline constexpr const char* kTextRecordsClose = "C  L  O  S  E";
inline constexpr const char* kTitleRecords = UiText("KOVARINE  -  記録");
inline constexpr const char* kTitleNoGuessRecords = UiText("KOVARINE  -  記録（運に頼らない盤面）");
// In the place of the cheer, for a win that enters no table.
inline constexpr const char* kTextHintUsedNoRecord = UiText("ヒントを使ったので記録なし");
inline constexpr const char* kTextRetriedNoRecord = UiText("やり直した盤面なので記録なし");
inline constexpr const char* kTextWatchReplayItem = UiText("リプレイを見る(&W)");
// Also the statistics window's button.
inline constexpr const char* kTextSaveReplayItem = UiText("リプレイを保存(&S)...");
inline constexpr const char* kTitleRankChange = UiText("KOVARINE - 順位変更");
inline constexpr const char* kTextRankLost =
    UiText("他の人が記録を出したため、順位が、\n10 位より下になってしまいました。");
inline constexpr const char* kTextRankMoved =
    UiText("他の人が記録を出したため、順位が、\n%1 位から %2 位に変わりました。");

// The name entry: its cheers and buttons in the game's lettering, the
// rank as an English ordinal, first to tenth.
inline constexpr const char* kTitleNameEntry = UiText("KOVARINE  -  名前入力");
inline constexpr const char* kTextCongratulations = "Congraturations !! ";
inline constexpr const char* kTextYourRecord = "Your Record %1 !!! ";
inline constexpr std::array<const char*, 10> kTextRankOrdinals{"1st", "2nd", "3rd", "4th", "5th",
                                                               "6th", "7th", "8th", "9th", "10th"};
inline constexpr const char* kTextInputYourName = "Input Your Name ! ";
inline constexpr const char* kTextNameCancel = "C A N C E L";
inline constexpr const char* kTextNameEntry = "E N T R Y !!";
inline constexpr const char* kTextNoName = UiText("名前を入力してください！");
inline constexpr const char* kTitleInputError = UiText("入力エラー");

// The statistics window and the last game's line.
inline constexpr const char* kTitleStatistics = UiText("KOVARINE  -  統計");
inline constexpr const char* kTextResetLevelButton = UiText("選んだレベルをリセット(&L)...");
inline constexpr const char* kTextResetAllButton = UiText("すべてリセット(&A)...");
inline constexpr const char* kTextCloseButton = UiText("閉じる(&C)");
inline constexpr const char* kTitleResetStatistics = UiText("統計のリセット");
// %1 is the level, %2 the kind of board.
inline constexpr const char* kTextResetLevelQuestion =
    UiText("%1（%2）の統計をリセットしますか？\nトップ10の記録はそのまま残ります。");
inline constexpr const char* kTextResetAllQuestion =
    UiText("すべてのレベルの統計をリセットしますか？\nトップ10の記録はそのまま残ります。");
inline constexpr const char* kTextPlayed = UiText("ゲーム数");
inline constexpr const char* kTextWon = UiText("勝ち");
inline constexpr const char* kTextLost = UiText("負け");
inline constexpr const char* kTextTimedOut = UiText("時間切れ");
inline constexpr const char* kTextWinRate = UiText("勝率");
inline constexpr const char* kTextBestTime = UiText("最速タイム");
inline constexpr const char* kTextAverageWinTime = UiText("平均クリアタイム");
inline constexpr const char* kTextBestBbbvPerSecond = UiText("最高 3BV/秒");
inline constexpr const char* kTextBestIoe = UiText("最高 IOE");
inline constexpr const char* kTextCurrentStreak = UiText("現在の連勝");
inline constexpr const char* kTextLongestStreak = UiText("最長連勝");
inline constexpr const char* kTextStandardBoards = UiText("通常の盤面");
inline constexpr const char* kTextNoGamePlayed = UiText("まだゲームの記録がありません。");
inline constexpr const char* kTextLastGame = UiText("前回");
inline constexpr const char* kTextRetryOfSameBoard = UiText("同じ盤面の再挑戦");
inline constexpr const char* kTextHinted = UiText("ヒントあり");
inline constexpr const char* kTextClicks = UiText("クリック");
inline constexpr const char* kTextCleared = UiText("クリア");
inline constexpr const char* kTextGameOver = UiText("ゲームオーバー");
inline constexpr const char* kTextTimeOver = UiText("タイムオーバー");

// Replays: watching one, and the refusals of a replay file.
inline constexpr const char* kTextReplayTitle = UiText("KOVARINE - 再生 x%1");
inline constexpr const char* kTextReplayPaused = UiText("KOVARINE - 再生 x%1 (一時停止)");
inline constexpr const char* kTitleReplay = UiText("KOVARINE - リプレイ");
inline constexpr const char* kTextNoGameYet = UiText("再生できるゲームがまだありません。");
inline constexpr const char* kTextNoReplay =
    UiText("この記録にはリプレイがありません。\n(リプレイ機能より前の記録か、履歴に残っていないゲームです)");
inline constexpr const char* kTextSaveReplayTitle = UiText("リプレイを保存");
inline constexpr const char* kTextReplayFilter = UiText("KOVARINE リプレイ (*.kovr)");
inline constexpr const char* kReplayNotReplay = UiText("リプレイファイルではありません。");
inline constexpr const char* kReplayTooLarge = UiText("リプレイファイルが大きすぎます。");
inline constexpr const char* kReplayNewerVersion = UiText("このリプレイファイルは新しい版のKOVARINEで作られました。");
inline constexpr const char* kReplayDamaged = UiText("リプレイファイルが壊れています。");

// The records files: the failures in the words the save file has always
// used, which the files of our own say as well, and the lock.
inline constexpr const char* kTitleWarning = UiText("警告");
inline constexpr const char* kReadFailed = UiText("ファイル読み込みに失敗しました！");
inline constexpr const char* kCreateFailed = UiText("ファイル作成に失敗しました！");
inline constexpr const char* kWriteFailed = UiText("ファイル書き込みに失敗しました！");
inline constexpr const char* kNotSaveFile = UiText("は、セーブファイルではありません！");
// Said instead of the system's reason for a pipe or a device under a
// file's name, the options' file among them.
inline constexpr const char* kNotRegularFile = UiText("通常のファイルではありません");
inline constexpr const char* kFolderFull = UiText("フォルダ %1 のあるディスクがいっぱいです。");
inline constexpr const char* kTextLockHeld =
    UiText("他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。");
inline constexpr const char* kTextWaitAgain = UiText("もう少し待ちますか？「いいえ」で終了します。");
inline constexpr const char* kTitleWaitAgain = UiText("KOVARINE - 待機");
inline constexpr const char* kTextLockWait = UiText("他の KOVARINE が記録を保存しています…");

// The history database.
inline constexpr const char* kTitleHistory = UiText("KOVARINE - 履歴");
inline constexpr const char* kTextHistoryMovedAside =
    UiText("履歴のデータベースが壊れているか、KOVARINE のものではないため、別の名前で残して新しく始めました。");
inline constexpr const char* kTextHistoryNotWritten = UiText(
    "履歴のデータベースに書き込めないため、ゲームの履歴は残りません。記録（トップ10）はこれまで通り保存されます。");

// The options' file; %1 is the file, %2 the cause.
inline constexpr const char* kTextSettingsNotRead =
    UiText("設定ファイル %1 を読み込めません（%2）。\n"
           "このファイルはそのままにし、設定の変更は終了するまで有効です。");
inline constexpr const char* kTextSettingsNotSaved = UiText("設定をファイル %1 に保存できません（%2）。\n"
                                                            "変更した設定は終了するまで有効です。");
inline constexpr const char* kCauseTooLarge = UiText("設定ファイルにしては大きすぎます");
inline constexpr const char* kCauseNotSettings = UiText("設定ファイルの形式ではありません");

} // namespace kov
