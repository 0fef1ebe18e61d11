/*
 * Works through queued steps from a timer, so that a test can act on a window while its modal loop
 * blocks the test's own code. Each tick runs at most one step, and only once its condition holds.
 */
#include "modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>

#include <gtest/gtest.h>

namespace kov::test {

namespace {

constexpr int kPollMs = 5;
constexpr qint64 kStepTimeoutMs = 10000;

} // namespace

ModalDriver::ModalDriver()
{
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
}

ModalDriver& ModalDriver::Then(std::function<bool()> ready, std::function<void()> act)
{
    m_steps.push_back({std::move(ready), std::move(act)});
    return *this;
}

void ModalDriver::Start()
{
    m_clock.start();
    m_poll.start();
}

// For tests where no modal window spins an event loop: it runs its own until the steps are
// finished.
void ModalDriver::Run()
{
    Start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (Finished()) {
            loop.quit();
        }
    });
    check.start(kPollMs);
    loop.exec();
}

// The time limit counts per step, as the clock restarts whenever one is taken.
void ModalDriver::Poll()
{
    if (m_steps.empty()) {
        m_poll.stop();
        return;
    }
    if (!m_steps.front().ready()) {
        if (m_clock.elapsed() > kStepTimeoutMs) {
            GiveUp();
        }
        return;
    }
    // The action may open a modal window of its own; the step is gone
    // before it runs so that the nested loop polls the next one.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_nStepsDone;
    m_clock.restart();
    step.act();
}

void ModalDriver::GiveUp()
{
    ADD_FAILURE() << "step " << m_nStepsDone + 1 << " never became ready";
    m_steps.clear();
    m_poll.stop();
    // Closes the visible dialogs, since an open one would keep its exec, and the test, waiting
    // forever.
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget); pDialog != nullptr && pDialog->isVisible()) {
            pDialog->reject();
        }
    }
}

} // namespace kov::test
