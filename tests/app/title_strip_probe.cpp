// A window of a fixed size with the title strip the game draws where the
// compositor draws no title bars, on whatever display it is given, so that
// a window manager's pointer can drag it and close it. It prints where its
// strip's close button is, in the window's pixels, and ends when the window
// closes:
//
//   kov_title_strip_probe
//   "close=<x>,<y>"

#include <cstdio>

#include <QApplication>
#include <QDialog>

#include "dialogs/own_title_bars.h"
#include "dialogs/title_strip.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kov::OwnTitleBars titleBars(app);
    QDialog window;
    window.setWindowTitle(QStringLiteral("kov_title_strip_probe"));
    window.setFixedSize(320, 200);
    window.show();
    const kov::TitleStrip* pStrip = window.findChild<kov::TitleStrip*>();
    if (pStrip == nullptr)
        return 1;
    for (int x = pStrip->width() - 1; x >= 0; --x) {
        if (pStrip->PartAt({x, pStrip->height() / 2}) == QStyle::SC_TitleBarCloseButton) {
            std::printf("close=%d,%d\n", x - 4, pStrip->height() / 2);
            std::fflush(stdout);
            break;
        }
    }
    window.exec();
    return 0;
}
