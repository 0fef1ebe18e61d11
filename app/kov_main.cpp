#include "app/kov_main.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>

#include "app/view_screen_widget.h"
#include "dialogs/kov_dlog.h"
#include "dialogs/shown_text.h"
#include "dialogs/version_notice.h"
#include "game/game_texts.h"
#include "records/file_io.h"
#include "records/kov_recs.h"
#include "records/kov_stats.h"
#include "records/lock_wait_window.h"
#include "records/record_tables.h"
#include "records/window_place.h"
#include "render/cell_outline.h"
#include "render/compose_scale.h"

namespace kov {

namespace {

const char* const kLevelObjectNames[kLevelCount] = {"mnuLevelVeryEasy", "mnuLevelEasy",     "mnuLevelNormal",
                                                    "mnuLevelHard",     "mnuLevelVeryHard", "mnuLevelFinalHard"};

constexpr const char* kTextCloseQuestion = UiText("KOVARINE を終了します！");
constexpr const char* kTitleClose = UiText("終了");
constexpr const char* kTextLevelUp = UiText("レベルアップしました！更に苦しんでね☆");
constexpr const char* kTitleLevelUp = UiText("KOVARINE - レベルアップ");
constexpr const char* kTextZoomNextStart = UiText("表示倍率は次回の起動から有効になります。");
constexpr const char* kTitleZoom = UiText("表示倍率");
constexpr const char* kTextWaitAgain = UiText("もう少し待ちますか？「いいえ」で終了します。");
constexpr const char* kTitleWaitAgain = UiText("KOVARINE - 待機");

// Long enough to find the cell on the largest board, short enough not to
// stand over a board that has moved on.
constexpr int kHintShownMs = 2000;

template <typename T>
T* Named(T* pObject, const char* pszName)
{
    pObject->setObjectName(QString::fromLatin1(pszName));
    return pObject;
}

MouseButton ToMouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    default:
        return mbMiddle;
    }
}

std::optional<PlayKey> ToPlayKey(const QKeyEvent& event)
{
    // Held arrows walk on; a held Space or F would open or mark again and
    // again, so only their first press counts. Keys with Ctrl, Alt or Meta
    // belong to the menus and the desktop.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up:
        return PlayKey::Up;
    case Qt::Key_Down:
        return PlayKey::Down;
    case Qt::Key_Left:
        return PlayKey::Left;
    case Qt::Key_Right:
        return PlayKey::Right;
    case Qt::Key_Space:
        return event.isAutoRepeat() ? std::nullopt : std::optional(PlayKey::Open);
    case Qt::Key_F:
        return event.isAutoRepeat() ? std::nullopt : std::optional(PlayKey::Mark);
    default:
        return std::nullopt;
    }
}

} // namespace

TfrmKovMain::TfrmKovMain(const GameFolders& folders, Prompter& prompter, QWidget* pParent)
    // A fixed-size window offers no maximise action, only the system
    // menu, minimise and close.
    : QMainWindow(pParent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      // Composed at the screen's own resolution; every window keeps the
      // layout's sizes in Qt's device-independent pixels.
      m_screen(ComposeScale(qGuiApp->devicePixelRatio())),
      m_field(m_rng, m_painter, [this](const std::string& strText) { FatalError(strText); }),
      m_pLockWait(std::make_unique<LockWaitWindow>()), m_lock(folders.strRecords.toStdString()),
      m_save((folders.strRecords + QLatin1Char('/') + QLatin1String(kSaveFileName)).toStdString(), m_rng),
      m_noGuess((folders.strRecords + QLatin1Char('/') + QLatin1String(kNoGuessFileName)).toStdString(),
                static_cast<std::uint32_t>(std::time(nullptr))),
      m_history((folders.strRecords + QLatin1Char('/') + QLatin1String(kHistoryFileName)).toStdString(), prompter),
      m_prompter(prompter), m_strDataFolder(folders.strData)
{
    m_lock.SetWaitNotice(m_pLockWait.get());
    setWindowTitle(QStringLiteral("KOVARINE"));
    CreateMenus();
    CreateViewScreen();
    // Media players report the end of a piece from a thread of their own;
    // the report is handled here, on the GUI thread.
    m_pSound = std::make_unique<SoundSystem>(
        m_save.m_Settings[settings::bMusic], m_save.m_Settings[settings::bSoundEffect],
        RealSoundBackEnds(
            [this](EndNotifier::Task task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); },
            folders.strCache.toStdString()));
    m_pTimer = std::make_unique<QtGameTimer>([this] { m_pFlow->Tick(); });
    m_pFlow = std::make_unique<GameFlow>(m_field, m_painter, *this, *m_pTimer, *m_pSound, m_prompter);
    m_pFlow->SetChording(m_options.Chording());
    m_pFlow->SetRecorder(&m_history);
    m_pKeys = std::make_unique<KeyboardPlay>(*m_pFlow, m_field);
    m_field.SetNoGuessLaying(m_options.NoGuess());
    ConnectHandlers();
    FormCreate();
    // main read the zoom before any window could say what was wrong with
    // the options' file; this read finds the same and says it now.
    TellOptionNotices();
}

