// The text style of generated DDL: identifier and keyword case.
#pragma once

namespace orvo::schema {

class DdlOptions {
public:
    DdlOptions(int identifierStyle, int keywordStyle);
    DdlOptions(const DdlOptions&) = default;
    DdlOptions& operator=(const DdlOptions&) = default;
    virtual ~DdlOptions();

    /// 0 upper-case (as stored), 1 lower-case, 2 initial capitals, 3 always quoted.
    int identifierStyle;
    /// 0 upper-case, 1 lower-case, 2 as written in the program's texts.
    int keywordStyle;
};

} // namespace orvo::schema
