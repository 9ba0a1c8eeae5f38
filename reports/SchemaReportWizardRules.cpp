/*
 * Turns a typed folder path into a refusal text or into folders on disk, with the user reached
 * through a question callback alone. ValidateSchemaReportFolder just reads the disk;
 * FinishSchemaReportFolder makes what is missing and returns one result: close with an image
 * folder, stay open with an error, or stay open silently. The helpers use the error_code forms of
 * std::filesystem, so a failed disk call becomes a value. No state is kept between calls, so
 * Finish looks at the disk again and does not rely on the earlier check.
 */
#include "reports/SchemaReportWizardRules.h"

#include "foundation/HelpContexts.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/PathText.h"

#include <filesystem>
#include <system_error>

namespace orvo {

namespace {

namespace fs = std::filesystem;
constexpr const wchar_t* kImagesFolderName = L"images/";
constexpr const wchar_t* kProbeImage = L"equiv.gif";

bool isExistingFolder(const std::wstring& folder)
{
    // The error is dropped on purpose: a path that cannot be queried counts as no folder.
    std::error_code error;
    return fs::is_directory(util::toPath(folder), error);
}

/// Any entry of that name, a dangling link included.
bool entryExists(const std::wstring& path)
{
    // symlink_status looks at the link itself; following it would report a dangling link as
    // absent.
    std::error_code error;
    return fs::exists(fs::symlink_status(util::toPath(path), error));
}

/// Empty when the folder was made, else the system's reason.
std::wstring makeFolder(const std::wstring& folder)
{
    std::error_code error;
    // Makes one level, so the parent must exist. An already existing folder gives false with no
    // error set; the fixed text then keeps the result non-empty, since callers read empty as
    // success.
    if (fs::create_directory(util::toPath(folder), error) && !error)
        return {};
    return transcode::fromUtf8Lenient(error ? error.message() : std::string("the folder was not created"));
}

std::wstring withSlash(const std::wstring& folder)
{
    // "out" becomes "out/", while an empty path stays empty and does not turn into the root "/".
    return folder.empty() || folder.back() == L'/' ? folder : folder + L'/';
}

SchemaReportMessage validationError(std::wstring text)
{
    return SchemaReportMessage{std::move(text), mbOK, kHelpValidation};
}

SchemaReportFinish stayWith(std::wstring text)
{
    SchemaReportFinish finish;
    finish.error = SchemaReportMessage{std::move(text), mbOK, kHelpValidation};
    return finish;
}

SchemaReportFinish closeWith(std::wstring imageFolder)
{
    SchemaReportFinish finish;
    finish.close = true;
    finish.imageFolder = std::move(imageFolder);
    return finish;
}

std::wstring imagesFolderError(const std::wstring& folder, const std::wstring& reason)
{
    return L"Unable to create the images folder \"" + folder + L"\": " + reason;
}

SchemaReportFinish adjacentImageFolder(const std::wstring& path, const SchemaReportQuestion& ask)
{
    // "/srv/out" gives "/srv/images/"; a bare "out" has no parent part and gives the relative
    // "images/".
    const std::wstring images = schemaReportParentPart(path) + kImagesFolderName;
    MessageButton answer = mbNone;
    if (isExistingFolder(images)) {
        std::error_code error;
        // One file stands for the whole image set: when it is there, no question is asked.
        if (fs::is_regular_file(util::toPath(images + kProbeImage), error))
            return closeWith(images);
        answer = ask(L"The images folder \"" + images +
                     L"\" exists but does not contain all required image files.\n\nDo you wish to copy image files "
                     L"to this folder?");
    } else {
        answer = ask(L"The images folder \"" + images +
                     L"\" does not exist.\n\nDo you wish to create it and copy the required image files to it?");
        if (answer == mbYes) {
            const std::wstring reason = makeFolder(images);
            if (!reason.empty())
                return stayWith(imagesFolderError(images, reason));
        }
    }
    if (answer == mbYes)
        return closeWith(images);
    // No puts the images beside the report pages, in the output folder itself.
    if (answer == mbNo)
        return closeWith(path);
    // On Cancel neither close nor error is set, so the wizard stays open without a box.
    return SchemaReportFinish{};
}

} // namespace

std::wstring schemaReportParentPart(const std::wstring& path)
{
    std::size_t end = path.size();
    // "reports/" names the folder "reports": its parent is what comes before it.
    while (end > 1 && path[end - 1] == L'/')
        --end;
    // Without this return, end - 1 would wrap around for an empty path.
    if (end == 0)
        return std::wstring();
    const std::size_t slash = path.rfind(L'/', end - 1);
    if (slash == std::wstring::npos)
        return std::wstring();
    // "a/b//" is trimmed to "a/b" and gives "a/"; "/" gives "/".
    return path.substr(0, slash + 1);
}

bool IsFolderEmpty(const std::wstring& folder)
{
    std::error_code error;
    fs::directory_iterator entries(util::toPath(folder), error);
    // A folder that cannot be listed may hold files that the report would overwrite.
    if (error)
        return false;
    // A default-constructed iterator is the end, so equality means there was no first entry.
    return entries == fs::directory_iterator();
}

SchemaReportMessage ValidateSchemaReportFolder(const std::wstring& path)
{
    if (path.empty())
        return validationError(L"No folder specified!");
    if (!isExistingFolder(path)) {
        if (entryExists(path))
            return validationError(L"A file named \"" + path +
                                   L"\" already exists.\nPlease specify an empty folder to use.");
        const std::wstring parent = schemaReportParentPart(path);
        // A bare name has an empty parent part and is taken relative to the current directory, so
        // there is nothing to check.
        if (!parent.empty() && !isExistingFolder(parent))
            return validationError(L"The parent folder \"" + parent +
                                   L"\" does not exist.\nPlease specify a valid path or an empty folder to use.");
        return SchemaReportMessage{};
    }
    if (!IsFolderEmpty(path))
        return validationError(L"Folder \"" + path + L"\" is not empty.\nPlease specify an empty folder to use.");
    return SchemaReportMessage{};
}

SchemaReportFinish FinishSchemaReportFolder(const std::wstring& path, SchemaReportImageLocation location,
                                            const SchemaReportQuestion& ask)
{
    if (!isExistingFolder(path)) {
        const std::wstring reason = makeFolder(path);
        if (!reason.empty()) {
            SchemaReportFinish finish;
            finish.error = SchemaReportMessage{L"Could not create the output folder \"" + path + L"\": " + reason,
                                               mbOK | mbHelp, kHelpCreateFolder};
            return finish;
        }
    }
    switch (location) {
    case SchemaReportImageLocation::ReportFolder:
        return closeWith(path);
    case SchemaReportImageLocation::SubFolder: {
        const std::wstring images = withSlash(path) + kImagesFolderName;
        if (!isExistingFolder(images)) {
            const std::wstring reason = makeFolder(images);
            if (!reason.empty())
                return stayWith(imagesFolderError(images, reason));
        }
        return closeWith(images);
    }
    case SchemaReportImageLocation::AdjacentFolder:
        return adjacentImageFolder(path, ask);
    }
    // Reached only by a value outside the enumerators, for instance one cast from -1; it is
    // treated like ReportFolder.
    return closeWith(path);
}

} // namespace orvo
