/*
 * Starts a program with fork and execv and talks to it line by line over two pipes. Bytes read
 * from the child gather in one buffer, from which ReadLine cuts whole lines. Wait collects the
 * child and forgets its pid, which the destructor relies on.
 */
#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kov::test {

ChildProcess::ChildProcess(const std::vector<std::string>& args)
{
    // Close-on-exec on the parent's ends, so a second child never holds
    // the first one's pipes open.
    int stdinPipe[2];
    int stdoutPipe[2];
    if (pipe2(stdinPipe, O_CLOEXEC) != 0 || pipe2(stdoutPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    // The pointers borrow the strings in args, which live until execv has copied them; execv needs
    // the closing null.
    std::vector<char*> argv;
    for (const std::string& strArg : args) {
        argv.push_back(const_cast<char*>(strArg.c_str()));
    }
    argv.push_back(nullptr);
    m_nPid = fork();
    if (m_nPid == 0) {
        // The copies made by dup2 lose close-on-exec, so they survive execv while the original
        // ends close.
        dup2(stdinPipe[0], STDIN_FILENO);
        dup2(stdoutPipe[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv failed; _exit skips the exit handlers and stdio buffers
        // inherited from the parent.
        _exit(127);
    }
    // While the parent held the child's write end, reading would never meet end of file.
    close(stdinPipe[0]);
    close(stdoutPipe[1]);
    m_hStdin = stdinPipe[1];
    m_hStdout = stdoutPipe[0];
    if (m_nPid < 0) {
        throw std::runtime_error("fork failed");
    }
}

ChildProcess::~ChildProcess()
{
    if (m_nPid > 0) {
        kill(m_nPid, SIGKILL);
        Wait();
    }
    close(m_hStdin);
    close(m_hStdout);
}

void ChildProcess::WriteLine(const std::string& strLine)
{
    const std::string strData = strLine + "\n";
    if (write(m_hStdin, strData.data(), strData.size()) != static_cast<ssize_t>(strData.size())) {
        throw std::runtime_error("write to child failed");
    }
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout)
{
    // The deadline is fixed once, so output arriving in pieces cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One read may bring several lines: from "a\nb\n" this call returns "a" and the next finds
        // "b" without reading.
        const std::size_t nEnd = m_strPending.find('\n');
        if (nEnd != std::string::npos) {
            std::string strLine = m_strPending.substr(0, nEnd);
            m_strPending.erase(0, nEnd + 1);
            return strLine;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd pfd{m_hStdout, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t nRead = read(m_hStdout, buffer, sizeof buffer);
        if (nRead <= 0) {
            return std::nullopt;
        }
        m_strPending.append(buffer, static_cast<std::size_t>(nRead));
    }
}

void ChildProcess::Kill(int nSignal) { kill(m_nPid, nSignal); }

int ChildProcess::Wait()
{
    int nStatus = 0;
    if (m_nPid <= 0) {
        return nStatus;
    }
    while (waitpid(m_nPid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    m_nPid = -1;
    return nStatus;
}

std::string HelperPath() { return KOV_RECORDS_HELPER; }

} // namespace kov::test
