// The text style of generated DDL: identifier and keyword case.
#pragma once

namespace orvo::schema {

class DdlOptions {
public:
    DdlOptions(int identifierStyle, int keywordStyle);
    DdlOptions(const DdlOptions&) = default;
    DdlOptions& operator=(const DdlOptions&) = default;
    virtual ~DdlOptions();

    // Identifier styles.
    /// As stored, which is upper case for names created without quotes.
    static constexpr int kIdentifierUpper = 0;
    static constexpr int kIdentifierLower = 1;
    static constexpr int kIdentifierInitCaps = 2;
    static constexpr int kIdentifierQuoted = 3;

    // Keyword styles.
    static constexpr int kKeywordUpper = 0;
    static constexpr int kKeywordLower = 1;
    /// As written in the program's texts.
    static constexpr int kKeywordAsWritten = 2;

    /// One of the kIdentifier styles.
    int identifierStyle;
    /// One of the kKeyword styles.
    int keywordStyle;
};

} // namespace orvo::schema
