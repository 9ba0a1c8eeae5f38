/*
 * Serves character columns from a row buffer of UTF-8 bytes. The number and interval getters parse
 * the text that getString decodes, while getBoolean parses the bytes directly. NULL gives false or
 * an empty value; bad UTF-8 is reported as corruption, and readable text of the wrong form as a
 * conversion error that carries the text.
 */
#include "dbi/oracle/ResultSetCHARColumn.h"

#include "dbi/BooleanText.h"
#include "dbi/oracle/Oracle7ResultSet.h"
#include "foundation/transcode/TranscodeError.h"

#include <exception>
#include <stdexcept>

namespace dbi {

namespace {

constexpr const wchar_t* kCorruptText =
    L"DBI: Error on retrieval of character data-type. Corrupt or invalid UTF-8 sequence.";

} // namespace

ResultSetCHARColumn::~ResultSetCHARColumn() = default;

// A size of 20 gives 60 bytes per row; a size of 0 still gets 3, so the buffer is never empty.
void ResultSetCHARColumn::defineBuffer()
{
    // Three bytes per character hold any text of the column in UTF-8.
    define(resultSet_.getFetchRows(), getSize() == 0 ? 3 : 3 * getSize(), 1);
}

bool ResultSetCHARColumn::getBoolean()
{
    if (isNull())
        return false;
    int result = -1;
    try {
        result = parseBooleanText(reinterpret_cast<const char*>(rowData()), rowLength());
    } catch (const transcode::TranscodeError&) {
        raiseCorruption(kCorruptText, true);
    }
    // A negative result means text that is no boolean.
    if (result < 0)
        raiseConversion(L"DBI: Error on conversion of character string to Boolean.", getString());
    return result == 1;
}

std::wstring ResultSetCHARColumn::getString()
{
    if (isNull())
        return {};
    return decodeUtf8(rowData(), rowLength(), kCorruptText);
}

Number ResultSetCHARColumn::getNumber()
{
    if (isNull())
        return {};
    // Decoded outside the try block, so that a corruption error is not caught below and turned
    // into a conversion error.
    const std::wstring text = getString();
    try {
        return Number(text, L'.');
    } catch (const std::exception&) {
        raiseConversion(L"DBI: Error on conversion of character data-type to Number. Not a valid number.", text);
    }
}

IntervalYearMonth ResultSetCHARColumn::getIntervalYM()
{
    if (isNull())
        return {};
    const std::wstring text = getString();
    // Only std::runtime_error and its subclasses become conversion errors; other exceptions pass
    // through.
    try {
        return IntervalYearMonth(text);
    } catch (const std::runtime_error&) {
        raiseConversion(L"DBI: Error on conversion of character string to year-month interval.", text);
    }
}

IntervalDayTime ResultSetCHARColumn::getIntervalDS()
{
    if (isNull())
        return {};
    const std::wstring text = getString();
    try {
        return IntervalDayTime(text);
    } catch (const std::runtime_error&) {
        raiseConversion(L"DBI: Error on conversion of character string to day-time interval.", text);
    }
}

} // namespace dbi
