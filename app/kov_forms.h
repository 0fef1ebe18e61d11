#pragma once

#include <QIcon>
#include <QString>

#include "app/game_folders.h"
#include "app/kov_main.h"
#include "dialogs/kov_dlog.h"
#include "records/kov_inpt.h"
#include "records/kov_recs.h"

namespace kov {

class Prompter;

// The program's four windows, made once and kept for the whole run. The
// main window comes first: its start-up loads the pictures the message
// dialog copies its mine from and the save file the records windows show.
// The name entry window is made before the records window, which asks
// through it.
struct KovForms {
    KovForms(const GameFolders& folders, Prompter& prompter);

    QIcon m_icon;
    TfrmKovMain frmKovMain;
    TfrmInputName frmInputName;
    TfrmRecords frmRecords;
    TdlgMessage dlgMessage;
};

// The program's icon in every size found for the data folder; an empty icon
// when there is none.
QIcon LoadProgramIcon(const QString& strDataFolder);

} // namespace kov
