#include "records/save_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kov {

namespace {

constexpr const char* kLockFileName = "KOV_WIN_MUTEX";

void FlockRetrying(int hFile, int nOperation)
{
    while (flock(hFile, nOperation) != 0 && errno == EINTR) {
    }
}

} // namespace

SaveLock::SaveLock(const std::string& strFolder)
{
    // Close-on-exec: a child the game starts must not keep the lock alive
    // after the game itself has let go of it or died.
    const std::string strPath = strFolder + "/" + kLockFileName;
    m_hMutex = open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_hMutex < 0) {
        // flock asks nothing of the access mode, so a lock file this copy
        // may only read still makes it wait for the others. Non-blocking,
        // so that a pipe planted under the name cannot stop the game here.
        m_hMutex = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
}

SaveLock::~SaveLock()
{
    if (m_hMutex >= 0) {
        close(m_hMutex);
    }
}

void SaveLock::LockSave()
{
    if (m_hMutex >= 0) {
        FlockRetrying(m_hMutex, LOCK_EX);
    }
}

void SaveLock::UnlockSave()
{
    if (m_hMutex >= 0) {
        FlockRetrying(m_hMutex, LOCK_UN);
    }
}

} // namespace kov
