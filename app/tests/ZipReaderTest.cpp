// Reading archive entries: an entry read in blocks is checked at its first block, before the rest is unpacked.
#include "app/ZipReader.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SnapshotEltTable.h"
#include "testsupport/TempFolder.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace orvo {
namespace {

/// An entry made while the archive is written: the head, the filler byte repeated, the tail; never held whole.
struct GeneratedEntry {
    std::string head;
    char filler = '\0';
    std::uint64_t fillerCount = 0;
    std::string tail;
    // Counts bytes of the unpacked entry across all three parts, so a read can stop and go on
    // anywhere.
    std::uint64_t position = 0;

    // Must match what read delivers in total, since it is reported to libzip and is also what the
    // tests compare with.
    std::uint64_t size() const { return head.size() + fillerCount + tail.size(); }

    // Each round copies from one part only, and the loop crosses into the next. With a head of 3,
    // a filler of 5 and a tail of 2, a read of 6 gives 3 head and 3 filler bytes, the next gives 2
    // and 2, and the one after that returns 0 for the end.
    std::size_t read(char* out, std::size_t length)
    {
        std::size_t done = 0;
        while (done < length && position < size()) {
            const std::uint64_t fillerEnd = head.size() + fillerCount;
            std::size_t piece = 0;
            if (position < head.size()) {
                piece = std::min<std::uint64_t>(length - done, head.size() - position);
                std::memcpy(out + done, head.data() + position, piece);
            } else if (position < fillerEnd) {
                piece = std::min<std::uint64_t>(length - done, fillerEnd - position);
                std::memset(out + done, filler, piece);
            } else {
                piece = std::min<std::uint64_t>(length - done, size() - position);
                // The tail is indexed from where the filler ends, as position counts from the
                // start of the entry.
                std::memcpy(out + done, tail.data() + (position - fillerEnd), piece);
            }
            done += piece;
            position += piece;
        }
        return done;
    }

    // libzip passes back the pointer given to zip_source_function as state, so the entry must stay
    // alive and in place until the archive is closed.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto& self = *static_cast<GeneratedEntry*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Starting over at each open lets the source be read more than once with the same
            // result.
            self.position = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return static_cast<zip_int64_t>(self.read(static_cast<char*>(data), static_cast<std::size_t>(length)));
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            // Nothing is released here: the entry belongs to the caller of writeZip.
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = self.size();
            // libzip uses only those fields of the stat whose bit is set in valid; without this
            // bit the size would be ignored.
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SUPPORTS:
            // The list of commands is variadic and ends at the -1.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

// The ASSERT macros leave only this function, so a caller goes on after a failure here. ZIP_EXCL
// makes opening fail if the file already exists.
void writeZip(const std::filesystem::path& path, GeneratedEntry& entry)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_NE(archive, nullptr);
    zip_source_t* source = zip_source_function(archive, &GeneratedEntry::callback, &entry);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(archive, "x.snp", source, 0);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    // The fastest deflate: a run of one byte shrinks a thousandfold at any level.
    ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1), 0);
    // The bytes are generated and compressed only now, when libzip calls the callback, and not
    // when the entry is added.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// The entry to write and the reason expected for refusing it.
struct FirstBlockCase {
    const char* name;
    GeneratedEntry entry;
    /// Empty when the entry is read whole.
    std::wstring reason;
};

class ZipEntryFirstBlock : public testing::TestWithParam<FirstBlockCase> {};

TEST_P(ZipEntryFirstBlock, isRefusedBeforeAnyByteIsHandedOutOrReadWhole)
{
    const testsupport::TempFolder folder("zip-reader");
    // A copy is needed: the parameter is const, while writing moves the entry's position.
    GeneratedEntry entry = GetParam().entry;
    writeZip(folder / "x.zip", entry);
    const ZipReader archive((folder / "x.zip").wstring());
    ASSERT_TRUE(archive.isOpen());
    ASSERT_EQ(archive.entryInfo(0).size, entry.size());
    if (!GetParam().reason.empty()) {
        try {
            // The constructor alone has to throw, before any call of readBlock, so the refusal
            // costs no more than the first block.
            ZipEntryReader reader(archive.archive(), 0);
            FAIL() << "opened";
        } catch (const ZipError& error) {
            EXPECT_EQ(error.reason(), GetParam().reason);
        }
        // An archive's stylesheets need not be XML: a whole entry is read without the check.
        if (entry.size() <= (1u << 20)) {
            // The limit equals the bound in the condition, so the entries of zeros, which are
            // larger than 1048576 bytes, are not read whole here.
            const std::string bytes = archive.readEntry(0, 1u << 20);
            EXPECT_EQ(bytes.size(), entry.size());
        }
        return;
    }
    ZipEntryReader reader(archive.archive(), 0);
    std::string bytes;
    std::vector<char> block(40000);
    // A result of 0 ends the loop, and the size check below then tells the true end from an early
    // stop.
    while (const std::size_t got = reader.readBlock(block.data(), entry.size() - bytes.size()))
        bytes.append(block.data(), got);
    EXPECT_EQ(bytes.size(), entry.size());
    EXPECT_EQ(bytes.substr(0, entry.head.size()), entry.head);
    EXPECT_EQ(bytes.substr(bytes.size() - entry.tail.size()), entry.tail);
}

// Ends inside an open comment, so a filler of any length is comment text and the tail that closes
// it makes the document complete.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<database-archive version=\"3.13\" >\n<!--";

