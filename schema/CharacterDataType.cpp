/*
 * Holds a character data type as a code, a length and a length unit, and renders it as SQL text
 * such as VARCHAR2 (20 BYTE). setProperties() checks the values before storing them, and the
 * rendering relies on that check. Whether the unit appears depends on a display mode shared by the
 * whole process, which changes the text of existing objects but not their values or their
 * equality.
 */
#include "schema/CharacterDataType.h"

#include "foundation/util/NumberText.h"

#include <atomic>
#include <stdexcept>

namespace orvo::schema {

namespace {

// Relaxed access is enough because no other data is published through this value.
std::atomic<int> lengthUnitDisplayMode{1};

// Mode 0 never names the unit, 2 names only CHAR, 3 names both, and 1 or any other value names
// only BYTE. A length of 20 bytes thus ends in 20 BYTE in mode 1 and in plain 20 in mode 2.
const wchar_t* lengthSuffix(bool lengthInChars)
{
    switch (lengthUnitDisplayMode.load(std::memory_order_relaxed)) {
    case 0:
        return L"";
    case 2:
        return lengthInChars ? L" CHAR" : L"";
    case 3:
        return lengthInChars ? L" CHAR" : L" BYTE";
    default:
        return lengthInChars ? L"" : L" BYTE";
    }
}

} // namespace

CharacterDataType::CharacterDataType(int code, const bdt::NInteger& length, bool lengthInChars)
{
    setProperties(code, length, lengthInChars);
}

// Both checks come before the first assignment, so a throw leaves an existing object unchanged. A
// length of zero is accepted.
void CharacterDataType::setProperties(int code, const bdt::NInteger& length, bool lengthInChars)
{
    if (code < datatype::kChar || code > datatype::kNVarchar2)
        throw std::runtime_error("CharacterDataType::setProperties(): Data type " + nameForMessage(code) +
                                 " is not a valid character data type.");
    if (length.isNull() || length.raw() < 0)
        throw std::runtime_error(std::string("CharacterDataType::setProperties(): Length must not be ") +
                                 (length.isNull() ? "NULL" : "less than zero") + " for character data type [ " +
                                 nameForMessage(code) + " ].");
    code_ = code;
    length_ = length;
    lengthInChars_ = lengthInChars;
}

std::unique_ptr<DataType> CharacterDataType::clone() const
{
    return std::make_unique<CharacterDataType>(*this);
}

std::wstring CharacterDataType::getText() const
{
    std::wstring text;
    appendText(text);
    return text;
}

void CharacterDataType::appendText(std::wstring& text) const
{
    const wchar_t* suffix = L"";
    switch (code_) {
    case datatype::kChar:
        suffix = lengthSuffix(lengthInChars_);
        // The short form is used only if no unit has to be named. In mode 1 a length of one
        // character gives CHAR, but one byte gives CHAR (1 BYTE).
        if (*suffix == L'\0' && length_.raw() == 1) {
            text += L"CHAR";
            return;
        }
        text += L"CHAR (";
        break;
    // National types get no unit suffix in any mode, so length 1 always shortens to NCHAR.
    case datatype::kNChar:
        if (length_.raw() == 1) {
            text += L"NCHAR";
            return;
        }
        text += L"NCHAR (";
        break;
    case datatype::kCharVarying:
        suffix = lengthSuffix(lengthInChars_);
        text += L"CHAR VARYING (";
        break;
    case datatype::kVarchar2:
        suffix = lengthSuffix(lengthInChars_);
        text += L"VARCHAR2 (";
        break;
    case datatype::kNCharVarying:
        text += L"NCHAR VARYING (";
        break;
    default:
        text += L"NVARCHAR2 (";
        break;
    }
    appendDecimal(text, length_.raw());
    text += suffix;
    text += L')';
}

// A null pointer or another kind of type makes the cast yield null and compares as unequal. Types
// that differ only in the length unit are unequal even in mode 0, where their texts match.
bool CharacterDataType::equals(const DataType* other) const
{
    const auto* that = dynamic_cast<const CharacterDataType*>(other);
    return that && code_ == that->code_ && length_ == that->length_ && lengthInChars_ == that->lengthInChars_;
}

bool CharacterDataType::isNational() const
{
    return code_ == datatype::kNChar || code_ == datatype::kNCharVarying || code_ == datatype::kNVarchar2;
}

void CharacterDataType::setLengthUnitDisplayMode(int mode)
{
    lengthUnitDisplayMode.store(mode, std::memory_order_relaxed);
}

int CharacterDataType::getLengthUnitDisplayMode()
{
    return lengthUnitDisplayMode.load(std::memory_order_relaxed);
}

void setCharLengthUnitDisplay(int mode)
{
    CharacterDataType::setLengthUnitDisplayMode(mode);
}

} // namespace orvo::schema
