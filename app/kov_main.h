#pragma once

#include <array>
#include <string>

#include <QMainWindow>
#include <QString>

#include "game/level_table.h"
#include "game/mine_field.h"
#include "game/prompter.h"
#include "game/random15.h"
#include "render/picture_slots.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"

class QAction;
class QMenu;

namespace kov {

class ViewScreenWidget;

inline constexpr const char* kTitleError = "KOVARINE - エラー";
// Until a stored level says otherwise the game opens on "Normal".
inline constexpr int kDefaultLevel = 2;

// The main window: a fixed window whose client area below the menu bar is
// the 632 x 434 play screen, and the owner of the game's state.
class TfrmKovMain : public QMainWindow {
    Q_OBJECT

public:
    // strProgramFolder is where pics/ lies: the running binary's folder.
    // Every modal question, the fatal one included, goes through prompter.
    TfrmKovMain(const QString& strProgramFolder, Prompter& prompter, QWidget* pParent = nullptr);

    // Shows the message, releases everything and ends the process with
    // status -1; nothing is saved.
    [[noreturn]] void FatalError(const std::string& strText);

    // Five levels hide the last one's menu item, six show it.
    void SetLevelNum(int nLevelNum);
    // The level was set: its radio item is checked, which unchecks the others.
    void LevelChanged(int nLevel);

    int m_nLevelNum = kLevelCount;

    Random15 m_rng;
    PictureSlots m_pictures;
    ScreenCanvas m_screen;
    ScreenPainter m_painter{m_screen, m_pictures};
    MineField m_field;

    ViewScreenWidget* imgViewScreen = nullptr;
    QMenu* mnuGame = nullptr;
    QAction* mnuGameStart = nullptr;
    QAction* mnuGameExit = nullptr;
    QMenu* mnuLevel = nullptr;
    // mnuLevelVeryEasy .. mnuLevelFinalHard, indexed by level.
    std::array<QAction*, kLevelCount> mnuLevelItems{};
    QAction* mnuRecords = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuOptBGM = nullptr;
    QAction* mnuOptSE = nullptr;
    QAction* mnuVersion = nullptr;

private:
    void CreateMenus();
    void CreateViewScreen();
    void FormCreate();
    void ReleaseAll();

    Prompter& m_prompter;
    QString m_strProgramFolder;
};

} // namespace kov
