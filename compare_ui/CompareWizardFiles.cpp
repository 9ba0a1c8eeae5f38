/*
 * Handles the option and rename files of the compare wizard: it prepares the file dialogs, saves
 * and loads the files, and turns loaded renames into grid rows. Saving and loading each go through
 * one shared helper that converts exceptions into a message with a help context, so callers test a
 * result instead of catching. A save without a message succeeded; a failed load carries a message
 * and a null object.
 */
#include "compare_ui/CompareWizardFiles.h"

#include "app/FileUtils.h"
#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "delta/CompareOptions.h"
#include "delta/CompareOptionsFile.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/SchemaObjectRenamesFile.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/util/PathText.h"
#include "foundation/xml/SAXException.h"
#include "foundation/xml/SAXParseException.h"
#include "foundation/xml/SaxErrorCode.h"

#include <QString>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <ios>
#include <system_error>

namespace orvo {

namespace {

enum class FileKind { Options, Renames };

std::wstring fromUtf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "").toStdWString();
}

std::filesystem::path localPath(const std::wstring& file)
{
    return util::toPath(file);
}

// The error_code overload makes a folder that cannot be examined count as missing instead of
// throwing.
bool isFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(localPath(path), error);
}

std::wstring quoted(const std::wstring& file)
{
    return L"\"" + file + L"\"";
}

// Runs the writer and turns whatever it throws into a message. Handlers are tried from top to
// bottom, so the stream failure has to come before std::exception, its base class, to keep its own
// text and help context.
std::optional<CompareWizardMessage> save(const std::wstring& file, const std::function<void()>& write)
{
    const std::wstring name = quoted(file);
    try {
        write();
        return std::nullopt;
    } catch (const transcode::IOError& error) {
        return CompareWizardMessage{L"Error creating XML file " + name + L":\n" + error.reason(), kHelpFileCreate};
    } catch (const std::ios_base::failure&) {
        return CompareWizardMessage{L"Error creating XML file " + name + L".", kHelpFileCreate};
    } catch (const UiException& error) {
        return CompareWizardMessage{L"Error creating XML file " + name + L":\n" + error.message(), kHelpUiException};
    } catch (const std::exception& error) {
        // Also a character that UTF-8 cannot hold (transcode::TranscodeError).
        return CompareWizardMessage{L"Error creating XML file " + name + L":\n" + fromUtf8(error.what()),
                                    kHelpStdException};
    } catch (...) {
        return CompareWizardMessage{L"Unknown exception raised while creating XML file " + name, kHelpUnknown};
    }
}

// Chooses the help topic for a failed load. Files that could not be read or are not XML share one
// topic for both kinds, while a wrong document kind, a wrong version or malformed content has a
// topic for options and another for renames. Everything else ends at the general topic.
HelpContext xmlErrorHelp(FileKind kind, const XmlSaxParser::SAXException& error)
{
    const bool options = kind == FileKind::Options;
    switch (XmlSaxParser::classifyXmlError(error)) {
    case XmlSaxParser::XmlErrorKind::NotRead:
        return kHelpXmlNotRead;
    case XmlSaxParser::XmlErrorKind::NotXml:
        return kHelpXmlEmpty;
    case XmlSaxParser::XmlErrorKind::OtherKind:
        return options ? kHelpOptionsXmlOtherKind : kHelpRenamesXmlOtherKind;
    case XmlSaxParser::XmlErrorKind::OlderVersion:
        return options ? kHelpOptionsXmlOlderVersion : kHelpRenamesXmlOlderVersion;
    case XmlSaxParser::XmlErrorKind::NewerVersion:
        return options ? kHelpOptionsXmlNewerVersion : kHelpRenamesXmlNewerVersion;
    case XmlSaxParser::XmlErrorKind::Malformed:
        return options ? kHelpOptionsXmlMalformed : kHelpRenamesXmlMalformed;
    case XmlSaxParser::XmlErrorKind::Unreadable:
        break;
    }
    return kHelpXmlRead;
}

// Calls the reader and returns either its object or a message describing the failure. The path is
// converted inside the try block, so a failure there is reported the same way. The parse exception
// is caught before its base class, because only it knows the line and column.
template <class Object>
CompareWizardLoad<Object> load(FileKind kind, const std::wstring& file,
                               std::unique_ptr<Object> (*read)(const std::filesystem::path&))
{
    const std::wstring name = quoted(file);
    const std::wstring detected = L"\n[ detected reading " + name;
    const auto failed = [](std::wstring text, HelpContext helpContext) {
        return CompareWizardLoad<Object>{nullptr, CompareWizardMessage{std::move(text), helpContext}};
    };
    try {
        return CompareWizardLoad<Object>{read(localPath(file)), std::nullopt};
    } catch (const XmlSaxParser::SAXParseException& error) {
        return failed(L"Error processing XML: " + error.getMessage() + detected + L", line " +
                          std::to_wstring(error.getLineNumber()) + L", column " +
                          std::to_wstring(error.getColumnNumber()) + L" ]",
                      xmlErrorHelp(kind, error));
    } catch (const XmlSaxParser::SAXException& error) {
        return failed(L"Error processing XML: " + error.getMessage() + detected + L" ]", xmlErrorHelp(kind, error));
    } catch (const UiException& error) {
        return failed(L"Error processing XML: " + error.message() + detected + L" ]", kHelpUiException);
    } catch (const std::exception& error) {
        return failed(L"Error processing XML: " + fromUtf8(error.what()) + detected + L" ]", kHelpStdException);
    } catch (...) {
        return failed(L"Unknown exception raised while processing XML file " + name, kHelpUnknown);
    }
}

std::wstring identifierText(const sql::Identifier& name)
{
    return name.toString();
}

} // namespace

