#pragma once

#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kov::test {

// The tests run as root in CI, where permission bits stop no write. Code
// that must meet a folder or file it may not write runs in a child that has
// become the user nobody first. Not run as root, the child keeps its user
// and the bits work as they are.
struct Nobody {
    uid_t nUid;
    gid_t nGid;
};

inline Nobody NobodyIds()
{
    const passwd* pUser = getpwnam("nobody");
    return pUser ? Nobody{pUser->pw_uid, pUser->pw_gid} : Nobody{65534, 65534};
}

inline bool RunningAsRoot() { return geteuid() == 0; }

// For a child process only: there is no way back.
inline bool DropToNobody()
{
    if (!RunningAsRoot()) {
        return true;
    }
    const Nobody nobody = NobodyIds();
    return setgroups(0, nullptr) == 0 && setgid(nobody.nGid) == 0 && setuid(nobody.nUid) == 0 &&
           geteuid() == nobody.nUid;
}

// Runs fn in a forked child that has become nobody; its exit code is fn's,
// or 100 when the user could not be changed.
inline int AsNobody(const std::function<int()>& fn)
{
    const pid_t nPid = fork();
    if (nPid == 0) {
        _exit(DropToNobody() ? fn() : 100);
    }
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

} // namespace kov::test
