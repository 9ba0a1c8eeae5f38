// Stands in for the XSLT processor: records how it was started and answers as the environment says.
// ORVO_FAKE_RECORD names the file that receives one line per argument, then "nice=" and its priority;
// ORVO_FAKE_PID_FILE one that receives its process id; ORVO_FAKE_WRITE "partial" writes part of the file
// after "-o" before it waits, "1" the whole of it after; ORVO_FAKE_SLEEP_MS is how long it waits, or
// ORVO_FAKE_WAIT_FOR names a file it waits for (a minute at most); ORVO_FAKE_EXIT gives the exit code (default 0). It
// writes one line to each output channel.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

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
    if (const char* pidFile = std::getenv("ORVO_FAKE_PID_FILE"))
        std::ofstream(pidFile) << getpid() << '\n';
    const char* output = nullptr;
    for (int idx = 1; idx + 1 < argc; ++idx)
        if (std::strcmp(argv[idx], "-o") == 0)
            output = argv[idx + 1];
    const char* write = std::getenv("ORVO_FAKE_WRITE");
    if (output != nullptr && write != nullptr && std::strcmp(write, "partial") == 0)
        std::ofstream(output, std::ios::binary) << "<html><body>half";
    std::fputs("fake processor: standard output\n", stdout);
    std::fflush(stdout);
    std::fputs("fake processor: standard error\n", stderr);
    std::fflush(stderr);
    if (const char* sleep = std::getenv("ORVO_FAKE_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
    if (const char* waitFor = std::getenv("ORVO_FAKE_WAIT_FOR"))
        for (int tries = 0; tries < 1200 && ::access(waitFor, F_OK) != 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (output != nullptr && write != nullptr && std::strcmp(write, "1") == 0)
        std::ofstream(output, std::ios::binary) << "<html><body>report</body></html>\n";
    const char* code = std::getenv("ORVO_FAKE_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
