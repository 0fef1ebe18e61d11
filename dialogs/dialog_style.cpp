/*
 * Sets up fonts and colours for dialog widgets; each colour change edits a copy of the widget's
 * current palette, so its other roles stay as they were.
 */
#include "dialogs/dialog_style.h"

#include <QLabel>
#include <QPalette>

namespace kov {

QFont DialogFont(const char* szFace, int nPixelSize, bool bBoldItalic)
{
    QFont font(QString::fromLatin1(szFace));
    font.setPixelSize(nPixelSize);
    font.setBold(bBoldItalic);
    font.setItalic(bBoldItalic);
    return font;
}

void SetLabelColour(QLabel* pLabel, QRgb colour)
{
    QPalette palette = pLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    pLabel->setPalette(palette);
}

void SetWindowBackground(QWidget* pWindow, QRgb colour)
{
    QPalette palette = pWindow->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    pWindow->setPalette(palette);
    // A child widget does not paint its Window colour unless this is set; a top-level window
    // normally does.
    pWindow->setAutoFillBackground(true);
}

} // namespace kov
