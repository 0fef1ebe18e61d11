#include <QApplication>

#include "app/kov_main.h"
#include "app/message_box_prompter.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVARINE"));
    kov::MessageBoxPrompter prompter;
    kov::TfrmKovMain frmKovMain(QCoreApplication::applicationDirPath(), prompter);
    frmKovMain.show();
    return QApplication::exec();
}
