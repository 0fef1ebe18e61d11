#include "sound/background_job.h"

#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace kov {

namespace {

// Where cores are few and busy, the job's share would come out of the GUI
// thread's; a nicer job gives the window the first turn.
constexpr int kJobNice = 10;

} // namespace

BackgroundJob::~BackgroundJob()
{
    Wait();
    m_pAlive.reset();
}

void BackgroundJob::Start(std::function<bool()> fnJob, const Poster& fnPost, std::function<void(bool)> fnDone)
{
    Wait();
    m_pAlive = std::make_shared<bool>(true);
    Task fnHandOver = [pAlive = std::weak_ptr<bool>(m_pAlive), this, fnDone = std::move(fnDone)]() {
        // Checked on the GUI thread, where the owner is destroyed too.
        if (!pAlive.lock())
            return;
        Wait();
        fnDone(m_bResult);
    };
    m_thread = std::thread([this, fnJob = std::move(fnJob), fnPost, fnHandOver = std::move(fnHandOver)]() {
        // Linux takes a thread id here and leaves the other threads alone.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kJobNice);
        m_bResult = fnJob();
        fnPost(fnHandOver);
    });
}

void BackgroundJob::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace kov
