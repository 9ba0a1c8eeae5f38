// oraemu_mkdemo OUTPUT.db: writes the bundled demo database.
#include "oraemu/demo/DemoDatabase.h"

#include <exception>
#include <iostream>

// Exit status 2 means a wrong argument count, 1 a failed write with its message on standard error,
// and 0 a written database.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: oraemu_mkdemo OUTPUT.db\n";
        return 2;
    }
    try {
        oraemu::DemoDatabase::write(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "oraemu_mkdemo: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
