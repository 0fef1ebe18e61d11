#pragma once

class QWidget;

namespace kov {

// The version notice, centred on the main window for the notice's nominal
// 276 x 118 outer size. Modal; returns when OK is pressed.
void ShowVersionNotice(QWidget* pMainWindow);

} // namespace kov
