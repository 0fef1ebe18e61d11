#include "app/kov_forms.h"

#include <QFileInfo>

namespace kov {

QIcon LoadProgramIcon(const QString& strProgramFolder)
{
    const QString strIcon = strProgramFolder + QStringLiteral("/pics/kovarine.png");
    return QFileInfo::exists(strIcon) ? QIcon(strIcon) : QIcon();
}

KovForms::KovForms(const QString& strProgramFolder, Prompter& prompter)
    : m_icon(LoadProgramIcon(strProgramFolder)),
      frmKovMain(strProgramFolder, prompter),
      frmInputName(frmKovMain.Save(), prompter, m_icon),
      frmRecords(frmKovMain.Save(), frmKovMain.Lock(), prompter, frmInputName, m_icon),
      dlgMessage(frmKovMain.Pictures().Sheet(0), &frmKovMain)
{
    frmKovMain.setWindowIcon(m_icon);
    dlgMessage.setWindowIcon(m_icon);
    frmKovMain.AttachWindows(frmRecords, dlgMessage);
}

} // namespace kov
