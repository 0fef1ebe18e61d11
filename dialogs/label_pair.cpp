#include "dialogs/label_pair.h"

#include <QFontMetrics>
#include <QLabel>

#include "dialogs/dialog_style.h"
#include "render/colours.h"

namespace kov {

namespace {

// Plain text: a player's name may hold "&", which must show as itself and
// never turn into a mnemonic.
QLabel* MakeLabel(QWidget* pParent, const QString& strName, const QRect& rect, const QFont& font,
                  const QString& strCaption, QRgb colour)
{
    auto* pLabel = new QLabel(strCaption, pParent);
    pLabel->setObjectName(strName);
    pLabel->setGeometry(rect);
    pLabel->setFont(font);
    pLabel->setTextFormat(Qt::PlainText);
    SetLabelColour(pLabel, colour);
    return pLabel;
}

} // namespace

QFont FontThatFits(const QFont& fontDesign, const QString& strText, int nWidth)
{
    // The glyphs' own outlines, not their advances: a trailing blank decides
    // nothing about what is cut at the right edge, an italic overhang does.
    // One pixel is kept for the smoothing around the outline.
    QFont font = fontDesign;
    for (int nSize = fontDesign.pixelSize(); nSize > 1; --nSize) {
        font.setPixelSize(nSize);
        const QRect rectInk = QFontMetrics(font).tightBoundingRect(strText);
        if (rectInk.right() + 1 < nWidth)
            break;
    }
    return font;
}

LabelPair::LabelPair(QWidget* pParent, const QString& strName, const QRect& rectFront, const QFont& font,
                     const QString& strCaption, QPoint ptShadowOffset)
    : m_pShadow(MakeLabel(pParent, strName + QStringLiteral("Shadow"), rectFront.translated(ptShadowOffset), font,
                          strCaption, clTextShadow)),
      m_pFront(MakeLabel(pParent, strName, rectFront, font, strCaption, clTextFace)), m_fontDesign(font)
{
    SetCaption(strCaption);
}

void LabelPair::SetCaption(const QString& strCaption)
{
    // The stand-in faces run wider than the ones the labels were laid out
    // for; a caption that would be cut at the right edge is drawn smaller,
    // and the shadow follows the face.
    const QFont font = FontThatFits(m_fontDesign, strCaption, m_pFront->width());
    m_pFront->setFont(font);
    m_pShadow->setFont(font);
    m_pFront->setText(strCaption);
    m_pShadow->setText(m_pFront->text());
}

void LabelPair::SetVisible(bool bVisible)
{
    m_pShadow->setVisible(bVisible);
    m_pFront->setVisible(bVisible);
}

} // namespace kov
