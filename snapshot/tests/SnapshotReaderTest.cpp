// The one call that loads a snapshot: a file read in blocks or a buffer, progress, cancelling and its errors.
#include "snapshot/SnapshotReader.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/Win32Text.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXCancel.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Database.h"
#include "snapshot/SnapshotEltTable.h"
#include "snapshot/XmlSerialize.h"
#include "snapshot/tests/WriterTestSupport.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvo::schema;
using orvo::schema::testing::ScratchFolder;

namespace {

// Clears the kLinkPasswords bit from the full mask. The generated document and the model written
// back must use this same mask, or their bytes could differ for reasons that have nothing to do
// with the reader.
constexpr std::uint32_t kOptions = XmlSerialize::kAllSnapshotOptions & ~XmlSerialize::kLinkPasswords;

// Gives the wide path that the reader's file overload takes; the expected error texts below are
// built from the narrow form of the same path.
std::wstring wide(const std::filesystem::path& path)
{
    return Win32::MultiByteToWideChar(path.string().c_str());
}

// Binary mode keeps the size exact, which the block tests count on. The stream closes on return,
// so the whole content is on file before a reader opens it.
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A document of several read blocks.
const std::string& largeDocument()
{
    // Built on the first call and kept until the program ends, so the tests share one document and
    // may hold the returned reference.
    static const std::string bytes = [] {
        const std::unique_ptr<Database> model = orvo::testsupport::buildGeneratedModel(60);
        return orvo::schema::testing::writeSnapshot(*model, kOptions);
    }();
    return bytes;
}

TEST(SnapshotReader, readsAFileInBlocksIntoTheModelThatItsBytesGiveFromMemory)
{
    const std::string& bytes = largeDocument();
    // With three blocks or fewer the test would say little about joining blocks, so a larger block
    // size or a smaller model must stop it here.
    ASSERT_GT(bytes.size(), 3u * XmlSaxParser::Parser::kReadBlockSize);
    ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "large.xml";
    writeBytes(file, bytes);

    const std::unique_ptr<Database> fromFile = SnapshotReader().read(wide(file));
    const std::unique_ptr<Database> fromBuffer = SnapshotReader().read(bytes.data(), bytes.size());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(orvo::testsupport::describeModel(*fromFile), orvo::testsupport::describeModel(*fromBuffer));
    // Equal descriptions could both lack the same thing; writing the model back and comparing with
    // the input bytes also catches what both ways of reading would lose.
    EXPECT_EQ(orvo::schema::testing::writeSnapshot(*fromFile, kOptions), bytes);
}

TEST(SnapshotReader, aFileOfWholeBlocksEndsAtItsLastByte)
{
    // Padding after the root brings the file to exactly two blocks: the parser then reads an empty third one.
    std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<database-archive version=\"3.13\" "
                        "server-type=\"Oracle10g\" />\n";
    // Fills the rest with newlines. XML allows white space after the root element, so the padding
    // changes the size without making the document invalid.
    bytes.resize(2 * XmlSaxParser::Parser::kReadBlockSize, '\n');
    ScratchFolder folder;
    writeBytes(folder.path() / "blocks.xml", bytes);
    EXPECT_NE(SnapshotReader().read(wide(folder.path() / "blocks.xml")), nullptr);
}

// Keeps the percentages that a reader reports and decides whether it goes on. The default stopAt
// of 101 lies above the highest percentage, 100, so reading is never stopped unless a test lowers
// it.
struct Recorded {
    std::vector<unsigned> percents;
    unsigned stopAt = 101;

