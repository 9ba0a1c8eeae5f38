// The validated attributes of one start tag; lives only during the start-tag callback.
#pragma once

#include <cstdint>
#include <memory>

namespace dbi {
class Timestamp;
}

namespace XmlSaxParser {

class AttributeDef;
class EltEntry;
class Parser;

class AttributeList {
public:
    /// `attributes` is name, value, name, value, ... ending with a null name (not owned).
    /// Validates them against the element's declarations.
    AttributeList(Parser& parser, const EltEntry& entry, const wchar_t* const* attributes);

    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;

    Parser& getParser() const noexcept { return *parser_; }
    /// The number of attributes given in the tag.
    int getLength() const noexcept { return count_; }

    /// The value given in the tag, else the declared default, else null.
    const wchar_t* getValue(const wchar_t* name) const noexcept;
    const wchar_t* getValue(int index) const;
    const wchar_t* getName(int index) const;
    /// Position among the given attributes, or -1.
    int getIndex(const wchar_t* name) const noexcept;
    /// Position of the value (given, else the default) in the declared allowed values, or -1.
    int getEnumIndex(const wchar_t* name) const;

    /// The given value as a decimal number, or the default when the tag does not give it.
    /// Out-of-range values clamp to the 32-bit limits.
    int getInteger(const wchar_t* name, int defaultValue) const;
    std::int32_t getLong(const wchar_t* name, std::int32_t defaultValue) const;
    /// As getInteger, for an unsigned 32-bit value; a negative value wraps ("-1" is 4294967295).
    std::uint32_t getUnsigned(const wchar_t* name, std::uint32_t defaultValue) const;

    /// The given value as an ISO 8601 timestamp (empty gives null), or null when not given.
    /// Defined in orvo_dbi: include "dbi/XmlDbiReader.h" and link that library to use it.
    dbi::Timestamp getTimestamp(const wchar_t* name) const;

private:
    /// The declaration of a given attribute and, when enumerated, the position of its value.
    struct Given {
        const AttributeDef* def;
        int enumIndex;
    };
    static constexpr int kInlineGiven = 16;

    /// The value given in the tag, or null.
    const wchar_t* findGiven(const wchar_t* name) const noexcept;
    std::int32_t readSigned(const wchar_t* name, const wchar_t* value) const;

    Parser* parser_;
    const EltEntry* entry_;
    const wchar_t* const* attributes_;
    int count_ = 0;
    Given* given_;
    Given inlineGiven_[kInlineGiven];
    std::unique_ptr<Given[]> moreGiven_;
};

} // namespace XmlSaxParser
