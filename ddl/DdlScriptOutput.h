// The stream that the passes of a script write into: the target itself, or a filter in front of it that
// escapes every "&" as "\&" and turns the live-ampersand token into a plain "&".
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace orvo::schema {

class DdlScriptOutput {
public:
    /// Stands for an "&" that must stay a substitution character (owner templates, CONNECT lines). Made
    /// once per process from random characters, so that no text of the model can spell it.
    static const std::wstring& liveAmpersand();

    DdlScriptOutput(std::wostream& target, bool escapeAmpersands);
    /// Flushes the filter.
    ~DdlScriptOutput();
    DdlScriptOutput(const DdlScriptOutput&) = delete;
    DdlScriptOutput& operator=(const DdlScriptOutput&) = delete;

    std::wostream& stream();
    /// Writes what the filter holds to the target; a failed write sets the target's badbit.
    void flush();

private:
    class EscapeBuf;

    std::wostream& target_;
    std::unique_ptr<EscapeBuf> buf_;
    std::unique_ptr<std::wostream> filtered_;
};

} // namespace orvo::schema
