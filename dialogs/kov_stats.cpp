/*
 * Builds the modal statistics dialog and keeps it in step with the history store. The constructor
 * lays out one read-only table per board kind, with the cells still blank; ShowStatistics then has
 * ShowFigures read the store and fill them, picks the tab and column, and runs the dialog. The
 * selected column is also the input of the level reset. Both resets ask first, change the store,
 * report a failure and end in ShowFigures, so the tables always come from a fresh read.
 */
#include "dialogs/kov_stats.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/history_replays.h"
#include "dialogs/shown_text.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "game/prompter.h"
#include "records/game_history.h"
#include "records/statistics_sheet.h"

namespace kov {

namespace {

// Indexed by BoardKind, in step with kBoardKindName. A shorter list would still compile and leave
// null names at its end.
constexpr std::array<const char*, kBoardKindCount> kTableObjectNames{"tblStandard", "tblNoGuess"};

QTableWidget* MakeTable(QWidget* pParent, const char* pszName)
{
    auto* pTable = new QTableWidget(kStatisticRowCount, kLevelCount, pParent);
    pTable->setObjectName(QLatin1String(pszName));
    QStringList levels;
    for (const LevelFacts& level : kLevels)
        levels << QLatin1String(level.pszName);
    QStringList labels;
    for (const char* pszLabel : kStatisticLabel)
        labels << ShownText(pszLabel);
    pTable->setHorizontalHeaderLabels(levels);
    pTable->setVerticalHeaderLabels(labels);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on any cell picks the whole level, and btnResetLevelClick takes its level from that
    // column.
    pTable->setSelectionBehavior(QAbstractItemView::SelectColumns);
    pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int nRow = 0; nRow < kStatisticRowCount; ++nRow) {
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            // Every cell gets its item here because item() returns null for a cell never set, and
            // ShowFigures writes through it unchecked. The table owns the items.
            auto* pCell = new QTableWidgetItem();
            pCell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            pTable->setItem(nRow, nLevel, pCell);
        }
    }
    pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every row and level in view: the dialog keeps a fixed size, and a
    // table scrolled inside it would hide the streaks at its foot.
    pTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return pTable;
}

} // namespace

// The history and the prompter are kept by reference, so both must outlive the dialog.
TfrmStatistics::TfrmStatistics(kov::GameHistory& history, kov::Prompter& prompter, const QIcon& icon, QWidget* pParent)
    : QDialog(pParent), m_history(history), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(ShownText(kTitleStatistics));
    setWindowIcon(icon);
    lblLastGame = new QLabel(this);
    lblLastGame->setObjectName(QStringLiteral("lblLastGame"));
    lblLastGame->setWordWrap(true);
    btnSaveReplay = new QPushButton(ShownText(kTextSaveReplayItem), this);
    btnSaveReplay->setObjectName(QStringLiteral("btnSaveReplay"));
    tabKinds = new QTabWidget(this);
    tabKinds->setObjectName(QStringLiteral("tabKinds"));
    // Tabs are added in BoardKind order, so a tab's index is its kind's value. ShownKind and
    // ShowStatistics cast between the two; a tab put in front would shift them.
    for (std::size_t n = 0; n < tblKinds.size(); ++n) {
        tblKinds[n] = MakeTable(tabKinds, kTableObjectNames[n]);
        tabKinds->addTab(tblKinds[n], ShownText(kBoardKindName[n]));
    }
    btnResetLevel = new QPushButton(ShownText(kTextResetLevelButton), this);
    btnResetLevel->setObjectName(QStringLiteral("btnResetLevel"));
    btnResetAll = new QPushButton(ShownText(kTextResetAllButton), this);
    btnResetAll->setObjectName(QStringLiteral("btnResetAll"));
    btnClose = new QPushButton(ShownText(kTextCloseButton), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter closes the dialog unless another button has the focus, so it does not start a reset by
    // default.
    btnClose->setDefault(true);

    auto* pButtons = new QHBoxLayout();
    pButtons->addWidget(btnResetLevel);
    pButtons->addWidget(btnResetAll);
    pButtons->addStretch();
    pButtons->addWidget(btnClose);
    auto* pLastGame = new QHBoxLayout();
    pLastGame->addWidget(lblLastGame, 1);
    pLastGame->addWidget(btnSaveReplay, 0, Qt::AlignTop);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pLastGame);
    pLayout->addWidget(tabKinds);
    pLayout->addLayout(pButtons);
    // The dialog follows the layout's size hint, so it resizes itself when ShowFigures changes the
    // texts.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnResetLevel, &QPushButton::clicked, this, &TfrmStatistics::btnResetLevelClick);
    connect(btnResetAll, &QPushButton::clicked, this, &TfrmStatistics::btnResetAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSaveReplay, &QPushButton::clicked, this, &TfrmStatistics::btnSaveReplayClick);
}

