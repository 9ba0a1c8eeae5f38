/*
 * Drives a script stream that writes SQL*Plus text and compares its output with expected text.
 * Most cases point the stream at an in-memory wide buffer, which shows the bare line feeds that
 * the stream itself produces. The later ones send it through an encoding file stream and compare
 * the bytes read back, so encoding and line-end translation count too. In both set-ups the stream
 * borrows a buffer that belongs to another object, which has to outlive it.
 */
#include "TestFiles.h"

#include "foundation/transcode/utf16_ofstream.h"
#include "sync/odx/SqlLdrStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace odx::test {
namespace {

/// A script stream over a wide string buffer.
class SqlLdrStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The buffer goes in before the exception mask: setting a buffer clears the state, while
        // exceptions() throws at once if a masked bit is already set, as badbit is on a stream
        // without a buffer.
        stream_.rdbuf(text_.rdbuf());
        stream_.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    }

    // Declared before stream_ and so destroyed after it, because stream_ writes into this object's
    // buffer.
    std::wostringstream text_;
    SqlLdrStream stream_;
};

struct RemarkCase {
    std::string name;
    // A callable rather than a text, so that each case picks its own overload of remark: a whole
    // string, or a pointer with a length.
    std::function<void(SqlLdrStream&)> call;
    std::wstring expected;
};

// SqlLdrStreamTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RemarkTest : public SqlLdrStreamTest, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(RemarkTest, writesEveryLineAsRemark)
{
    GetParam().call(stream_);
    EXPECT_EQ(text_.str(), GetParam().expected);
}

// An empty line between others keeps the two blanks after REMARK, whereas an empty text gives the
// bare word. A final line feed ends the last line and opens no further one. Length 0 means up to
// the terminator; length 2 of "abc\n" leaves "ab", and the remark still ends its line.
INSTANTIATE_TEST_SUITE_P(
    SqlLdrStream, RemarkTest,
    ::testing::Values(RemarkCase{"threeLinesEmptyMiddle",
                                 [](SqlLdrStream& s) { s.remark(std::wstring(L"one\n\nthree")); },
                                 L"REMARK  one\nREMARK  \nREMARK  three\n"},
                      RemarkCase{"endsWithLineFeed", [](SqlLdrStream& s) { s.remark(std::wstring(L"one\ntwo\n")); },
                                 L"REMARK  one\nREMARK  two\n"},
                      RemarkCase{"emptyString", [](SqlLdrStream& s) { s.remark(std::wstring()); }, L"REMARK\n"},
                      RemarkCase{"lengthZeroTakesTheWholeText", [](SqlLdrStream& s) { s.remark(L"a\nb", 0); },
                                 L"REMARK  a\nREMARK  b\n"},
                      RemarkCase{"lengthCutsTheText", [](SqlLdrStream& s) { s.remark(L"abc\n", 2); }, L"REMARK  ab\n"},
                      RemarkCase{"emptyZeroTerminated", [](SqlLdrStream& s) { s.remark(L"", 0); }, L"REMARK\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqlLdrStreamTest, errorActionIsWrittenOnlyWhenItChanges)
{
    // Writes nothing, since a new stream already counts as continuing on errors. Of the four calls
    // only the second and the fourth change the state, hence two commands in the expected text.
    stream_.setExitOnError(false);
    stream_.setExitOnError(true);
    stream_.setExitOnError(true);
    stream_.setExitOnError(false);
    EXPECT_EQ(text_.str(), L"WHENEVER SQLERROR EXIT FAILURE\n\nWHENEVER SQLERROR CONTINUE\n\n");
}

TEST_F(SqlLdrStreamTest, disabledErrorActionWritesNothing)
{
    stream_.setErrorActionEnabled(false);
    stream_.setExitOnError(true);
    stream_.setExitOnError(true);
    stream_.setExitOnError(false);
    EXPECT_EQ(text_.str(), L"");
}

TEST_F(SqlLdrStreamTest, connectWritesTheUserAsVariableOrAsItStands)
{
    stream_.connect(L"SCOTT");
    stream_.setUserAsVariable(false);
    stream_.connect(L"\u00C4B$#_1");
    // The dot ends a substitution variable's name in SQL*Plus. With the user as a variable both
    // user and password are looked up; without it the name stands as given and only the password
    // and the DSN remain variables.
    EXPECT_EQ(text_.str(), L"\nSET define ON\nCONNECT &&SCOTT_UID./&&SCOTT_PWD.&&AT_DSN.\nSET define OFF\n\n"
                           L"\nSET define ON\nCONNECT \u00C4B$#_1/&&\u00C4B$#_1_PWD.&&AT_DSN.\nSET define OFF\n\n");
}

TEST_F(SqlLdrStreamTest, connectRefusesNamesThatAreNotPlain)
{
    for (const wchar_t* name : {L"A B", L"A/B", L"A\nHOST x", L"", L"A&B", L"A\U0001D400"}) {
        EXPECT_THROW(stream_.connect(name), std::invalid_argument) << name;
    }
    // The name has to be checked before the first write: connect begins with a line feed and SET
    // define ON, which would otherwise be left behind by a refused name.
    EXPECT_EQ(text_.str(), L"");
}

TEST_F(SqlLdrStreamTest, rowsTablesAndTrailerLeaveNoTrace)
{
    stream_.writeTrailer();
    stream_.beginTable(L"T");
    stream_.endTable();
    stream_.endRows();
    stream_.reserved();
    EXPECT_EQ(text_.str(), L"");
}

/// Writes through an encoded file stream in UTF-8 with line-feed translation, as the archive writer does.
std::string writeScript(const std::function<void(SqlLdrStream&)>& body)
{
    ScratchFolder folder;
    // The inner block ends before the file is read back, so both streams are gone and everything
    // written has reached the disk.
    const std::wstring name = folder.file("pre_load.sql");
    {
        transcode::utf16_ofstream file;
        file.open(name, 65001, true);
        file.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        SqlLdrStream stream;
        stream.rdbuf(file.rdbuf());
        stream.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        body(stream);
        file.close();
    }
    return readBytes(folder.path() / "pre_load.sql");
}

TEST(SqlLdrScriptTest, scriptWithVersionStringsHasCrLfLineEnds)
{
    const std::string script = writeScript([](SqlLdrStream& stream) {
        stream.setVersionText(L"ORVO", L"0.1.0", L"Copyright \u00A9 2009", L"Schema tool");
        stream.writeHeader();
        stream.connect(L"SCOTT");
        stream.remark(std::wstring(L"Table \"EMP\"\n\nend"));
        stream.setExitOnError(true);
        stream << L"CREATE TABLE \"EMP\" (\"ID\" NUMBER);\n";
    });
    EXPECT_EQ(script, golden("ldr_script.txt"));
}

TEST(SqlLdrScriptTest, emptyVersionStringsGiveBareRemarkLines)
{
    const std::string script = writeScript([](SqlLdrStream& stream) { stream.writeHeader(); });
    EXPECT_EQ(script, golden("ldr_header_empty.txt"));
}

} // namespace
} // namespace odx::test
