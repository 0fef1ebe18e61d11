#include "app/kov_main.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "app/play_input.h"
#include "app/replay_watch.h"
#include "app/view_screen_widget.h"
#include "dialogs/kov_dlog.h"
#include "dialogs/shown_text.h"
#include "dialogs/version_notice.h"
#include "dialogs/kov_recs.h"
#include "dialogs/kov_stats.h"
#include "dialogs/lock_wait_window.h"
#include "dialogs/window_place.h"
#include "game/player_texts.h"
#include "render/cell_outline.h"
#include "render/compose_scale.h"

namespace kov {

namespace {

// Long enough to find the cell on the largest board, short enough not to
// stand over a board that has moved on.
constexpr int kHintShownMs = 2000;

} // namespace

TfrmKovMain::TfrmKovMain(const GameFolders& folders, Prompter& prompter, QWidget* pParent)
    // A fixed-size window offers no maximise action, only the system
    // menu, minimise and close.
    : QMainWindow(pParent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      // Composed at the screen's own resolution; every window keeps the
      // layout's sizes in Qt's device-independent pixels.
      m_screen(ComposeScale(qGuiApp->devicePixelRatio())), m_pLockWait(std::make_unique<LockWaitWindow>()),
      m_prompter(prompter), m_strDataFolder(folders.strData),
      m_pTimer(std::make_unique<QtGameTimer>([this] { Timer1Timer(); }))
{
    // The sound reports the end of a piece from a thread of its own; the
    // report is handled here, on the GUI thread.
    m_pSession = std::make_unique<GameSession>(
        folders.strRecords.toStdString(),
        SessionPorts{m_painter, m_painter, *this, *m_pTimer, m_prompter,
                     [this](const std::string& strText) { FatalError(strText); }},
        RealSoundPlayers([this](GuiTask task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); },
                         folders.strCache.toStdString()));
    m_pWatch = std::make_unique<ReplayWatch>(Field(), m_painter, m_pSession->Sound());
    Lock().SetWaitNotice(m_pLockWait.get());
    setWindowTitle(QString::fromUtf8(kTitleMainWindow));
    CreateMenus();
    CreateViewScreen();
    ConnectHandlers();
    FormCreate();
    // main read the zoom before any window could say what was wrong with
    // the options' file; this read finds the same and says it now.
    m_pSession->TellOptionNotices();
}

TfrmKovMain::~TfrmKovMain() = default;

void TfrmKovMain::AttachWindows(std::function<TfrmRecords&()> fnRecords, std::function<TdlgMessage&()> fnMessage)
{
    m_fnRecords = std::move(fnRecords);
    m_fnMessage = std::move(fnMessage);
}

void TfrmKovMain::FormCreate()
{
    // 1. The session seeded the generator the mine laying and the default
    //    records draw from.
    // 2. The folders came from the caller: data beside the binary or
    //    installed, records in the player's own data folder.
    // 3. Pictures.
    switch (m_pictures.LoadPictures(m_strDataFolder, m_screen.Scale())) {
    case PictureLoad::Loaded:
        break;
    case PictureLoad::NoMemory:
        FatalError(kTextOutOfMemory);
    case PictureLoad::FileFailed:
        FatalError(kTextImageLoadFailed);
    }
    // 4. Records and settings, under the lock that running copies share.
    if (!m_pSession->LoadRecords())
        QuitWithoutSaving();
    // 5.-6. Sound set-up; no music is current yet.
    SetUpSound();
    // 7. The last level is offered only when the records earn it.
    SetLevelNum(m_pSession->EarnedLevelNum());
    // 8.-10. The client area, the off-screen image and the visible image are
    //    632 x 434 from their construction (CreateViewScreen).
    // 11. The game flow starts idle, with no screen button under the mouse.
    // 12. The level last played, and the first board.
    // 14. ChangeLevel presents it too; the window position below does not
    //     touch the picture.
    m_pSession->ChangeLevel(m_pSession->FirstLevel());
    // 13.
    RestoreWindowPlace(*this, Save(), WindowId::Main);
    // 15. The title music.
    m_pSession->Sound().PlayBGM(kBgmTitle, false);
}

void TfrmKovMain::SetUpSound()
{
    // The SoundFont loads while the window shows; if it fails, the menu and
    // the warning come then.
    const auto onLateFailure = [this](bool bGoOn) {
        ShowSoundMenu();
        if (!bGoOn)
            FatalError(kTextGameCouldNotStart);
    };
    if (!m_pSession->Sound().SetUp(m_strDataFolder.toStdString(), m_prompter, onLateFailure))
        FatalError(kTextGameCouldNotStart);
    ShowSoundMenu();
}

void TfrmKovMain::ShowSoundMenu()
{
    const SoundMenu& menu = m_pSession->Sound().Menu();
    mnuOption->setEnabled(menu.bOptionEnabled);
    mnuOptBGM->setEnabled(menu.bBGMEnabled);
    mnuOptBGM->setChecked(menu.bBGMChecked);
    mnuOptSE->setEnabled(menu.bSEEnabled);
    mnuOptSE->setChecked(menu.bSEChecked);
}

void TfrmKovMain::SetLevelNum(int nLevelNum)
{
    Flow().SetLevelNum(nLevelNum);
    mnuLevelItems[kLevelCount - 1]->setVisible(nLevelNum == kLevelCount);
}

void TfrmKovMain::SetStartCaption(const std::string& strCaption) { mnuGameStart->setText(ShownText(strCaption)); }

void TfrmKovMain::EnableLevelAndRecords(bool bEnable)
{
    mnuLevel->setEnabled(bEnable);
    mnuRecords->setEnabled(bEnable);
    mnuGameReplayLast->setEnabled(bEnable);
}

void TfrmKovMain::ShowMessageDialog(const std::string& strTitle, const std::string& strMessage)
{
    TdlgMessage& dlgMessage = m_fnMessage();
    dlgMessage.SetTitle(ShownText(strTitle));
    dlgMessage.SetMessage(ShownText(strMessage));
    dlgMessage.exec();
}

void TfrmKovMain::ShowWinRecords(int nLevel, int nTime, BoardKind kind, bool bHintUsed, bool bRetry)
{
    m_fnRecords().ShowAfterWin(nLevel, nTime, kind, bHintUsed, bRetry);
}

void TfrmKovMain::RequestClose() { close(); }

void TfrmKovMain::LevelChanged(int nLevel)
{
    m_pSession->LevelChanged(nLevel);
    mnuLevelItems[static_cast<std::size_t>(nLevel)]->setChecked(true);
    ShowCursorMark();
}

void TfrmKovMain::Timer1Timer() { m_pSession->Tick(); }

// A replay shows presses of its own; the player's reach neither the replay
// nor the game behind it.
void TfrmKovMain::imgViewScreenMouseDown(Qt::MouseButton button, QPoint pt)
{
    if (!m_pWatch->IsOn())
        m_pSession->Press(ToMouseButton(button), pt.x(), pt.y());
}

void TfrmKovMain::imgViewScreenMouseMove(QPoint pt)
{
    // A leave is reported as a move to outside the screen.
    if (!m_pWatch->IsOn() && m_pSession->Hover(pt.x(), pt.y(), imgViewScreen->rect().contains(pt)))
        ShowCursorMark();
}

void TfrmKovMain::imgViewScreenMouseUp(Qt::MouseButton /*button*/, QPoint pt)
{
    if (!m_pWatch->IsOn())
        m_pSession->Release(pt.x(), pt.y());
}

void TfrmKovMain::mnuGameStartClick()
{
    if (m_pWatch->IsOn())
        EndReplay();
    else
        m_pSession->StartOrGiveUp();
}

void TfrmKovMain::mnuGameRetryClick()
{
    HideHint();
    m_pSession->RetryBoard();
}

void TfrmKovMain::mnuViewZoomClick(int nZoom)
{
    if (!m_pSession->Choose(PlayOption::Zoom, nZoom))
        return;
    // Qt sizes every window by the scale factor it read at start; changing
    // it in a running game would leave the windows already made behind.
    m_prompter.Ask(kTextZoomNextStart, kTitleZoom, PromptIcon::Information, PromptButtons::Ok);
}

void TfrmKovMain::mnuRecordsClick()
{
    m_fnRecords().ShowFromMenu(m_pSession->Level(), m_pSession->Kind());
}

void TfrmKovMain::mnuGameStatisticsClick()
{
    if (!m_pStatistics)
        m_pStatistics = std::make_unique<TfrmStatistics>(History(), m_prompter, windowIcon(), this);
    // Open during a game too: the clock stops while the player reads.
    Flow().RunPaused([this] {
        m_pStatistics->ShowStatistics(m_pSession->Level(), m_pSession->Kind());
        return true;
    });
}

void TfrmKovMain::actHintTriggered()
{
    HideHint();
    const std::optional<Deduction> hint = m_pSession->Hint();
    if (!hint)
        return;
    const BoardGeometry& geo = Field().Geometry();
    imgViewScreen->SetMark(hint->bMine ? CellMark::HintMine : CellMark::Hint,
                           CellOutline(geo, geo.ColumnOf(hint->nIndex), geo.RowOf(hint->nIndex)));
    m_hintTimer.start(kHintShownMs);
}

void TfrmKovMain::HideHint()
{
    m_hintTimer.stop();
    imgViewScreen->SetMark(CellMark::Hint, QPolygon());
    imgViewScreen->SetMark(CellMark::HintMine, QPolygon());
}

void TfrmKovMain::mnuVersionClick()
{
    Flow().RunPaused([this] {
        ShowVersionNotice(this);
        return true;
    });
}

void TfrmKovMain::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_pWatch->IsOn()) {
        if (m_pWatch->KeyPressed(*pEvent))
            pEvent->accept();
        else
            QMainWindow::keyPressEvent(pEvent);
        return;
    }
    // Keys that no child took come here, whatever has the focus; the menu
    // bar keeps its own while it is being worked from the keyboard.
    const std::optional<PlayKey> key = ToPlayKey(*pEvent);
    if (!key) {
        QMainWindow::keyPressEvent(pEvent);
        return;
    }
    // No modal window is up: Qt keeps the keys of a window it blocks.
    m_pSession->KeyDown(*key);
    ShowCursorMark();
    pEvent->accept();
}

