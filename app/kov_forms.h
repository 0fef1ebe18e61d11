#pragma once

#include <memory>

#include <QIcon>
#include <QString>

#include "app/game_folders.h"
#include "app/kov_main.h"
#include "dialogs/kov_dlog.h"
#include "dialogs/kov_inpt.h"
#include "dialogs/kov_recs.h"

namespace kov {

class Prompter;

// The program's four windows, each made once and kept for the whole run.
// The main window comes first: its start-up loads the pictures the message
// dialog copies its mine from and the save file the records windows show.
// The other three are made when the game first needs them: none of them
// shows at start, and making them (each caption's face fitted to its label)
// would only hold the first board back. The name entry window is made
// before the records window, which asks through it.
class KovForms {
public:
    KovForms(const GameFolders& folders, Prompter& prompter);
    KovForms(const KovForms&) = delete;
    KovForms& operator=(const KovForms&) = delete;

    TfrmInputName& InputName();
    TfrmRecords& Records();
    TdlgMessage& Message();

    QIcon m_icon;
    TfrmKovMain frmKovMain;

private:
    Prompter& m_prompter;
    // After the main window, so that they go before it: the message dialog
    // is its child.
    std::unique_ptr<TfrmInputName> m_pInputName;
    std::unique_ptr<TfrmRecords> m_pRecords;
    std::unique_ptr<TdlgMessage> m_pMessage;
};

// The program's icon in every size found for the data folder; an empty icon
// when there is none.
QIcon LoadProgramIcon(const QString& strDataFolder);

} // namespace kov
