/*
 * Builds the HTML differences report in a chain of steps that CreateReport drives. It unpacks the
 * stylesheet archive into a temporary folder, writes the delta to a temporary XML file, runs the
 * XSLT processor on both and may then copy the images. The helpers above it cover file writing,
 * detecting whether the processor wrote the report, locking the run's temporary files and stopping
 * the XML writer on cancel. Failures are mostly shown by error, whose false travels up as the
 * result. The deciphering key lives with the caller, so that later reports can reuse it.
 */
#include "reports/DiffsReport.h"

#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "app/ZipReader.h"
#include "delta/DifferencesDocument.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/util/DesKeySchedule.h"
#include "foundation/util/Template.h"
#include "foundation/xml/XmlWriter.h"
#include "reports/ProcessRunner.h"
#include "reports/ReportFolders.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvo {

namespace {
/// No stylesheet of ours comes near this; a larger entry is refused unread.
constexpr std::uint64_t kMaxStylesheetSize = std::uint64_t{16} << 20;
constexpr const wchar_t* kParametersBase = L"parameters";
constexpr const wchar_t* kEncipheredExtension = L".e";

std::wstring inQuotes(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::wstring fromUtf8(const char* text)
{
    return transcode::fromUtf8Lenient(text != nullptr ? text : "");
}

/// An entry name is only ever a file name in the folder: no folders, nothing hidden, no "..".
bool isUsableEntryName(const std::wstring& name)
{
    return !name.empty() && name.front() != L'.' && name.find_first_of(L"/\\") == std::wstring::npos;
}

// Writes the bytes over whatever the file held and returns true only when all of them were taken
// and the close succeeded. The mode 0600 applies only when the file is created here, and
// O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link.
bool writeFile(const std::wstring& file, const std::string& bytes)
{
    const int fd = ::open(toLocalPath(file).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = true;
    // One write may take only part of the data, so the loop goes on from `done`. An interrupted
    // call is repeated without moving on; any other result of zero or less ends the loop as a
    // failure, which also keeps a zero from looping forever.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t part = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (part < 0 && errno == EINTR)
            continue;
        written = part > 0;
        if (written)
            done += static_cast<std::size_t>(part);
    }
    // The close stands first in the condition so that the descriptor is released even after a
    // failed write. Its own result counts too, as some file systems report a write error only
    // then.
    return ::close(fd) == 0 && written;
}

/// What a file is, to tell whether a run wrote it.
struct FileState {
    bool exists = false;
    struct stat info {};
};

// Any failure of lstat counts as "not there", not just a missing file; `info` then holds nothing
// to compare.
FileState fileState(const std::string& path)
{
    FileState state;
    state.exists = ::lstat(path.c_str(), &state.info) == 0;
    return state;
}

// Tells whether the file at the path is a different one or has been rewritten. A file that is gone
// counts as unchanged, and one that is new as changed. Otherwise any difference in device, inode,
// size or modification time is enough, so a rewrite to the same size still shows through the time.
bool changedSince(const FileState& before, const FileState& now)
{
    if (!now.exists)
        return false;
    if (!before.exists)
        return true;
    return before.info.st_dev != now.info.st_dev || before.info.st_ino != now.info.st_ino ||
           before.info.st_size != now.info.st_size || before.info.st_mtim.tv_sec != now.info.st_mtim.tv_sec ||
           before.info.st_mtim.tv_nsec != now.info.st_mtim.tv_nsec;
}

/// Holds an exclusive lock on a file or folder of the run, so that the start-up clean-up of another
/// instance of the program leaves it alone while the run lasts.
class RunLock {
public:
    // O_RDONLY lets the same code open a folder. O_CLOEXEC keeps the descriptor out of programs
    // started during the run, as an inherited copy would hold the lock on after this object is
    // gone.
    explicit RunLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            // LOCK_NB returns at once when another process holds the lock. The object then stays
            // without a lock, and the run goes on regardless.
            fd_ = -1;
        }
    }
    ~RunLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time, and the first close would already drop
    // the lock.
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

private:
    int fd_;
};

