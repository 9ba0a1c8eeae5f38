#include "workspace/DbSave.h"

#include "app/FileUtils.h"
#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "app/ZipWriter.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/util/AtomicFile.h"
#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <exception>
#include <ios>

namespace orvo {

namespace {

constexpr unsigned kArchiveWriteShare = 40;
/// The XML's name in its private folder; the document name is the archive entry's name only.
constexpr const wchar_t* kXmlName = L"snapshot.xml";
constexpr const wchar_t* kArchiveName = L"snapshot.zip";

std::wstring saveErrorText(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "").toStdWString();
}

std::wstring saveSystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).toStdWString();
}

std::size_t saveExtensionStart(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring::npos;
    return dot;
}

bool isArchivePath(const std::wstring& path)
{
    const std::size_t dot = saveExtensionStart(path);
    return dot != std::wstring::npos && QString::fromStdWString(path.substr(dot)).toUpper() == QStringLiteral(".ZIP");
}

std::wstring saveFileName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

DbSave::DbSave(std::wstring path, const schema::Database& database, std::uint32_t contentMask,
               const TApplicationSettings& settings)
    : database_(database), contentMask_(contentMask), settings_(settings), path_(std::move(path))
{
}

DbSave::~DbSave()
{
    wait();
}

void DbSave::SetSchemaFilter(const sql::IdentifierSet* filter)
{
    filter_ = filter != nullptr ? std::make_unique<sql::IdentifierSet>(*filter) : nullptr;
}

ProgressResult DbSave::ShowError(const std::wstring& text, HelpContext helpContext)
{
    MessageBox(text, MessageType::Error, mbOK | mbHelp, helpContext);
    return prFailed;
}

ProgressResult DbSave::Run()
{
    try {
        if (isArchivePath(path_))
            return WriteArchive();
        SetProgress(0, saveFileName(path_));
        WriteXml(path_);
        return prSucceeded;
    } catch (int) {
        return prFailed;
    } catch (const std::ios_base::failure&) {
        return ShowError(L"Error creating XML file \"" + path_ + L"\".", kHelpFileCreate);
    } catch (const transcode::IOError& error) {
        // The encoded stream reports a file that cannot be created or written so, where a standard stream
        // throws ios_base::failure.
        return ShowError(L"Error creating XML file \"" + path_ + L"\":\n" + error.reason(), kHelpFileCreate);
    } catch (const ZipError& error) {
        // An archive that cannot be written is a file that cannot be written.
        return ShowError(L"Error creating XML file \"" + path_ + L"\":\n" + error.reason(), kHelpFileCreate);
    } catch (const UiException& error) {
        return ShowError(L"Error creating XML file \"" + path_ + L"\":\n" + error.message(), kHelpUiException);
    } catch (const std::exception& error) {
        return ShowError(L"Error creating XML file \"" + path_ + L"\":\n" + saveErrorText(error.what()),
                         kHelpStdException);
    } catch (...) {
        return ShowError(L"Unknown exception raised while creating XML file \"" + path_ + L"\"", kHelpUnknown);
    }
}

ProgressResult DbSave::WriteArchive()
{
    writeShare_ = kArchiveWriteShare;
    const std::wstring fileName = saveFileName(path_);
    const std::size_t dot = saveExtensionStart(fileName);
    const std::wstring documentName =
        (dot == std::wstring::npos ? fileName : fileName.substr(0, dot)) + L"." + settings_.getSNPFileExt();
    // Never the current folder: without a temporary folder there is no archive.
    std::wstring tempFolder;
    const bool haveFolder = GetTempFolder(tempFolder, false);
    // A zipped save that was killed leaves its folders behind; this one takes them away.
    if (haveFolder)
        PrivateTempFolder::removeStale(tempFolder + L"orvo-", {toLocalPath(kXmlName)});
    if (!haveFolder || !xmlFolder_.create(tempFolder + L"orvo-")) {
        MessageBox(L"Unable to create temporary subfolder in \"" + tempFolder + L"\".", MessageType::Error, mbOK,
                   kHelpValidation);
        return prFailed;
    }
    SetProgress(0, L"Serializing as XML ...");
    const std::wstring xmlFile = xmlFolder_.file(kXmlName);
    WriteXml(xmlFile);
    SetProgress(writeShare_, L"Zipping ...");
    Zip(xmlFile, documentName);
    xmlFolder_.remove();
    return prSucceeded;
}

void DbSave::WriteXml(const std::wstring& file)
{
    schema::SnapshotSaveSettings save;
    // The comment names the file the user chose, also when the XML goes into an archive.
    save.comment = path_;
    save.options = contentMask_;
    save.byteOrderMark = settings_.getAddBOMtoSnapshots();
    save.crLf = settings_.getNLTranslationForSnapshots();
    schema::SnapshotWriter writer;
    writer.setProgressCallback(&DbSave::SerializeProgress, this);
    writer.write(file, database_, filter_.get(), save);
}

void DbSave::Zip(const std::wstring& xmlFile, const std::wstring& documentName)
{
    // The new archive is built in a private folder beside the target, so that it is on the same file system and
    // readable by nobody else until it is complete; then it is renamed over the target.
    const std::wstring target = saveErrorText(util::AtomicFile::resolveTarget(toLocalPath(path_)).c_str());
    PrivateTempFolder::removeStale(target + L".", {toLocalPath(kArchiveName)});
    if (!archiveFolder_.create(target + L"."))
        throw transcode::IOError(L"Unable to create a temporary folder beside \"" + path_ + L"\": " +
                                 saveSystemError(errno));
    const std::wstring archivePath = archiveFolder_.file(kArchiveName);
    ZipWriter archive(archivePath);
    archive.addFile(documentName, xmlFile);
    archive.setProgressCallback(&DbSave::ZipProgress, this);
    archive.close();
    util::AtomicFileOptions options;
    if ((contentMask_ & schema::XmlSerialize::kLinkPasswords) != 0)
        options.mode = util::FileMode::OwnerOnly;
    if (const int replaced = util::AtomicFile::replaceWith(toLocalPath(archivePath), toLocalPath(path_), options);
        replaced != 0)
        throw transcode::IOError(L"Unable to replace \"" + path_ + L"\": " + saveSystemError(replaced));
    archiveFolder_.remove();
}

int DbSave::SerializeProgress(void* worker, unsigned percent)
{
    auto* self = static_cast<DbSave*>(worker);
    if (self == nullptr)
        return 0;
    return self->SetProgress(self->writeShare_ * percent / 100) ? 1 : 0;
}

void DbSave::ZipProgress(void* worker, double progress)
{
    auto* self = static_cast<DbSave*>(worker);
    if (self == nullptr || progress < 0)
        return;
    const double share = 100 - self->writeShare_;
    self->SetProgress(self->writeShare_ + static_cast<unsigned>(share * (progress > 1 ? 1 : progress)));
}

} // namespace orvo
