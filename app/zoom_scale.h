#pragma once

#include <QByteArray>

namespace kov {

// The QT_SCALE_FACTOR that makes every window nZoom times larger on top of
// what strDesktopFactor (the variable as the desktop set it, maybe empty)
// already asks for. An unset or unreadable factor counts as 1.
QByteArray ZoomedScaleFactor(const QByteArray& strDesktopFactor, int nZoom);

// Sets QT_SCALE_FACTOR for the stored zoom. Must run before the application
// object exists, which is when Qt reads the variable; a zoom of 1 leaves the
// desktop's choice untouched.
void ApplyZoomBeforeStart(int nZoom);

} // namespace kov
