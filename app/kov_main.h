#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include "app/game_folders.h"
#include "app/play_options.h"
#include "app/qt_game_timer.h"
#include "game/game_flow.h"
#include "game/game_window.h"
#include "game/keyboard_play.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "game/prompter.h"
#include "game/random15.h"
#include "game/ui_text.h"
#include "records/game_history.h"
#include "records/no_guess_file.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "render/picture_slots.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"
#include "sound/sound_system.h"

class QAction;
class QMenu;

namespace kov {

class LockWaitWindow;
class ReplayWatch;
class TdlgMessage;
class TfrmRecords;
class TfrmStatistics;
class ViewScreenWidget;

inline constexpr const char* kTitleError = UiText("KOVARINE - エラー");
inline constexpr const char* kSaveFileName = "kov_save.dat";

// The main window: a fixed window whose client area below the menu bar is
// the 632 x 434 play screen, and the owner of the game's state. It turns Qt
// events into calls of the game flow and carries out what the game flow
// asks of a window.
class TfrmKovMain : public QMainWindow, public GameWindow {
    Q_OBJECT

public:
    // The pictures and sounds come from folders.strData, the save file, the
    // no-guess records and their one lock live in folders.strRecords. Every modal question, the fatal
    // one included, goes through prompter.
    TfrmKovMain(const GameFolders& folders, Prompter& prompter, QWidget* pParent = nullptr);
    ~TfrmKovMain() override;

    // The windows made after this one (they need its pictures and save
    // file), each asked for when the game hands an end over to it.
    void AttachWindows(std::function<TfrmRecords&()> fnRecords, std::function<TdlgMessage&()> fnMessage);

    // Shows the message, releases everything and ends the process with
    // status -1; nothing is saved.
    [[noreturn]] void FatalError(const std::string& strText);

    // Five levels hide the last one's menu item, six show it.
    void SetLevelNum(int nLevelNum);

    // Shows a finished game again on the board, while no game is on: the
    // menus that would start or change one stand still, the board takes no
    // press, and Escape or F2 lays the idle board of the level before.
    void WatchReplay(const FinishedGame& game);
    ReplayWatch& Watch() { return *m_pWatch; }

    // GameWindow
    void SetStartCaption(const std::string& strCaption) override;
    void EnableLevelAndRecords(bool bEnable) override;
    void ShowMessageDialog(const std::string& strTitle, const std::string& strMessage) override;
    void ShowWinRecords(int nLevel, int nTime, BoardKind kind, bool bHintUsed, bool bRetry) override;
    void RequestClose() override;
    void LevelChanged(int nLevel) override;

    // What the other windows are built on, and what the tests look into.
    // The menus are found by their object names.
    SaveFile& Save() { return m_save; }
    NoGuessFile& NoGuessRecords() { return m_noGuess; }
    SaveLock& Lock() { return m_lock; }
    GameHistory& History() { return m_history; }
    const PictureSlots& Pictures() const { return m_pictures; }
    MineField& Field() { return m_field; }
    GameFlow& Flow() { return *m_pFlow; }
    const KeyboardPlay& Keys() const { return *m_pKeys; }
    ScreenCanvas& Canvas() { return m_screen; }
    ScreenPainter& Painter() { return m_painter; }
    ViewScreenWidget& ViewScreen() { return *imgViewScreen; }
    PlayOptions& Options() { return m_options; }
    QAction& LevelItem(int nLevel) { return *mnuLevelItems[static_cast<std::size_t>(nLevel)]; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void CreateMenus();
    void CreateViewScreen();
    void ConnectHandlers();
    void FormCreate();
    void LoadSaveAtStart();
    // Asked once the lock's patience at start has run out: true to wait
    // again, false to quit.
    bool WaitAgainForTheLock();
    // Releases everything and ends the process with status -1, saving
    // nothing.
    [[noreturn]] void QuitWithoutSaving();
    void CheckFinalHardAtStart();
    int FirstLevel() const;
    bool FormClose();
    void SaveSettingsAtClose();
    void ReleaseAll();

    void SetUpSound();
    void ShowSoundMenu();
    void mnuViewZoomClick(int nZoom);
    void TellOptionNotices();
    void mnuRecordsClick();
    void mnuGameStatisticsClick();
    void actHintTriggered();
    void HideHint();
    void mnuVersionClick();
    void ShowCursorMark();
    void FollowPresence();
    void mnuGameReplayLastClick();
    void EndReplay();
    void EnableOutsideReplay(bool bEnable);

    PlayOptions m_options;
    Random15 m_rng;
    PictureSlots m_pictures;
    ScreenCanvas m_screen;
    ScreenPainter m_painter{m_screen, m_pictures};
    MineField m_field;
    // Says why the game stands still while another copy keeps the lock.
    std::unique_ptr<LockWaitWindow> m_pLockWait;
    SaveLock m_lock;
    SaveFile m_save;
    NoGuessFile m_noGuess;
    GameHistory m_history;

    ViewScreenWidget* imgViewScreen = nullptr;
    QMenu* mnuGame = nullptr;
    QAction* mnuGameStart = nullptr;
    QAction* mnuGameRetry = nullptr;
    QAction* mnuGameReplayLast = nullptr;
    QAction* mnuGameChording = nullptr;
    QAction* mnuGamePauseInactive = nullptr;
    QAction* mnuGameNoGuess = nullptr;
    QAction* mnuGameStatistics = nullptr;
    QAction* mnuGameExit = nullptr;
    QMenu* mnuLevel = nullptr;
    // mnuLevelVeryEasy .. mnuLevelFinalHard, indexed by level.
    std::array<QAction*, kLevelCount> mnuLevelItems{};
    QAction* mnuRecords = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuOptBGM = nullptr;
    QAction* mnuOptSE = nullptr;
    QMenu* mnuView = nullptr;
    // 100 %, 200 %, 300 %.
    std::array<QAction*, kMaxZoom> mnuViewZoomItems{};
    QAction* mnuVersion = nullptr;
    // H: no menu item of its own, so the menus stay as the game has them.
    QAction* actHint = nullptr;
    // A hint stays outlined this long, or until the next press.
    QTimer m_hintTimer;

    Prompter& m_prompter;
    QString m_strDataFolder;
    std::unique_ptr<SoundSystem> m_pSound;
    std::unique_ptr<QtGameTimer> m_pTimer;
    std::unique_ptr<GameFlow> m_pFlow;
    std::unique_ptr<KeyboardPlay> m_pKeys;
    std::unique_ptr<ReplayWatch> m_pWatch;
    // The level on the table when a replay began, laid again at its end.
    int m_nLevelBeforeReplay = 0;
    std::function<TfrmRecords&()> m_fnRecords;
    std::function<TdlgMessage&()> m_fnMessage;
    // Made when first asked for, like the records window.
    std::unique_ptr<TfrmStatistics> m_pStatistics;
};

} // namespace kov
