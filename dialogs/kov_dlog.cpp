#include "dialogs/kov_dlog.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/dialog_style.h"
#include "dialogs/frame_place.h"
#include "dialogs/shown_text.h"
#include "game/mine_field.h"
#include "game/player_texts.h"
#include "render/colours.h"
#include "render/screen_canvas.h"
#include "render/typefaces.h"

namespace kov {

namespace {

// The icon always shows level 0's cell, whatever level is being played.
constexpr int kIconWidth = 57;
constexpr int kIconHeight = 43;

} // namespace

TdlgMessage::TdlgMessage(const QImage& sheetLevel0, QWidget* pMainWindow, int nScale)
    : QDialog(pMainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_pMainWindow(pMainWindow),
      // Shadowed one pixel to the right only, unlike the play screen's
      // diagonal shadow.
      lblMsg(this, QStringLiteral("lblMsg"), QRect(76, 21, 200, 33), kov::DialogFont(kov::kProportionalFace, 32, true),
             QString::fromUtf8(kTextGameOverMessage), QPoint(1, 0))
{
    setWindowTitle(kov::ShownText(kov::kTextGameOverTitle));
    setFixedSize(284, 110);
    kov::SetWindowBackground(this, kov::clPanel);
    setFont(kov::DialogFont(kov::kProportionalFace, 12, false));

    imgIcon = new QLabel(this);
    imgIcon->setGeometry(13, 16, kIconWidth, kIconHeight);

    OKBtn = new QPushButton(QString::fromUtf8(kov::kTextMessageOk), this);
    OKBtn->setGeometry(96, 76, 89, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate(sheetLevel0, nScale);
}

void TdlgMessage::SetTitle(const QString& strTitle) { setWindowTitle(strTitle); }

void TdlgMessage::SetMessage(const QString& strMessage) { lblMsg.SetCaption(strMessage); }

void TdlgMessage::FormCreate(const QImage& sheetLevel0, int nScale)
{
    // The same two passes as a board cell, from a white start: the white
    // left around the shape is then taken as transparent, as the picture's
    // bottom-left pixel says.
    const int nWidth = kIconWidth * nScale;
    const int nHeight = kIconHeight * nScale;
    QImage imgCell(nWidth, nHeight, QImage::Format_RGB32);
    imgCell.fill(Qt::white);
    kov::BlitMasked(imgCell, sheetLevel0, QRect(kov::scMask * nWidth, 0, nWidth, nHeight),
                    QRect(kov::scOpenedMine * nWidth, 0, nWidth, nHeight), {0, 0});

    m_imgIcon = imgCell.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparentColour = imgCell.pixel(0, nHeight - 1);
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            if (imgCell.pixel(x, y) == transparentColour)
                m_imgIcon.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    // Shown at the layout's size, with every pixel of the larger art.
    m_imgIcon.setDevicePixelRatio(nScale);
    imgIcon->setPixmap(QPixmap::fromImage(m_imgIcon));
}

void TdlgMessage::setVisible(bool bVisible)
{
    // Placed before the window appears, as the form's show handler is,
    // so that it opens where it belongs.
    if (bVisible && !isVisible())
        FormShow();
    QDialog::setVisible(bVisible);
}

void TdlgMessage::FormShow()
{
    // Centred on the main window by outer sizes, even where the main window
    // hangs off the screen.
    kov::PlaceFrame(*this, [pMain = m_pMainWindow](QSize sizeOuter) { return kov::CentreOn(*pMain, sizeOuter); });
}

} // namespace kov
