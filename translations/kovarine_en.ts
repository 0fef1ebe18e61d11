<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja">
<context>
    <name>kov</name>
    <message>
        <location filename="../game/level_table.h" line="29"/>
        <source>Very Easy(&amp;0)</source>
        <translation>&amp;0 Very Easy</translation>
    </message>
    <message>
        <location filename="../game/level_table.h" line="29"/>
        <source>Easy(&amp;1)</source>
        <translation>&amp;1 Easy</translation>
    </message>
    <message>
        <location filename="../game/level_table.h" line="29"/>
        <source>Normal(&amp;2)</source>
        <translation>&amp;2 Normal</translation>
    </message>
    <message>
        <location filename="../game/level_table.h" line="30"/>
        <source>Hard(&amp;3)</source>
        <translation>&amp;3 Hard</translation>
    </message>
    <message>
        <location filename="../game/level_table.h" line="30"/>
        <source>VeryHeard(&amp;4)</source>
        <translation>&amp;4 Very Hard</translation>
    </message>
    <message>
        <location filename="../game/level_table.h" line="30"/>
        <source>Final Hard(&amp;5)</source>
        <translation>&amp;5 Final Hard</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="31"/>
        <source>KOVARINE を終了します！</source>
        <translation>Exit KOVARINE?</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="32"/>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="33"/>
        <source>レベルアップしました！更に苦しんでね☆</source>
        <translation>Level up! Final Hard is open. Now suffer some more ☆</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="34"/>
        <source>KOVARINE - レベルアップ</source>
        <translation>KOVARINE - Level Up</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="35"/>
        <source>表示倍率は次回の起動から有効になります。</source>
        <translation>The new zoom takes effect the next time KOVARINE starts.</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="36"/>
        <source>表示倍率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="43"/>
        <source>もう少し待ちますか？「いいえ」で終了します。</source>
        <translation>Wait a little longer? No quits the game.</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="44"/>
        <source>KOVARINE - 待機</source>
        <translation>KOVARINE - Waiting</translation>
    </message>
    <message>
        <location filename="../app/kov_main.h" line="38"/>
        <source>KOVARINE - エラー</source>
        <translation>KOVARINE - Error</translation>
    </message>
    <message>
        <location filename="../dialogs/version_notice.cpp" line="12"/>
        <source>バージョン情報</source>
        <translation>About KOVARINE</translation>
    </message>
    <message>
        <location filename="../game/game_texts.h" line="9"/>
        <source>スタート(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <location filename="../game/game_texts.h" line="10"/>
        <source>ギブアップ(&amp;G)</source>
        <translation>&amp;Give Up</translation>
    </message>
    <message>
        <location filename="../game/game_texts.h" line="11"/>
        <source>ギブアップしますか？</source>
        <translation>Give up?</translation>
    </message>
    <message>
        <location filename="../game/game_texts.h" line="12"/>
        <source>ギブアップ</source>
        <translation>Give Up</translation>
    </message>
    <message>
        <location filename="../game/game_texts.h" line="13"/>
        <source>ゲーム&#x3000;オーバー</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <location filename="../game/game_texts.h" line="15"/>
        <source>タイム&#x3000;オーバー</source>
        <translation>Time&apos;s Up</translation>
    </message>
    <message>
        <location filename="../game/mine_field.h" line="74"/>
        <source>メモリ確保に失敗しました！</source>
        <translation>Out of memory!</translation>
    </message>
    <message>
        <location filename="../records/kov_inpt.cpp" line="48"/>
        <source>名前を入力してください！</source>
        <translation>Please enter your name!</translation>
    </message>
    <message>
        <location filename="../records/kov_inpt.cpp" line="49"/>
        <source>入力エラー</source>
        <translation>No Name</translation>
    </message>
    <message>
        <location filename="../records/kov_recs.cpp" line="57"/>
        <source>KOVARINE - 順位変更</source>
        <translation>KOVARINE - Rank Changed</translation>
    </message>
    <message>
        <location filename="../records/record_store.cpp" line="13"/>
        <source>他の人が記録を出したため、順位が、
10 位より下になってしまいました。</source>
        <translation>Someone else set a record meanwhile,
so yours has dropped out of the top ten.</translation>
    </message>
    <message>
        <location filename="../records/record_store.cpp" line="14"/>
        <source>他の人が記録を出したため、順位が、
%1 位から %2 位に変わりました。</source>
        <translation>Someone else set a record meanwhile,
so yours moved from place %1 to place %2.</translation>
    </message>
    <message>
        <location filename="../records/file_io.h" line="15"/>
        <source>ファイル読み込みに失敗しました！</source>
        <translation>Could not read the save file!</translation>
    </message>
    <message>
        <location filename="../records/file_io.h" line="16"/>
        <source>ファイル作成に失敗しました！</source>
        <translation>Could not create the save file!</translation>
    </message>
    <message>
        <location filename="../records/file_io.h" line="17"/>
        <source>ファイル書き込みに失敗しました！</source>
        <translation>Could not write the save file!</translation>
    </message>
    <message>
        <location filename="../records/file_io.h" line="18"/>
        <source>は、セーブファイルではありません！</source>
        <translation>is not a save file!</translation>
    </message>
    <message>
        <location filename="../records/file_io.h" line="37"/>
        <source>通常のファイルではありません</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <location filename="../records/save_file.h" line="17"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../render/picture_slots.h" line="13"/>
        <source>イメージ読み込みに失敗しました！</source>
        <translation>Could not load the pictures!</translation>
    </message>
    <message>
        <location filename="../sound/sound_system.h" line="18"/>
        <source>サウンドが一部または全て演奏できません。
ゲームを開始しますか？</source>
        <translation>Some or all of the sounds cannot be played.
Start the game anyway?</translation>
    </message>
    <message>
        <location filename="../sound/sound_system.h" line="19"/>
        <source>KOVARINE - 警告</source>
        <translation>KOVARINE - Warning</translation>
    </message>
    <message>
        <location filename="../sound/sound_system.h" line="21"/>
        <source>ゲームが開始できませんでした！</source>
        <translation>The game could not start!</translation>
    </message>
    <message>
        <location filename="../records/file_io.cpp" line="15"/>
        <source>フォルダ %1 のあるディスクがいっぱいです。</source>
        <translation>The disk that holds the folder %1 is full.</translation>
    </message>
    <message>
        <location filename="../records/save_lock.h" line="12"/>
        <source>他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。</source>
        <translation>Another copy of KOVARINE keeps the records files in use (KOV_WIN_MUTEX).</translation>
    </message>
</context>
<context>
    <name>kov::LockWaitWindow</name>
    <message>
        <location filename="../records/lock_wait_window.cpp" line="13"/>
        <source>他の KOVARINE が記録を保存しています…</source>
        <translation>Another copy of KOVARINE is saving its records…</translation>
    </message>
</context>
<context>
    <name>kov::TfrmInputName</name>
    <message>
        <location filename="../records/kov_inpt.cpp" line="62"/>
        <source>KOVARINE  -  名前入力</source>
        <translation>KOVARINE - Enter Your Name</translation>
    </message>
</context>
<context>
    <name>kov::TfrmKovMain</name>
    <message>
        <location filename="../app/kov_main.cpp" line="107"/>
        <source>ゲーム(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="111"/>
        <source>数字クリックで周りを開く</source>
        <translation>Open around numbers</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="112"/>
        <source>非アクティブ時は一時停止</source>
        <translation>Pause when inactive</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="113"/>
        <source>運に頼らない盤面</source>
        <translation>No-guess boards</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="120"/>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="122"/>
        <source>レベル(&amp;L)</source>
        <translation>&amp;Level</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="135"/>
        <source>記録(&amp;R)...</source>
        <translation>&amp;Records...</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="138"/>
        <source>サウンド(&amp;S)</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="139"/>
        <source>BGM(&amp;M)</source>
        <translation>&amp;Music</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="141"/>
        <source>効果音(&amp;S)</source>
        <translation>&amp;Sound Effects</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="144"/>
        <source>表示(&amp;I)</source>
        <translation>V&amp;iew</translation>
    </message>
    <message>
        <location filename="../app/kov_main.cpp" line="156"/>
        <source>バージョン情報(&amp;V)...</source>
        <translation>&amp;Version...</translation>
    </message>
</context>
<context>
    <name>kov::TfrmRecords</name>
    <message>
        <location filename="../records/kov_recs.cpp" line="72"/>
        <source>ヒントを使ったので記録なし</source>
        <translation>Hint used: no record</translation>
    </message>
    <message>
        <location filename="../records/kov_recs.cpp" line="141"/>
        <source>KOVARINE  -  記録</source>
        <translation>KOVARINE - Records</translation>
    </message>
    <message>
        <location filename="../records/kov_recs.cpp" line="141"/>
        <source>KOVARINE  -  記録（運に頼らない盤面）</source>
        <translation>KOVARINE - Records (No-guess)</translation>
    </message>
</context>
</TS>
