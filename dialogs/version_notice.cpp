#include "dialogs/version_notice.h"

#include <QMessageBox>

#include "dialogs/shown_text.h"
#include "program_identity.h"

namespace kov {
namespace {

constexpr int kNoticeWidth = 276;
constexpr int kNoticeHeight = 118;
constexpr const char* kTitleVersion = UiText("バージョン情報");

} // namespace
} // namespace kov

void ShowVersionNotice(QWidget* pMainWindow)
{
    QMessageBox box(QMessageBox::Information, kov::ShownText(kov::kTitleVersion),
                    QStringLiteral("KOVARINE for Windows\n<< Ver.%1 >>\n\n(C) 2026 The KOVARINE Team")
                        .arg(QLatin1String(kov::kVersion)),
                    QMessageBox::Ok, pMainWindow);
    const QRect rectMain = pMainWindow->frameGeometry();
    box.move(rectMain.left() + (rectMain.width() - kov::kNoticeWidth) / 2,
             rectMain.top() + (rectMain.height() - kov::kNoticeHeight) / 2);
    box.exec();
}
