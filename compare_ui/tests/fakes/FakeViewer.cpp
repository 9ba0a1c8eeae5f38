// A stand-in difference viewer: copies every argument that names a file into the folder FAKE_VIEWER_OUT names,
// as "copy-<n>" for the n-th argument, then writes the arguments, one a line, to "args.txt" there (last, whole).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    const char* out = std::getenv("FAKE_VIEWER_OUT");
    if (out == nullptr)
        return 1;
    const std::string folder(out);
    for (int idx = 1; idx < argc; ++idx) {
        struct stat info {};
        if (::stat(argv[idx], &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        std::ifstream in(argv[idx], std::ios::binary);
        std::ofstream copy(folder + "/copy-" + std::to_string(idx), std::ios::binary);
        copy << in.rdbuf();
    }
    const std::string partial = folder + "/args.part";
    {
        std::ofstream list(partial, std::ios::binary);
        for (int idx = 1; idx < argc; ++idx)
            list << argv[idx] << '\n';
    }
    return std::rename(partial.c_str(), (folder + "/args.txt").c_str()) == 0 ? 0 : 1;
}
