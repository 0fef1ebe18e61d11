#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kov::test {

// Every pixel the label's text covers, in the label's own coordinates, drawn
// as the label draws it (its font, alignment and style) but without the
// clipping at the label's edges, which would hide the very fault looked for.
QRect InkOf(const QLabel& label);

// Face and shadow of the caption strName: ink inside the label's width and
// height, both at the same size.
void ExpectFits(const QWidget& window, const QString& strName);

// The pixels of the window that the caption's face and shadow cover.
QRect InkInWindow(const QWidget& window, const QString& strName);

} // namespace kov::test
