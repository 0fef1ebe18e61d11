#include "dialogs/version_notice.h"

#include <QMessageBox>

#include "dialogs/frame_place.h"

namespace kov {

void ShowVersionNotice(QWidget* pMainWindow)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("バージョン情報"),
                    QStringLiteral("KOVARINE for Windows\n<< Ver.1.01a >>\n\n(C) 2026 The KOVARINE Team"),
                    QMessageBox::Ok, pMainWindow);
    // Centred by the box's own outer size: the platform's box is not the
    // 276 x 118 the game was first laid out for, and the frame is only
    // known once it is on the screen.
    kov::PlaceFrame(box, [pMainWindow](QSize sizeOuter) { return kov::CentreOn(*pMainWindow, sizeOuter); });
    box.exec();
}

} // namespace kov
