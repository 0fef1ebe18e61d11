// Plays a player who reads what the game shows in the language its locale
// chose: prints the menus, opens the records of both kinds of board (and
// closes them), changes the zoom (and changes it back), then asks to exit
// (and refuses), starts a game
// and asks to give up (and refuses), printing each box as it comes. The
// language test runs it with LANG set, as a desktop session would.
//
//   kov_language_probe <program-folder>
// One line per text: "menu", "item", "window" (a title) or "box" (title,
// text, then its buttons), separated
// by tabs, line breaks written as \n.

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "app/kov_forms.h"
#include "app/message_box_prompter.h"
#include "app/translations.h"
#include "named_child.h"

namespace {

void Print(const char* pszKind, const QStringList& texts)
{
    QString strLine = QLatin1String(pszKind);
    for (QString strText : texts)
        strLine += QLatin1Char('\t') + strText.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s\n", strLine.toUtf8().constData());
    std::fflush(stdout);
}

void PrintMenus(const QMenuBar& bar)
{
    for (const QAction* pEntry : bar.actions()) {
        Print("menu", {pEntry->text()});
        if (!pEntry->menu())
            continue;
        for (const QAction* pItem : pEntry->menu()->actions())
            Print("item", {pItem->isSeparator() ? QStringLiteral("-") : pItem->text()});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kov_language_probe <program-folder>\n");
        return 2;
    }
    kov::InstallTranslations(QLocale::system());
    const QString strFolder = QString::fromLocal8Bit(argv[1]);

    // Every box and window is read and refused from inside its own loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            QStringList texts{pBox->windowTitle(), pBox->text()};
            for (const QAbstractButton* pButton : pBox->buttons())
                texts << pButton->text();
            Print("box", texts);
            pBox->reject();
        } else if (auto* pRecords = qobject_cast<kov::TfrmRecords*>(pModal)) {
            Print("window", {pRecords->windowTitle()});
            pRecords->reject();
        }
    });
    answer.start(5);

    kov::MessageBoxPrompter prompter;
    kov::KovForms forms(kov::GameFolders{strFolder, strFolder, {}}, prompter);
    kov::TfrmKovMain& main = forms.frmKovMain;
    main.show();
    PrintMenus(*main.menuBar());
    for (const kov::BoardKind kind : {kov::BoardKind::Standard, kov::BoardKind::NoGuess})
        forms.Records().ShowFromMenu(kov::kDefaultLevel, kind);

    // To 200 % and back, so the player's config keeps the default.
    kov::test::NamedChild<QAction>(main, "mnuViewZoom200").trigger();
    kov::test::NamedChild<QAction>(main, "mnuViewZoom100").trigger();
    main.close();
    main.Flow().StartOrGiveUp();
    QElapsedTimer clock;
    clock.start();
    while (main.Flow().State() != kov::gsPlaying && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    Print("item", {kov::test::NamedChild<QAction>(main, "mnuGameStart").text()});
    main.Flow().StartOrGiveUp();
    main.Flow().RetryBoard();
    return main.Flow().State() == kov::gsPlaying ? 0 : 1;
}
