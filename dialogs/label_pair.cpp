#include "dialogs/label_pair.h"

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

LabelPair::LabelPair(QWidget* pParent, const QString& strName, const QRect& rectFront, const QFont& font,
                     const QString& strCaption, QPoint ptShadowOffset)
    : m_pShadow(MakeLabel(pParent, strName + QStringLiteral("Shadow"), rectFront.translated(ptShadowOffset), font,
                          strCaption, clTextShadow)),
      m_pFront(MakeLabel(pParent, strName, rectFront, font, strCaption, clTextFace))
{
}

void LabelPair::SetCaption(const QString& strCaption)
{
    m_pFront->setText(strCaption);
    m_pShadow->setText(m_pFront->text());
}

void LabelPair::SetVisible(bool bVisible)
{
    m_pShadow->setVisible(bVisible);
    m_pFront->setVisible(bVisible);
}

} // namespace kov