TfrmKovMain::~TfrmKovMain() = default;

void TfrmKovMain::AttachWindows(std::function<TfrmRecords&()> fnRecords, std::function<TdlgMessage&()> fnMessage)
{
    m_fnRecords = std::move(fnRecords);
    m_fnMessage = std::move(fnMessage);
}

void TfrmKovMain::CreateMenus()
{
    QMenuBar* mnuKovMenu = Named(menuBar(), "mnuKovMenu");

    mnuGame = Named(mnuKovMenu->addMenu(tr("ゲーム(&G)")), "mnuGame");
    mnuGameStart = Named(mnuGame->addAction(ShownText(kTextStartItem)), "mnuGameStart");
    mnuGameStart->setShortcut(QKeySequence(Qt::Key_F2));
    mnuGameRetry = Named(mnuGame->addAction(tr("同じ盤面でやり直し")), "mnuGameRetry");
    mnuGameRetry->setShortcut(QKeySequence(Qt::Key_F3));
    Named(mnuGame->addSeparator(), "mnuGameBar1");
    mnuGameChording = Named(mnuGame->addAction(tr("数字クリックで周りを開く")), "mnuGameChording");
    mnuGamePauseInactive = Named(mnuGame->addAction(tr("非アクティブ時は一時停止")), "mnuGamePauseInactive");
    mnuGameNoGuess = Named(mnuGame->addAction(tr("運に頼らない盤面")), "mnuGameNoGuess");
    for (QAction* pItem : {mnuGameChording, mnuGamePauseInactive, mnuGameNoGuess})
        pItem->setCheckable(true);
    mnuGameChording->setChecked(m_options.Chording());
    mnuGamePauseInactive->setChecked(m_options.PauseWhenInactive());
    mnuGameNoGuess->setChecked(m_options.NoGuess());
    mnuGameStatistics = Named(mnuGame->addAction(tr("統計(&T)...")), "mnuGameStatistics");
    mnuGameStatistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Named(mnuGame->addSeparator(), "mnuGameBar2");
    mnuGameExit = Named(mnuGame->addAction(tr("終了(&X)")), "mnuGameExit");

    mnuLevel = Named(mnuKovMenu->addMenu(tr("レベル(&L)")), "mnuLevel");
    auto* pLevelGroup = new QActionGroup(this);
    pLevelGroup->setExclusive(true);
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        QAction* pItem = Named(mnuLevel->addAction(ShownText(kLevelMenuCaption[static_cast<std::size_t>(nLevel)])),
                               kLevelObjectNames[nLevel]);
        pItem->setCheckable(true);
        pLevelGroup->addAction(pItem);
        mnuLevelItems[static_cast<std::size_t>(nLevel)] = pItem;
    }
    mnuLevelItems[kDefaultLevel]->setChecked(true);

    // Records and the version notice sit on the bar itself and act at once.
    mnuRecords = Named(mnuKovMenu->addAction(tr("記録(&R)...")), "mnuRecords");
    mnuRecords->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    mnuOption = Named(mnuKovMenu->addMenu(tr("サウンド(&S)")), "mnuOption");
    mnuOptBGM = Named(mnuOption->addAction(tr("BGM(&M)")), "mnuOptBGM");
    mnuOptBGM->setCheckable(true);
    mnuOptSE = Named(mnuOption->addAction(tr("効果音(&S)")), "mnuOptSE");
    mnuOptSE->setCheckable(true);

    mnuView = Named(mnuKovMenu->addMenu(tr("表示(&I)")), "mnuView");
    auto* pZoomGroup = new QActionGroup(this);
    pZoomGroup->setExclusive(true);
    for (int nZoom = 1; nZoom <= kMaxZoom; ++nZoom) {
        QAction* pItem = mnuView->addAction(QStringLiteral("%1 %").arg(nZoom * 100));
        pItem->setObjectName(QStringLiteral("mnuViewZoom%1").arg(nZoom * 100));
        pItem->setCheckable(true);
        pItem->setChecked(nZoom == m_options.Zoom());
        pZoomGroup->addAction(pItem);
        mnuViewZoomItems[static_cast<std::size_t>(nZoom - 1)] = pItem;
    }

    mnuVersion = Named(mnuKovMenu->addAction(tr("バージョン情報(&V)...")), "mnuVersion");

    actHint = Named(new QAction(this), "actHint");
    actHint->setShortcut(QKeySequence(Qt::Key_H));
    addAction(actHint);
}

