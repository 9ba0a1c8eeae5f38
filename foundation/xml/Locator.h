// A position in the document being parsed.
#pragma once

#include <optional>
#include <string>

namespace XmlSaxParser {

class Locator {
public:
    /// Line 0, column 0, no ids.
    Locator() = default;
    /// Line and column count from 1; null ids mean none.
    Locator(int line, int column, const wchar_t* systemId = nullptr, const wchar_t* publicId = nullptr);

    int getLineNumber() const noexcept { return line_; }
    int getColumnNumber() const noexcept { return column_; }
    /// Null when none.
    const wchar_t* getSystemId() const noexcept { return systemId_ ? systemId_->c_str() : nullptr; }
    /// Null when none.
    const wchar_t* getPublicId() const noexcept { return publicId_ ? publicId_->c_str() : nullptr; }

private:
    int line_ = 0;
    int column_ = 0;
    std::optional<std::wstring> systemId_;
    std::optional<std::wstring> publicId_;
};

} // namespace XmlSaxParser
