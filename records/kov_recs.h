#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "dialogs/label_pair.h"
#include "records/record_rows.h"

class QPushButton;
class QTimer;
class TfrmInputName;

namespace kov {
class Prompter;
class SaveFile;
class SaveLock;
} // namespace kov

// The top ten of one level. After a win it ranks the time, shows it with a
// placeholder name for a moment, asks the name and stores the record after
// reading the file again under the lock, so records other copies stored
// meanwhile are kept. Created once by the main window and shown modally.
class TfrmRecords : public QDialog {
    Q_OBJECT

public:
    TfrmRecords(kov::SaveFile& save, kov::SaveLock& lock, kov::Prompter& prompter, TfrmInputName& frmInputName,
                const QIcon& icon, QWidget* pParent = nullptr);

    // Modal; returns when the window closes. The name may still be asked
    // after that if the player closed the window during the pause.
    void ShowAfterWin(int nLevel, int nTime);
    // Modal, unless the window is already open, which is only raised.
    void ShowFromMenu(int nLevel);

    // Rank index 0..9; anything else is ignored.
    void SetRowName(int nRank, const std::string& strName);

public slots:
    void done(int nResult) override;
    void setVisible(bool bVisible) override;

private:
    struct RowLabels {
        kov::LabelPair lblRecName;
        kov::LabelPair lblRecTime;
    };

    void FormShow();
    void ShowRows();
    void Timer1Timer();
    void AskNameAndStore();
    void FinishPendingName();
    void btnCloseClick();

    kov::SaveFile& m_Save;
    kov::SaveLock& m_Lock;
    kov::Prompter& m_Prompter;
    TfrmInputName& m_frmInputName;

    int m_nShowLevel = 0;
    // m_strRowName and m_nRowTime: the list as shown.
    kov::RecordRows m_Rows;
    int m_nNewTime = 0;
    int m_bGameClear = 0;
    int m_nNewRank = kov::kRankCount;
    int m_nTick = 0;

    kov::LabelPair lblTitle;
    kov::LabelPair lblCongra;
    std::vector<RowLabels> m_RowLabels;
    QPushButton* btnClose;
    QTimer* Timer1;
};
