// A stand-in unloader: writes its arguments, one a line, to "kwl.args" in the current folder (last, whole).
#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    {
        std::ofstream list("kwl.args.part", std::ios::binary);
        for (int idx = 1; idx < argc; ++idx)
            list << argv[idx] << '\n';
        if (!list)
            return 1;
    }
    return std::rename("kwl.args.part", "kwl.args") == 0 ? 0 : 1;
}
