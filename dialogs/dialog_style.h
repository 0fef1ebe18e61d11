#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

namespace kov {

// The dialogs share the play screen's faces and colours, sized in pixels
// like the screen so that a high-DPI desktop cannot push a text out of its
// label.
QFont DialogFont(const char* szFace, int nPixelSize, bool bBoldItalic);
void SetLabelColour(QLabel* pLabel, QRgb colour);
void SetWindowBackground(QWidget* pWindow, QRgb colour);

} // namespace kov
