#include "records/save_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "game/player_texts.h"
#include "game/text_translation.h"
#include "records/file_io.h"

namespace kov {

namespace {

constexpr const char* kLockFileName = "KOV_WIN_MUTEX";

// Often enough that a lock let go is taken at once, rarely enough to cost
// nothing while waiting.
constexpr std::chrono::milliseconds kPollInterval{25};

bool TryLock(int hFile)
{
    for (;;) {
        if (flock(hFile, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno == EWOULDBLOCK) {
            return false;
        }
        if (errno != EINTR) {
            // A file system that cannot lock at all is treated like a
            // missing lock file: the game goes on without it.
            return true;
        }
    }
}

} // namespace

SaveLock::SaveLock(const std::string& strFolder, std::chrono::milliseconds patience)
    : m_strPath(strFolder + "/" + kLockFileName), m_patience(patience)
{
    // Close-on-exec: a child the game starts must not keep the lock alive
    // after the game itself has let go of it or died.
    m_hMutex = open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_hMutex < 0) {
        // flock asks nothing of the access mode, so a lock file this copy
        // may only read still makes it wait for the others. Non-blocking,
        // so that a pipe planted under the name cannot stop the game here.
        m_hMutex = open(m_strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
}

SaveLock::~SaveLock()
{
    if (m_hMutex >= 0) {
        close(m_hMutex);
    }
}

bool SaveLock::LockSave()
{
    if (m_hMutex < 0 || TryLock(m_hMutex)) {
        return true;
    }
    // Polled rather than blocked in flock, so that the wait has an end and
    // the notice can show meanwhile.
    if (m_pNotice != nullptr) {
        m_pNotice->WaitBegins();
    }
    const auto deadline = std::chrono::steady_clock::now() + m_patience;
    bool bHeld = false;
    while (!bHeld && std::chrono::steady_clock::now() < deadline) {
        if (m_pNotice != nullptr) {
            m_pNotice->StillWaiting();
        }
        std::this_thread::sleep_for(kPollInterval);
        bHeld = TryLock(m_hMutex);
    }
    if (m_pNotice != nullptr) {
        m_pNotice->WaitEnds();
    }
    if (!bHeld) {
        std::fprintf(stderr, "kovarine: %s: flock: still held by another copy after %lld ms\n", m_strPath.c_str(),
                     static_cast<long long>(m_patience.count()));
    }
    return bHeld;
}

void SaveLock::UnlockSave()
{
    if (m_hMutex >= 0) {
        while (flock(m_hMutex, LOCK_UN) != 0 && errno == EINTR) {
        }
    }
}

std::string LockHeldText(const std::string& strFile)
{
    return Translated(kWriteFailed) + "\n" + strFile + "\n" + Translated(kTextLockHeld);
}

} // namespace kov