    // Static, because the callback is a plain function with a context pointer; the context must be
    // the Recorded object passed at registration, which has to outlive the read.
    static bool record(void* context, unsigned percent)
    {
        auto& self = *static_cast<Recorded*>(context);
        // Stored before the decision, so the percentage that causes a stop is the last one in the
        // list. With stopAt 30, 29 goes on and 30 stops.
        self.percents.push_back(percent);
        return percent < self.stopAt;
    }
};

TEST(SnapshotReader, reportsEachNewPercentageOfTheInputUpTo100)
{
    const std::string& bytes = largeDocument();
    ScratchFolder folder;
    writeBytes(folder.path() / "large.xml", bytes);
    // Division rounded up, as a partly filled last block counts too: three full blocks and one
    // byte give 4.
    const auto blocks =
        (bytes.size() + XmlSaxParser::Parser::kReadBlockSize - 1) / XmlSaxParser::Parser::kReadBlockSize;

    for (const bool fromFile : {true, false}) {
        Recorded recorded;
        SnapshotReader reader;
        reader.setProgressCallback(&Recorded::record, &recorded);
        if (fromFile)
            reader.read(wide(folder.path() / "large.xml"));
        else
            reader.read(bytes.data(), bytes.size());
        ASSERT_FALSE(recorded.percents.empty()) << fromFile;
        // Holds only while each block is worth at least one percent. A document of several hundred
        // blocks would repeat percentages, which are reported once, and the counts would part.
        EXPECT_EQ(recorded.percents.size(), blocks) << "one new percentage per block here";
        for (std::size_t idx = 1; idx < recorded.percents.size(); ++idx)
            EXPECT_LT(recorded.percents[idx - 1], recorded.percents[idx]) << fromFile;
        EXPECT_EQ(recorded.percents.back(), 100u) << fromFile;
    }
}

TEST(SnapshotReader, stopsWithSAXCancelWhenTheProgressCallbackSaysSo)
{
    const std::string& bytes = largeDocument();
    Recorded recorded;
    recorded.stopAt = 30;
    SnapshotReader reader;
    reader.setProgressCallback(&Recorded::record, &recorded);
    EXPECT_THROW(reader.read(bytes.data(), bytes.size()), XmlSaxParser::SAXCancel);
    ASSERT_FALSE(recorded.percents.empty());
    // The stop comes at the first report of 30 or more, which need not be exactly 30, since one
    // block can move the percentage by several points.
    EXPECT_GE(recorded.percents.back(), 30u);
    EXPECT_LT(recorded.percents.back(), 100u) << "no block is read after the stop";
}

TEST(SnapshotReader, aTruncatedFileRaisesTheParserErrorWithItsLineAndColumn)
{
    const std::string& whole = largeDocument();
    // Cutting at two thirds leaves the root element open, so the text ends as malformed XML and
    // not as a shorter valid document.
    const std::string bytes = whole.substr(0, whole.size() * 2 / 3);
    ScratchFolder folder;
    writeBytes(folder.path() / "truncated.xml", bytes);

    // What the parser itself says of these bytes.
    XmlSaxParser::Parser parser(getSnapshotEltTable());
    int line = 0;
    int column = 0;
    std::wstring message;
    try {
        // The error raised here is the reference for both ways of reading below, so no line,
        // column or message has to be written into the test.
        parser.parse(bytes.data(), static_cast<unsigned>(bytes.size()));
        // Leaves the test at once, as there would be no reference to compare with.
        FAIL() << "the truncated document was accepted";
    } catch (const XmlSaxParser::SAXParseException& error) {
        line = error.getLineNumber();
        column = error.getColumnNumber();
        message = error.getMessage();
    }
    ASSERT_GT(line, 1);
    ASSERT_GT(column, 0);

    // Reading in blocks must not shift the position: line and column count from the start of the
    // document, not from the start of the block where the error shows.
    for (const bool fromFile : {true, false}) {
        try {
            if (fromFile)
                SnapshotReader().read(wide(folder.path() / "truncated.xml"));
            else
                SnapshotReader().read(bytes.data(), bytes.size());
            ADD_FAILURE() << "accepted, from file: " << fromFile;
        } catch (const XmlSaxParser::SAXParseException& error) {
            EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::Expat) << fromFile;
            EXPECT_EQ(error.getMessage(), message) << fromFile;
            EXPECT_EQ(error.getLineNumber(), line) << fromFile;
            EXPECT_EQ(error.getColumnNumber(), column) << fromFile;
        }
    }
}

// One way in which a file cannot be read. The prepare function sets it up inside a fresh folder,
// and the reason and form fields select the text that the error must have.
struct FileFault {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    /// The path to read, made in the folder; empty when the case cannot be set up here.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> prepare;
    const char* reason;
    const char* form; ///< "open" or "read"
};

// Found by GoogleTest through the namespace of FileFault; without it a failing case would be shown
// as raw bytes.
void PrintTo(const FileFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class SnapshotReaderFileFault : public ::testing::TestWithParam<FileFault> {};

TEST_P(SnapshotReaderFileFault, raisesAnIOErrorNamingThePath)
{
    const FileFault& fault = GetParam();
    ScratchFolder folder;
    const std::filesystem::path path = fault.prepare(folder.path());
    // An empty path means that the system or the user cannot produce the fault, which is a skip
    // and not a failure.
    if (path.empty())
        GTEST_SKIP() << "cannot be set up here";
    // For missingFile this gives: Unable to open file "<folder>/absent.xml" for input: No such
    // file or directory, with a newline at the end that is part of the text.
    const std::string expected = std::string(fault.form) == "open"
                                     ? "Unable to open file \"" + path.string() + "\" for input: " + fault.reason + "\n"
                                     : "Error reading file \"" + path.string() + "\": " + fault.reason + "\n";
    try {
        SnapshotReader().read(wide(path));
        ADD_FAILURE() << "read without an error";
    } catch (const transcode::IOError& error) {
        EXPECT_EQ(std::string(error.what()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SnapshotReader, SnapshotReaderFileFault,
    ::testing::Values(FileFault{"missingFile",
                                [](const std::filesystem::path& folder) { return folder / "absent.xml"; },
                                "No such file or directory", "open"},
                      FileFault{"directory",
                                [](const std::filesystem::path& folder) {
                                    std::filesystem::create_directory(folder / "folder.xml");
                                    return folder / "folder.xml";
                                },
                                "Is a directory", "open"},
                      // Root reads every file whatever its mode, so this case runs only for other users.
                      FileFault{"noReadRight",
                                [](const std::filesystem::path& folder) {
                                    if (::geteuid() == 0)
                                        return std::filesystem::path();
                                    writeBytes(folder / "locked.xml", "<database-archive />");
                                    ::chmod((folder / "locked.xml").c_str(), 0);
                                    return folder / "locked.xml";
                                },
                                "Permission denied", "open"},
                      // A file that opens but whose bytes cannot be read, for root as well: the process's own memory at
                      // address 0.
                      FileFault{"unreadableBytes",
                                [](const std::filesystem::path&) {
                                    const std::filesystem::path memory = "/proc/self/mem";
                                    return ::access(memory.c_str(), R_OK) == 0 ? memory : std::filesystem::path();
                                },
                                "Input/output error", "read"},
                      FileFault{"notARegularFile",
                                [](const std::filesystem::path& folder) {
                                    // Opening a pipe for reading normally waits until someone
                                    // writes to it. No writer exists here, so the reader has to
                                    // refuse the pipe without such a wait, or the test would hang.
                                    return ::mkfifo((folder / "pipe.xml").c_str(), 0600) == 0 ? folder / "pipe.xml"
                                                                                              : std::filesystem::path();
                                },
                                "Invalid argument", "open"}),
    [](const ::testing::TestParamInfo<FileFault>& info) { return std::string(info.param.name); });

} // namespace
