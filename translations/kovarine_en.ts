<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja">
<context>
    <name>kov</name>
    <message>
        <location filename="../game/player_texts.h" line="47"/>
        <source>Very Easy(&amp;0)</source>
        <translation>&amp;0 Very Easy</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="48"/>
        <source>Easy(&amp;1)</source>
        <translation>&amp;1 Easy</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="49"/>
        <source>Normal(&amp;2)</source>
        <translation>&amp;2 Normal</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="50"/>
        <source>Hard(&amp;3)</source>
        <translation>&amp;3 Hard</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="51"/>
        <source>VeryHeard(&amp;4)</source>
        <translation>&amp;4 Very Hard</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="52"/>
        <source>Final Hard(&amp;5)</source>
        <translation>&amp;5 Final Hard</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="81"/>
        <source>KOVARINE を終了します！</source>
        <translation>Exit KOVARINE?</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="82"/>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="83"/>
        <source>レベルアップしました！更に苦しんでね☆</source>
        <translation>Level up! Final Hard is open. Now suffer some more ☆</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="84"/>
        <source>KOVARINE - レベルアップ</source>
        <translation>KOVARINE - Level Up</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="85"/>
        <source>表示倍率は次回の起動から有効になります。</source>
        <translation>The new zoom takes effect the next time KOVARINE starts.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="86"/>
        <source>表示倍率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="197"/>
        <source>もう少し待ちますか？「いいえ」で終了します。</source>
        <translation>Wait a little longer? No quits the game.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="198"/>
        <source>KOVARINE - 待機</source>
        <translation>KOVARINE - Waiting</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="89"/>
        <source>KOVARINE - エラー</source>
        <translation>KOVARINE - Error</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="99"/>
        <source>バージョン情報</source>
        <translation>About KOVARINE</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="34"/>
        <source>スタート(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="35"/>
        <source>ギブアップ(&amp;G)</source>
        <translation>&amp;Give Up</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="72"/>
        <source>ギブアップしますか？</source>
        <translation>Give up?</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="71"/>
        <source>ギブアップ</source>
        <translation>Give Up</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="74"/>
        <source>このゲームをやめて、同じ盤面をはじめからやり直しますか？</source>
        <translation>Leave this game and play the same board again from the start?</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="73"/>
        <source>同じ盤面でやり直し</source>
        <translation>Retry the Same Board</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="75"/>
        <source>ゲーム&#x3000;オーバー</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="77"/>
        <source>タイム&#x3000;オーバー</source>
        <translation>Time&apos;s Up</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="90"/>
        <source>メモリ確保に失敗しました！</source>
        <translation>Out of memory!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="135"/>
        <source>名前を入力してください！</source>
        <translation>Please enter your name!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="136"/>
        <source>入力エラー</source>
        <translation>No Name</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="119"/>
        <source>KOVARINE - 順位変更</source>
        <translation>KOVARINE - Rank Changed</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="121"/>
        <source>他の人が記録を出したため、順位が、
10 位より下になってしまいました。</source>
        <translation>Someone else set a record meanwhile,
so yours has dropped out of the top ten.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="123"/>
        <source>他の人が記録を出したため、順位が、
%1 位から %2 位に変わりました。</source>
        <translation>Someone else set a record meanwhile,
so yours moved from place %1 to place %2.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="187"/>
        <source>ファイル読み込みに失敗しました！</source>
        <translation>Could not read the save file!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="188"/>
        <source>ファイル作成に失敗しました！</source>
        <translation>Could not create the save file!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="189"/>
        <source>ファイル書き込みに失敗しました！</source>
        <translation>Could not write the save file!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="190"/>
        <source>は、セーブファイルではありません！</source>
        <translation>is not a save file!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="193"/>
        <source>通常のファイルではありません</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="186"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="32"/>
        <source>ゲーム(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="37"/>
        <source>同じ盤面でやり直し</source>
        <comment>menu item</comment>
        <translation>Retry the same board</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="38"/>
        <source>前回のゲームを再生(&amp;L)</source>
        <translation>Replay &amp;Last Game</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="39"/>
        <source>数字クリックで周りを開く</source>
        <translation>Open around numbers</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="40"/>
        <source>非アクティブ時は一時停止</source>
        <translation>Pause when inactive</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="43"/>
        <source>統計(&amp;T)...</source>
        <translation>Statis&amp;tics...</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="44"/>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="45"/>
        <source>レベル(&amp;L)</source>
        <translation>&amp;Level</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="53"/>
        <source>記録(&amp;R)...</source>
        <translation>&amp;Records...</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="54"/>
        <source>サウンド(&amp;S)</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="55"/>
        <source>BGM(&amp;M)</source>
        <translation>&amp;Music</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="56"/>
        <source>効果音(&amp;S)</source>
        <translation>&amp;Sound Effects</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="57"/>
        <source>表示(&amp;I)</source>
        <translation>V&amp;iew</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="58"/>
        <source>バージョン情報(&amp;V)...</source>
        <translation>&amp;Version...</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="91"/>
        <source>イメージ読み込みに失敗しました！</source>
        <translation>Could not load the pictures!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="93"/>
        <source>サウンドが一部または全て演奏できません。
ゲームを開始しますか？</source>
        <translation>Some or all of the sounds cannot be played.
Start the game anyway?</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="94"/>
        <source>KOVARINE - 警告</source>
        <translation>KOVARINE - Warning</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="96"/>
        <source>ゲームが開始できませんでした！</source>
        <translation>The game could not start!</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="111"/>
        <source>KOVARINE  -  記録</source>
        <translation>KOVARINE - Records</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="112"/>
        <source>KOVARINE  -  記録（運に頼らない盤面）</source>
        <translation>KOVARINE - Records (No-guess)</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="114"/>
        <source>ヒントを使ったので記録なし</source>
        <translation>Hint used: no record</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="115"/>
        <source>やり直した盤面なので記録なし</source>
        <translation>Retried board: no record</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="116"/>
        <source>リプレイを見る(&amp;W)</source>
        <translation>&amp;Watch Replay</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="118"/>
        <source>リプレイを保存(&amp;S)...</source>
        <translation>&amp;Save Replay As...</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="127"/>
        <source>KOVARINE  -  名前入力</source>
        <translation>KOVARINE - Enter Your Name</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="139"/>
        <source>KOVARINE  -  統計</source>
        <translation>KOVARINE  -  Statistics</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="140"/>
        <source>選んだレベルをリセット(&amp;L)...</source>
        <translation>Reset the chosen &amp;level...</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="141"/>
        <source>すべてリセット(&amp;A)...</source>
        <translation>Reset &amp;all...</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="142"/>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="143"/>
        <source>統計のリセット</source>
        <translation>Reset the statistics</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="146"/>
        <source>%1（%2）の統計をリセットしますか？
トップ10の記録はそのまま残ります。</source>
        <translation>Reset the statistics of %1 (%2)?
The top-ten records stay as they are.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="148"/>
        <source>すべてのレベルの統計をリセットしますか？
トップ10の記録はそのまま残ります。</source>
        <translation>Reset the statistics of every level?
The top-ten records stay as they are.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="179"/>
        <source>リプレイファイルではありません。</source>
        <translation>This is not a replay file.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="180"/>
        <source>リプレイファイルが大きすぎます。</source>
        <translation>The replay file is too large.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="181"/>
        <source>このリプレイファイルは新しい版のKOVARINEで作られました。</source>
        <translation>This replay file was made by a newer version of KOVARINE.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="182"/>
        <source>リプレイファイルが壊れています。</source>
        <translation>The replay file is damaged.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="199"/>
        <source>他の KOVARINE が記録を保存しています…</source>
        <translation>Another copy of KOVARINE is saving its records…</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="210"/>
        <source>設定ファイル %1 を読み込めません（%2）。
このファイルはそのままにし、設定の変更は終了するまで有効です。</source>
        <translation>Cannot read the settings file %1 (%2).
The file is left as it is; changes to the settings last until the game ends.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="212"/>
        <source>設定をファイル %1 に保存できません（%2）。
変更した設定は終了するまで有効です。</source>
        <translation>Cannot save the settings to the file %1 (%2).
Changed settings last until the game ends.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="214"/>
        <source>設定ファイルにしては大きすぎます</source>
        <translation>too large for a settings file</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="215"/>
        <source>設定ファイルの形式ではありません</source>
        <translation>not in the settings file format</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="204"/>
        <source>履歴のデータベースが壊れているか、KOVARINE のものではないため、別の名前で残して新しく始めました。</source>
        <translation>The history database was damaged or not KOVARINE&apos;s own, so it was kept under another name and a new one was started.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="205"/>
        <source>履歴のデータベースに書き込めないため、ゲームの履歴は残りません。記録（トップ10）はこれまで通り保存されます。</source>
        <translation>The history database cannot be written, so games are not added to the history. The records (top ten) are saved as always.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="202"/>
        <source>KOVARINE - 履歴</source>
        <translation>KOVARINE - History</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="161"/>
        <source>まだゲームの記録がありません。</source>
        <translation>No game played yet.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="162"/>
        <source>前回</source>
        <translation>Last game</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="163"/>
        <source>同じ盤面の再挑戦</source>
        <translation>retry of the same board</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="164"/>
        <source>ヒントあり</source>
        <translation>hint used</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="165"/>
        <source>クリック</source>
        <translation>clicks</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="166"/>
        <source>クリア</source>
        <translation>Cleared</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="167"/>
        <source>ゲームオーバー</source>
        <translation>Game over</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="168"/>
        <source>タイムオーバー</source>
        <translation>Time over</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="149"/>
        <source>ゲーム数</source>
        <translation>Played</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="150"/>
        <source>勝ち</source>
        <translation>Won</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="151"/>
        <source>負け</source>
        <translation>Lost</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="152"/>
        <source>時間切れ</source>
        <translation>Time over</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="153"/>
        <source>勝率</source>
        <translation>Win rate</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="154"/>
        <source>最速タイム</source>
        <translation>Best time</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="155"/>
        <source>平均クリアタイム</source>
        <translation>Average winning time</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="156"/>
        <source>最高 3BV/秒</source>
        <translation>Best 3BV/s</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="157"/>
        <source>最高 IOE</source>
        <translation>Best IOE</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="158"/>
        <source>現在の連勝</source>
        <translation>Current winning streak</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="159"/>
        <source>最長連勝</source>
        <translation>Longest winning streak</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="160"/>
        <source>通常の盤面</source>
        <translation>Standard boards</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="42"/>
        <source>運に頼らない盤面</source>
        <translation>No-guess boards</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="194"/>
        <source>フォルダ %1 のあるディスクがいっぱいです。</source>
        <translation>The disk that holds the folder %1 is full.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="196"/>
        <source>他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。</source>
        <translation>Another copy of KOVARINE keeps the records files in use (KOV_WIN_MUTEX).</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="171"/>
        <source>KOVARINE - 再生 x%1</source>
        <translation>KOVARINE - Replay x%1</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="172"/>
        <source>KOVARINE - 再生 x%1 (一時停止)</source>
        <translation>KOVARINE - Replay x%1 (paused)</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="174"/>
        <source>再生できるゲームがまだありません。</source>
        <translation>There is no finished game to replay yet.</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="176"/>
        <source>この記録にはリプレイがありません。
(リプレイ機能より前の記録か、履歴に残っていないゲームです)</source>
        <translation>This record has no replay.
(It was made before replays were kept, or its game is no longer in the history.)</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="173"/>
        <source>KOVARINE - リプレイ</source>
        <translation>KOVARINE - Replay</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="177"/>
        <source>リプレイを保存</source>
        <translation>Save Replay</translation>
    </message>
    <message>
        <location filename="../game/player_texts.h" line="178"/>
        <source>KOVARINE リプレイ (*.kovr)</source>
        <translation>KOVARINE replays (*.kovr)</translation>
    </message>
</context>
</TS>
