#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "sound/end_notifier.h"

namespace kov {

// Runs one slow job on a thread of its own, so the window need not wait
// for it, and hands its result to the GUI thread through the poster. The
// owner lives on the GUI thread: destroying it waits for the job and drops
// a result still on its way.
class BackgroundJob {
public:
    using Task = EndNotifier::Task;
    using Poster = EndNotifier::Poster;

    BackgroundJob() = default;
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // fnJob runs on the job's thread; fnDone gets its result on the GUI
    // thread, after the job's thread has ended.
    void Start(std::function<bool()> fnJob, const Poster& fnPost, std::function<void(bool)> fnDone);
    // Blocks until the job has run; its result still comes through the
    // poster.
    void Wait();

private:
    std::thread m_thread;
    bool m_bResult = false; // written by the job, read after joining it
    std::shared_ptr<bool> m_pAlive;
};

} // namespace kov
