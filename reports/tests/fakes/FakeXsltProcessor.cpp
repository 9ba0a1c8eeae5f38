// Stands in for the XSLT processor: records how it was started and answers as the environment says.
// ORVO_FAKE_RECORD names the file that receives one line per argument, then "nice=" and its priority;
// ORVO_FAKE_EXIT gives the exit code (default 0). It writes one line to each output channel.
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    if (const char* record = std::getenv("ORVO_FAKE_RECORD")) {
        std::ofstream out(record, std::ios::binary);
        for (int idx = 1; idx < argc; ++idx)
            out << argv[idx] << '\n';
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, 0);
        out << "nice=" << nice << '\n';
    }
    std::fputs("fake processor: standard output\n", stdout);
    std::fflush(stdout);
    std::fputs("fake processor: standard error\n", stderr);
    std::fflush(stderr);
    const char* code = std::getenv("ORVO_FAKE_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