// Everything is filled and selected before exec(), which returns only when the dialog closes.
void TfrmStatistics::ShowStatistics(int nLevel, kov::BoardKind kind)
{
    ShowFigures();
    tabKinds->setCurrentIndex(static_cast<int>(kind));
    // The column is chosen in every table, not only the shown one, so changing tabs keeps the same
    // level selected.
    for (QTableWidget* pTable : tblKinds)
        pTable->selectColumn(nLevel);
    exec();
}

void TfrmStatistics::ShowFigures()
{
    HistoryStore& store = m_history.Store();
    // Both reads share this one slot, so a refresh reports at most one failure, and only after the
    // cells and buttons are set.
    std::optional<HistoryFailure> failure;
    const GameStatistics statistics = store.Statistics(failure);
    const std::optional<GameSummary> last = store.LastGame(failure);
    lblLastGame->setText(QString::fromStdString(LastGameLine(last)));
    btnSaveReplay->setEnabled(last.has_value());
    for (std::size_t nKind = 0; nKind < tblKinds.size(); ++nKind) {
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            const LevelStatistics& level = statistics.At(nLevel, static_cast<BoardKind>(nKind));
            for (int nRow = 0; nRow < kStatisticRowCount; ++nRow)
                tblKinds[nKind]
                    ->item(nRow, nLevel)
                    ->setText(QString::fromStdString(StatisticCell(level, static_cast<StatisticRow>(nRow))));
        }
    }
    btnResetLevel->setEnabled(store.IsOpen());
    btnResetAll->setEnabled(store.IsOpen());
    if (failure)
        m_history.Report(*failure);
}

// The game is fetched from the history at the click, as ShowFigures keeps only its text. With none
// to fetch, nothing is saved.
void TfrmStatistics::btnSaveReplayClick()
{
    // The game the line above names: the newest in the history.
    if (const std::optional<FinishedGame> game = LastFinishedGame(m_history, m_prompter))
        SaveReplayAs(this, m_prompter, *game, {});
}

kov::BoardKind TfrmStatistics::ShownKind() const { return static_cast<BoardKind>(tabKinds->currentIndex()); }

void TfrmStatistics::btnResetLevelClick()
{
    const BoardKind kind = ShownKind();
    const int nLevel = tblKinds[static_cast<std::size_t>(kind)]->currentColumn();
    // currentColumn() is -1 when the table has no current cell; then there is no level to ask
    // about.
    if (nLevel < 0 || nLevel >= kLevelCount)
        return;
    // Both names go in with one arg() call, so a percent sign inside the first is not taken for a
    // place marker.
    const QString strQuestion =
        ShownText(kTextResetLevelQuestion)
            .arg(QLatin1String(LevelOf(nLevel).pszName), ShownText(kBoardKindName[static_cast<std::size_t>(kind)]));
    // Any answer but Yes leaves the history untouched.
    if (m_prompter.Ask(strQuestion.toStdString(), kTitleResetStatistics, PromptIcon::Question, PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    if (const std::optional<HistoryFailure> failure = m_history.Store().Reset(nLevel, kind))
        m_history.Report(*failure);
    // Runs after a failed reset too, so the cells show what the store now returns. Only the items'
    // texts change, so the selected column stays.
    ShowFigures();
}

// Takes no account of the chosen tab or column, so it needs no range check before asking.
void TfrmStatistics::btnResetAllClick()
{
    if (m_prompter.Ask(kTextResetAllQuestion, kTitleResetStatistics, PromptIcon::Question, PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    if (const std::optional<HistoryFailure> failure = m_history.Store().ResetAll())
        m_history.Report(*failure);
    ShowFigures();
}

} // namespace kov
