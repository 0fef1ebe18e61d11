// The main window while it shows a finished game again.
#include "app/kov_main.h"

#include <optional>

#include "app/replay_watch.h"
#include "app/view_screen_widget.h"
#include "dialogs/history_replays.h"

namespace kov {

void TfrmKovMain::mnuGameReplayLastClick()
{
    if (std::optional<FinishedGame> game = LastFinishedGame(History(), m_prompter))
        WatchReplay(*game);
}

void TfrmKovMain::WatchReplay(const FinishedGame& game)
{
    if (Flow().State() != gsIdle)
        return;
    if (!m_pWatch->IsOn())
        m_nLevelBeforeReplay = m_pSession->Level();
    HideHint();
    m_pSession->HideCursor();
    ShowCursorMark();
    EnableOutsideReplay(false);
    m_pWatch->Start(game);
}

void TfrmKovMain::EndReplay()
{
    m_pWatch->Stop();
    // A blast may still be sounding from the game just shown.
    m_pSession->Sound().StopSE();
    setWindowTitle(QString::fromUtf8(kTitleMainWindow));
    EnableOutsideReplay(true);
    m_pSession->ChangeLevel(m_nLevelBeforeReplay);
}

void TfrmKovMain::EnableOutsideReplay(bool bEnable)
{
    EnableLevelAndRecords(bEnable);
    for (QAction* pItem : {mnuGameRetry, mnuGameStatistics, actHint})
        pItem->setEnabled(bEnable);
}

} // namespace kov
