#include "app/kov_forms.h"

#include <QDirIterator>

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
    : m_icon(LoadProgramIcon(folders.strData)), frmKovMain(folders, prompter),
      frmInputName(frmKovMain.Save(), prompter, m_icon),
      frmRecords(frmKovMain.Save(), frmKovMain.NoGuessRecords(), frmKovMain.Lock(), prompter, frmInputName, m_icon),
      dlgMessage(frmKovMain.Pictures().ScaledSheet(0), &frmKovMain, frmKovMain.Pictures().Scale())
{
    frmKovMain.setWindowIcon(m_icon);
    dlgMessage.setWindowIcon(m_icon);
    frmKovMain.AttachWindows(frmRecords, dlgMessage);
}

} // namespace kov
