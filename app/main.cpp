#include <optional>

#include <QApplication>

#include "app/command_line.h"
#include "app/game_folders.h"
#include "app/kov_forms.h"
#include "app/message_box_prompter.h"
#include "app/platform_choice.h"
#include "app/play_options.h"
#include "app/stats_command.h"
#include "app/translations.h"
#include "app/zoom_scale.h"
#include "dialogs/history_replays.h"
#include "program_identity.h"
#include "sound/engine/sound_loader.h"
#include "sound/sound_config.h"

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("KOVARINE"));
    QCoreApplication::setApplicationVersion(QLatin1String(kov::kVersion));
    kov::AnswerStatsCommand(argc, argv);
    const QString strReplayFile = kov::AnswerConsoleOptions(argc, argv);
    // Native Wayland or XWayland, before Qt reads the choice.
    kov::ChoosePlatformBeforeStart(argc, argv);
    // The play screen reaches the X server through shared memory, Qt's own
    // choice (QT_XCB_NO_MITSHM unset). bench/app/run_x_server_bench.sh, at
    // 2x: a clock tick costs the server no more than through the socket
    // (0.13-0.16 ms against 0.15-0.17 ms) and the game the same, while a
    // whole new board costs the server 1.5-1.9 ms against 3.4-3.9 ms. Qt's
    // round trip before painting over a region the server may still read
    // is cheaper than sending the pixels down the socket.
    // No window can say yet what is wrong with the options' file; the main
    // window reads it again and says it then.
    kov::ApplyZoomBeforeStart(kov::PlayOptions().Get(kov::PlayOption::Zoom));

    QApplication app(argc, argv);
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QLatin1String(kov::kAppId));
    kov::InstallTranslations(QLocale::system());
    kov::MessageBoxPrompter prompter;
    // A replay that cannot be watched is refused before anything else
    // happens: no window, no sound, nothing written.
    std::optional<kov::Replay> replay;
    if (!strReplayFile.isEmpty()) {
        replay = kov::ReplayToWatch(strReplayFile.toStdString(), prompter);
        if (!replay)
            return 1;
    }
    const kov::GameFolders folders = kov::PrepareGameFolders(QCoreApplication::applicationDirPath());
    // Sound's slow first steps go on beside the making of the windows; a
    // game set to silence never starts them.
    if (kov::ReadSoundConfig(kov::SoundConfigPath(folders.strData.toStdString())).nSoundStyle != kov::kSoundSilent)
        kov::StartSoundWarmUp();
    int nStatus = 0;
    {
        kov::KovForms forms(folders, prompter);
        forms.frmKovMain.show();
        if (replay)
            forms.frmKovMain.WatchReplay(replay->game);
        nStatus = QApplication::exec();
    }
    kov::EndBeforeWaylandTeardown(nStatus);
    return nStatus;
}
