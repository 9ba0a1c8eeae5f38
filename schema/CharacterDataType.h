// CHAR, NCHAR, CHAR VARYING, VARCHAR2, NCHAR VARYING and NVARCHAR2.
#pragma once

#include "schema/DataType.h"

namespace orvo::schema {

class CharacterDataType : public DataType {
public:
    /// Throws std::runtime_error for a code outside 1 to 6 or a null or negative length.
    CharacterDataType(int code, const bdt::NInteger& length, bool lengthInChars);
    CharacterDataType(const CharacterDataType&) = default;

    std::unique_ptr<DataType> clone() const override;
    /// With the length-unit suffix of the display mode for CHAR, CHAR VARYING and VARCHAR2.
    std::wstring getText() const override;
    void appendText(std::wstring& text) const override;
    int getDataType() const override { return code_; }
    int getDataTypeClass() const override { return datatypeclass::kCharacter; }
    bool isCharacter() const override { return true; }
    bdt::NInteger getLength() const override { return length_; }
    bool equals(const DataType* other) const override;
    /// NCHAR, NCHAR VARYING and NVARCHAR2.
    virtual bool isNational() const;

    /// True for character semantics, false for byte semantics.
    bool isLengthInChars() const { return lengthInChars_; }

    /// The process-wide length-unit display mode: 0 no suffix; 1 (and any other value) " BYTE" for byte
    /// semantics; 2 " CHAR" for character semantics; 3 both. Set once at start-up; initially 1.
    static void setLengthUnitDisplayMode(int mode);
    static int getLengthUnitDisplayMode();

private:
    void setProperties(int code, const bdt::NInteger& length, bool lengthInChars);

    int code_ = datatype::kUndefined;
    bdt::NInteger length_;
    bool lengthInChars_ = true;
};

/// Sets the process-wide length-unit display mode (CharacterDataType::setLengthUnitDisplayMode).
void setCharLengthUnitDisplay(int mode);

} // namespace orvo::schema
