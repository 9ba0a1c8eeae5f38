/*
 * Loads a schema model from an XML file, or from the single entry of a zip archive, and reports
 * progress and errors on the way. Run chooses the input: OpenArchive prepares either a memory
 * buffer or a streaming entry reader, and OpenFile a file descriptor. Parse then lets
 * SnapshotReader pull blocks through ReadStream, which serves whichever source is set. inputSize_
 * and inputPosition_ describe the current source and drive the percentage. Failures below Run
 * mostly travel as exceptions and become messages there; the finished model waits in database_
 * until ReleaseDatabase.
 */
#include "workspace/DbLoad.h"

#include "app/FileUtils.h"
#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "app/ZipReader.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/RegularFile.h"
#include "foundation/xml/SAXCancel.h"
#include "foundation/xml/SAXException.h"
#include "foundation/xml/SAXParseException.h"
#include "foundation/xml/SaxErrorCode.h"
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <unistd.h>

namespace orvo {

namespace {

// Percent of the progress bar given to parsing, the rest being for unpacking: from memory,
// unpacking fills 0 to 30 and parsing 30 to 100. With the other share parsing starts at 40.
constexpr unsigned kMemoryParseShare = 70;
constexpr unsigned kDiskParseShare = 60;
/// No entry is unpacked beyond this, whatever its header says.
constexpr std::uint64_t kMaxEntrySize = std::uint64_t{4} << 30;

// A null text becomes an empty string.
std::wstring fromUtf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "").toStdWString();
}

std::wstring systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).toStdWString();
}

bool isArchive(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t dot = path.find_last_of(L'.');
    // A dot before the last slash belongs to a folder: "/old.zip/model" has no extension, while
    // "/old/model.Zip" counts as an archive because case is ignored.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return false;
    return QString::fromStdWString(path.substr(dot)).toUpper() == QStringLiteral(".ZIP");
}

HelpContext xmlErrorHelp(const XmlSaxParser::SAXException& error)
{
    switch (XmlSaxParser::classifyXmlError(error)) {
    case XmlSaxParser::XmlErrorKind::NotRead:
        return kHelpXmlNotRead;
    case XmlSaxParser::XmlErrorKind::NotXml:
        return kHelpXmlEmpty;
    case XmlSaxParser::XmlErrorKind::OtherKind:
        return kHelpXmlOtherKind;
    case XmlSaxParser::XmlErrorKind::OlderVersion:
        return kHelpXmlOlderVersion;
    case XmlSaxParser::XmlErrorKind::NewerVersion:
        return kHelpXmlNewerVersion;
    case XmlSaxParser::XmlErrorKind::Malformed:
        return kHelpXmlMalformed;
    case XmlSaxParser::XmlErrorKind::Unreadable:
        break;
    }
    // Serves Unreadable, which leaves the switch, as well as any kind the switch does not know.
    return kHelpXmlRead;
}

/// The last part of a name, after the last "/" or "\".
std::wstring lastPart(const std::wstring& name)
{
    const std::size_t separator = name.find_last_of(L"/\\");
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

std::wstring damaged(const std::wstring& path, const std::wstring& reason)
{
    return L"Zip archive \"" + path + L"\" is damaged: " + reason;
}

} // namespace

DbLoad::DbLoad(std::wstring path, const TApplicationSettings& settings) : settings_(settings), path_(std::move(path)) {}

