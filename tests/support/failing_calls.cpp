/*
 * Stands in front of the C library's open, open64, write, fsync, close and rename, and makes a
 * call fail when a test has asked for it. FailCall stores the failure and raises the armed flag.
 * From then on paths are looked up directly, and an open on a named path records its descriptor so
 * that later calls on it can be traced back to the path. g_mutex guards both the failures and the
 * descriptors, while the atomic flag lets calls skip the lock as long as nothing is armed.
 */
#include "failing_calls.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

namespace kov::test {

namespace {

struct Failure {
    Call call;
    std::string strPath;
    int nErrno;
};

// Other threads (Qt's, the sound's) call through here too; they only ever
// see the flag until a test arms a failure.
std::atomic<bool> g_bArmed{false};
std::mutex g_mutex;
std::vector<Failure> g_failures;
// Descriptors opened on a path some failure names, and that path.
std::map<int, std::string> g_opened;

// RTLD_NEXT finds the next definition after this one in the search order, here the C library's;
// calling by plain name would come back into the wrapper without end. Each wrapper keeps the
// result in a static, so the lookup is made once.
template <typename Function>
Function Real(const char* pszName)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, pszName));
}

// The first match wins: a second failure for the same call and path has no effect until
// ClearFailures. Paths are compared as text, so a test must spell the path exactly as the program
// does.
std::optional<int> ErrnoFor(Call call, const std::string& strPath)
{
    for (const Failure& failure : g_failures) {
        if (failure.call == call && failure.strPath == strPath) {
            return failure.nErrno;
        }
    }
    return std::nullopt;
}

// Any kind of call counts here: an open must be recorded even if only a later write is to fail.
bool Names(const std::string& strPath)
{
    for (const Failure& failure : g_failures) {
        if (failure.strPath == strPath) {
            return true;
        }
    }
    return false;
}

// The errno a call on the path must fail with, if any.
std::optional<int> PathFails(Call call, const char* pszPath)
{
    if (!g_bArmed || pszPath == nullptr) {
        return std::nullopt;
    }
    const std::lock_guard lock(g_mutex);
    return ErrnoFor(call, pszPath);
}

// The errno a call on the descriptor must fail with, if any; a close also
// forgets the descriptor.
std::optional<int> DescriptorFails(Call call, int hFile)
{
    if (!g_bArmed) {
        return std::nullopt;
    }
    const std::lock_guard lock(g_mutex);
    const auto found = g_opened.find(hFile);
    if (found == g_opened.end()) {
        return std::nullopt;
    }
    // Copied because the erase below invalidates found.
    const std::string strPath = found->second;
    if (call == Call::Close) {
        g_opened.erase(found);
    }
    return ErrnoFor(call, strPath);
}

void NoteOpened(int hFile, const char* pszPath)
{
    if (!g_bArmed || hFile < 0) {
        return;
    }
    const std::lock_guard lock(g_mutex);
    if (Names(pszPath)) {
        g_opened[hFile] = pszPath;
    }
}

int Fail(int nErrno)
{
    errno = nErrno;
    return -1;
}

template <typename RealOpen>
int OpenThrough(RealOpen realOpen, const char* pszPath, int nFlags, mode_t nMode)
{
    if (const std::optional<int> nErrno = PathFails(Call::Open, pszPath)) {
        return Fail(*nErrno);
    }
    const int hFile = realOpen(pszPath, nFlags, nMode);
    // NoteOpened may lock and allocate, which can change errno; the caller must see the value the
    // real open left.
    const int nSaved = errno;
    NoteOpened(hFile, pszPath);
    errno = nSaved;
    return hFile;
}

mode_t ModeArgument(int nFlags, va_list args)
{
    return (nFlags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

void FailCall(Call call, const std::string& strPath, int nErrno)
{
    const std::lock_guard lock(g_mutex);
    g_failures.push_back({call, strPath, nErrno});
    g_bArmed = true;
}

void ClearFailures()
{
    const std::lock_guard lock(g_mutex);
    g_bArmed = false;
    g_failures.clear();
    g_opened.clear();
}

} // namespace kov::test

using kov::test::Call;

extern "C" {

int open(const char* pszPath, int nFlags, ...)
{
    static const auto realOpen = kov::test::Real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, nFlags);
    const mode_t nMode = kov::test::ModeArgument(nFlags, args);
    va_end(args);
    return kov::test::OpenThrough(realOpen, pszPath, nFlags, nMode);
}

int open64(const char* pszPath, int nFlags, ...)
{
    static const auto realOpen = kov::test::Real<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, nFlags);
    const mode_t nMode = kov::test::ModeArgument(nFlags, args);
    va_end(args);
    return kov::test::OpenThrough(realOpen, pszPath, nFlags, nMode);
}

ssize_t write(int hFile, const void* pData, size_t nSize)
{
    static const auto realWrite = kov::test::Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (const std::optional<int> nErrno = kov::test::DescriptorFails(Call::Write, hFile)) {
        return kov::test::Fail(*nErrno);
    }
    return realWrite(hFile, pData, nSize);
}

int fsync(int hFile)
{
    static const auto realFsync = kov::test::Real<int (*)(int)>("fsync");
    if (const std::optional<int> nErrno = kov::test::DescriptorFails(Call::Fsync, hFile)) {
        return kov::test::Fail(*nErrno);
    }
    return realFsync(hFile);
}

int close(int hFile)
{
    static const auto realClose = kov::test::Real<int (*)(int)>("close");
    // The entry is erased before the real close frees the number. The other way round, another
    // thread could open a file under the same number in between and have its new entry erased.
    const std::optional<int> nErrno = kov::test::DescriptorFails(Call::Close, hFile);
    const int nResult = realClose(hFile);
    return nErrno ? kov::test::Fail(*nErrno) : nResult;
}

// Both checks run before the real rename, so an injected failure leaves the files as they were. If
// both paths are armed, the errno for pszFrom wins.
int rename(const char* pszFrom, const char* pszTo) noexcept
{
    static const auto realRename = kov::test::Real<int (*)(const char*, const char*)>("rename");
    if (const std::optional<int> nErrno = kov::test::PathFails(Call::Rename, pszFrom)) {
        return kov::test::Fail(*nErrno);
    }
    if (const std::optional<int> nErrno = kov::test::PathFails(Call::Rename, pszTo)) {
        return kov::test::Fail(*nErrno);
    }
    return realRename(pszFrom, pszTo);
}

} // extern "C"
