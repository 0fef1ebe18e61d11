#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kov {

// fontDesign at the largest pixel size, not above its own, at which every
// drawn pixel of strText lies within nWidth columns from the text's origin.
QFont FontThatFits(const QFont& fontDesign, const QString& strText, int nWidth);

// A shadowed caption: two transparent labels with the same text, the dark
// one made first, so the grey one is drawn over it. The shadow sits one
// pixel right of and below the front label, or where ptShadowOffset says
// (the game-over message shadows to the right only). The labels are named
// after the design's controls (strName and strName + "Shadow"). A caption
// too wide for its label is drawn at the largest size that fits.
class LabelPair {
public:
    LabelPair(QWidget* pParent, const QString& strName, const QRect& rectFront, const QFont& font,
              const QString& strCaption, QPoint ptShadowOffset = QPoint(1, 1));

    void SetCaption(const QString& strCaption);
    void SetVisible(bool bVisible);
    QLabel* Front() const { return m_pFront; }

private:
    QLabel* m_pShadow;
    QLabel* m_pFront;
    QFont m_fontDesign;
};

} // namespace kov