// The entry with zeros after a tag begins like XML and is refused all the same, so looking at the
// first bytes is not enough. An entry with no bytes at all counts as readable.
INSTANTIATE_TEST_SUITE_P(
    Archive, ZipEntryFirstBlock,
    testing::Values(
        // A crafted archive of 4 MB held 3.99 GB of zeros; a quarter of a gigabyte is refused the same way.
        FirstBlockCase{"zeros", {"", '\0', std::uint64_t{1} << 28, ""}, L"its entry is not an XML document."},
        FirstBlockCase{
            "zerosAfterATag", {"<database-archive", '\0', 1u << 20, ""}, L"its entry is not an XML document."},
        FirstBlockCase{"textBeforeTheFirstTag", {"PK", 'a', 1000, "<x/>"}, L"its entry is not an XML document."},
        FirstBlockCase{"utf16Document",
                       {"\xFF\xFE<\0", ' ', 1000, ""},
                       L"its entry is a UTF-16 document; only UTF-8 documents can be read."},
        FirstBlockCase{
            "documentAfterAByteOrderMark", {"\xEF\xBB\xBF" + kHead, 'a', 100000, "-->\n</database-archive>\n"}, L""},
        FirstBlockCase{"documentShorterThanABlock", {kHead, 'a', 10, "-->\n</database-archive>\n"}, L""},
        FirstBlockCase{"emptyEntry", {"", 'a', 0, ""}, L""}),
    [](const testing::TestParamInfo<FirstBlockCase>& info) { return std::string(info.param.name); });

// A snapshot of about 1 MB zipped whose one long text holds a gigabyte: read from the entry as the loading worker
// reads it, the parse stops at the reader's bound on that text, having unpacked no more than the bound and a few
// blocks (which bounds both its time and its memory).
struct GigabyteEntry {
    const char* name;
    // Ends with the start tag of the long text, so that the filler becomes that element's content.
    const char* text;
    const char* tail;
    // The longest text allowed for the element, which the error message also names.
    std::size_t bound;
    const wchar_t* element;
};

class ZipEntrySnapshot : public ::testing::TestWithParam<GigabyteEntry> {};

TEST_P(ZipEntrySnapshot, aGigabyteTextIsRefusedAtItsBound)
{
    const GigabyteEntry& param = GetParam();
    const testsupport::TempFolder folder("zip-reader");
    // The filler is 1073741824 bytes long and is generated while the archive is written, so the
    // gigabyte is never held in memory.
    GeneratedEntry entry{std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<database-archive version=\"3.13\" "
                                     "server-type=\"Oracle10g\" >\n<schema name=\"APP\" >\n") +
                             param.text,
                         'a', std::uint64_t{1} << 30, std::string(param.tail) + "\n</schema>\n</database-archive>\n"};
    writeZip(folder / "x.zip", entry);
    const ZipReader archive((folder / "x.zip").wstring());
    ASSERT_TRUE(archive.isOpen());
    struct Source {
        ZipEntryReader reader;
        // Bytes of the entry not yet handed to the parser. It limits each request and later shows
        // how much was unpacked.
        std::uint64_t left;
        // Static, because the parser takes a plain function and a context pointer. On entry count
        // is the room in the buffer, and on return the bytes put there.
        static bool read(void* context, char* buffer, unsigned* count)
        {
            auto& self = *static_cast<Source*>(context);
            unsigned filled = 0;
            // readBlock may give less than was asked for, so it is called until the buffer is full
            // or the entry ends.
            while (filled < *count) {
                const std::size_t got =
                    self.reader.readBlock(buffer + filled, std::min<std::uint64_t>(self.left, *count - filled));
                if (got == 0)
                    break;
                filled += static_cast<unsigned>(got);
                self.left -= got;
            }
            *count = filled;
            // The end of the entry is a success as well; the count tells the parser how much came.
            return true;
        }
    } source{ZipEntryReader(archive.archive(), 0), entry.size()};
    XmlSaxParser::Parser parser(schema::getSnapshotEltTable());
    try {
        parser.parse(&Source::read, &source);
        FAIL() << "read";
    } catch (const XmlSaxParser::SAXParseException& error) {
        EXPECT_EQ(error.getMessage(), L"Text longer than " + std::to_wstring(param.bound) +
                                          L" characters within element \"" + param.element + L"\"");
        EXPECT_GT(error.getColumnNumber(), 10);
    }
    // What was taken from the entry is its size less what is left. Each filler character is one
    // byte in UTF-8, so the bound counts bytes too; the four blocks leave room for the markup
    // ahead of the text and for reading in whole blocks.
    EXPECT_LT(entry.size() - source.left, param.bound + 4 * XmlSaxParser::Parser::kReadBlockSize);
}

// The two cases run into different limits, that of a comment and that of a long text, so each
// limit is tested in an element that uses it.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, ZipEntrySnapshot,
    ::testing::Values(GigabyteEntry{"tableComment",
                                    "<table name=\"T\" >\n<column name=\"A\" ><sql-datatype type=\"NUMBER\" "
                                    "/></column>\n<comment>",
                                    "</comment>\n</table>", schema::kMaxCommentLength, L"comment"},
                      GigabyteEntry{"procedureSource", "<procedure name=\"P\" >\n<source>", "</source>\n</procedure>",
                                    schema::kMaxLongTextLength, L"source"}),
    [](const ::testing::TestParamInfo<GigabyteEntry>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvo
