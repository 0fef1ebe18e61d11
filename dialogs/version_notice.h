#pragma once

class QWidget;

// The version notice, centred on the main window's frame. Modal; returns
// when OK is pressed.
void ShowVersionNotice(QWidget* pMainWindow);
