/*
 * Checks the report path and settles where image files should be copied, asking the user where a
 * choice is open. ValidateReportPath may complete the path with its extension; ChooseImagesFolder
 * takes the report path and derives the image folder from its folder part. Both return false when
 * the caller should not go on, after an error message or a declined question. An empty images
 * folder together with true means that nothing is to be copied.
 */
#include "reports/DiffsReportChoices.h"

#include "app/MessageService.h"
#include "foundation/util/PathText.h"
#include "reports/DiffsReport.h"

#include <filesystem>
#include <system_error>

namespace orvo {

namespace {

namespace fs = std::filesystem;

// The error_code overload does not throw on a file system error; a folder that cannot be examined
// counts as none.
bool isDirectory(const std::wstring& folder)
{
    std::error_code error;
    return fs::is_directory(util::toPath(folder), error);
}

bool exists(const std::wstring& path)
{
    std::error_code error;
    return fs::exists(util::toPath(path), error);
}

void showError(MessageService& messages, const std::wstring& text)
{
    messages.show(MessageType::Error, text, mbOK, HelpContext());
}

/// Yes gives the folder, No none, Cancel false.
bool askToCopy(MessageService& messages, const std::wstring& text, const std::wstring& folder,
               std::wstring& imagesFolder)
{
    const MessageButton answer = messages.show(MessageType::Confirmation, text, mbYes | mbNo | mbCancel, HelpContext());
    if (answer == mbYes)
        imagesFolder = folder;
    // Any answer but Yes or No counts as Cancel. No leaves `imagesFolder` as it was, which is
    // empty because ChooseImagesFolder clears it first.
    return answer == mbYes || answer == mbNo;
}

} // namespace

// Keeps the closing slash: "/home/a/diff.html" gives "/home/a/", and a bare "diff.html" gives an
// empty text, which means the current folder.
std::wstring reportFolderPart(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool ValidateReportPath(std::wstring& path, const std::wstring& ext, MessageService& messages)
{
    if (path.empty()) {
        showError(messages, L"No filename specified!");
        return false;
    }
    const std::wstring folder = reportFolderPart(path);
    if (!folder.empty() && !isDirectory(folder)) {
        showError(messages, L"Invalid directory: " + folder);
        return false;
    }
    const std::wstring wanted = L"." + ext;
    const std::size_t dot = path.rfind(L'.');
    // A dot inside the folder part is no extension: in "/a.b/diff" the dot is at 2 and the folder
    // part is 5 long, so the extension is added. "diff.htm" is refused when ".html" is wanted.
    if (dot == std::wstring::npos || dot < folder.size()) {
        path += wanted;
    } else if (path.substr(dot) != wanted) {
        showError(messages, L"File type is invalid.  Must be \"" + wanted + L"\".");
        return false;
    }
    // Comes after the extension was added, so the question is about the name that will really be
    // written.
    if (exists(path)) {
        const MessageButton answer =
            messages.show(MessageType::Warning, path + L" already exists.\nDo you want to replace it?", mbOK | mbCancel,
                          HelpContext());
        if (answer != mbOK)
            return false;
    }
    return true;
}

bool ChooseImagesFolder(int imageLocation, const std::wstring& reportPath, MessageService& messages,
                        std::wstring& imagesFolder)
{
    imagesFolder.clear();
    const std::wstring folder = reportFolderPart(reportPath);
    if (imageLocation == static_cast<int>(ReportImageLocation::ReportFolder)) {
        // This one file stands for the whole set: when it is there, the images are taken as
        // present and no question is asked.
        if (exists(folder + L"equiv.gif"))
            return true;
        return askToCopy(messages,
                         L"The report folder \"" + folder +
                             L"\" does not contain all required image files.\n\nDo you wish to copy image files to "
                             L"this folder?",
                         folder, imagesFolder);
    }
    // The other locations do not depend on the report's folder, so there is nothing to ask or
    // copy.
    if (imageLocation != static_cast<int>(ReportImageLocation::ImagesSubfolder))
        return true;
    const std::wstring images = folder + L"images/";
    if (isDirectory(images)) {
        if (exists(images + L"equiv.gif"))
            return true;
        return askToCopy(messages,
                         L"The images folder \"" + images +
                             L"\" exists but does not contain all required image files.\n\nDo you wish to copy "
                             L"image files to this folder?",
                         images, imagesFolder);
    }
    const MessageButton answer = messages.show(MessageType::Confirmation,
                                               L"The images folder \"" + images +
                                                   L"\" does not exist.\n\nDo you wish to create it and copy the "
                                                   L"required image files to it?",
                                               mbYes | mbNo | mbCancel, HelpContext());
    // No still lets the report go ahead, without the folder or its images; only Cancel stops it.
    if (answer == mbNo)
        return true;
    if (answer != mbYes)
        return false;
    std::error_code error;
    // create_directory makes just the last level and also returns false, without an error, when
    // the folder already exists; both results count as failure here.
    if (!fs::create_directory(util::toPath(images), error) || error) {
        showError(messages, L"Unable to create the images folder \"" + images + L"\".");
        return false;
    }
    // Set only once the folder exists, so the caller never gets a name that could not be created.
    imagesFolder = images;
    return true;
}

} // namespace orvo
