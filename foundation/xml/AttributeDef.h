// One declared attribute of an element: kind, default value and allowed values.
#pragma once

#include <string>
#include <vector>

namespace XmlSaxParser {

class AttributeDef {
public:
    static constexpr int kDefault = 0;  ///< optional, with a default value
    static constexpr int kRequired = 1; ///< #REQUIRED
    static constexpr int kImplied = 2;  ///< #IMPLIED
    static constexpr int kFixed = 3;    ///< #FIXED

    /// A null name is the empty name. `values` is a null-terminated array or null. Without a
    /// default, kinds kDefault and kFixed take the first allowed value, or the empty text
    /// when there is no list.
    AttributeDef(const wchar_t* name, int kind, const wchar_t* defaultValue, const wchar_t* const* values);

    AttributeDef(const AttributeDef&) = delete;
    AttributeDef& operator=(const AttributeDef&) = delete;

    /// Position of the value among the allowed values (exact comparison), or -1. A null value
    /// stands for the default value (-1 when there is none).
    int getValueIndex(const wchar_t* value) const noexcept;

    /// True when a non-empty list of allowed values was given.
    bool isEnumerated() const noexcept { return !values_.empty(); }
    int getKind() const noexcept { return kind_; }
    const std::wstring& getName() const noexcept { return name_; }
    /// Null when there is none.
    const wchar_t* getDefaultValue() const noexcept { return hasDefault_ ? defaultValue_.c_str() : nullptr; }
    const std::vector<std::wstring>& getValues() const noexcept { return values_; }

private:
    std::wstring name_;
    int kind_;
    bool hasDefault_ = false;
    std::wstring defaultValue_;
    std::vector<std::wstring> values_;
    /// getValueIndex(nullptr), worked out once.
    int defaultIndex_ = -1;
};

} // namespace XmlSaxParser
