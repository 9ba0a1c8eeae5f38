/*
 * Writes database rows and their framing records as an export file: a fixed-length header, text
 * records that end in a line feed, and binary descriptors and counted values between them. Text
 * and binary puts both go to the one `ByteFile`, so bytes land in the order of the calls and no
 * state here tracks that order. The caller keeps it: `open`, `writeHeader`, then for each table
 * `beginTable`, `beginRows`, `writeRows`, `endRows` and `endTable`, and at the end `writeTrailer`
 * and `close`. Names are checked before their record is started, so a refused name adds nothing to
 * the file.
 */
#include "sync/odx/ExportStream.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/ResultSet.h"
#include "sync/odx/NotSupported.h"

#include <cwchar>
#include <stdexcept>

namespace odx {

namespace {

constexpr const wchar_t* kVersionLine = L"EXPORT:V07.02.00\n";
constexpr const wchar_t* kTimeFormat = L"%a %b %*%d %H:%M:%S %Y";
constexpr std::uint32_t kTimeEnd = 128;
// The longest value of type 8 or 24 that goes out as one counted piece. It lies below the markers
// 65533 to 65535, which stand where a count would.
constexpr unsigned kLongInline = 65529;
constexpr unsigned kLongPiece = 4000;
constexpr std::uint16_t kPieceMarker = 0xFFFD;
constexpr std::uint16_t kNullMarker = 0xFFFE;
constexpr std::uint16_t kEndOfRows = 0xFFFF;

const wchar_t* modeName(int mode)
{
    switch (mode) {
    case 0:
        return L"ENTIRE";
    case 1:
        return L"USERS";
    default:
        return L"TABLES";
    }
}

/// Names go into the records as they stand, so one that could end a record or its quotes is refused.
void checkRecordName(const wchar_t* what, const std::wstring& name)
{
    if (name.find_first_of(L"\"\n") != std::wstring::npos)
        throw NotSupported(std::wstring(what) + L" name \"" + name +
                           L"\" holds a double quote or a line feed, which the export layout cannot hold");
}

std::wstring decimal(long long value)
{
    return std::to_wstring(value);
}

} // namespace

ExportStream::ExportStream(std::size_t bufferSize, std::size_t blockSize, bool padLastBlock)
    : file_(bufferSize, blockSize, padLastBlock), blockSize_(static_cast<int>(blockSize))
{
    // The base is constructed before `file_`, so the buffer is attached here, once it exists.
    // `rdbuf` also clears the error state, so the mask set next meets no old badbit.
    rdbuf(&file_);
    // An insert that fails in the file must not pass as written.
    exceptions(std::ios_base::badbit);
}

ExportStream::~ExportStream() = default;

void ExportStream::open(const std::wstring& fileName)
{
    file_.open(fileName);
    // Reached only after a successful open; when the open throws, the stream keeps its earlier
    // error state.
    clear();
}

void ExportStream::close()
{
    file_.close();
}

void ExportStream::setExportMode(int mode)
{
    // Keeps out values that `modeName` would otherwise turn into TABLES through its default case.
    if (mode < 0 || mode > 2)
        throw std::invalid_argument("export mode " + std::to_string(mode) + " is not 0, 1 or 2");
    exportMode_ = mode;
}

void ExportStream::writeHeader()
{
    // The defaults are stored, not just printed, so the getters and a later header show the same
    // user and time.
    if (userName_.empty())
        userName_ = L"SYSTEM";
    if (exportTime_.isNull())
        exportTime_ = dbi::Timestamp::now();
    const std::wstring time = dbi::GregorianCalendar::getInstance().format(exportTime_, kTimeFormat);
    const std::wstring lines = std::wstring(kVersionLine) + (userExport_ != 0 ? L"U" : L"D") + userName_ + L"\n" +
                               L"R" + modeName(exportMode_) + L"\n" + decimal(blockSize_) + L"\n" + L"0\n";
    // Counts encoded bytes, not characters: the 3 bytes before the lines, the lines, and the zero
    // byte after them. At position 0 with user SYSTEM, mode 2 and block size 4096 the lines take
    // 40 bytes, so this is 44; a time of 24 bytes then leaves 128 - 44 - 24 = 60 spaces.
    const std::uint64_t beforeTime =
        std::uint64_t{file_.position()} + 3 + ByteFile::encodedLength(lines.data(), lines.size()) + 1;
    const std::uint64_t timeBytes = ByteFile::encodedLength(time.data(), time.size());
    // Must come before the first put, so that a refusal writes nothing, and before the subtraction
    // in `fill`, which would wrap below zero. A sum of exactly 128 passes and gives no spaces.
    if (beforeTime + timeBytes > kTimeEnd)
        throw NotSupported(L"The user name \"" + userName_ + L"\" is too long for the export header");
    file_.putByte(0x03);
    // High byte first, unlike the other 16-bit fields written here: 871 is 0x0367 and goes out as
    // 03 67.
    file_.putUInt16BE(characterSet_);
    text(lines);
    file_.putByte(0x00);
    file_.fill(0x20, static_cast<std::size_t>(kTimeEnd - beforeTime - timeBytes));
    text(time);
    file_.putByte(0x0A);
}

void ExportStream::writeTrailer()
{
    text(L"EXIT\n");
}

void ExportStream::connect(const std::wstring& user)
{
    checkRecordName(L"User", user);
    text(L"CONNECT " + user + L"\n");
}

void ExportStream::beginTable(const std::wstring& table)
{
    checkRecordName(L"Table", table);
    text(L"TABLE \"" + table + L"\"\n");
}

void ExportStream::endTable()
{
    text(L"ENDTABLE\n");
}

void ExportStream::beginRows(const std::wstring& table, dbi::ResultSet& rows)
{
    checkRecordName(L"Table", table);
    const int count = rows.getColumnCount();
    // For table T with columns A and B this builds INSERT INTO "T" ("A", "B") VALUES (:1, :2) and
    // a line feed.
    std::wstring statement = L"INSERT INTO \"" + table + L"\" (";
    for (int column = 1; column <= count; ++column) {
        if (column > 1)
            statement += L", ";
        statement += L"\"" + rows.getColumnName(column) + L"\"";
    }
    statement += L") VALUES (";
    for (int column = 1; column <= count; ++column) {
        if (column > 1)
            statement += L", ";
        statement += L":" + decimal(column);
    }
    statement += L")\n";
    text(statement);
    file_.putUInt16LE(static_cast<std::uint16_t>(count));
    for (int column = 1; column <= count; ++column) {
        const int type = rows.getColumnType(column);
        const int size = rows.getColumnSize(column);
        // The descriptor can differ from what the result set reports: type 11 with any size is
        // written as 69 with length 20. Only the descriptor changes; `writeRows` copies the raw
        // bytes.
        int typeWritten = type;
        int lengthWritten = size;
        switch (type) {
        case 1:
        case 96:
        case 2:
        case 12:
        case 23:
        case 180:
        case 181:
        case 182:
        case 183:
        case 208:
        case 231:
            break;
        case 8:
        case 24:
            lengthWritten = 0;
            break;
        case 11:
            typeWritten = 69;
            lengthWritten = 20;
            break;
        case 106:
            typeWritten = 105;
            lengthWritten = 256;
            break;
        case 112:
        case 113:
        case 114:
            throw NotSupported(L"LOB types cannot be handled prior Oracle 8. Use a later compatibility level!");
        default:
            throw NotSupported(L"Unsupported datatype: " + rows.getColumnTypeName(column) + L" (code=" + decimal(type) +
                               L")");
        }
        file_.putUInt16LE(static_cast<std::uint16_t>(typeWritten));
        file_.putUInt16LE(static_cast<std::uint16_t>(lengthWritten));
    }
}

void ExportStream::writeRows(const std::wstring&, dbi::ResultSet& rows)
{
    const int count = rows.getColumnCount();
    unsigned char piece[kLongPiece];
    while (rows.next()) {
        for (int column = 1; column <= count; ++column) {
            unsigned length = 0;
            int type = 0;
            int indicator = 0;
            const void* data = rows.getRawData(column, length, type, indicator);
            if (data == nullptr || type == 114) {
                file_.putUInt16LE(kNullMarker);
                continue;
            }
            if ((type == 8 || type == 24) && length > kLongInline) {
                file_.putUInt16LE(kPieceMarker);
                rows.getn(column, nullptr, 0);
                for (;;) {
                    // A short or empty read ends the value. 70000 bytes give 17 pieces of 4000 and
                    // one of 2000; 72000 give 18 full pieces, then a read of 0, which must not be
                    // written as a piece because a zero count is the terminator added below.
                    const unsigned got = rows.getn(column, piece, kLongPiece);
                    if (got == 0)
                        break;
                    file_.writeCounted(piece, static_cast<std::uint16_t>(got));
                    if (got < kLongPiece)
                        break;
                }
                file_.putUInt16LE(0);
                continue;
            }
            // Guards the cast to 16 bits: a length of 65536 would be written as a count of 0 ahead
            // of 65536 bytes.
            if (length > 0xFFFF)
                throw NotSupported(L"A value of " + decimal(length) + L" bytes in column " + decimal(column) +
                                   L" exceeds the 65535 bytes of a counted piece");
            file_.writeCounted(data, static_cast<std::uint16_t>(length));
        }
    }
}

void ExportStream::endRows()
{
    // Stands where the next row's first count would, so it belongs after the last `writeRows`.
    file_.putUInt16LE(kEndOfRows);
    file_.putByte(0x0A);
}

void ExportStream::putChar(wchar_t ch)
{
    file_.putUtf8(ch);
}

void ExportStream::putString(const wchar_t* text)
{
    // A null pointer counts as empty text, since `wcslen` must not be given one; the result is the
    // count 00 00.
    file_.putCountedUtf8(text, text == nullptr ? 0 : std::wcslen(text));
}

void ExportStream::putString(const std::wstring& text)
{
    file_.putCountedUtf8(text.data(), text.size());
}

void ExportStream::putLine(const std::wstring& text)
{
    file_.putCountedUtf8(text.data(), text.size());
    file_.putByte(0x0A);
}

void ExportStream::putLines(const std::wstring& text)
{
    file_.putCountedLines(text);
}

void ExportStream::putText(const std::wstring& text)
{
    file_.putPieces(text);
}

void ExportStream::beginPieces()
{
    file_.putUInt16LE(kPieceMarker);
}

} // namespace odx
