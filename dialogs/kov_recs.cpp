#include "dialogs/kov_recs.h"

#include <array>

#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "dialogs/dialog_style.h"
#include "dialogs/history_replays.h"
#include "dialogs/kov_inpt.h"
#include "dialogs/shown_text.h"
#include "dialogs/window_place.h"
#include "game/always_assert.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "game/prompter.h"
#include "records/record_file.h"
#include "records/record_store.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "records/sjis_text.h"
#include "render/colours.h"
#include "render/typefaces.h"

namespace kov {

namespace {

// Timer1 counts this many 50 ms ticks, so the new row with its placeholder
// is on view for about half a second before the name is asked.
constexpr int kTicksBeforeAsking = 10;

// The rows of the table, from the first rank down.
constexpr int kFirstRowTop = 56;
constexpr int kRowPitch = 32;
constexpr int kRowHeight = 27;

QString RecordsTitle(int nLevel)
{
    return QString::fromUtf8(kov::kTextRecordsTitle).arg(QLatin1String(kov::LevelOf(nLevel).pszName));
}

QFont ProportionalFont(int nPixelSize) { return kov::DialogFont(kov::kProportionalFace, nPixelSize, true); }

QFont RowFont() { return kov::DialogFont(kov::kFixedFace, 27, true); }

void AddBevel(QWidget* pParent, int y)
{
    auto* pBevel = new QFrame(pParent);
    pBevel->setFrameShape(QFrame::HLine);
    pBevel->setFrameShadow(QFrame::Sunken);
    pBevel->setGeometry(8, y, 381, 2);
}

} // namespace

TfrmRecords::TfrmRecords(kov::SaveFile& save, kov::RecordFile& noGuessRecords, kov::SaveLock& lock,
                         kov::Prompter& prompter, TfrmInputName& frmInputName, const QIcon& icon, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_save(save), m_noGuessRecords(noGuessRecords), m_pShown(&save), m_lock(lock), m_prompter(prompter),
      m_frmInputName(frmInputName), lblTitle(this, QStringLiteral("lblTitle"), QRect(16, 6, 313, 29),
                                             ProportionalFont(29), RecordsTitle(kov::kDefaultLevel)),
      lblCongra(this, QStringLiteral("lblCongra"), QRect(32, 384, 206, 33), ProportionalFont(32),
                QString::fromUtf8(kov::kTextGameClear)),
      // Where "Game Clear !! " stands, in its stead.
      lblHintUsed(this, QStringLiteral("lblHintUsed"), QRect(16, 384, 246, 33), ProportionalFont(16),
                  kov::ShownText(kov::kTextHintUsedNoRecord)),
      lblRetry(this, QStringLiteral("lblRetry"), QRect(16, 384, 246, 33), ProportionalFont(16),
               kov::ShownText(kov::kTextRetriedNoRecord))
{
    ShowTablesOf(kov::BoardKind::Standard);
    setWindowIcon(icon);
    setFixedSize(398, 421);
    kov::SetWindowBackground(this, kov::clPanel);
    setFont(kov::DialogFont(kov::kProportionalFace, 12, false));

    m_rowLabels.reserve(kov::kRankCount);
    for (int nRow = 1; nRow <= kov::kRankCount; ++nRow) {
        const int y = kFirstRowTop + kRowPitch * (nRow - 1);
        const QString strNumber = QStringLiteral("%1").arg(nRow, 2, 10, QLatin1Char('0'));
        // The rank numbers never change; the parent keeps their labels.
        kov::LabelPair(this, QStringLiteral("lblRecord") + strNumber, QRect(16, y, 46, kRowHeight), RowFont(),
                       QStringLiteral("%1 ").arg(nRow, 2));
        m_rowLabels.push_back(
            RowLabels{kov::LabelPair(this, QStringLiteral("lblRecName") + strNumber, QRect(60, y, 196, kRowHeight),
                                     RowFont(), QString::fromUtf8(kov::kTextEmptyRowName)),
                      kov::LabelPair(this, QStringLiteral("lblRecTime") + strNumber, QRect(252, y, 136, kRowHeight),
                                     RowFont(), QString::fromUtf8(kov::kTextEmptyRowTime))});
    }
    lblCongra.SetVisible(false);
    lblHintUsed.SetVisible(false);
    lblRetry.SetVisible(false);
    AddBevel(this, 40);
    AddBevel(this, 380);

    btnClose = new QPushButton(QString::fromUtf8(kov::kTextRecordsClose), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(268, 389, 113, 25);
    connect(btnClose, &QPushButton::clicked, this, &TfrmRecords::btnCloseClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &TfrmRecords::Timer1Timer);

    connect(&m_frmInputName, &TfrmInputName::rowNameEntered, this, &TfrmRecords::SetRowName);
}

void TfrmRecords::ShowAfterWin(int nLevel, int nTime, kov::BoardKind kind, bool bHintUsed, bool bRetry)
{
    FinishPendingName();
    ShowTablesOf(kind);
    m_nShowLevel = nLevel;
    m_nNewTime = nTime;
    m_bGameClear = 1;
    m_bHintUsed = bHintUsed;
    m_bRetry = bRetry;
    exec();
}

void TfrmRecords::SetReplays(kov::GameHistory& history, std::function<void(const kov::FinishedGame&)> fnWatch)
{
    m_pHistory = &history;
    m_fnWatch = std::move(fnWatch);
}

int TfrmRecords::RankAt(const QPoint& pt) const
{
    // From the row's labels, which a title strip drawn by the game moves
    // down with everything else.
    for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
        const int nTop = m_rowLabels[static_cast<std::size_t>(nRank)].lblRecName.Front()->y();
        if (QRect(16, nTop, 372, kRowHeight).contains(pt))
            return nRank;
    }
    return -1;
}

kov::BoardKind TfrmRecords::ShownKind() const
{
    return m_pShown == &m_noGuessRecords ? kov::BoardKind::NoGuess : kov::BoardKind::Standard;
}

std::optional<kov::FinishedGame> TfrmRecords::RowGame(int nRank)
{
    return kov::RecordedGame(*m_pHistory, m_prompter, m_nShowLevel, ShownKind(),
                             m_rows.m_nRowTime[static_cast<std::size_t>(nRank)]);
}

void TfrmRecords::WatchRow(int nRank)
{
    if (std::optional<kov::FinishedGame> game = RowGame(nRank)) {
        done(QDialog::Accepted);
        m_fnWatch(*game);
    }
}

void TfrmRecords::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const int nRank = RankAt(pEvent->position().toPoint());
    if (m_pHistory == nullptr || m_bGameClear != 0 || nRank < 0) {
        QDialog::mouseDoubleClickEvent(pEvent);
        return;
    }
    WatchRow(nRank);
}

void TfrmRecords::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const int nRank = RankAt(pEvent->pos());
    if (m_pHistory == nullptr || m_bGameClear != 0 || nRank < 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuRecordRow"));
    QAction* pWatch = menu.addAction(kov::ShownText(kov::kTextWatchReplayItem));
    QAction* pSave = menu.addAction(kov::ShownText(kov::kTextSaveReplayItem));
    const QAction* pChosen = menu.exec(pEvent->globalPos());
    if (pChosen == pWatch) {
        WatchRow(nRank);
    } else if (pChosen == pSave) {
        if (std::optional<kov::FinishedGame> game = RowGame(nRank)) {
            // The row pads the name with blanks to its field's width.
            std::string strName = kov::SjisToUtf8(m_rows.m_strRowName[static_cast<std::size_t>(nRank)]);
            strName.erase(strName.find_last_not_of(' ') + 1);
            kov::SaveReplayAs(this, m_prompter, *game, strName);
        }
    }
}

void TfrmRecords::ShowFromMenu(int nLevel, kov::BoardKind kind)
{
    m_bGameClear = 0;
    m_bHintUsed = false;
    m_bRetry = false;
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    FinishPendingName();
    ShowTablesOf(kind);
    m_nShowLevel = nLevel;
    exec();
}

void TfrmRecords::ShowTablesOf(kov::BoardKind kind)
{
    const bool bNoGuess = kind == kov::BoardKind::NoGuess;
    m_pShown = bNoGuess ? &m_noGuessRecords : &m_save;
    setWindowTitle(kov::ShownText(bNoGuess ? kov::kTitleNoGuessRecords : kov::kTitleRecords));
}

void TfrmRecords::FinishPendingName()
{
    // Closed during the pause, the window keeps its timer, and the name is
    // asked later. Showing it again before that would rebuild the list under
    // the pending record and leave the timer to ask for a rank that is no
    // longer there; the record is finished first instead.
    if (Timer1->isActive()) {
        Timer1->stop();
        AskNameAndStore();
    }
}

void TfrmRecords::SetRowName(int nRank, const std::string& strName)
{
    if (nRank >= 0 && nRank < kov::kRankCount) {
        m_rows.m_strRowName[nRank] = strName;
    }
}

void TfrmRecords::setVisible(bool bVisible)
{
    // The show handler runs before the window appears, so that it opens
    // where it belongs; a window brought back from the task bar is not
    // shown anew.
    if (bVisible && !isVisible()) {
        FormShow();
    }
    QDialog::setVisible(bVisible);
}

void TfrmRecords::FormShow()
{
    kov::AssertAlways(m_nShowLevel >= 0 && m_nShowLevel < kov::kLevelCount,
                      "m_nShowLevel >= 0 && m_nShowLevel < kLevelCount", "kov_recs");
    if (m_bGameClear == 1) {
        btnClose->setEnabled(false);
    }
    kov::RestoreWindowPlace(*this, m_save, kov::WindowId::Records);
    lblTitle.SetCaption(RecordsTitle(m_nShowLevel));
    {
        kov::SaveLockGuard guard(m_lock);
        std::string strMessage;
        // A failed read, or a lock another copy keeps, leaves the tables in
        // memory, which are shown instead.
        if (guard.Held())
            m_pShown->ReloadRecords(strMessage);
    }
    m_rows.LoadRows(m_pShown->m_records, m_nShowLevel);
    m_nNewRank = kov::kRankCount;
    const bool bRanked = m_bGameClear == 1 && !m_bHintUsed && !m_bRetry;
    lblCongra.SetVisible(bRanked);
    // A retried board is the first reason: it was known before any hint.
    lblRetry.SetVisible(m_bGameClear == 1 && m_bRetry);
    lblHintUsed.SetVisible(m_bGameClear == 1 && m_bHintUsed && !m_bRetry);
    if (bRanked) {
        m_nNewRank = kov::InsertRecord(m_rows, m_nNewTime, kov::Utf8ToSjis(kov::kTextNameBeingTyped).value_or(""));
    }
    ShowRows();
    if (m_nNewRank >= kov::kRankCount) {
        btnClose->setEnabled(true);
        btnClose->setFocus();
    } else {
        m_nTick = 0;
        Timer1->start();
    }
}

void TfrmRecords::ShowRows()
{
    for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
        m_rowLabels[nRank].lblRecName.SetCaption(
            QString::fromStdString(kov::SjisToUtf8(m_rows.m_strRowName[nRank]) + " "));
        m_rowLabels[nRank].lblRecTime.SetCaption(QString::fromStdString(kov::FormatRecTime(m_rows.m_nRowTime[nRank])));
    }
}

