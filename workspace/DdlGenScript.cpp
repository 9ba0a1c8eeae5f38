/*
 * Writes one DDL script, or a pair of scripts, on a worker thread. The caller constructs the
 * worker and applies the setters before the thread starts, because Run reads those members without
 * a lock. Run calls WriteScripts, which opens the streams, configures a DdlScripter, lets it write
 * and then closes the files. An exception from any of these steps comes back to Run, which ends
 * with a failed result.
 */
#include "workspace/DdlGenScript.h"

#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/utf16_ofstream.h"

#include <QString>

#include <exception>
#include <ios>

namespace orvo {

namespace {

std::wstring fileNamePart(const std::wstring& path)
{
    // "/out/load.sql" gives "load.sql"; a path without a slash is returned whole.
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

/// The version text as the generator factory reads it: a bare major number such as "8" names its first
/// release, "8.0".
std::wstring generatorVersion(const std::wstring& version)
{
    // "8" becomes "8.0", while "8.1" contains a dot and passes unchanged. Empty text is tested
    // first, since it has no non-digit either and would become ".0".
    if (!version.empty() && version.find_first_not_of(L"0123456789") == std::wstring::npos)
        return version + L".0";
    return version;
}

} // namespace

// substitution_ reads the ownerTemplate parameter before it is moved from. Members are initialised
// in the order of their declaration, so substitution_ must stay declared ahead of ownerTemplate_.
DdlGenScript::DdlGenScript(const TApplicationSettings& settings, const schema::Database& database,
                           std::wstring firstFile, std::wstring secondFile, unsigned codePage,
                           const schema::DdlOptions& textStyle, schema::DdlContentMask contentMask,
                           std::wstring ownerTemplate)
    : settings_(settings), database_(database), textStyle_(textStyle), contentMask_(contentMask),
      substitution_(!ownerTemplate.empty()), ownerTemplate_(std::move(ownerTemplate)), firstFile_(std::move(firstFile)),
      secondFile_(std::move(secondFile)), codePage_(codePage)
{
}

DdlGenScript::~DdlGenScript()
{
    // The thread reads members of this class, so it must have ended before they are destroyed.
    wait();
}

void DdlGenScript::setSchemaFilter(const sql::IdentifierSet* filter)
{
    // The copy lets the caller drop or change its own set after this call.
    schemaFilter_ = filter != nullptr ? std::make_unique<sql::IdentifierSet>(*filter) : nullptr;
}

void DdlGenScript::setTarget(const std::wstring& serverType, const std::wstring& version)
{
    targetServerType_ = serverType;
    targetVersion_ = version;
}

void DdlGenScript::ReportProgress(void* context, unsigned percent)
{
    if (context != nullptr)
        static_cast<DdlGenScript*>(context)->SetProgress(percent);
}

ProgressResult DdlGenScript::ShowError(const std::wstring& text, HelpContext helpContext)
{
    MessageBox(text, MessageType::Error, mbOK | mbHelp, helpContext);
    return prFailed;
}

ProgressResult DdlGenScript::Run()
{
    try {
        WriteScripts();
        return prSucceeded;
    } catch (int) {
        // A thrown int ends the run as failed without a message.
        return prFailed;
    } catch (const UiException& error) {
        return ShowError(L"Error creating DDL script(s):\n" + error.message(), kHelpUiException);
    } catch (const std::ios_base::failure&) {
        // Has to precede the std::exception handler, its base class, or it would never be reached.
        return ShowError(L"Error raised creating DDL script(s).", kHelpFileCreate);
    } catch (const std::exception& error) {
        return ShowError(L"Error creating DDL script(s):\n" + QString::fromUtf8(error.what()).toStdWString(),
                         kHelpStdException);
    } catch (...) {
        return ShowError(L"Unknown exception raised while creating DDL script(s).", kHelpUnknown);
    }
}

void DdlGenScript::WriteScripts()
{
    const bool pair = !secondFile_.empty();
    // The caption for a pair shows the first name followed by ", ...", for example "pre.sql, ...".
    SetProgress(0, fileNamePart(firstFile_) + (pair ? L", ..." : L""));

    const bool crLf = settings_.getNLTranslationForScripts();
    // The mark is written for UTF-8 alone, and then only if the setting asks for it.
    const bool byteOrderMark = codePage_ == transcode::kUtf8CodePage && settings_.getAddBOMtoScripts();
    // Link passwords in the clear make the script as private as a snapshot that holds them.
    const bool linkPasswords =
        (contentMask_ & (schema::DdlContentPublicDbLinks | schema::DdlContentPrivateDbLinks)) != 0 &&
        (contentMask_ & schema::DdlContentOmitLinkPasswords) == 0;
    // One mode serves both files of a pair, so the restriction also covers the file that holds no
    // links.
    const transcode::OpenMode mode =
        linkPasswords ? transcode::OpenMode::ReplaceOwnerOnly : transcode::OpenMode::Replace;
    const auto openScript = [&](transcode::utf16_ofstream& stream, const std::wstring& name) {
        stream.open(name, codePage_, crLf, mode);
        // Setting the exception mask also checks the current state, so an open that has already
        // set failbit throws here. Later write errors throw as they happen.
        stream.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
        if (byteOrderMark)
            stream << L'\xFEFF';
    };

    // Destroyed by an exception, each stream removes its unfinished file and the previous one stays.
    transcode::utf16_ofstream first;
    // Both streams exist before either is opened, so a failure on the second file also unwinds the
    // first.
    transcode::utf16_ofstream second;
    openScript(first, firstFile_);
    if (pair)
        openScript(second, secondFile_);

    // The scripter gets a pointer to the member map, or null when there are no renames.
    schema::DdlScripter scripter(textStyle_, contentMask_, ownerTemplate_, schemaMap_.empty() ? nullptr : &schemaMap_);
    scripter.setVersionInfo(version_);
    scripter.setLogStream(log_);
    // The server type is passed on only together with a version; a type set with an empty version
    // has no effect.
    if (!targetVersion_.empty())
        scripter.setTarget(targetServerType_, generatorVersion(targetVersion_));
    scripter.setUseSubstitution(substitution_);
    scripter.setProgressCallback(&DdlGenScript::ReportProgress, this);
    // For a single script the same stream is passed twice, so both parts land in the first file
    // one after the other.
    if (dependentObjectsOnly_)
        scripter.writeCategoryScript(first, database_, schemaFilter_.get());
    else
        scripter.writeScript(first, pair ? static_cast<std::wostream&>(second) : first, database_, schemaFilter_.get());

    // Asked before the streams are closed. The second stream matters only for a pair, and only if
    // the first had no such character.
    bool unmapped = first.hasUnmappedChars();
    if (pair && !unmapped)
        unmapped = second.hasUnmappedChars();
    // Both files of a pair are replaced or neither.
    if (pair)
        transcode::utf16_ofstream::closeTogether(first, second);
    else
        first.close();

    // The files are already in place at this point, so the warning changes neither them nor the
    // successful result.
    if (unmapped && settings_.getWarnOnUnmappedChar())
        MessageBox(L"At least one character was unable to be represented in the Windows's character set.  The "
                   L"script may be invalid.",
                   MessageType::Warning, mbOK | mbHelp, kHelpUnmappedChar);
}

} // namespace orvo
