#pragma once

#include <QObject>

class QApplication;

namespace kov {

// Gives every window of the application that wants a title bar one drawn
// by the game (a TitleStrip) when it is first polished, before its first
// showing sizes it. For a compositor that draws no title bars: one place
// catches every window, the message boxes and the file dialog included,
// however and wherever they are made. Watches as long as this object lives.
class OwnTitleBars : public QObject {
    Q_OBJECT

public:
    explicit OwnTitleBars(QApplication& app);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

} // namespace kov