void TfrmKovMain::CreateViewScreen()
{
    imgViewScreen = Named(new ViewScreenWidget(m_screen.ViewScreen(), m_screen.Scale(), this), "imgViewScreen");
    setCentralWidget(imgViewScreen);
    // The play screen has a fixed size and the window follows it, whatever
    // height the menu bar takes on this desktop.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A repaint at once makes the screen show the whole visible copy before
    // the game goes on; what it shows already needs no second paint.
    m_screen.SetViewChangedHandler([this](const QRect& rect, bool bAtOnce) {
        if (bAtOnce)
            imgViewScreen->RepaintPending();
        else
            imgViewScreen->UpdateChanged(rect);
    });
}

void TfrmKovMain::ConnectHandlers()
{
    connect(mnuGameStart, &QAction::triggered, this, [this] { m_pFlow->StartOrGiveUp(); });
    connect(mnuGameRetry, &QAction::triggered, this, [this] {
        HideHint();
        m_pFlow->RetryBoard();
    });
    connect(mnuGameExit, &QAction::triggered, this, &QWidget::close);
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        connect(mnuLevelItems[static_cast<std::size_t>(nLevel)], &QAction::triggered, this,
                [this, nLevel] { m_pFlow->ChangeLevel(nLevel); });
    }
    connect(mnuOptBGM, &QAction::triggered, this, [this] {
        m_pSound->mnuOptBGMClick();
        ShowSoundMenu();
    });
    connect(mnuOptSE, &QAction::triggered, this, [this] {
        m_pSound->mnuOptSEClick();
        ShowSoundMenu();
    });
    connect(mnuGameChording, &QAction::toggled, this, [this](bool bOn) {
        m_options.SetChording(bOn);
        TellOptionNotices();
        m_pFlow->SetChording(bOn);
    });
    connect(mnuGamePauseInactive, &QAction::toggled, this, [this](bool bOn) {
        m_options.SetPauseWhenInactive(bOn);
        TellOptionNotices();
        FollowPresence();
    });
    connect(mnuGameNoGuess, &QAction::toggled, this, [this](bool bOn) {
        m_options.SetNoGuess(bOn);
        TellOptionNotices();
        m_field.SetNoGuessLaying(bOn);
    });
    for (int nZoom = 1; nZoom <= kMaxZoom; ++nZoom) {
        connect(mnuViewZoomItems[static_cast<std::size_t>(nZoom - 1)], &QAction::triggered, this,
                [this, nZoom] { mnuViewZoomClick(nZoom); });
    }
    connect(mnuRecords, &QAction::triggered, this, &TfrmKovMain::mnuRecordsClick);
    connect(mnuGameStatistics, &QAction::triggered, this, &TfrmKovMain::mnuGameStatisticsClick);
    connect(mnuVersion, &QAction::triggered, this, &TfrmKovMain::mnuVersionClick);
    connect(actHint, &QAction::triggered, this, &TfrmKovMain::actHintTriggered);
    m_hintTimer.setSingleShot(true);
    connect(&m_hintTimer, &QTimer::timeout, this, &TfrmKovMain::HideHint);
    // Whatever the press does, the board may have moved on from the hint.
    connect(imgViewScreen, &ViewScreenWidget::mousePressed, this, &TfrmKovMain::HideHint);

    connect(imgViewScreen, &ViewScreenWidget::mousePressed, this, [this](Qt::MouseButton button, QPoint pt) {
        m_pFlow->Press(ToMouseButton(button), pt.x(), pt.y());
    });
    connect(imgViewScreen, &ViewScreenWidget::mouseMoved, this, [this](QPoint pt) {
        // The mouse takes over from the keys once it moves over the screen
        // (a leave is reported as a move to outside it).
        if (imgViewScreen->rect().contains(pt) && m_pKeys->CursorShown()) {
            m_pKeys->HideCursor();
            ShowCursorMark();
        }
        m_pFlow->Hover(pt.x(), pt.y());
    });
    connect(imgViewScreen, &ViewScreenWidget::mouseReleased, this,
            [this](Qt::MouseButton, QPoint pt) { m_pFlow->Release(pt.x(), pt.y()); });
}

