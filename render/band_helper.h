#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kov {

// A second thread that shares the bands of one drawing with its caller. The
// biggest click at 3x changes seven megabytes of the screen, and one core
// spends most of that time waiting on memory: two cores wait for twice as
// many lines at once. The bands are claimed one at a time, so a helper that
// wakes late only takes fewer of them.
class BandHelper {
public:
    BandHelper() = default;
    BandHelper(const BandHelper&) = delete;
    BandHelper& operator=(const BandHelper&) = delete;
    ~BandHelper();

    // Tells the helper a job is coming. A sleeping thread takes a tenth of
    // a millisecond to wake on some machines, a good part of what it would
    // share; woken while the job is still being made, it waits for it
    // awake, for a little while.
    void GetReady();
    // Calls fnBand(n) once for every n from 0 to nBands - 1, on this thread
    // and the helper, and returns when all are done. Bands must not touch
    // the same memory. Without a second processor, or when no thread can be
    // started, this thread draws them all.
    void Run(int nBands, const std::function<void(int)>& fnBand);

private:
    struct Job {
        int nBands;
        const std::function<void(int)>* pBand;
        std::atomic<int> nNext{0};
    };

    static void DrawBands(Job& job);
    void WaitAwake();
    bool Started();
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    // A job the helper has not taken yet.
    Job* m_pWaiting = nullptr;
    // Set with m_pWaiting, for a helper waiting awake to see without the lock.
    std::atomic<bool> m_bPosted{false};
    bool m_bGetReady = false;
    bool m_bBusy = false;
    bool m_bQuit = false;
    bool m_bTried = false;
    std::thread m_thread;
};

} // namespace kov
