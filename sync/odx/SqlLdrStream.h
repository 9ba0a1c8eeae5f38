// The SQL*Plus framing of the script form of a synchronized archive: banner, SET block, CONNECT, REMARK and
// WHENEVER SQLERROR lines.
#pragma once

#include "sync/odx/ArchiveStream.h"

#include <string>

namespace odx {

/// Has no buffer of its own: the owner attaches that of its file stream and sets the exception mask here too.
class SqlLdrStream : public ArchiveStream {
public:
    SqlLdrStream();
    ~SqlLdrStream() override;

    /// Whether setExitOnError writes anything.
    void setErrorActionEnabled(bool enabled) noexcept { errorActionEnabled_ = enabled; }
    /// Whether CONNECT names the user through a substitution variable.
    void setUserAsVariable(bool userAsVariable) noexcept { userAsVariable_ = userAsVariable; }
    /// Substitution stays on for the whole script: the SET block turns escape and define ON and CONNECT
    /// leaves out its two define lines.
    void setSubstitutionOn(bool substitutionOn) noexcept { substitutionOn_ = substitutionOn; }
    /// The program's strings that the banner prints; an empty one gives a bare REMARK line.
    void setVersionText(const std::wstring& internalName, const std::wstring& fileVersion,
                        const std::wstring& legalCopyright, const std::wstring& comments);

    using ArchiveStream::remark;
    void writeHeader() override;
    void writeTrailer() override;
    /// std::invalid_argument for a name that is empty or holds anything but letters, digits, "_", "$" and "#".
    void connect(const std::wstring& user) override;
    void beginTable(const std::wstring& table) override;
    void beginRows(const std::wstring& table, dbi::ResultSet& rows) override;
    void writeRows(const std::wstring& table, dbi::ResultSet& rows) override;
    void endRows() override;
    /// Every line as "REMARK  " and the line; an empty text as "REMARK".
    void remark(const wchar_t* text, std::size_t length) override;
    void remark(const std::wstring& text) override;
    /// A WHENEVER SQLERROR line when enabled and the action changes.
    void setExitOnError(bool exitOnError) override;

    void writeBanner();
    void writeSetCommands();

private:
    bool errorActionEnabled_ = true;
    bool exitOnError_ = false;
    bool userAsVariable_ = true;
    bool substitutionOn_ = false;
    std::wstring internalName_;
    std::wstring fileVersion_;
    std::wstring legalCopyright_;
    std::wstring comments_;
};

} // namespace odx
