#pragma once

#include <optional>

#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace kov {

// A window's title bar drawn by the game itself, for a Wayland compositor
// that draws none: the window's title, a minimise button if the window asks
// for one and a close button if it asks for one, never a maximise; a press
// and drag anywhere else hands the move to the compositor, as its own title
// bar would. The style draws it, so it follows the palette, shows whether
// the window is active and stays sharp at every scale.
class TitleStrip : public QWidget {
    Q_OBJECT

public:
    // Puts a strip across the top of window and moves what was there below
    // it: a window with a layout gives the strip a margin of its contents,
    // a window laid out by hand (always of a fixed size here) has its
    // children moved down and grows by the strip's height.
    static void AddTo(QWidget& window);

    // The part of the strip under pt: a button, the title, or SC_None.
    QStyle::SubControl PartAt(QPoint pt) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    explicit TitleStrip(QWidget& window);
    QStyleOptionTitleBar Option() const;

    QWidget& m_window;
    // What the left button went down on, until it comes up again or the
    // compositor takes over the move.
    std::optional<QStyle::SubControl> m_pressed;
};

} // namespace kov
