#pragma once

class QWidget;

namespace kov {

// The version notice, centred on the main window's frame. Modal; returns
// when OK is pressed.
void ShowVersionNotice(QWidget* pMainWindow);

} // namespace kov
