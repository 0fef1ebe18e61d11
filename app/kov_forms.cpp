#include "app/kov_forms.h"

#include <QDirIterator>

#include "dialogs/window_placing.h"
#include "program_identity.h"

namespace kov {

QIcon LoadProgramIcon(const QString& strDataFolder)
{
    // The art generator draws the icon at every size a desktop asks for, so
    // none of them is a scaled blur. A built game keeps them with its data;
    // an installed one finds them in the hicolor theme beside its data.
    const QString strFileName = QString::fromLatin1(kAppId) + QStringLiteral(".png");
    QIcon icon;
    for (const char* pszTheme : {"/icons/hicolor", "/../icons/hicolor"}) {
        QDirIterator files(strDataFolder + QLatin1String(pszTheme), {strFileName}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            icon.addFile(files.next());
        if (!icon.isNull())
            break;
    }
    return icon;
}

KovForms::KovForms(const GameFolders& folders, Prompter& prompter)
    : m_icon(LoadProgramIcon(folders.strData)), frmKovMain(folders, prompter), m_prompter(prompter)
{
    frmKovMain.setWindowIcon(m_icon);
    frmKovMain.AttachWindows([this]() -> TfrmRecords& { return Records(); },
                             [this]() -> TdlgMessage& { return Message(); });
}

TfrmInputName& KovForms::InputName()
{
    if (!m_pInputName) {
        m_pInputName = std::make_unique<TfrmInputName>(frmKovMain.Save(), m_prompter, m_icon);
        KeepAboveOwner(*m_pInputName, frmKovMain);
    }
    return *m_pInputName;
}

TfrmRecords& KovForms::Records()
{
    if (!m_pRecords) {
        m_pRecords = std::make_unique<TfrmRecords>(frmKovMain.Save(), frmKovMain.NoGuessRecords(), frmKovMain.Lock(),
                                                   m_prompter, InputName(), m_icon);
        KeepAboveOwner(*m_pRecords, frmKovMain);
        // The records window is modal: the replay begins once it has closed.
        m_pRecords->SetReplays(frmKovMain.History(), [this](const FinishedGame& game) {
            QMetaObject::invokeMethod(
                &frmKovMain, [this, game] { frmKovMain.WatchReplay(game); }, Qt::QueuedConnection);
        });
    }
    return *m_pRecords;
}

TdlgMessage& KovForms::Message()
{
    if (!m_pMessage) {
        m_pMessage = std::make_unique<TdlgMessage>(frmKovMain.Pictures().ScaledSheet(0), &frmKovMain,
                                                   frmKovMain.Pictures().Scale());
        m_pMessage->setWindowIcon(m_icon);
    }
    return *m_pMessage;
}

} // namespace kov
