// The main window's parts: the menu bar and the play screen, and which
// handler each of their events calls.
#include "app/kov_main.h"

#include <QActionGroup>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>

#include "app/replay_watch.h"
#include "app/view_screen_widget.h"
#include "dialogs/shown_text.h"
#include "game/player_texts.h"

namespace kov {

namespace {

// Hands the same pointer back, so making, naming and storing an item fit in one expression. T
// keeps the caller's own type, so no cast is needed.
template <typename T>
T* Named(T* pObject, const char* pszName)
{
    pObject->setObjectName(QString::fromLatin1(pszName));
    return pObject;
}

} // namespace

// Items appear in the order they are added, so the order of calls here is the order on screen.
// Options() reads through m_pSession, so the session must exist first.
void TfrmKovMain::CreateMenus()
{
    QMenuBar* mnuKovMenu = Named(menuBar(), "mnuKovMenu");

    mnuGame = Named(mnuKovMenu->addMenu(ShownText(kTextGameMenu)), "mnuGame");
    mnuGameStart = Named(mnuGame->addAction(ShownText(kTextStartItem)), "mnuGameStart");
    mnuGameStart->setShortcut(QKeySequence(Qt::Key_F2));
    mnuGameRetry = Named(mnuGame->addAction(ShownText(kTextRetryItem)), "mnuGameRetry");
    mnuGameRetry->setShortcut(QKeySequence(Qt::Key_F3));
    mnuGameReplayLast = Named(mnuGame->addAction(ShownText(kTextReplayLastItem)), "mnuGameReplayLast");
    mnuGameReplayLast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Named(mnuGame->addSeparator(), "mnuGameBar1");
    mnuGameChording = Named(mnuGame->addAction(ShownText(kTextChordingItem)), "mnuGameChording");
    mnuGamePauseInactive = Named(mnuGame->addAction(ShownText(kTextPauseInactiveItem)), "mnuGamePauseInactive");
    mnuGameNoGuess = Named(mnuGame->addAction(ShownText(kTextNoGuessBoards)), "mnuGameNoGuess");
    for (QAction* pItem : {mnuGameChording, mnuGamePauseInactive, mnuGameNoGuess})
        pItem->setCheckable(true);
    // These three items are later connected by toggled, which setChecked also emits on a change.
    // Setting the marks before ConnectHandlers runs keeps them from going back through Choose.
    mnuGameChording->setChecked(Options().IsOn(PlayOption::Chording));
    mnuGamePauseInactive->setChecked(Options().IsOn(PlayOption::PauseWhenInactive));
    mnuGameNoGuess->setChecked(Options().IsOn(PlayOption::NoGuess));
    mnuGameStatistics = Named(mnuGame->addAction(ShownText(kTextStatisticsItem)), "mnuGameStatistics");
    mnuGameStatistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Named(mnuGame->addSeparator(), "mnuGameBar2");
    mnuGameExit = Named(mnuGame->addAction(ShownText(kTextExitItem)), "mnuGameExit");

    mnuLevel = Named(mnuKovMenu->addMenu(ShownText(kTextLevelMenu)), "mnuLevel");
    auto* pLevelGroup = new QActionGroup(this);
    // Checking one level unchecks the one before it. Choosing the level already checked leaves its
    // mark but still emits triggered, so it reaches ChangeLevel again.
    pLevelGroup->setExclusive(true);
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        QAction* pItem =
            Named(mnuLevel->addAction(ShownText(LevelOf(nLevel).pszMenuCaption)), LevelOf(nLevel).pszMenuItemName);
        pItem->setCheckable(true);
        pLevelGroup->addAction(pItem);
        mnuLevelItems[static_cast<std::size_t>(nLevel)] = pItem;
    }
    // Marks the default level without laying a board: the level items are connected by triggered,
    // which setChecked does not emit.
    mnuLevelItems[kDefaultLevel]->setChecked(true);

    // Records and the version notice sit on the bar itself and act at once.
    mnuRecords = Named(mnuKovMenu->addAction(ShownText(kTextRecordsMenu)), "mnuRecords");
    mnuRecords->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    mnuOption = Named(mnuKovMenu->addMenu(ShownText(kTextSoundMenu)), "mnuOption");
    mnuOptBGM = Named(mnuOption->addAction(ShownText(kTextMusicItem)), "mnuOptBGM");
    mnuOptBGM->setCheckable(true);
    mnuOptSE = Named(mnuOption->addAction(ShownText(kTextSoundEffectsItem)), "mnuOptSE");
    mnuOptSE->setCheckable(true);