/// Hands the document to the file in blocks, asking before each whether the run was cancelled: a cancelled
/// run raises an int, which the stream passes on and which stops the writer.
class CancellableText : public std::wstreambuf {
public:
    // Keeps references to both arguments, so the stream and the cancel check must outlive this
    // buffer.
    CancellableText(std::wostream& file, const std::function<bool()>& cancelled)
        : file_(file), cancelled_(cancelled), block_(kBlockChars)
    {
        setp(block_.data(), block_.data() + block_.size());
    }

protected:
    // Called when the block is full: the block goes to the file, which frees the room that `ch`
    // then takes. With eof there is no character to store, and not_eof turns it into a value the
    // stream reads as success.
    int_type overflow(int_type ch) override
    {
        pass();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    // Reached through the stream's flush; it passes on a partly filled block, after the same
    // cancel check.
    int sync() override
    {
        pass();
        return 0;
    }

private:
    static constexpr std::size_t kBlockChars = 16384;

    // The cancel check comes before the write, so a cancelled block never reaches the file. An
    // empty function means the run cannot be cancelled here.
    void pass()
    {
        if (cancelled_ && cancelled_())
            throw 0;
        file_.write(pbase(), pptr() - pbase());
        setp(block_.data(), block_.data() + block_.size());
    }

    std::wostream& file_;
    const std::function<bool()>& cancelled_;
    std::vector<wchar_t> block_;
};

std::wstring escapedText(const std::wstring& text)
{
    std::wostringstream out;
    xml::writeEscapedText(out, text.data(), text.data() + text.size());
    return out.str();
}

} // namespace

// Returns the path unchanged when it is empty, already absolute, or when the current folder cannot
// be read. With the current folder "/home/work", "out/../diff.html" becomes
// "/home/work/diff.html". The ".." is resolved in the text alone, without looking at the disk.
std::wstring absoluteReportPath(const std::wstring& path)
{
    if (path.empty())
        return path;
    const std::filesystem::path local(toLocalPath(path));
    if (local.is_absolute())
        return path;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return path;
    return QString::fromStdString((current / local).lexically_normal().string()).toStdWString();
}

DiffsReport::DiffsReport(DiffsReportInputs inputs, const TApplicationSettings& settings,
                         std::unique_ptr<util::DesKeySchedule>& keySchedule, ProgressSink progress,
                         MessageService& messages)
    : inputs_(std::move(inputs)), settings_(settings), keySchedule_(keySchedule), progress_(std::move(progress)),
      messages_(messages)
{
}

DiffsReport::~DiffsReport() = default;

// The sink is optional, and calling an empty std::function would throw.
void DiffsReport::progress(int position)
{
    if (progress_)
        progress_(position);
}

void DiffsReport::step(const wchar_t* text)
{
    if (steps_)
        steps_(text);
}

// Returns false in every case, so that a failing step can show its message and leave in one
// statement.
bool DiffsReport::error(const std::wstring& text, HelpContext helpContext, bool withHelp)
{
    messages_.show(MessageType::Error, text, withHelp ? (mbOK | mbHelp) : mbOK, helpContext);
    return false;
}

