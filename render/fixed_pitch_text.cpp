#include "render/fixed_pitch_text.h"

#include <QPainter>
#include <QTextLayout>

namespace kov {

namespace {

// The glyph runs of strText as the painter's own shaping lays it out.
QList<QGlyphRun> ShapedRuns(const QString& strText, const QFont& font)
{
    QTextLayout layout(strText, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

} // namespace

FixedPitchText::FixedPitchText(const QFont& font) : m_font(font) {}

// The character twice over gives its glyph and its advance as shaping
// sees them; a fallback face or a split into several glyphs makes it
// unusable here.
const FixedPitchText::Glyph& FixedPitchText::GlyphOf(QChar c)
{
    auto it = m_glyphs.constFind(c.unicode());
    if (it != m_glyphs.constEnd())
        return *it;
    Glyph glyph;
    const QList<QGlyphRun> vRuns = ShapedRuns(QString(2, c), m_font);
    if (vRuns.size() == 1 && vRuns[0].glyphIndexes().size() == 2 &&
        (!m_rawFont.isValid() || vRuns[0].rawFont() == m_rawFont)) {
        if (!m_rawFont.isValid())
            m_rawFont = vRuns[0].rawFont();
        glyph.nIndex = vRuns[0].glyphIndexes()[0];
        glyph.rAdvance = vRuns[0].positions()[1].x() - vRuns[0].positions()[0].x();
        glyph.bUsable = true;
    }
    return *m_glyphs.insert(c.unicode(), glyph);
}

void FixedPitchText::Draw(QPainter& painter, QPointF pt, const QString& strText)
{
    m_vIndexes.clear();
    m_vPositions.clear();
    qreal rX = 0;
    for (const QChar c : strText) {
        const Glyph& glyph = GlyphOf(c);
        if (!glyph.bUsable || c.isSurrogate()) {
            painter.drawText(pt, strText);
            return;
        }
        m_vIndexes.append(glyph.nIndex);
        m_vPositions.append(QPointF(rX, 0));
        rX += glyph.rAdvance;
    }
    if (m_vIndexes.isEmpty())
        return;
    m_run.setRawFont(m_rawFont);
    m_run.setGlyphIndexes(m_vIndexes);
    m_run.setPositions(m_vPositions);
    painter.drawGlyphRun(pt, m_run);
}

} // namespace kov
