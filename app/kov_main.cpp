#include "app/kov_main.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QActionGroup>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>

#include "app/view_screen_widget.h"
#include "game/game_texts.h"

namespace kov {

namespace {

const char* const kLevelCaptions[kLevelCount] = {"Very Easy(&0)", "Easy(&1)",      "Normal(&2)",
                                                 "Hard(&3)",      "VeryHeard(&4)", "Final Hard(&5)"};
const char* const kLevelObjectNames[kLevelCount] = {"mnuLevelVeryEasy", "mnuLevelEasy",      "mnuLevelNormal",
                                                    "mnuLevelHard",     "mnuLevelVeryHard", "mnuLevelFinalHard"};

template <typename T>
T* Named(T* pObject, const char* pszName)
{
    pObject->setObjectName(QString::fromLatin1(pszName));
    return pObject;
}

} // namespace

TfrmKovMain::TfrmKovMain(const QString& strProgramFolder, Prompter& prompter, QWidget* pParent)
    : QMainWindow(pParent),
      m_field(m_rng, m_painter, [this](const std::string& strText) { FatalError(strText); }),
      m_prompter(prompter),
      m_strProgramFolder(strProgramFolder)
{
    setWindowTitle(QStringLiteral("KOVARINE"));
    const QString strIcon = strProgramFolder + QStringLiteral("/pics/kovarine.png");
    if (QFileInfo::exists(strIcon))
        setWindowIcon(QIcon(strIcon));
    m_painter.AttachGeometry(m_field.Geometry());
    CreateMenus();
    CreateViewScreen();
    FormCreate();
}

void TfrmKovMain::CreateMenus()
{
    QMenuBar* mnuKovMenu = Named(menuBar(), "mnuKovMenu");

    mnuGame = Named(mnuKovMenu->addMenu(QStringLiteral("ゲーム(&G)")), "mnuGame");
    mnuGameStart = Named(mnuGame->addAction(QString::fromUtf8(kTextStartItem)), "mnuGameStart");
    Named(mnuGame->addSeparator(), "mnuGameBar1");
    mnuGameExit = Named(mnuGame->addAction(QStringLiteral("終了(&X)")), "mnuGameExit");
    connect(mnuGameExit, &QAction::triggered, this, &QWidget::close);

    mnuLevel = Named(mnuKovMenu->addMenu(QStringLiteral("レベル(&L)")), "mnuLevel");
    auto* pLevelGroup = new QActionGroup(this);
    pLevelGroup->setExclusive(true);
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        QAction* pItem = Named(mnuLevel->addAction(QString::fromLatin1(kLevelCaptions[nLevel])), kLevelObjectNames[nLevel]);
        pItem->setCheckable(true);
        pLevelGroup->addAction(pItem);
        mnuLevelItems[static_cast<std::size_t>(nLevel)] = pItem;
    }
    mnuLevelItems[kDefaultLevel]->setChecked(true);

    // Records and the version notice sit on the bar itself and act at once.
    mnuRecords = Named(mnuKovMenu->addAction(QStringLiteral("記録(&R)...")), "mnuRecords");
    mnuRecords->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    mnuOption = Named(mnuKovMenu->addMenu(QStringLiteral("サウンド(&S)")), "mnuOption");
    mnuOptBGM = Named(mnuOption->addAction(QStringLiteral("BGM(&M)")), "mnuOptBGM");
    mnuOptBGM->setCheckable(true);
    mnuOptSE = Named(mnuOption->addAction(QStringLiteral("効果音(&S)")), "mnuOptSE");
    mnuOptSE->setCheckable(true);

    mnuVersion = Named(mnuKovMenu->addAction(QStringLiteral("バージョン情報(&V)...")), "mnuVersion");
}

void TfrmKovMain::CreateViewScreen()
{
    imgViewScreen = Named(new ViewScreenWidget(m_screen.ViewScreen(), this), "imgViewScreen");
    setCentralWidget(imgViewScreen);
    // The play screen has a fixed size and the window follows it, whatever
    // height the menu bar takes on this desktop.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_screen.SetViewChangedHandler([this](const QRect& rect) { imgViewScreen->update(rect); });
}

void TfrmKovMain::FormCreate()
{
    // 1. One seed per run; the mine laying and the default records draw
    //    from this generator.
    m_rng.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    // 2. The program folder came from the caller: the binary's own folder.
    // 3. Pictures.
    if (!m_pictures.LoadPictures(m_strProgramFolder))
        FatalError(kTextImageLoadFailed);
    // 4. The save file is read here, under its lock.
    // 5. Sound set-up goes here.
    // 6. No music is current yet.
    // 7. The unlock test of the last level runs here; until the records
    //    join, all six levels are offered.
    SetLevelNum(kLevelCount);
    // 8.-10. The client area, the off-screen image and the visible image are
    //    632 x 434 from their construction (CreateViewScreen).
    // 11. The game starts idle, with no screen button under the mouse.
    // 12. A stored last level will choose the first level here.
    m_field.SetLevel(kDefaultLevel, m_nLevelNum);
    LevelChanged(kDefaultLevel);
    m_field.NewBoard();
    // 13. The stored window position is restored here.
    // 14.
    m_screen.PresentScreen();
}

void TfrmKovMain::SetLevelNum(int nLevelNum)
{
    m_nLevelNum = nLevelNum;
    mnuLevelItems[kLevelCount - 1]->setVisible(nLevelNum == kLevelCount);
}

void TfrmKovMain::LevelChanged(int nLevel)
{
    mnuLevelItems[static_cast<std::size_t>(nLevel)]->setChecked(true);
}

void TfrmKovMain::FatalError(const std::string& strText)
{
    m_prompter.Ask(strText, kTitleError, PromptIcon::Error, PromptButtons::Ok);
    ReleaseAll();
    // Ends here, without unwinding into a window system that is half torn
    // down; whatever was written so far must still come out.
    std::fflush(nullptr);
    std::_Exit(-1);
}

void TfrmKovMain::ReleaseAll()
{
    m_pictures.Release();
}

} // namespace kov