bool DiffsReport::CreateReport()
{
    if (inputs_.delta == nullptr)
        return false;
    // The processor runs in the unpacked stylesheet folder: a relative report path would land there.
    inputs_.reportPath = absoluteReportPath(inputs_.reportPath);
    // The shares bring the bar to 100 on both paths, starting from the 25 reached after the
    // stylesheets. Without images the integer division 75 / 40 gives 1 for the XML and leaves 74
    // for the processor: 25 + 1 + 74. With images it is 65 / 40, again 1: 25 + 1 + 64 + 10.
    const int imagesShare = inputs_.imagesFolder.empty() ? 0 : 10;
    const int xmlWeight = (75 - imagesShare) / 40;
    const int processorWeight = 75 - imagesShare - xmlWeight;

    std::wstring tempFolder;
    if (!GetTempFolder(tempFolder, true))
        return error(L"Cannot locate the system temporary folder.");
    std::wstring xmlFile;
    if (MakeTempFileName(tempFolder, L"~", 0, xmlFile) == 0)
        return error(L"Unable to obtain the intermediate XML file name.");
    const std::string xmlLocal = toLocalPath(xmlFile);
    // Both locks live until this method returns, so they cover the processor's run as well as the
    // writing of the files.
    const RunLock xmlLock(xmlLocal);
    std::wstring stylesheetFolder;
    if (!CreateUniqueFolder(tempFolder, stylesheetFolder)) {
        ::unlink(xmlLocal.c_str());
        // From the moment the XML file has a name, each early way out has to remove it itself; no
        // object here does so on destruction.
        return error(L"Unable to create the subfolder in " + inQuotes(tempFolder) + L".");
    }
    const RunLock folderLock(toLocalPath(stylesheetFolder));
    int position = 10;
    progress(position);

    // An exception (a stylesheet parameter without its closing "%", say) leaves no temporary files
    // behind; it is then the caller's to show.
    bool prepared = false;
    try {
        step(L"Preparing the report's stylesheets...");
        // The order matters: the XML is written only when the stylesheets are ready, and
        // `prepared` ends up true only if both steps succeeded.
        prepared =
            PrepareReportStylesheets(settings_.getDiffReportHTMLXSLArchive(), stylesheetFolder, inputs_.imageLocation);
        if (prepared) {
            position = 25;
            progress(position);
            step(L"Writing the differences XML file...");
            prepared = WriteDifferencesXml(xmlFile, position, xmlWeight);
        }
    } catch (...) {
        ::unlink(xmlLocal.c_str());
        DeleteFolder(stylesheetFolder);
        throw;
    }
    // A step that failed has shown its own message and a cancelled one needs none, so only the
    // cleaning up is left.
    if (!prepared) {
        ::unlink(xmlLocal.c_str());
        DeleteFolder(stylesheetFolder);
        return false;
    }

    const util::paramMap params = {
        {L"InstallDir", settings_.getProgramFolder()},
        {L"InFile", xmlFile},
        {L"Stylesheet", stylesheetFolder + L"/report.xsl"},
        {L"OutFile", inputs_.reportPath},
    };
    const std::string reportLocal = toLocalPath(inputs_.reportPath);
    // Taken before the processor starts. An older report at the same path could otherwise pass for
    // the output of this run.
    const FileState reportBefore = fileState(reportLocal);
    const ProcessorCommand command =
        makeProcessorCommand(settings_.getXSLTProcessorCommand(), params, stylesheetFolder);
    // A runner set by the caller takes the place of runProcessor; either way the outcome is judged
    // by the same checks below.
    const ProcessorRun run = runner_ ? runner_(command) : runProcessor(command);
    if (run.outcome == ProcessorRun::Outcome::Cancelled) {
        // Nothing half written stays: neither a report the processor had begun nor the run's own files.
        if (changedSince(reportBefore, fileState(reportLocal)))
            ::unlink(reportLocal.c_str());
        ::unlink(xmlLocal.c_str());
        DeleteFolder(stylesheetFolder);
        return false;
    }
    // A failed run keeps both, for a look at what the processor was given.
    if (!run.succeeded())
        return error(processorFailureMessage(command, run) + leftoversNote(xmlFile, stylesheetFolder));
    // A good exit status is not enough: if a report from an earlier run is still there untouched,
    // this run has failed.
    if (!changedSince(reportBefore, fileState(reportLocal)) || !std::filesystem::is_regular_file(reportLocal))
        return error(L"The XSLT processor ended without an error but wrote no report file " +
                     inQuotes(inputs_.reportPath) + L".\r\n\r\nCommand: " + command.text +
                     leftoversNote(xmlFile, stylesheetFolder));
    // Reached only after a report was written, so the two keep settings decide here about the
    // files of a successful run, each on its own.
    if (!settings_.getKeepInterimXML())
        ::unlink(xmlLocal.c_str());
    if (!settings_.getKeepInterimFolder())
        DeleteFolder(stylesheetFolder);
    position += processorWeight;
    progress(position);

    // The images come last, so that a failed or cancelled run never puts any into the folder.
    if (!inputs_.imagesFolder.empty()) {
        CopyImageFiles(settings_.getDiffReportLocalImages(), inputs_.imagesFolder);
        position += imagesShare;
        progress(position);
    }
    return true;
}

