#include <QApplication>

#include "app/command_line.h"
#include "app/game_folders.h"
#include "app/kov_forms.h"
#include "app/message_box_prompter.h"
#include "app/play_options.h"
#include "app/translations.h"
#include "app/zoom_scale.h"
#include "program_identity.h"

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("KOVARINE"));
    QCoreApplication::setApplicationVersion(QLatin1String(kov::kVersion));
    kov::AnswerConsoleOptions(argc, argv);
    kov::ApplyZoomBeforeStart(kov::PlayOptions().Zoom());

    QApplication app(argc, argv);
    kov::RefuseUnknownOptions();
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QLatin1String(kov::kAppId));
    kov::InstallTranslations(QLocale::system());
    kov::MessageBoxPrompter prompter;
    kov::KovForms forms(kov::PrepareGameFolders(QCoreApplication::applicationDirPath()), prompter);
    forms.frmKovMain.show();
    return QApplication::exec();
}
