#include "dialogs/version_notice.h"

#include <QMessageBox>

#include "dialogs/frame_place.h"
#include "dialogs/shown_text.h"
#include "game/player_texts.h"
#include "program_identity.h"

namespace kov {

void ShowVersionNotice(QWidget* pMainWindow)
{
    QMessageBox box(QMessageBox::Information, kov::ShownText(kov::kTitleVersion),
                    QString::fromUtf8(kov::kTextVersionNotice).arg(QLatin1String(kov::kVersion)), QMessageBox::Ok,
                    pMainWindow);
    // Centred by the box's own outer size: the platform's box is not the
    // 276 x 118 the game was first laid out for, and the frame is only
    // known once it is on the screen.
    kov::PlaceFrame(box, [pMainWindow](QSize sizeOuter) { return kov::CentreOn(*pMainWindow, sizeOuter); });
    box.exec();
}

} // namespace kov
