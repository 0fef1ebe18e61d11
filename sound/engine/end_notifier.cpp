/*
 * A worker thread posts the handler once per Signal until the destructor stops it.
 */
#include "sound/engine/end_notifier.h"

#include <utility>

namespace kov {

EndNotifier::EndNotifier(Poster fnPost, Task fnOnEnd)
    : m_fnPost(std::move(fnPost)), m_fnOnEnd(std::move(fnOnEnd)), m_thread([this] { Run(); })
{
}

EndNotifier::~EndNotifier()
{
    // Set before the release, or the woken thread could miss it and join() would hang.
    m_bQuit = true;
    m_sem.release();
    m_thread.join();
}

void EndNotifier::Signal() noexcept { m_sem.release(); }

void EndNotifier::Run()
{
    for (;;) {
        m_sem.acquire();
        if (m_bQuit)
            return;
        m_fnPost(m_fnOnEnd);
    }
}

} // namespace kov
