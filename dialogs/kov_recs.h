#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "dialogs/label_pair.h"
#include "game/board_kind.h"
#include "game/game_record.h"
#include "records/record_rows.h"

class QPushButton;
class QTimer;
namespace kov {

class GameHistory;
class Prompter;
class RecordFile;
class SaveFile;
class SaveLock;
class TfrmInputName;

// The top ten of one level. After a win it ranks the time, shows it with a
// placeholder name for a moment, asks the name and stores the record after
// reading the file again under the lock, so records other copies stored
// meanwhile are kept. Created once by the main window and shown modally.
// The tables of no-guess boards come from a file of their own, under the
// save file's lock; which tables it shows is said in its title.
class TfrmRecords : public QDialog {
    Q_OBJECT

public:
    TfrmRecords(kov::SaveFile& save, kov::RecordFile& noGuessRecords, kov::SaveLock& lock, kov::Prompter& prompter,
                TfrmInputName& frmInputName, const QIcon& icon, QWidget* pParent = nullptr);

    // Modal; returns when the window closes. The name may still be asked
    // after that if the player closed the window during the pause. The
    // time is ranked among the boards of its kind; a game a hint helped
    // sees that table and is told why it is not in it, and so does a game
    // on a board laid again.
    void ShowAfterWin(int nLevel, int nTime, kov::BoardKind kind, bool bHintUsed, bool bRetry = false);
    // Modal, unless the window is already open, which is only raised.
    void ShowFromMenu(int nLevel, kov::BoardKind kind);

    // Rank index 0..9; anything else is ignored.
    void SetRowName(int nRank, const std::string& strName);

    // Where a row's game is found to be watched again (a double-click on
    // the row, or its menu) or saved as a replay file (its menu). Watching
    // closes the window first. Only while the window shows the tables from
    // the menu: after a win the name is still to come.
    void SetReplays(kov::GameHistory& history, std::function<void(const kov::FinishedGame&)> fnWatch);

public slots:
    void done(int nResult) override;
    void setVisible(bool bVisible) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    struct RowLabels {
        kov::LabelPair lblRecName;
        kov::LabelPair lblRecTime;
    };

    void ShowTablesOf(kov::BoardKind kind);
    void FormShow();
    void ShowRows();
    void Timer1Timer();
    void AskNameAndStore();
    void FinishPendingName();
    void btnCloseClick();
    // The rank of the row under pt, or -1.
    int RankAt(const QPoint& pt) const;
    kov::BoardKind ShownKind() const;
    std::optional<kov::FinishedGame> RowGame(int nRank);
    void WatchRow(int nRank);

    kov::SaveFile& m_save;
    kov::RecordFile& m_noGuessRecords;
    // The file whose tables are on view: the save file or the no-guess one.
    kov::RecordFile* m_pShown;
    kov::SaveLock& m_lock;
    kov::Prompter& m_prompter;
    TfrmInputName& m_frmInputName;

    int m_nShowLevel = 0;
    // m_strRowName and m_nRowTime: the list as shown.
    kov::RecordRows m_rows;
    int m_nNewTime = 0;
    int m_bGameClear = 0;
    bool m_bHintUsed = false;
    bool m_bRetry = false;
    int m_nNewRank = kov::kRankCount;
    int m_nTick = 0;

    kov::LabelPair lblTitle;
    kov::LabelPair lblCongra;
    kov::LabelPair lblHintUsed;
    kov::LabelPair lblRetry;
    std::vector<RowLabels> m_rowLabels;
    QPushButton* btnClose;
    QTimer* Timer1;
    kov::GameHistory* m_pHistory = nullptr;
    std::function<void(const kov::FinishedGame&)> m_fnWatch;
};

} // namespace kov
