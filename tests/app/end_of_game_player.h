#pragma once

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "dialogs/kov_dlog.h"
#include "dialogs/kov_inpt.h"
#include "dialogs/kov_recs.h"

namespace kov::test {

inline bool WaitUntil(const std::function<bool()>& isDone, int nTimeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!isDone() && timer.elapsed() < nTimeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return isDone();
}

// Plays the windows that open at the end of a game as a player would: the
// game-over message read and closed; after a win the name given when it is
// asked, then the records window closed once nothing more is pending there.
class EndOfGamePlayer {
public:
    EndOfGamePlayer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(20);
    }

    bool m_bNameEntered = false;
    bool m_bRecordsClosed = false;
    QString m_strMessageTitle;
    // What the records window showed as it was closed.
    QString m_strRecordsTitle;
    bool m_bGameClearShown = false;
    bool m_bHintNoteShown = false;
    bool m_bRetryNoteShown = false;

private:
    void Step()
    {
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (!pWindow->isVisible())
                continue;
            if (auto* pMessage = qobject_cast<TdlgMessage*>(pWindow)) {
                m_strMessageTitle = pMessage->windowTitle();
                pMessage->findChild<QPushButton*>()->click();
                return;
            }
            if (qobject_cast<TfrmInputName*>(pWindow) != nullptr && !m_bNameEntered) {
                pWindow->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("TESTER"));
                m_bNameEntered = true;
                pWindow->findChild<QPushButton*>(QStringLiteral("btnEntry"))->click();
                return;
            }
        }
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            auto* pClose = pWindow->findChild<QPushButton*>(QStringLiteral("btnClose"));
            auto* pWaiting = pWindow->findChild<QTimer*>(QStringLiteral("Timer1"));
            if (qobject_cast<TfrmRecords*>(pWindow) != nullptr && pWindow->isVisible() && pClose->isEnabled() &&
                !pWaiting->isActive()) {
                m_strRecordsTitle = pWindow->windowTitle();
                m_bGameClearShown = pWindow->findChild<QLabel*>(QStringLiteral("lblCongra"))->isVisible();
                m_bHintNoteShown = pWindow->findChild<QLabel*>(QStringLiteral("lblHintUsed"))->isVisible();
                m_bRetryNoteShown = pWindow->findChild<QLabel*>(QStringLiteral("lblRetry"))->isVisible();
                m_bRecordsClosed = true;
                pClose->click();
                return;
            }
        }
    }

    QTimer m_timer;
};

} // namespace kov::test
