#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kov {

// A shadowed caption: two transparent labels with the same text, the dark
// one made first, so the grey one is drawn over it. The shadow sits one
// pixel right of and below the front label, or where ptShadowOffset says
// (the game-over message shadows to the right only). The labels are named
// after the design's controls (strName and strName + "Shadow").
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
};

} // namespace kov
