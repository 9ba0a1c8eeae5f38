// Reads an export dump back into records, for tests: the header, text lines and the binary forms that certain
// lines announce, stopping at the first byte that does not fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvo::testsupport {

class ExportDumpWalker {
public:
    struct Record {
        std::size_t offset = 0;
        /// HEADER, LINE, PIECE (a counted text piece), TEXT (00 00 or a piece sequence), PIECES (a piece sequence
        /// of lines), EMPTY (an empty piece), LF, COLUMNS, ROW, END.
        std::string kind;
        /// Standard UTF-8 of the decoded text (surrogate pairs joined); for HEADER the time.
        std::string text;
        /// The byte counts of the pieces of TEXT and PIECES.
        std::vector<std::size_t> pieceSizes;
        /// COLUMNS: type and length of every column; HEADER: the fields.
        std::vector<std::string> fields;
        /// ROW: the value bytes, the pieces of a piece sequence joined; nullopt for NULL.
        std::vector<std::optional<std::string>> values;
    };

    explicit ExportDumpWalker(std::string dump);

    /// True when every byte fits.
    bool ok() const noexcept { return error_.empty(); }
    /// What did not fit, empty when everything did.
    const std::string& error() const noexcept { return error_; }
    std::size_t errorOffset() const noexcept { return errorOffset_; }
    const std::vector<Record>& records() const noexcept { return records_; }
    /// One record a line, "@offset KIND ...", bytes outside printable ASCII as \xNN, row values above 32 bytes by
    /// their size and first bytes; ends with the error if any.
    std::string listing() const;

private:
    struct Misfit {
        std::size_t offset;
        std::string what;
    };

    void walk();
    void readHeader();
    std::string readLineBytes();
    unsigned readU16();
    std::string readBytes(std::size_t count);
    /// Decodes one text of per-unit UTF-8; throws Misfit at the bad byte.
    std::string decode(const std::string& bytes, std::size_t offset) const;
    void readCountedPiece();
    void readText();
    void readPieceLines();
    void readEmptyPiece();
    void readLineFeed();
    void readRows();
    Record& add(std::size_t offset, const char* kind);
    [[noreturn]] void misfit(std::size_t offset, const std::string& what) const;

    std::string dump_;
    std::size_t pos_ = 0;
    std::vector<Record> records_;
    std::string error_;
    std::size_t errorOffset_ = 0;
};

} // namespace orvo::testsupport
