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
      frmInputName(frmKovMain.m_save, prompter, m_icon),
      frmRecords(frmKovMain.m_save, frmKovMain.m_lock, prompter, frmInputName, m_icon),
      dlgMessage(frmKovMain.m_pictures.Sheet(0), &frmKovMain)
{
    frmKovMain.setWindowIcon(m_icon);
    dlgMessage.setWindowIcon(m_icon);
    frmKovMain.AttachWindows(frmRecords, dlgMessage);
}

} // namespace kov
