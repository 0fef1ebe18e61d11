#pragma once

#include <string>

// An executable that links failing_calls.cpp in puts its own open, write,
// fsync, rename and close in front of the C library's, so that a test can
// make one step of a save fail as a full disk, a lost inode or a failing
// device would, at exactly that step. Every other call goes through to the
// C library untouched.
namespace kov::test {

enum class Call { Open, Write, Fsync, Rename, Close };

// Every call of this kind on strPath fails with nErrno until
// ClearFailures: open by its path, rename by either of its paths, write,
// fsync and close by the descriptors opened on strPath since then. A close
// that fails still closes, as on Linux.
void FailCall(Call call, const std::string& strPath, int nErrno);
void ClearFailures();

// Clears the failures when a test ends, whichever way it ends.
class FailuresCleared {
public:
    FailuresCleared() = default;
    ~FailuresCleared() { ClearFailures(); }
    FailuresCleared(const FailuresCleared&) = delete;
    FailuresCleared& operator=(const FailuresCleared&) = delete;
};

} // namespace kov::test
