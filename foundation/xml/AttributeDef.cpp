/*
 * Builds one attribute declaration and finds values in its list. The constructor copies the texts,
 * so the caller's arrays need not outlive it, and it must fill the list before the default and the
 * default before its index, because the later steps read the earlier ones.
 */
#include "foundation/xml/AttributeDef.h"

namespace XmlSaxParser {

AttributeDef::AttributeDef(const wchar_t* name, int kind, const wchar_t* defaultValue, const wchar_t* const* values)
    : name_(name ? name : L""), kind_(kind)
{
    if (values) {
        for (const wchar_t* const* value = values; *value; ++value)
            values_.emplace_back(*value);
    }
    if (defaultValue) {
        hasDefault_ = true;
        defaultValue_ = defaultValue;
    } else if (kind == kDefault || kind == kFixed) {
        // An attribute that always has a value is never null, even without a list.
        hasDefault_ = true;
        // With the list "a", "b" and no default given, the default becomes "a" with index 0.
        if (!values_.empty())
            defaultValue_ = values_.front();
    }
    // A default that is not in the list, or has no list, gives -1.
    if (hasDefault_)
        defaultIndex_ = getValueIndex(defaultValue_.c_str());
}

int AttributeDef::getValueIndex(const wchar_t* value) const noexcept
{
    if (!value)
        return defaultIndex_;
    const std::size_t length = std::char_traits<wchar_t>::length(value);
    for (std::size_t idx = 0; idx < values_.size(); ++idx) {
        const std::wstring& allowed = values_[idx];
        if (allowed.size() == length && std::char_traits<wchar_t>::compare(allowed.data(), value, length) == 0)
            return static_cast<int>(idx);
    }
    return -1;
}

} // namespace XmlSaxParser
