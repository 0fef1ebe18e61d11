#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include "dialogs/label_pair.h"

class QLabel;
class QPushButton;

namespace kov {

// Announces a game lost by a mine or by the clock: the exploded mine of the
// level-0 sheet, one line of shadowed text and OK.
class TdlgMessage : public QDialog {
    Q_OBJECT

public:
    // sheetLevel0 is the level-0 cell sheet, drawn at nScale (the scale the
    // play screen is composed at); the mine is copied from it once.
    TdlgMessage(const QImage& sheetLevel0, QWidget* pMainWindow, int nScale = 1);

    void SetTitle(const QString& strTitle);
    void SetMessage(const QString& strMessage);

    // The mine as the icon shows it: transparent outside the cell's shape,
    // in device pixels at the scale it was made for.
    QImage IconPicture() const { return m_imgIcon; }

public slots:
    void setVisible(bool bVisible) override;

private:
    void FormCreate(const QImage& sheetLevel0, int nScale);
    void FormShow();

    QWidget* m_pMainWindow;
    QImage m_imgIcon;
    kov::LabelPair lblMsg;
    QLabel* imgIcon;
    QPushButton* OKBtn;
};

} // namespace kov
