#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace kov {

// The visible image imgViewScreen: it shows the visible copy that the
// render layer keeps and hands every mouse event of the play screen on.
// Mouse tracking is on, so that the screen buttons can react to a pointer
// that moves with no button held.
class ViewScreenWidget : public QWidget {
    Q_OBJECT

public:
    ViewScreenWidget(const QImage& imgView, QWidget* pParent = nullptr);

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
    const QImage& m_imgView;
};

} // namespace kov
