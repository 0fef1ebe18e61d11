/*
 * Collects names from an inotify descriptor that is opened with the object and closed with it. The
 * kernel queues events between calls, and Made() drains that queue.
 */
#include "folder_watch.h"

#include <cstring>
#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

namespace kov::test {

// Without IN_NONBLOCK the read loop in Made() would hang once the queue is empty, instead of
// ending on -1.
FolderWatch::FolderWatch(const std::string& strFolder) : m_hNotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_hNotify < 0 || inotify_add_watch(m_hNotify, strFolder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        throw std::runtime_error("cannot watch " + strFolder + ": " + std::strerror(errno));
}

FolderWatch::~FolderWatch() { close(m_hNotify); }

std::vector<std::string> FolderWatch::Made()
{
    std::vector<std::string> vNames;
    alignas(inotify_event) char aBuffer[4096];
    ssize_t nRead;
    while ((nRead = read(m_hNotify, aBuffer, sizeof aBuffer)) > 0) {
        for (ssize_t n = 0; n < nRead;) {
            const auto* pEvent = reinterpret_cast<const inotify_event*>(aBuffer + n);
            if (pEvent->len > 0)
                vNames.emplace_back(pEvent->name);
            // Events vary in length: a 16-byte header with a name padded to 16 bytes puts the next
            // one 32 bytes on.
            n += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
        }
    }
    return vNames;
}

} // namespace kov::test
