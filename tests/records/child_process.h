#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kov::test {

// A real child process with its stdin and stdout on pipes, so a test can
// tell it when to go on and see what it has done, without sleeping.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void WriteLine(const std::string& strLine);
    // Empty when no whole line came within the time or the child closed it.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    void Kill(int nSignal);
    // The raw wait status.
    int Wait();

private:
    pid_t m_nPid = -1;
    int m_hStdin = -1;
    int m_hStdout = -1;
    std::string m_strPending;
};

// The small program that plays another copy of the game in these tests.
std::string HelperPath();

} // namespace kov::test
