// One column of an Oracle result set: its array buffers and the conversions of the current row.
#pragma once

#include "dbi/Date.h"
#include "dbi/IntervalDayTime.h"
#include "dbi/IntervalYearMonth.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dbi {

class Oracle7ResultSet;

class Oracle7ResultSetColumn {
public:
    /// The name comes as the client's UTF-8 bytes; invalid UTF-8 raises SQLDataCorruption.
    Oracle7ResultSetColumn(Oracle7ResultSet& resultSet, int position, const char* name, unsigned nameLength, int type,
                           int size);
    Oracle7ResultSetColumn(const Oracle7ResultSetColumn&) = delete;
    Oracle7ResultSetColumn& operator=(const Oracle7ResultSetColumn&) = delete;

    /// Allocates the buffers for the result set's fetch-row count and defines them on the cursor.
    virtual void defineBuffer();
    virtual ~Oracle7ResultSetColumn();
    virtual int getPrecision() const;
    virtual int getScale() const;
    virtual bool getBoolean();
    virtual std::wstring getString();
    virtual Number getNumber();
    virtual Date getDate();
    virtual Timestamp getTimestamp();
    virtual IntervalYearMonth getIntervalYM();
    virtual IntervalDayTime getIntervalDS();
    /// Points data at the current row's bytes; false with length 0 (and no data) when NULL.
    virtual bool getData(const unsigned char*& data, unsigned& length);
    /// Piecewise read of a long value; raises in every class but LONG and LONG RAW.
    virtual unsigned getn(unsigned char* buffer, unsigned size);

    /// True when there is no current row or its indicator says NULL.
    bool isNull() const noexcept;
    const wchar_t* getName() const noexcept { return name_.get(); }
    std::size_t getNameLength() const noexcept { return nameLength_; }
    int getPosition() const noexcept { return position_; }
    int getType() const noexcept { return type_; }
    const wchar_t* getTypeName() const noexcept { return typeName(type_); }
    int getSize() const noexcept { return size_; }
    /// The current row's bytes, null when NULL or without a current row.
    const unsigned char* getBuffer(unsigned& length, int& type, short& indicator) const noexcept;

    double getDouble();
    std::int32_t getLong();
    int getInt();
    /// Raises SQLDataConversionError outside -32768 to 32767.
    short getShort();
    std::uint32_t getULong();
    unsigned getUInt();
    /// Raises SQLDataConversionError above 65535.
    unsigned short getUShort();

    /// The name of an Oracle type code, "UNKNOWN" for codes without one.
    static const wchar_t* typeName(int code) noexcept;

protected:
    friend class LongPieceReader;

    /// Frees the old buffers, allocates rows x width bytes and defines them with the external type.
    void define(int rows, int width, int defineType);
    /// The current row's index in the buffers, or -1 without a current row.
    int currentRow() const noexcept;
    const unsigned char* rowData() const noexcept;
    unsigned char* rowData() noexcept;
    /// The returned length of the current row, never more than the width.
    unsigned rowLength() const noexcept;
    std::int16_t rowIndicator() const noexcept;
    /// The statement's SQL text, for exceptions.
    std::wstring sql() const;
    /// The result set's row number, the position carried by conversion errors.
    int rowNumber() const;

    [[noreturn]] void raiseCannotCall(const wchar_t* operation) const;
    /// SQLDataCorruption with the dump of the current row's bytes.
    [[noreturn]] void raiseCorruption(const std::wstring& message, bool hex) const;
    [[noreturn]] void raiseCorruption(const std::wstring& message, const unsigned char* bytes, unsigned length,
                                      bool hex) const;
    [[noreturn]] void raiseConversion(const std::wstring& message, const std::wstring& data) const;
    /// Decodes UTF-8 bytes; invalid bytes raise SQLDataCorruption with the message and the hex dump.
    std::wstring decodeUtf8(const unsigned char* bytes, unsigned length, const wchar_t* message) const;

    Oracle7ResultSet& resultSet_;
    int position_;
    std::uint16_t type_;
    int size_;
    std::uint16_t defineType_ = 0;
    int width_ = 0;
    int rows_ = 0;
    std::unique_ptr<std::int16_t[]> indicators_;
    std::unique_ptr<std::uint16_t[]> lengths_;
    std::unique_ptr<wchar_t[]> name_;
    std::size_t nameLength_ = 0;
    std::unique_ptr<unsigned char[]> data_;
};

/// Describes the select-list position and creates its column; null past the last column.
std::unique_ptr<Oracle7ResultSetColumn> createColumn(Oracle7ResultSet& resultSet, int position);

} // namespace dbi
