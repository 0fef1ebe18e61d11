#pragma once

#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>

namespace kov {

// Carries "a sound has played to its end" from the audio thread to the GUI
// thread. The audio thread only releases a semaphore (no lock, no
// allocation); a small thread of our own wakes up and hands the handler to
// the poster the application injected, which queues it on its event loop.
class EndNotifier {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    EndNotifier(Poster fnPost, Task fnOnEnd);
    ~EndNotifier();
    EndNotifier(const EndNotifier&) = delete;
    EndNotifier& operator=(const EndNotifier&) = delete;

    void Signal() noexcept;

private:
    void Run();

    Poster m_fnPost;
    Task m_fnOnEnd;
    std::counting_semaphore<> m_sem{0};
    std::atomic<bool> m_bQuit{false};
    std::thread m_thread;
};

} // namespace kov
