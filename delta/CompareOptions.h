// What a comparison of two schema models counts: object kinds, properties, grants and text matching.
#pragma once

#include "delta/CompareOptionsTable.h"

#include <cstdint>
#include <ostream>

namespace orvo::delta {

// Holds one set of comparison settings as plain values, with accessors and fields both generated
// from the rows of ORVO_COMPARE_OPTIONS. The list is expanded twice, first through a macro that
// picks accessors by a row's kind and then through one that picks the field type. A new row of an
// existing kind therefore needs no edit here, while a new kind needs both an accessor macro and a
// type macro. Setters for limited kinds mask, reset or refuse values outside their range. A setter
// changes its own field only, so settings that depend on it stay as they were until normalise() is
// called.
class CompareOptions {
public:
    /// Every flag false, every level, mode, mask and grants setting 0.
    CompareOptions() = default;
    // Virtual, so deleting a derived object through a CompareOptions pointer is well defined.
    // Declaring it also means no move operations are generated.
    virtual ~CompareOptions();

    // Copying is memberwise over plain values, so a copy can be changed without affecting its
    // source. With no move operations, std::move on an object of this class ends in this copy too.
    CompareOptions(const CompareOptions&) = default;
    CompareOptions& operator=(const CompareOptions&) = default;

// The field holds the setting in the sense its stem names, even where the row is marked inverted;
// that mark concerns the file attribute and is ignored here. For example,
// setCodeCompareIgnoreCase(true) stores true although the attribute is "case-sensitive".
#define ORVO_CO_ACCESSORS_Flag(Stem, field)                                                                            \
    bool get##Stem() const noexcept                                                                                    \
    {                                                                                                                  \
        return field##_;                                                                                               \
    }                                                                                                                  \
    void set##Stem(bool value) noexcept                                                                                \
    {                                                                                                                  \
        field##_ = value;                                                                                              \
    }
// One signed number carries two answers: 0 means grants are not compared, -1 that they are
// compared without the grant option, and 1 that they are compared with it. So (true, false) stores
// -1, which reads back as included but without the option. With include false the second argument
// is dropped: (false, true) stores 0, and both getters return false.
#define ORVO_CO_ACCESSORS_Grants(Stem, field)                                                                          \
    bool get##Stem##Grants() const noexcept                                                                            \
    {                                                                                                                  \
        return field##_ != 0;                                                                                          \
    }                                                                                                                  \
    bool get##Stem##GrantOption() const noexcept                                                                       \
    {                                                                                                                  \
        return field##_ > 0;                                                                                           \
    }                                                                                                                  \
    void set##Stem##Grants(bool include, bool grantOption) noexcept                                                    \
    {                                                                                                                  \
        field##_ = include ? (grantOption ? 1 : -1) : 0;                                                               \
    }
// Stores the value unchecked, so a caller must pass one that the rest of the code understands.
// Only the TableIndexes kind uses it.
#define ORVO_CO_ACCESSORS_Int(Stem, field)                                                                             \
    int get##Stem() const noexcept                                                                                     \
    {                                                                                                                  \
        return field##_;                                                                                               \
    }                                                                                                                  \
    void set##Stem(int value) noexcept                                                                                 \
    {                                                                                                                  \
        field##_ = value;                                                                                              \
    }
// Falls back to 0 rather than to the nearest limit: 2 is kept, but 3 and -1 both become 0, and the
// caller is not told.
#define ORVO_CO_ACCESSORS_Mode(Stem, field)                                                                            \
    int get##Stem() const noexcept                                                                                     \
    {                                                                                                                  \
        return field##_;                                                                                               \
    }                                                                                                                  \
    /** Values outside 0..2 store 0. */                                                                                \
    void set##Stem(int value) noexcept                                                                                 \
    {                                                                                                                  \
        field##_ = value >= 0 && value <= 2 ? value : 0;                                                               \
    }
// Same accessors as Mode. The alias must exist because the dispatching macro builds the name from
// the row's kind, and the list keeps Spaces as a kind of its own.
#define ORVO_CO_ACCESSORS_Spaces(Stem, field) ORVO_CO_ACCESSORS_Mode(Stem, field)
    // A constraint level is 0, 1 or 2, the values the options file can hold; any other value
    // throws std::invalid_argument, so that no file is saved that cannot be loaded back.
#define ORVO_CO_ACCESSORS_Level(Stem, field)                                                                           \
    int get##Stem() const noexcept                                                                                     \
    {                                                                                                                  \
        return field##_;                                                                                               \
    }                                                                                                                  \
    void set##Stem(int value)                                                                                          \
    {                                                                                                                  \
        checkLevel(#Stem, value);                                                                                      \
        field##_ = value;                                                                                              \
    }
#define ORVO_CO_ACCESSORS_TableIndexes(Stem, field) ORVO_CO_ACCESSORS_Int(Stem, field)
    // Only the low eight storage bits and four block-attribute bits are compared; the setters keep
    // just those, so that a saved file always holds values its reader accepts.
#define ORVO_CO_ACCESSORS_Storage(Stem, field)                                                                         \
    int get##Stem() const noexcept                                                                                     \
    {                                                                                                                  \
        return field##_;                                                                                               \
    }                                                                                                                  \
    void set##Stem(int value) noexcept                                                                                 \
    {                                                                                                                  \
        field##_ = value & 0xFF;                                                                                       \
    }
// The mask leaves 0 to 15, which always fits the eight-bit field, so the cast loses nothing. For
// example, 0x1F is stored as 0x0F.
#define ORVO_CO_ACCESSORS_BlockAttributes(Stem, field)                                                                 \
    int get##Stem() const noexcept                                                                                     \
    {                                                                                                                  \
        return field##_;                                                                                               \
    }                                                                                                                  \
    void set##Stem(int value) noexcept                                                                                 \
    {                                                                                                                  \
        field##_ = static_cast<std::int8_t>(value & 0x0F);                                                             \
    }
// Pastes the kind onto the prefix to choose one of the macros above, so a row whose kind has no
// such macro fails to compile. Group, attribute, inverted and absent are accepted only because the
// rows carry them.
#define ORVO_CO_ACCESSORS(kind, Stem, field, group, attribute, inverted, absent) ORVO_CO_ACCESSORS_##kind(Stem, field)
    // The row for TableName yields getTableName and setTableName over tableName_. The Grants row
    // with stem Table yields getTableGrants, getTableGrantOption and setTableGrants over
    // tableGrants_. Stems must therefore not produce the same method name twice. The bodies may
    // use fields declared further down, since member function bodies are compiled as if the class
    // were complete.
    ORVO_COMPARE_OPTIONS(ORVO_CO_ACCESSORS)
#undef ORVO_CO_ACCESSORS
#undef ORVO_CO_ACCESSORS_BlockAttributes
#undef ORVO_CO_ACCESSORS_Storage
#undef ORVO_CO_ACCESSORS_TableIndexes
#undef ORVO_CO_ACCESSORS_Level
#undef ORVO_CO_ACCESSORS_Spaces
#undef ORVO_CO_ACCESSORS_Mode
#undef ORVO_CO_ACCESSORS_Int
#undef ORVO_CO_ACCESSORS_Grants
#undef ORVO_CO_ACCESSORS_Flag

    /// Clears the settings that their group or parent setting makes meaningless; never touches
    /// sync-compatible, code comparison, common or physical settings.
    void normalise() noexcept;

    /// The "compare-options" element at the given level; the version only at level 0. With
    /// writeAll false only the switched-on groups are written (the differences document).
    void writeXml(std::wostream& out, unsigned level, unsigned indent, bool writeAll) const;
    /// The whole file: declaration, optional xml-stylesheet instruction (null for none), the element.
    void saveToFile(std::wostream& out, unsigned indent, const wchar_t* stylesheetHref) const;

    // Compile-time constants, not settings: no row stores a version, so an object does not
    // remember which one its file carried.
    static constexpr unsigned kFormatMajor = 2;
    static constexpr unsigned kFormatMinor = 3;

private:
    // Runs before the setter assigns, so a refused value leaves the old level in place. The option
    // name is the stem, such as "CheckInclude", because the attribute name "include" is shared by
    // many groups and would not tell them apart.
    static void checkLevel(const char* option, int value);

#define ORVO_CO_TYPE_Flag bool
// Must be signed, as -1 is one of the three stored states.
#define ORVO_CO_TYPE_Grants std::int8_t
#define ORVO_CO_TYPE_Mode std::int32_t
#define ORVO_CO_TYPE_Spaces std::int32_t
#define ORVO_CO_TYPE_Level std::int32_t
#define ORVO_CO_TYPE_TableIndexes std::int32_t
#define ORVO_CO_TYPE_Storage std::int32_t
#define ORVO_CO_TYPE_BlockAttributes std::int8_t
// The empty braces zero each field, and the defaulted constructor relies on them: without them a
// default-initialised object would hold indeterminate values.
#define ORVO_CO_FIELD(kind, Stem, field, group, attribute, inverted, absent) ORVO_CO_TYPE_##kind field##_{};
    // Fields are declared in row order, so inserting or moving a row changes the object layout,
    // and all code that includes this header must be rebuilt together.
    ORVO_COMPARE_OPTIONS(ORVO_CO_FIELD)
#undef ORVO_CO_FIELD
#undef ORVO_CO_TYPE_Flag
#undef ORVO_CO_TYPE_Grants
#undef ORVO_CO_TYPE_Mode
#undef ORVO_CO_TYPE_Spaces
#undef ORVO_CO_TYPE_Level
#undef ORVO_CO_TYPE_TableIndexes
#undef ORVO_CO_TYPE_Storage
#undef ORVO_CO_TYPE_BlockAttributes
};

} // namespace orvo::delta
