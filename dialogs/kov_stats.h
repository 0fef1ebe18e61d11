#pragma once

#include <array>

#include <QDialog>

#include "game/board_kind.h"
#include "records/game_statistics.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kov {

class GameHistory;
class Prompter;

// The statistics of every level, one tab per kind of board, with the last
// game's figures above them and a way to keep that game as a replay file,
// read from the history each time it is shown.
// The player may start a level's statistics, or all of them, again; the
// top-ten tables are another file and stay as they are.
class TfrmStatistics : public QDialog {
    Q_OBJECT

public:
    TfrmStatistics(kov::GameHistory& history, kov::Prompter& prompter, const QIcon& icon, QWidget* pParent = nullptr);

    // Modal, opened on the tab of this kind with this level's column chosen.
    void ShowStatistics(int nLevel, kov::BoardKind kind);
    // Reads the history again and fills every cell.
    void ShowFigures();

private:
    kov::BoardKind ShownKind() const;
    void btnResetLevelClick();
    void btnResetAllClick();
    void btnSaveReplayClick();

    kov::GameHistory& m_history;
    kov::Prompter& m_prompter;
    QLabel* lblLastGame;
    QPushButton* btnSaveReplay;
    QTabWidget* tabKinds;
    // Indexed by BoardKind.
    std::array<QTableWidget*, kov::kBoardKindCount> tblKinds{};
    QPushButton* btnResetLevel;
    QPushButton* btnResetAll;
    QPushButton* btnClose;
};

} // namespace kov