// Builds the closing part of a failure message. A failed run leaves both files whatever the
// settings say; the settings only choose which of the four sentences tells what happens to them
// later.
std::wstring DiffsReport::leftoversNote(const std::wstring& xmlFile, const std::wstring& stylesheetFolder) const
{
    const bool keepXml = settings_.getKeepInterimXML();
    const bool keepFolder = settings_.getKeepInterimFolder();
    std::wstring text = L"\r\n\r\nLeft for a look: the intermediate XML file " + inQuotes(xmlFile) +
                        L" and the stylesheet folder " + inQuotes(stylesheetFolder) + L".";
    if (!keepXml && !keepFolder)
        text += L" Both are removed when the program next starts.";
    else if (keepXml && keepFolder)
        text += L" Both stay, as KeepInterimXML and KeepInterimFolder ask.";
    else if (keepXml)
        text += L" The folder is removed when the program next starts; the file stays, as KeepInterimXML asks.";
    else
        text += L" The file is removed when the program next starts; the folder stays, as KeepInterimFolder asks.";
    return text;
}

// The report folder gives an empty text, so that image names stay relative to the page itself. For
// the others a "/" is added only where it is missing: "images" and "images/" both give "images/".
// A number outside the enumeration matches no case and also gives the empty text.
std::wstring DiffsReport::ImagesDirFor(int imageLocation) const
{
    std::wstring folder;
    switch (static_cast<ReportImageLocation>(imageLocation)) {
    case ReportImageLocation::InstallationFolder:
        folder = MakeFileUrl(settings_.getDiffReportLocalImages());
        break;
    case ReportImageLocation::WebSite:
        folder = settings_.getDiffReportWWWImages();
        break;
    case ReportImageLocation::ReportFolder:
        break;
    case ReportImageLocation::ImagesSubfolder:
        folder = settings_.getDiffReportImagesSubfolder();
        break;
    }
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// Once built, the schedule is returned without another look at the settings, so a key changed
// there has no effect while it exists. The pointer belongs to the caller and outlives this report.
const util::DesKeySchedule* DiffsReport::stylesheetKey(const std::wstring& archive)
{
    if (keySchedule_)
        return keySchedule_.get();
    const std::wstring keyText = settings_.getDiffReportStylesheetKey();
    if (keyText.empty()) {
        error(L"The stylesheet archive " + inQuotes(archive) +
              L" holds enciphered entries, but no stylesheet key is set.");
        return nullptr;
    }
    try {
        // If the constructor throws, the assignment never happens: the pointer stays empty and a
        // later call tries again.
        keySchedule_ = std::make_unique<util::DesKeySchedule>(keyText);
    } catch (const std::invalid_argument& failure) {
        error(fromUtf8(failure.what()), kHelpStdException, true);
        return nullptr;
    }
    return keySchedule_.get();
}

// Handles the entries one after another and stops at the first that fails. Files already unpacked
// stay in the folder; CreateReport deletes it when this returns false or throws.
bool DiffsReport::PrepareReportStylesheets(const std::wstring& archive, const std::wstring& folder, int imageLocation)
{
    const ZipReader zip(archive);
    const std::uint64_t entries = zip.entryCount();
    if (entries == 0)
        return error(L"Zip archive " + inQuotes(archive) + L" not found or empty.");
    for (std::uint64_t index = 0; index < entries; ++index) {
        std::string bytes;
        std::wstring name;
        try {
            const ZipEntryInfo info = zip.entryInfo(index);
            name = fromUtf8(info.name.c_str());
            // The name and the stated size are checked before anything is read, and the read below
            // gets the same size limit.
            if (!isUsableEntryName(name) || info.size > kMaxStylesheetSize)
                return error(L"Zip archive " + inQuotes(archive) + L" holds an entry that cannot be used: " +
                             inQuotes(name) + L".");
            bytes = zip.readEntry(index, kMaxStylesheetSize);
        } catch (const ZipError& failure) {
            return error(L"Zip archive " + inQuotes(archive) + L" is damaged: " + failure.reason());
        }
        // Splits at the last dot: "report.xsl" gives "report" and ".xsl", "a.b.e" gives "a.b" and
        // ".e". Without a dot the whole name is the base. The base is never empty, as names that
        // start with a dot were refused above.
        const std::size_t dot = name.find_last_of(L'.');
        const std::wstring base = dot == std::wstring::npos ? name : name.substr(0, dot);
        const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);

        // Deciphering has to come before the template step, which needs readable text. The
        // comparison is case-sensitive, so ".E" is taken as plain.
        if (extension == kEncipheredExtension) {
            const util::DesKeySchedule* key = stylesheetKey(archive);
            if (key == nullptr)
                return false;
            try {
                bytes = util::desUnscramble(bytes, *key);
            } catch (const std::invalid_argument& failure) {
                return error(fromUtf8(failure.what()), kHelpStdException, true);
            }
        }
        // Only the base is compared, so the placeholder is filled in whether the entry came
        // enciphered or plain.
        if (base == kParametersBase) {
            // Escaped, so that any folder name stays text in the stylesheet.
            const util::paramMap params = {{L"ImagesDir", escapedText(ImagesDirFor(imageLocation))}};
            bytes = transcode::toUtf8Lenient(util::expandTemplate(transcode::fromUtf8Lenient(bytes), params));
        }
        // The extension is always replaced by ".xsl", so two entries with the same base end up in
        // one file and the later wins. CreateReport passes the processor "report.xsl", which has
        // to come from an entry with the base "report".
        if (!writeFile(folder + L"/" + base + L".xsl", bytes))
            return error(L"Unable to create intermediate stylesheet file.");
    }
    return true;
}

