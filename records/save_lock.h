#pragma once

#include <chrono>
#include <string>

namespace kov {

// How long a copy waits for another to finish with the records before it
// gives up: far longer than any store takes, short enough that a player is
// not left before a window that never comes.
inline constexpr std::chrono::milliseconds kLockPatience{3000};

// Shown while the lock is waited for, so that the player knows why the game
// stands still. StillWaiting comes between polls, every few tens of
// milliseconds, until the lock is taken or the wait runs out; then WaitEnds.
// No dialog may open here: it would wait on the player with the game
// half-way through a store.
class LockWaitNotice {
public:
    virtual ~LockWaitNotice() = default;
    virtual void WaitBegins() = 0;
    virtual void StillWaiting() = 0;
    virtual void WaitEnds() = 0;
};

// The one agreement between running copies of the game: whoever touches the
// save file holds an exclusive flock on the file KOV_WIN_MUTEX beside it.
// Only file work happens under it, never a dialog. A copy that dies while
// holding it loses it with its descriptors.
class SaveLock {
public:
    // A lock file this copy may not write is opened for reading. When it
    // cannot be opened at all (a folder that is missing, or one that cannot
    // be written and has no lock file yet) the lock does nothing and the
    // game goes on without it.
    explicit SaveLock(const std::string& strFolder, std::chrono::milliseconds patience = kLockPatience);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // The lock file, KOV_WIN_MUTEX in the folder.
    const std::string& Path() const { return m_strPath; }

    // Told of every wait from now on; null for none. Not owned.
    void SetWaitNotice(LockWaitNotice* pNotice) { m_pNotice = pNotice; }

    // True once the lock is held. False when another copy held it for the
    // whole patience: the caller must then leave the files alone.
    [[nodiscard]] bool LockSave();
    void UnlockSave();

private:
    std::string m_strPath;
    int m_hMutex = -1;
    std::chrono::milliseconds m_patience;
    LockWaitNotice* m_pNotice = nullptr;
};

// Holds the lock for one scope, so no early return can leave it taken.
class SaveLockGuard {
public:
    explicit SaveLockGuard(SaveLock& lock) : m_lock(lock), m_bHeld(lock.LockSave()) {}
    ~SaveLockGuard()
    {
        if (m_bHeld) {
            m_lock.UnlockSave();
        }
    }
    SaveLockGuard(const SaveLockGuard&) = delete;
    SaveLockGuard& operator=(const SaveLockGuard&) = delete;

    // False when the wait ran out: nothing may be read or written.
    bool Held() const { return m_bHeld; }

private:
    SaveLock& m_lock;
    bool m_bHeld;
};

// The text that tells the player another copy kept the lock (UTF-8, in the
// player's language), for a store or a start that gave up waiting.
std::string LockHeldText(const std::string& strFile);

} // namespace kov
