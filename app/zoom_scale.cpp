#include "app/zoom_scale.h"

#include <QtGlobal>

namespace kov {

QByteArray ZoomedScaleFactor(const QByteArray& strDesktopFactor, int nZoom)
{
    bool bRead = false;
    const double dDesktop = strDesktopFactor.trimmed().toDouble(&bRead);
    // Qt itself ignores a factor that is not a positive number.
    const double dFactor = bRead && dDesktop > 0 ? dDesktop : 1.0;
    return QByteArray::number(dFactor * nZoom);
}

void ApplyZoomBeforeStart(int nZoom)
{
    if (nZoom == 1)
        return;
    qputenv("QT_SCALE_FACTOR", ZoomedScaleFactor(qgetenv("QT_SCALE_FACTOR"), nZoom));
}

} // namespace kov