void TfrmKovMain::ShowCursorMark()
{
    imgViewScreen->SetMark(CellMark::Cursor,
                           Keys().CursorShown()
                               ? CellOutline(Field().Geometry(), Keys().CursorColumn(), Keys().CursorRow())
                               : QPolygon());
}

void TfrmKovMain::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ActivationChange || pEvent->type() == QEvent::WindowStateChange)
        FollowPresence();
}

void TfrmKovMain::FollowPresence()
{
    m_pSession->FollowPresence(!isActiveWindow() || isMinimized());
}

void TfrmKovMain::closeEvent(QCloseEvent* pEvent)
{
    if (FormClose())
        pEvent->accept();
    else
        pEvent->ignore();
}

bool TfrmKovMain::FormClose()
{
    if (!m_pSession->ConfirmClose())
        return false;
    m_pSession->StopPlay();
    StoreWindowPlace(*this, Save(), WindowId::Main);
    m_pSession->SaveAtClose();
    ReleaseAll();
    return true;
}

void TfrmKovMain::FatalError(const std::string& strText)
{
    if (m_pTimer)
        m_pTimer->Stop();
    m_prompter.Ask(strText, kTitleError, PromptIcon::Error, PromptButtons::Ok);
    QuitWithoutSaving();
}

void TfrmKovMain::QuitWithoutSaving()
{
    ReleaseAll();
    // Ends here, without unwinding into a window system that is half torn
    // down; whatever was written so far must still come out.
    std::fflush(nullptr);
    std::_Exit(-1);
}

void TfrmKovMain::ReleaseAll()
{
    // The players go first: music may still be mixing into the effect
    // player's device. Nothing plays a cue after this, the timer included.
    if (m_pTimer)
        m_pTimer->Stop();
    m_pWatch.reset();
    if (m_pSession)
        m_pSession->ReleaseSound();
    m_pictures.Release();
}

} // namespace kov
