#pragma once

#include <deque>
#include <functional>

#include <QElapsedTimer>
#include <QTimer>

namespace kov::test {

// Plays the user while modal windows run their own event loops: each step
// waits until its condition holds, then acts. A step that never becomes
// ready fails the test and closes every open dialog, so nothing hangs.
class ModalDriver {
public:
    ModalDriver();

    ModalDriver& Then(std::function<bool()> ready, std::function<void()> act);
    // Starts the steps; they run inside whatever loop runs next.
    void Start();
    // Starts the steps and runs an event loop of its own until they are done.
    void Run();
    bool Finished() const { return m_steps.empty(); }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void Poll();
    void GiveUp();

    std::deque<Step> m_steps;
    int m_nStepsDone = 0;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

} // namespace kov::test