void TfrmRecords::Timer1Timer()
{
    if (m_nTick++ < kTicksBeforeAsking) {
        return;
    }
    Timer1->stop();
    AskNameAndStore();
}

void TfrmRecords::AskNameAndStore()
{
    m_frmInputName.m_nRank = m_nNewRank;
    btnClose->setEnabled(true);
    btnClose->setFocus();
    const bool bNameGiven = m_frmInputName.exec() == 1;

    // No dialog may be open while the lock is held, so both messages wait
    // until the store step has let it go.
    const kov::StoreResult result =
        kov::StoreNewRecord(*m_pShown, m_lock, m_nShowLevel, m_nNewRank, bNameGiven, m_rows);
    if (result.bWriteFailed) {
        m_prompter.Ask(result.strWriteMessage, kov::kTitleWarning, kov::PromptIcon::Warning, kov::PromptButtons::Ok);
    }
    ShowRows();
    if (!result.strRankChange.empty()) {
        m_prompter.Ask(result.strRankChange, kov::kTitleRankChange, kov::PromptIcon::Information,
                       kov::PromptButtons::Ok);
    }
}

void TfrmRecords::btnCloseClick() { done(1); }

void TfrmRecords::done(int nResult)
{
    kov::StoreWindowPlace(*this, m_save, kov::WindowId::Records);
    QDialog::done(nResult);
}

} // namespace kov