    mnuView = Named(mnuKovMenu->addMenu(ShownText(kTextViewMenu)), "mnuView");
    auto* pZoomGroup = new QActionGroup(this);
    pZoomGroup->setExclusive(true);
    for (int nZoom = 1; nZoom <= kMaxZoom; ++nZoom) {
        // For nZoom 2 the caption is "200 %", the object name mnuViewZoom200 and the array index
        // 1. The second percent sign has no digit after it, so arg leaves it as text.
        QAction* pItem = mnuView->addAction(QStringLiteral("%1 %").arg(nZoom * 100));
        pItem->setObjectName(QStringLiteral("mnuViewZoom%1").arg(nZoom * 100));
        pItem->setCheckable(true);
        pItem->setChecked(nZoom == Options().Get(PlayOption::Zoom));
        pZoomGroup->addAction(pItem);
        mnuViewZoomItems[static_cast<std::size_t>(nZoom - 1)] = pItem;
    }

    mnuVersion = Named(mnuKovMenu->addAction(ShownText(kTextVersionMenu)), "mnuVersion");

    actHint = Named(new QAction(this), "actHint");
    actHint->setShortcut(QKeySequence(Qt::Key_H));
    // A shortcut works only once its action is added to a widget. This one sits in no menu, so
    // without this line H would do nothing.
    addAction(actHint);
}

// Builds the widget over m_screen, then gives m_screen the two callbacks through which it asks for
// repaints and for catching up. ConnectHandlers connects imgViewScreen, so this has to run before
// it.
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
    // A timer of no interval fires once the events already waiting are
    // through, the repaint of the present among them: the off-screen image
    // catches up after the player sees the change, and before the next
    // hover or tick has to.
    auto* pCatchUp = Named(new QTimer(this), "tmrCatchUp");
    // Without single shot, a zero interval would fire on each pass of the event loop and keep the
    // processor busy. Starting the timer while it still waits restarts it, so several requests in
    // a row end in one CatchUp.
    pCatchUp->setSingleShot(true);
    pCatchUp->setInterval(0);
    connect(pCatchUp, &QTimer::timeout, this, [this] { m_screen.CatchUp(); });
    m_screen.SetCatchUpWantedHandler([pCatchUp] { pCatchUp->start(); });
}

// The menus, the play screen and m_pWatch must exist already, since connect fails on a null
// sender. Most items use triggered, which answers the player's choice and not a mark set by code;
// the three play options use toggled and hand on the new state.
void TfrmKovMain::ConnectHandlers()
{
    connect(mnuGameStart, &QAction::triggered, this, &TfrmKovMain::mnuGameStartClick);
    connect(mnuGameRetry, &QAction::triggered, this, &TfrmKovMain::mnuGameRetryClick);
    connect(mnuGameReplayLast, &QAction::triggered, this, &TfrmKovMain::mnuGameReplayLastClick);
    connect(m_pWatch.get(), &ReplayWatch::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_pWatch.get(), &ReplayWatch::stopRequested, this, &TfrmKovMain::EndReplay);
    // Exit goes through close, so it meets the same closeEvent as the window's own close button.
    connect(mnuGameExit, &QAction::triggered, this, &QWidget::close);
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        // nLevel is captured by value, so each item keeps its own number; a reference would
        // outlive the loop variable.
        connect(mnuLevelItems[static_cast<std::size_t>(nLevel)], &QAction::triggered, this,
                [this, nLevel] { m_pSession->ChangeLevel(nLevel); });
    }
    // Qt has already flipped the item's mark when triggered arrives. ShowSoundMenu therefore runs
    // after the sound side has handled the click, not before.
    connect(mnuOptBGM, &QAction::triggered, this, [this] {
        m_pSession->Sound().mnuOptBGMClick();
        ShowSoundMenu();
    });
    connect(mnuOptSE, &QAction::triggered, this, [this] {
        m_pSession->Sound().mnuOptSEClick();
        ShowSoundMenu();
    });
    connect(mnuGameChording, &QAction::toggled, this,
            [this](bool bOn) { m_pSession->Choose(PlayOption::Chording, bOn); });
    connect(mnuGamePauseInactive, &QAction::toggled, this, [this](bool bOn) {
        m_pSession->Choose(PlayOption::PauseWhenInactive, bOn);
        FollowPresence();
    });
    connect(mnuGameNoGuess, &QAction::toggled, this,
            [this](bool bOn) { m_pSession->Choose(PlayOption::NoGuess, bOn); });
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
    // Qt calls directly connected slots in the order they were connected, so HideHint runs before
    // the press is handled. Swapping the two would let the press act while the hint is still
    // outlined.
    connect(imgViewScreen, &ViewScreenWidget::mousePressed, this, &TfrmKovMain::imgViewScreenMouseDown);
    connect(imgViewScreen, &ViewScreenWidget::mouseMoved, this, &TfrmKovMain::imgViewScreenMouseMove);
    connect(imgViewScreen, &ViewScreenWidget::mouseReleased, this, &TfrmKovMain::imgViewScreenMouseUp);
}

} // namespace kov