bool DiffsReport::WriteDifferencesXml(const std::wstring& file, int& position, int weight)
{
    const std::wstring where = inQuotes(file);
    try {
        transcode::utf16_ofstream out;
        // Set before the open, so that a file that cannot be opened also ends in the handlers
        // below.
        out.exceptions(std::ios_base::eofbit | std::ios_base::failbit | std::ios_base::badbit);
        // In place: the file is the private one made for it, and a replacement would not keep its mode.
        out.open(file, transcode::kUtf8CodePage, settings_.getNLTranslationForSnapshots(),
                 transcode::OpenMode::InPlace);
        // Goes straight to the file before the block buffer exists, which makes it the first
        // character.
        if (settings_.getAddBOMtoSnapshots())
            out << L'\xFEFF';
        // A negative setting becomes 0; cast directly, -1 would turn into a huge unsigned indent.
        const unsigned indent = static_cast<unsigned>(std::max(0, settings_.getDiffReportXMLIndent()));
        CancellableText blocks(out, cancelled_);
        std::wostream document(&blocks);
        document.imbue(out.getloc());
        // With badbit in this mask the stream rethrows what its buffer threw. Without it, the int
        // of a cancelled run would be swallowed and the writer would carry on.
        document.exceptions(std::ios_base::eofbit | std::ios_base::failbit | std::ios_base::badbit);
        if (inputs_.reportTimestamp != nullptr)
            delta::writeDifferencesDocument(document, indent, *inputs_.delta, inputs_.includeTextDetails,
                                            inputs_.stylesheetHref, *inputs_.reportTimestamp);
        else
            delta::writeDifferencesDocument(document, indent, *inputs_.delta, inputs_.includeTextDetails,
                                            inputs_.stylesheetHref);
        // Hands over the last, partly filled block. CancellableText does not do so on destruction,
        // so without this line the end of the document would be missing.
        document.flush();
        out.close();
    } catch (int) {
        // The int comes from the cancel check in CancellableText; CreateReport then removes the
        // temporary files.
        return false;
    } catch (const transcode::IOError&) {
        return error(L"Write error raised while creating XML file " + where + L".", kHelpFileCreate, true);
    } catch (const std::ios_base::failure&) {
        return error(L"Write error raised while creating XML file " + where + L".", kHelpFileCreate, true);
    } catch (const UiException& failure) {
        return error(L"Error: " + failure.message() + L"\n[ raised creating XML file " + where + L" ].",
                     kHelpUiException, true);
    } catch (const std::exception& failure) {
        return error(L"Error: " + fromUtf8(failure.what()) + L"\n[ raised creating XML file " + where + L" ].",
                     kHelpStdException, true);
    } catch (...) {
        return error(L"Unknown exception raised while creating XML file " + where + L".", kHelpUnknown, true);
    }
    // Reached only when the file was written and closed; in CreateReport this moves the bar from
    // 25 to 26.
    position += weight;
    progress(position);
    return true;
}

} // namespace orvo
