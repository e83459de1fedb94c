// wholeprocess <program> [arguments…]
//
// Runs a program as /usr/bin/time does — forked from this small process, so that the figures are the
// program's own and not those of a large benchmark that started it — and prints its CPU time (user and
// system, in microseconds) and peak resident memory (in kilobytes) on one line: "cpu_us peak_kb". It prints
// nothing and fails when the program cannot run or fails. The program's own output goes to /dev/null.
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const pid_t pid = ::fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    const long long cpu =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("%lld %ld\n", cpu, usage.ru_maxrss);
    return 0;
}
