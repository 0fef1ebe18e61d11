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
    m_Poll.setInterval(kPollMs);
    QObject::connect(&m_Poll, &QTimer::timeout, [this] { Poll(); });
}

ModalDriver& ModalDriver::Then(std::function<bool()> ready, std::function<void()> act)
{
    m_Steps.push_back({std::move(ready), std::move(act)});
    return *this;
}

void ModalDriver::Start()
{
    m_Clock.start();
    m_Poll.start();
}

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

void ModalDriver::Poll()
{
    if (m_Steps.empty()) {
        m_Poll.stop();
        return;
    }
    if (!m_Steps.front().ready()) {
        if (m_Clock.elapsed() > kStepTimeoutMs) {
            GiveUp();
        }
        return;
    }
    // The action may open a modal window of its own; the step is gone
    // before it runs so that the nested loop polls the next one.
    Step step = std::move(m_Steps.front());
    m_Steps.pop_front();
    ++m_nStepsDone;
    m_Clock.restart();
    step.act();
}

void ModalDriver::GiveUp()
{
    ADD_FAILURE() << "step " << m_nStepsDone + 1 << " never became ready";
    m_Steps.clear();
    m_Poll.stop();
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget); pDialog != nullptr && pDialog->isVisible()) {
            pDialog->reject();
        }
    }
}

} // namespace kov::test
