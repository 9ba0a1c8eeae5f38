// Writes its arguments, one a line, to the file that RECORD_ARGS_FILE names.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* file = std::getenv("RECORD_ARGS_FILE");
    if (file == nullptr)
        return 1;
    const char* partial = std::getenv("RECORD_ARGS_PARTIAL");
    std::FILE* out = std::fopen(partial != nullptr ? partial : file, "w");
    if (out == nullptr)
        return 1;
    for (int idx = 1; idx < argc; ++idx)
        std::fprintf(out, "%s\n", argv[idx]);
    std::fclose(out);
    if (partial != nullptr)
        std::rename(partial, file);
    return 0;
}