void TfrmKovMain::FormCreate()
{
    // 1. One seed per run; the mine laying and the default records draw
    //    from this generator.
    m_rng.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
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
    LoadSaveAtStart();
    // The history of every game, beside the records but never needed by
    // them: whatever becomes of it, the game goes on.
    m_history.OpenAtStart();
    // 5.-6. Sound set-up; no music is current yet.
    SetUpSound();
    // 7. The last level is offered only when the records earn it.
    CheckFinalHardAtStart();
    // 8.-10. The client area, the off-screen image and the visible image are
    //    632 x 434 from their construction (CreateViewScreen).
    // 11. The game flow starts idle, with no screen button under the mouse.
    // 12. The level last played, and the first board.
    // 14. ChangeLevel presents it too; the window position below does not
    //     touch the picture.
    m_pFlow->ChangeLevel(FirstLevel());
    // 13.
    RestoreWindowPlace(*this, m_save, WindowId::Main);
    // 15. The title music.
    m_pSound->PlayBGM(kBgmTitle, false);
}

void TfrmKovMain::LoadSaveAtStart()
{
    std::string strMessage;
    int nFailed = 0;
    bool bLoaded = false;
    while (!bLoaded) {
        {
            // No message box may open while another copy waits on the lock.
            SaveLockGuard guard(m_lock);
            if (guard.Held()) {
                // A copy killed while saving left its temporary behind.
                RemoveLeftoverTemps(std::filesystem::path(m_save.Path()).parent_path().string());
                nFailed = m_save.LoadSave(strMessage, true);
                bLoaded = true;
            }
        }
        if (!bLoaded && !WaitAgainForTheLock())
            QuitWithoutSaving();
    }
    if (nFailed != 0)
        FatalError(strMessage);
}

bool TfrmKovMain::WaitAgainForTheLock()
{
    const std::string strQuestion =
        Translated(kTextLockHeld) + "\n" + m_lock.Path() + "\n" + Translated(kTextWaitAgain);
    return m_prompter.Ask(strQuestion, kTitleWaitAgain, PromptIcon::Question, PromptButtons::YesNo) ==
           PromptAnswer::Yes;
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
    if (!m_pSound->SetUp(m_strDataFolder.toStdString(), m_prompter, onLateFailure))
        FatalError(kTextGameCouldNotStart);
    ShowSoundMenu();
}

void TfrmKovMain::ShowSoundMenu()
{
    const SoundMenu& menu = m_pSound->Menu();
    mnuOption->setEnabled(menu.bOptionEnabled);
    mnuOptBGM->setEnabled(menu.bBGMEnabled);
    mnuOptBGM->setChecked(menu.bBGMChecked);
    mnuOptSE->setEnabled(menu.bSEEnabled);
    mnuOptSE->setChecked(menu.bSEChecked);
}

void TfrmKovMain::CheckFinalHardAtStart()
{
    std::uint8_t& bFinalHard = m_save.m_Settings[settings::bFinalHard];
    const std::uint8_t bWasOpen = bFinalHard;
    if (CheckFinalHard(m_save.m_records, bFinalHard) == 0) {
        SetLevelNum(kLevelCount - 1);
        return;
    }
    SetLevelNum(kLevelCount);
    if (bWasOpen == 0)
        m_prompter.Ask(kTextLevelUp, kTitleLevelUp, PromptIcon::Information, PromptButtons::Ok);
}

int TfrmKovMain::FirstLevel() const
{
    const auto nStored = static_cast<std::int8_t>(m_save.m_Settings[settings::nLastLevel]);
    return (nStored >= 1 && nStored <= m_pFlow->LevelNum()) ? nStored - 1 : kDefaultLevel;
}

void TfrmKovMain::SetLevelNum(int nLevelNum)
{
    m_pFlow->SetLevelNum(nLevelNum);
    mnuLevelItems[kLevelCount - 1]->setVisible(nLevelNum == kLevelCount);
}

void TfrmKovMain::SetStartCaption(const std::string& strCaption) { mnuGameStart->setText(ShownText(strCaption)); }

void TfrmKovMain::EnableLevelAndRecords(bool bEnable)
{
    mnuLevel->setEnabled(bEnable);
    mnuRecords->setEnabled(bEnable);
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
    // The next start opens on this level.
    m_save.m_Settings[settings::nLastLevel] = static_cast<std::uint8_t>(nLevel + 1);
    mnuLevelItems[static_cast<std::size_t>(nLevel)]->setChecked(true);
    m_pKeys->ResetCursor();
    ShowCursorMark();
}