DbLoad::~DbLoad()
{
    // Run must have ended before the descriptor it reads from is closed and the members it uses
    // are destroyed.
    wait();
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<schema::Database> DbLoad::ReleaseDatabase()
{
    // The move leaves database_ null, so a second call returns null.
    return std::move(database_);
}

ProgressResult DbLoad::ShowError(const std::wstring& text, HelpContext helpContext)
{
    MessageBox(text, MessageType::Error, mbOK | mbHelp, helpContext);
    return prFailed;
}

ProgressResult DbLoad::Run()
{
    // Set before anything can throw, so that each message below can name the input. OpenArchive
    // later replaces it with the entry's name and the archive's.
    displayName_ = L"\"" + path_ + L"\"";
    try {
        if (isArchive(path_)) {
            if (const ProgressResult failed = OpenArchive(); failed != prSucceeded)
                return failed;
        } else {
            documentName_ = lastPart(path_);
            SetProgress(0, documentName_);
            OpenFile(path_);
        }
        Parse();
        return prSucceeded;
    } catch (int) {
        // Ends the run without a message, just as SAXCancel does below.
        return prFailed;
    } catch (const XmlSaxParser::SAXCancel&) {
        return prFailed;
    } catch (const XmlSaxParser::SAXParseException& error) {
        // SAXParseException is a kind of SAXException, so its handler has to come first or the
        // line and column would be lost.
        const HelpContext help = xmlErrorHelp(error);
        return ShowError(L"Error processing XML: " + error.getMessage() + L"\n[ detected reading " + displayName_ +
                             L", line " + std::to_wstring(static_cast<unsigned>(error.getLineNumber())) + L", column " +
                             std::to_wstring(static_cast<unsigned>(error.getColumnNumber())) + L" ]",
                         help);
    } catch (const XmlSaxParser::SAXException& error) {
        const HelpContext help = xmlErrorHelp(error);
        return ShowError(
            L"Error processing XML: " + error.getMessage() + L"\n[ detected reading " + displayName_ + L" ]", help);
    } catch (const std::bad_cast&) {
        // Stands before the std::exception handler, which would otherwise catch it as its base
        // class.
        return ShowError(L"Error processing XML: BAD CAST exception raised\n[ detected reading " + displayName_ + L" ]",
                         kHelpStdException);
    } catch (const ZipError& error) {
        return ShowError(L"Error processing XML: " + damaged(path_, error.reason()) + L"\n[ detected reading " +
                             displayName_ + L" ]",
                         kHelpValidation);
    } catch (const UiException& error) {
        // A positive help number from the exception is used as it is, a negative one selects the
        // validation topic and zero the general topic.
        const HelpContext help = error.helpContext().number() > 0   ? error.helpContext()
                                 : error.helpContext().number() < 0 ? kHelpValidation
                                                                    : kHelpUiException;
        return ShowError(L"Error processing XML: " + error.message() + L"\n[ detected reading " + displayName_ + L" ]",
                         help);
    } catch (const std::exception& error) {
        return ShowError(L"Error processing XML: " + fromUtf8(error.what()) + L"\n[ detected reading " + displayName_ +
                             L" ]",
                         kHelpStdException);
    } catch (...) {
        return ShowError(L"Unknown exception raised while processing XML file " + displayName_, kHelpUnknown);
    }
}

// Failures are reported in two ways: some are shown here and returned as prFailed, while others
// are thrown for Run to show. A caller must not add a message of its own for the returned ones.
ProgressResult DbLoad::OpenArchive()
{
    archive_ = std::make_unique<ZipReader>(path_);
    if (!archive_->isOpen())
        throw UiException(L"Cannot open file \"" + path_ + L"\". " + archive_->openError());
    const std::uint64_t entries = archive_->entryCount();
    if (entries != 1) {
        MessageBox(L"Zip archive \"" + path_ + (entries < 1 ? L"\" is empty." : L"\" contains more than one file."),
                   MessageType::Error, mbOK, kHelpValidation);
        return prFailed;
    }
    const ZipEntryInfo entry = archive_->entryInfo(0);
    const std::wstring entryName = fromUtf8(entry.name.c_str());
    documentName_ = lastPart(entryName);
    displayName_ = L"\"" + entryName + L"\" in \"" + path_ + L"\"";
    SetProgress(0, L"Unzipping ...");
    // The size is checked before it is used to allocate memory or to compute progress.
    if (entry.size > kMaxEntrySize)
        throw UiException(damaged(path_, L"its entry is larger than 4 GiB."), kHelpValidation);

    const std::int64_t inMemoryLimit = settings_.getUnzipToMemMaxSize();
    // A negative limit turns reading into memory off altogether. The comparison with zero must
    // come first, since the cast would turn a negative limit into a huge one.
    if (inMemoryLimit >= 0 && entry.size <= static_cast<std::uint64_t>(inMemoryLimit)) {
        parseShare_ = kMemoryParseShare;
        ReadEntryToMemory(entry.size);
    } else {
        // Never the current folder: without a temporary folder a large entry is not read.
        std::wstring tempFolder;
        const bool haveFolder = GetTempFolder(tempFolder, false);
        if (!haveFolder || !extractFolder_.create(tempFolder + L"orvo-")) {
            MessageBox(L"Unable to create temporary subfolder in \"" + tempFolder + L"\".", MessageType::Error, mbOK,
                       kHelpValidation);
            return prFailed;
        }
        // The entry is parsed as it is unpacked rather than written out first: a crafted entry is refused by the
        // zip reader's check of its first block or by the parser's bounds before more than a few blocks of it
        // exist anywhere.
        parseShare_ = kDiskParseShare;
        // This reader works on the open archive, so archive_ has to stay alive while the entry is
        // parsed, unlike on the memory path, which releases it.
        entry_ = std::make_unique<ZipEntryReader>(archive_->archive(), 0);
        inputSize_ = entry.size;
        inputPosition_ = 0;
    }
    // Unpacking's part of the bar counts as done from here: 30 for the memory path, 40 for the
    // streamed one.
    SetProgress(100 - parseShare_, documentName_);
    return prSucceeded;
}

void DbLoad::ReadEntryToMemory(std::uint64_t size)
{
    {
        // The enclosing block ends this reader's life before archive_ is reset, because the reader
        // was made from that archive.
        ZipEntryReader entry(archive_->archive(), 0);
        memory_.assign(static_cast<std::size_t>(size), '\0');
        std::uint64_t done = 0;
        for (;;) {
            const std::size_t got = entry.readBlock(memory_.data() + done, size - done);
            if (got == 0)
                break;
            done += got;
            // Scales to the unpacking share: with 30 percent for unpacking, half of the entry
            // shows 15. The break above comes first, so this division is reached only after bytes
            // have arrived.
            SetProgress(static_cast<unsigned>((100 - parseShare_) * done / size));
        }
    }
    archive_.reset();
    inputSize_ = size;
    inputPosition_ = 0;
}

// Collects several blocks if need be, because a result shorter than count tells the parser that
// the input has ended.
unsigned DbLoad::ReadEntry(char* buffer, unsigned count)
{
    unsigned filled = 0;
    while (filled < count) {
        // The min keeps the unsigned subtraction from wrapping if the position ever passes the
        // declared size. With 100 bytes declared, 90 consumed and 4 filled, left is 6.
        const std::uint64_t left = inputSize_ - std::min(inputPosition_ + filled, inputSize_);
        const std::size_t got = entry_->readBlock(buffer + filled, std::min<std::uint64_t>(left, count - filled));
        if (got == 0)
            break;
        filled += static_cast<unsigned>(got);
    }
    return filled;
}

void DbLoad::OpenFile(const std::wstring& file)
{
    int error = 0;
    std::uint64_t size = 0;
    const int fd = util::openRegularFileForReading(toLocalPath(file), error, size);
    if (fd < 0)
        throw UiException(L"Cannot open file \"" + file + L"\". " + systemError(error));
    fd_ = fd;
    inputSize_ = size;
    inputPosition_ = 0;
}

void DbLoad::Parse()
{
    schema::SnapshotReader reader;
    std::unique_ptr<schema::Database> database = reader.read(&DbLoad::ReadStream, this);
    SetProgress(100);
    // Stored only after the read has returned, so an exception during parsing leaves database_
    // without a partial model.
    database_ = std::move(database);
}

// Called back by SnapshotReader with the pointer that Parse passed. On entry count holds the room
// in buffer, on return the number of bytes delivered.
bool DbLoad::ReadStream(void* worker, char* buffer, unsigned* count)
{
    auto* self = static_cast<DbLoad*>(worker);
    if (self == nullptr)
        return false;
    const unsigned share = self->parseShare_;
    const std::uint64_t size = self->inputSize_;
    // A file that grows while it is read still reports at most 100.
    const std::uint64_t position = std::min(self->inputPosition_, size);
    // With a share of 60 and 50 of 200 bytes consumed, this gives 50 * 60 / 200 + 40 = 55. An
    // empty input would divide by zero, so it reports just the start of the parsing range.
    const auto percent = static_cast<unsigned>(size == 0 ? 100 - share : position * share / size + (100 - share));
    unsigned filled = 0;
    // The streaming reader is asked first, then the descriptor; the memory buffer is used when
    // neither is set.
    if (self->entry_) {
        filled = self->ReadEntry(buffer, *count);
    } else if (self->fd_ >= 0) {
        // The parser takes a short block as the last one, so a block is filled up to the end of the file.
        while (filled < *count) {
            // A read interrupted by a signal has delivered nothing and is simply repeated.
            const ssize_t got = ::read(self->fd_, buffer + filled, *count - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<unsigned>(got);
        }
    } else {
        const std::uint64_t left = self->memory_.size() - self->inputPosition_;
        filled = static_cast<unsigned>(std::min<std::uint64_t>(left, *count));
        if (filled > 0)
            std::memcpy(buffer, self->memory_.data() + self->inputPosition_, filled);
    }
    // Advanced after the percentage was computed, so the bar shows what had been consumed before
    // this block; Parse reports the final 100.
    self->inputPosition_ += filled;
    *count = filled;
    // The result of SetProgress becomes the callback's own, so the reader learns of it with each
    // block.
    return self->SetProgress(percent);
}

} // namespace orvo
