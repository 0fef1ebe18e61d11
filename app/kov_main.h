#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QTimer>

#include "app/game_folders.h"
#include "app/game_session.h"
#include "app/qt_game_timer.h"
#include "game/level_table.h"
#include "render/picture_slots.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"

class QAction;
class QMenu;

namespace kov {

class LockWaitWindow;
class ReplayWatch;
class TdlgMessage;
class TfrmRecords;
class TfrmStatistics;
class ViewScreenWidget;

// The main window: a fixed window whose client area below the menu bar is
// the 632 x 434 play screen. The game session under it owns the game's
// state; the window turns Qt events into the session's verbs, paints what
// the painter composed and carries out what the game flow asks of a window.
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
    GameSession& Session() { return *m_pSession; }
    SaveFile& Save() { return m_pSession->Save(); }
    NoGuessFile& NoGuessRecords() { return m_pSession->NoGuessRecords(); }
    SaveLock& Lock() { return m_pSession->Lock(); }
    GameHistory& History() { return m_pSession->History(); }
    const PictureSlots& Pictures() const { return m_pictures; }
    MineField& Field() { return m_pSession->Field(); }
    GameFlow& Flow() { return m_pSession->Flow(); }
    const KeyboardPlay& Keys() const { return m_pSession->Keys(); }
    ScreenCanvas& Canvas() { return m_screen; }
    ScreenPainter& Painter() { return m_painter; }
    ViewScreenWidget& ViewScreen() { return *imgViewScreen; }
    PlayOptions& Options() { return m_pSession->Options(); }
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
    // Releases everything and ends the process with status -1, saving
    // nothing.
    [[noreturn]] void QuitWithoutSaving();
    bool FormClose();
    void ReleaseAll();

    // The design's handlers, each handing its event to the session.
    void Timer1Timer();
    void imgViewScreenMouseDown(Qt::MouseButton button, QPoint pt);
    void imgViewScreenMouseMove(QPoint pt);
    void imgViewScreenMouseUp(Qt::MouseButton button, QPoint pt);
    void mnuGameStartClick();
    void mnuGameRetryClick();
    void mnuGameReplayLastClick();
    void mnuViewZoomClick(int nZoom);
    void mnuRecordsClick();
    void mnuGameStatisticsClick();
    void mnuVersionClick();
    void actHintTriggered();

    void SetUpSound();
    void ShowSoundMenu();
    void HideHint();
    void ShowCursorMark();
    void FollowPresence();
    void EndReplay();
    void EnableOutsideReplay(bool bEnable);

    PictureSlots m_pictures;
    ScreenCanvas m_screen;
    ScreenPainter m_painter{m_screen, m_pictures};
    // Says why the game stands still while another copy keeps the lock.
    std::unique_ptr<LockWaitWindow> m_pLockWait;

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
    std::unique_ptr<QtGameTimer> m_pTimer;
    std::unique_ptr<GameSession> m_pSession;
    std::unique_ptr<ReplayWatch> m_pWatch;
    // The level on the table when a replay began, laid again at its end.
    int m_nLevelBeforeReplay = 0;
    std::function<TfrmRecords&()> m_fnRecords;
    std::function<TdlgMessage&()> m_fnMessage;
    // Made when first asked for, like the records window.
    std::unique_ptr<TfrmStatistics> m_pStatistics;
};

} // namespace kov
