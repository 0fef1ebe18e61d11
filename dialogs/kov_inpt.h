#pragma once

#include <string>

#include <QDialog>

#include "dialogs/label_pair.h"

class QLineEdit;
class QPushButton;

namespace kov {

class Prompter;
class SaveFile;

// Asks the player's name for a new record. Kept for the whole run, so the
// box still holds the last name when it opens again. The result is 1 when
// a name was taken (rowNameEntered has been sent), -1 after Cancel, and the
// usual rejected value for any other way of closing.
class TfrmInputName : public QDialog {
    Q_OBJECT

public:
    TfrmInputName(kov::SaveFile& save, kov::Prompter& prompter, const QIcon& icon, QWidget* pParent = nullptr);

    // Rank index 0..9 of the new record; set before showing.
    int m_nRank = 0;

signals:
    // The name as CP932 bytes, padded with blanks to the twelve of a field.
    void rowNameEntered(int nRank, const std::string& strName);

public slots:
    void done(int nResult) override;
    void setVisible(bool bVisible) override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void FormShow();
    void btnEntryClick();
    void btnCancelClick();

    kov::SaveFile& m_save;
    kov::Prompter& m_prompter;
    kov::LabelPair lblCongra;
    kov::LabelPair lblRanking;
    kov::LabelPair lblMessage;
    QLineEdit* edtName;
    QPushButton* btnCancel;
    QPushButton* btnEntry;
};

} // namespace kov
