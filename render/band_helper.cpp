#include "render/band_helper.h"

#include <chrono>
#include <system_error>

#include <pthread.h>

namespace kov {

namespace {

// Longer than a big click takes to queue its cells at 3x, short enough that
// a batch that never comes costs next to nothing.
constexpr auto kAwakeWait = std::chrono::milliseconds(1);

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

BandHelper::~BandHelper()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void BandHelper::DrawBands(Job& job)
{
    for (int n = job.nNext.fetch_add(1); n < job.nBands; n = job.nNext.fetch_add(1))
        (*job.pBand)(n);
}

bool BandHelper::Started()
{
    if (!m_bTried) {
        m_bTried = true;
        if (std::thread::hardware_concurrency() < 2)
            return false;
        try {
            m_thread = std::thread([this] { Serve(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    return m_thread.joinable();
}

void BandHelper::GetReady()
{
    if (!Started())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_bGetReady = true;
    }
    m_wake.notify_one();
}

void BandHelper::Run(int nBands, const std::function<void(int)>& fnBand)
{
    Job job{nBands, &fnBand};
    if (nBands < 2 || !Started()) {
        DrawBands(job);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_pWaiting = &job;
        m_bPosted.store(true, std::memory_order_release);
    }
    m_wake.notify_one();
    DrawBands(job);
    std::unique_lock lock(m_mutex);
    // Every band is drawn or being drawn. A helper that never took the job
    // has nothing to finish; one that did may still be in its last band.
    if (m_pWaiting == &job) {
        m_pWaiting = nullptr;
        m_bPosted.store(false, std::memory_order_relaxed);
    } else {
        m_idle.wait(lock, [this] { return !m_bBusy; });
    }
}

void BandHelper::WaitAwake()
{
    const auto timeEnd = std::chrono::steady_clock::now() + kAwakeWait;
    while (!m_bPosted.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < timeEnd)
        CpuRelax();
}

void BandHelper::Serve()
{
    // Named apart from the game's own thread, so that a thread list shows
    // what it is.
    pthread_setname_np(pthread_self(), "kovarine-draw");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pWaiting != nullptr || m_bGetReady || m_bQuit; });
        if (m_bQuit)
            return;
        if (m_pWaiting == nullptr) {
            m_bGetReady = false;
            lock.unlock();
            WaitAwake();
            lock.lock();
            continue;
        }
        Job* const pJob = m_pWaiting;
        m_pWaiting = nullptr;
        m_bPosted.store(false, std::memory_order_relaxed);
        m_bGetReady = false;
        m_bBusy = true;
        lock.unlock();
        DrawBands(*pJob);
        lock.lock();
        m_bBusy = false;
        m_idle.notify_one();
    }
}

} // namespace kov