std::wstring fileFolderPart(const std::wstring& path)
{
    // The separator is kept: "/data/x.xml" gives "/data/", and a name without a slash gives an
    // empty string.
    const std::size_t separator = path.find_last_of(L'/');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

FileDialogRequest CompareWizardFiles::PrepareDialog(CompareWizardDialog dialog, const std::wstring& remembered) const
{
    const std::wstring ext = settings_.getXMLFileExt();
    FileDialogRequest request;
    request.filter = L"XML files (*." + ext + L")|*." + ext + L"|All files|*.*";
    request.defaultSuffix = ext;
    request.mayChangeDirectory = false;
    const std::wstring folder = fileFolderPart(remembered);
    // For "/data/x.xml" the dialog opens in "/data/" with "x.xml" filled in, provided that folder
    // exists. The file itself need not exist. A remembered name without a folder falls through to
    // the defaults below, as does one whose folder is gone.
    if (!remembered.empty() && isFolder(folder)) {
        request.folder = folder;
        request.fileName = remembered.substr(folder.size());
        return request;
    }
    switch (dialog) {
    case CompareWizardDialog::SaveOptions:
    case CompareWizardDialog::ReloadOptions:
        request.folder = settings_.getCompareOptionsDir();
        request.fileName = L"DEFAULT." + ext;
        break;
    case CompareWizardDialog::SaveRenames:
        request.folder = settings_.getRenamesDir();
        request.fileName = L"untitled." + ext;
        break;
    // Loading needs an existing file, so no name is suggested.
    case CompareWizardDialog::LoadRenames:
        request.folder = settings_.getRenamesDir();
        break;
    }
    return request;
}

std::wstring CompareWizardFiles::DefaultOptionsFile() const
{
    return settings_.getCompareOptionsDir() + L"/DEFAULT." + settings_.getXMLFileExt();
}

std::optional<CompareWizardMessage> CompareWizardFiles::SaveOptionsFile(const std::wstring& file,
                                                                        const delta::CompareOptions& options) const
{
    return save(file, [&] {
        delta::saveCompareOptionsFile(localPath(file), options,
                                      static_cast<unsigned>(std::max(0, settings_.getXMLIndent())),
                                      settings_.getAddBOMtoConfigFiles(), settings_.getNLTranslationForConfigFiles());
    });
}

std::optional<CompareWizardMessage> CompareWizardFiles::SaveRenamesFile(const std::wstring& file,
                                                                        const delta::SchemaObjectRenames& renames) const
{
    return save(file, [&] {
        delta::saveObjectRenamesFile(localPath(file), renames,
                                     static_cast<unsigned>(std::max(0, settings_.getXMLIndent())),
                                     settings_.getAddBOMtoConfigFiles(), settings_.getNLTranslationForConfigFiles());
    });
}

CompareWizardLoad<delta::CompareOptions> CompareWizardFiles::LoadOptionsFile(const std::wstring& file) const
{
    return load(FileKind::Options, file, &delta::loadCompareOptionsFile);
}

CompareWizardLoad<delta::SchemaObjectRenames> CompareWizardFiles::LoadRenamesFile(const std::wstring& file) const
{
    return load(FileKind::Renames, file, &delta::loadObjectRenamesFile);
}

// Gives each grid its header row and one blank row, the state FillRenameGrids expects to start
// from.
RenameGrids CompareWizardFiles::ResetRenameGrids()
{
    RenameGrids grids;
    grids.objects.push_back({L"Object Type", L"From Schema", L"From Name", L"To Schema", L"To Name"});
    grids.objects.emplace_back();
    grids.columns.push_back({L"Schema", L"Table Name", L"From", L"To"});
    grids.columns.emplace_back();
    return grids;
}

// Writes the renames into the grids from row 1 on, below the headers, and returns the tab to show.
// Rows beyond the last rename are left as they are, so the grids should come fresh from
// ResetRenameGrids.
RenamesTab CompareWizardFiles::FillRenameGrids(const delta::SchemaObjectRenames& renames, RenameGrids& grids)
{
    // The maps go from the reference-side name (renamed to) to the working-side one (renamed from).
    std::size_t objectRow = 0;
    const auto addObjects = [&](const wchar_t* type, const delta::QualifiedNameMap* map) {
        if (map == nullptr)
            return;
        for (const auto& [to, from] : *map) {
            // The first rename uses the blank row 1 of a two-row grid; the second needs row 2 and
            // grows the grid to three rows. The counter runs on between the two calls, so tables
            // follow the sequences.
            if (++objectRow >= grids.objects.size())
                grids.objects.resize(objectRow + 1);
            grids.objects[objectRow] = {type, identifierText(from.getSchema()), identifierText(from.getName()),
                                        identifierText(to.getSchema()), identifierText(to.getName())};
        }
    };
    addObjects(L"SEQUENCE", renames.getSequenceRenames());
    addObjects(L"TABLE", renames.getTableRenames());

    std::size_t columnRow = 0;
    if (const delta::ColumnRenamesMap* tables = renames.getColumnRenames()) {
        for (const auto& [table, columns] : *tables) {
            for (const auto& [to, from] : columns) {
                if (++columnRow >= grids.columns.size())
                    grids.columns.resize(columnRow + 1);
                grids.columns[columnRow] = {identifierText(table.getSchema()), identifierText(table.getName()),
                                            identifierText(from), identifierText(to)};
            }
        }
    }
    // The columns tab is chosen only when there are column renames and no object renames; with
    // both, or with neither, the objects tab is shown.
    return columnRow > 0 && objectRow == 0 ? RenamesTab::RenamedColumns : RenamesTab::RenamedObjects;
}

} // namespace orvo
