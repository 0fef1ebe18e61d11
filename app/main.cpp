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
#include "dialogs/own_title_bars.h"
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
    const kov::PlatformChoice platform = kov::ChoosePlatformBeforeStart(argc, argv);
    // The play screen reaches the X server through the socket, not shared
    // memory. bench/app/run_x_server_bench.sh at 2x: a clock tick costs the
    // server 0.23 ms against 0.30 ms and the game 1.0 ms against 1.3 ms
    // (with shared memory Qt waits for the server's completion before it
    // paints again: three wakeups a tick instead of one); only a whole new
    // board costs less with it (server 2.3 ms against 4.9 ms). The clock
    // runs twenty times a second, a new board comes once a game.
    kov::ChooseXSharedMemoryBeforeStart();
    // No window can say yet what is wrong with the options' file; the main
    // window reads it again and says it then.
    kov::ApplyZoomBeforeStart(kov::PlayOptions().Get(kov::PlayOption::Zoom));

    QApplication app(argc, argv);
    // Where nobody else draws the windows' title bars, the game does.
    std::optional<kov::OwnTitleBars> titleBars;
    if (kov::GameDrawsTitleBars(platform))
        titleBars.emplace(app);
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
