#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace kov {

// Text in a fixed-pitch face, drawn from glyphs looked up once per
// character. The clock changes twenty times a second, and shaping its
// characters anew each time was most of a tick's work. A fixed-pitch face
// does not kern, so a character's glyph and advance do not depend on its
// neighbours, and the glyphs land where QPainter::drawText puts them.
class FixedPitchText {
public:
    explicit FixedPitchText(const QFont& font);

    // strText with the left end of its baseline at pt, in the painter's pen
    // and the font given at construction. A character the face cannot show
    // as one glyph of its own sends the whole text through drawText.
    void Draw(QPainter& painter, QPointF pt, const QString& strText);

private:
    struct Glyph {
        quint32 nIndex = 0;
        qreal rAdvance = 0;
        bool bUsable = false;
    };

    const Glyph& GlyphOf(QChar c);

    QFont m_font;
    QRawFont m_rawFont;
    QHash<char16_t, Glyph> m_glyphs;
    QGlyphRun m_run;
    QList<quint32> m_vIndexes;
    QList<QPointF> m_vPositions;
};

} // namespace kov
