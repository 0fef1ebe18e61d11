#pragma once

#include <string>

namespace kov {

// The one agreement between running copies of the game: whoever touches the
// save file holds an exclusive flock on the file KOV_WIN_MUTEX beside it.
// Only file work happens under it, never a dialog, so waiting has no limit.
// A copy that dies while holding it loses it with its descriptors.
class SaveLock {
public:
    // A lock file this copy may not write is opened for reading. When it
    // cannot be opened at all (a folder that is missing, or one that cannot
    // be written and has no lock file yet) the lock does nothing and the
    // game goes on without it.
    explicit SaveLock(const std::string& strFolder);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    void LockSave();
    void UnlockSave();

private:
    int m_hMutex = -1;
};

// Holds the lock for one scope, so no early return can leave it taken.
class SaveLockGuard {
public:
    explicit SaveLockGuard(SaveLock& lock) : m_Lock(lock) { m_Lock.LockSave(); }
    ~SaveLockGuard() { m_Lock.UnlockSave(); }
    SaveLockGuard(const SaveLockGuard&) = delete;
    SaveLockGuard& operator=(const SaveLockGuard&) = delete;

private:
    SaveLock& m_Lock;
};

} // namespace kov
