// Starts a program and reports how long it took from exec to its first
// mapped top-level window, then its resident memory a while after that.
// Usage: bench_map_timer RSS_DELAY_MS PROGRAM [ARGS...]
// Prints "MAP_MS RSS_KB" and kills the program. Run it on an X server of
// its own with no other clients mapping windows.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long RssKb(pid_t pid)
{
    char szPath[64];
    char szLine[256];
    long nKb = -1;
    snprintf(szPath, sizeof szPath, "/proc/%d/status", static_cast<int>(pid));
    FILE* pFile = fopen(szPath, "r");
    if (pFile == nullptr)
        return -1;
    while (fgets(szLine, sizeof szLine, pFile) != nullptr) {
        if (strncmp(szLine, "VmRSS:", 6) == 0)
            nKb = strtol(szLine + 6, nullptr, 10);
    }
    fclose(pFile);
    return nKb;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s RSS_DELAY_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const long nDelayMs = strtol(argv[1], nullptr, 10);
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);

    const double dStart = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double dMapped = -1;
    while (dMapped < 0) {
        XEvent event;
        XNextEvent(pDisplay, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            dMapped = NowMs();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(nDelayMs));
    const long nRss = RssKb(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(pDisplay);
    printf("%.2f %ld\n", dMapped - dStart, nRss);
    return 0;
}
