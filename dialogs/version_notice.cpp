#include "dialogs/version_notice.h"

#include <QMessageBox>

namespace kov {

namespace {

constexpr int kNoticeWidth = 276;
constexpr int kNoticeHeight = 118;

} // namespace

void ShowVersionNotice(QWidget* pMainWindow)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("バージョン情報"),
                    QStringLiteral("KOVARINE for Windows\n<< Ver.1.01a >>\n\n(C) 2026 The KOVARINE Team"),
                    QMessageBox::Ok, pMainWindow);
    const QRect rectMain = pMainWindow->frameGeometry();
    box.move(rectMain.left() + (rectMain.width() - kNoticeWidth) / 2,
             rectMain.top() + (rectMain.height() - kNoticeHeight) / 2);
    box.exec();
}

} // namespace kov
