// The game's main window in a process of its own on the display it is
// given, so that a real window manager can take the activation from it or
// minimise it. It starts a game and, every 50 ms until it is killed, prints
// what a player would see:
//
//   kov_pause_probe <program-folder>
//   "clock=<clock text> centre=<sprite column at the centre> active=<0|1>
//    minimised=<0|1>"

#include <cstdio>

#include <QApplication>
#include <QTimer>

#include "app/kov_forms.h"
#include "app/message_box_prompter.h"
#include "picture_fixture.h"
#include "program_folder.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kov_pause_probe <program-folder>\n");
        return 2;
    }
    const QString strFolder = QString::fromLocal8Bit(argv[1]);
    kov::test::WriteProgramFolder(strFolder);
    kov::MessageBoxPrompter prompter;
    kov::KovForms forms(kov::test::OneFolder(strFolder), prompter);
    kov::TfrmKovMain& main = forms.frmKovMain;
    main.show();
    main.Flow().StartOrGiveUp();

    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&main] {
        const kov::BoardGeometry& geo = main.Field().Geometry();
        const QRgb centre = main.Canvas().ViewScreen().pixel(geo.m_nCenterX, geo.m_nCenterY);
        std::printf("clock=%s centre=%d active=%d minimised=%d\n", main.Flow().Clock().c_str(),
                    kov::test::ColumnOfSpriteColour(centre), main.isActiveWindow() ? 1 : 0, main.isMinimized() ? 1 : 0);
        std::fflush(stdout);
    });
    report.start(50);
    return QApplication::exec();
}