void TfrmKovMain::mnuViewZoomClick(int nZoom)
{
    if (nZoom == m_options.Zoom())
        return;
    m_options.SetZoom(nZoom);
    TellOptionNotices();
    // Qt sizes every window by the scale factor it read at start; changing
    // it in a running game would leave the windows already made behind.
    m_prompter.Ask(kTextZoomNextStart, kTitleZoom, PromptIcon::Information, PromptButtons::Ok);
}

void TfrmKovMain::TellOptionNotices()
{
    for (const SettingsNotice& notice : m_options.TakeNotices()) {
        std::fprintf(stderr, "kovarine: %s\n", notice.strLog.c_str());
        if (notice.strText.empty())
            continue;
        m_pFlow->RunPaused([this, &notice] {
            m_prompter.Ask(notice.strText, kTitleWriteWarning, PromptIcon::Warning, PromptButtons::Ok);
            return true;
        });
    }
}

void TfrmKovMain::mnuRecordsClick()
{
    m_fnRecords().ShowFromMenu(m_field.Geometry().m_nLevel,
                               m_options.NoGuess() ? BoardKind::NoGuess : BoardKind::Standard);
}

void TfrmKovMain::mnuGameStatisticsClick()
{
    if (!m_pStatistics)
        m_pStatistics = std::make_unique<TfrmStatistics>(m_history, m_prompter, windowIcon(), this);
    // Open during a game too: the clock stops while the player reads.
    m_pFlow->RunPaused([this] {
        m_pStatistics->ShowStatistics(m_field.Geometry().m_nLevel,
                                      m_options.NoGuess() ? BoardKind::NoGuess : BoardKind::Standard);
        return true;
    });
}

void TfrmKovMain::actHintTriggered()
{
    HideHint();
    const std::optional<Deduction> hint = m_pFlow->Hint();
    if (!hint)
        return;
    const BoardGeometry& geo = m_field.Geometry();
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
    m_pFlow->RunPaused([this] {
        ShowVersionNotice(this);
        return true;
    });
}

void TfrmKovMain::keyPressEvent(QKeyEvent* pEvent)
{
    // Keys that no child took come here, whatever has the focus; the menu
    // bar keeps its own while it is being worked from the keyboard.
    const std::optional<PlayKey> key = ToPlayKey(*pEvent);
    if (!key) {
        QMainWindow::keyPressEvent(pEvent);
        return;
    }
    // No modal window is up: Qt keeps the keys of a window it blocks.
    m_pKeys->KeyDown(*key);
    ShowCursorMark();
    pEvent->accept();
}

void TfrmKovMain::ShowCursorMark()
{
    imgViewScreen->SetMark(CellMark::Cursor,
                           m_pKeys->CursorShown()
                               ? CellOutline(m_field.Geometry(), m_pKeys->CursorColumn(), m_pKeys->CursorRow())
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
    m_pFlow->SetAway(m_options.PauseWhenInactive() && (!isActiveWindow() || isMinimized()));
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
    bool bConfirmed = false;
    m_pFlow->RunPaused([this, &bConfirmed] {
        bConfirmed = m_prompter.Ask(kTextCloseQuestion, kTitleClose, PromptIcon::Information,
                                    PromptButtons::OkCancel) == PromptAnswer::Ok;
        if (!bConfirmed)
            m_painter.DrawButton(sbExit, ButtonLook::Rest);
        return !bConfirmed;
    });
    if (!bConfirmed)
        return false;

    // A running game is abandoned without a record.
    m_pSound->StopBGM(false);
    m_pSound->StopSE();
    StoreWindowPlace(*this, m_save, WindowId::Main);
    SaveSettingsAtClose();
    ReleaseAll();
    return true;
}

void TfrmKovMain::SaveSettingsAtClose()
{
    // A record that could not be stored when it was won has its last chance
    // here.
    if (!m_save.SettingsChanged() && !m_save.HasUnstored())
        return;
    std::string strMessage;
    int nFailed = 0;
    {
        SaveLockGuard guard(m_lock);
        if (guard.Held()) {
            // Records other copies stored since start-up are kept; only the
            // settings come from this copy.
            std::string strIgnored;
            m_save.LoadSave(strIgnored, false);
            nFailed = m_save.WriteSave(strMessage);
        } else {
            nFailed = 1;
            strMessage = LockHeldText(m_save.Path());
        }
    }
    if (nFailed != 0)
        m_prompter.Ask(strMessage, kTitleWriteWarning, PromptIcon::Warning, PromptButtons::Ok);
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
    m_pSound.reset();
    m_pictures.Release();
}

} // namespace kov
