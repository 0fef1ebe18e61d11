#include <QApplication>

#include "app/kov_forms.h"
#include "app/message_box_prompter.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVARINE"));
    kov::MessageBoxPrompter prompter;
    kov::KovForms forms(QCoreApplication::applicationDirPath(), prompter);
    forms.frmKovMain.show();
    return QApplication::exec();
}
