#pragma once

#include <array>

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QWidget>

namespace kov {

// Marks drawn over the visible image only: the off-screen composition never
// sees them, so what the game draws stays exact underneath. A hint is a
// cell safe to open, or a mine to flag.
enum class CellMark { Cursor, Hint, HintMine };
inline constexpr std::size_t kCellMarkCount = 3;

// The visible image imgViewScreen: it shows the visible copy that the
// render layer keeps and hands every mouse event of the play screen on.
// Mouse tracking is on, so that the screen buttons can react to a pointer
// that moves with no button held. The copy holds nScale device pixels per
// pixel of the layout; the widget keeps the layout's size and positions.
class ViewScreenWidget : public QWidget {
    Q_OBJECT

public:
    ViewScreenWidget(const QImage& imgView, int nScale, QWidget* pParent = nullptr);

    // The visible copy changed in rect (layout pixels): shown at the next
    // turn of the event loop.
    void UpdateChanged(const QRect& rect);
    // Paints at once whatever changed and is not shown yet; what the screen
    // already shows is not painted again (at 2x a full paint moves four
    // megabytes).
    void RepaintPending();

    // An empty outline takes the mark away.
    void SetMark(CellMark mark, const QPolygon& outline);
    const QPolygon& Mark(CellMark mark) const { return m_marks[static_cast<std::size_t>(mark)]; }

signals:
    void mousePressed(Qt::MouseButton button, QPoint pt);
    void mouseMoved(QPoint pt);
    void mouseReleased(Qt::MouseButton button, QPoint pt);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void UpdateAround(const QPolygon& outline);

    const QImage& m_imgView;
    int m_nScale;
    QRect m_rectPending;
    std::array<QPolygon, kCellMarkCount> m_marks;
};

} // namespace kov
