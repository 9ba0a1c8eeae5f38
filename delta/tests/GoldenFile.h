// Byte-for-byte comparison of a written element with its golden file.
#pragma once

#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orvo::delta::testing {

/// On a mismatch the output is left in the test's temporary folder; printOutput false keeps the
/// texts out of the failure message.
inline void expectGolden(const std::wostringstream& out, const std::string& name, bool printOutput = true)
{
    const std::string actual = transcode::toUtf8Lenient(out.str());
    const std::string expected = testsupport::readTestFile(name);
    if (actual == expected)
        return;
    std::string file = name;
    for (char& ch : file)
        if (ch == '/')
            ch = '_';
    std::ofstream(::testing::TempDir() + file, std::ios::binary) << actual;
    if (printOutput)
        EXPECT_EQ(actual, expected) << name;
    else
        ADD_FAILURE() << "output differs from " << name;
}

} // namespace orvo::delta::testing
