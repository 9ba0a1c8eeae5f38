// oraemu_mkdb OUTPUT.db FIXTURE.sql...: builds an emulated database from its fixtures.
#include "oraemu/FixtureBuilder.h"

#include <exception>
#include <iostream>

// Needs an output and at least one fixture, hence three arguments with the program name. Exits
// with 2 on wrong usage, 1 when the build throws and 0 on success.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: oraemu_mkdb OUTPUT.db FIXTURE.sql...\n";
        return 2;
    }
    std::vector<std::filesystem::path> fixtures(argv + 2, argv + argc);
    try {
        oraemu::FixtureBuilder::build(argv[1], fixtures);
    } catch (const std::exception& error) {
        std::cerr << "oraemu_mkdb: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
