/*
 * Writes a schema model as a tree of small DDL files, with one folder per core schema and
 * sub-folders by kind of object. writeArchive prepares the mask, the generator and the progress
 * total, then calls writeSchema for each such schema. The position in the tree is kept in
 * current_, which createFolder, enterFolder and filePath combine with root_, so the process's own
 * current directory plays no part. Each enterFolder into a folder needs a matching "..". A failure
 * leaves as an exception, and files closed before it remain on disk.
 */
#include "workspace/DdlMulti.h"

#include "app/UiException.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "foundation/sql/Identifier.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/util/PathText.h"
#include "foundation/util/Utf16.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/MatView.h"
#include "schema/ObjectCounter.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"

#include <charconv>
#include <ostream>
#include <system_error>

namespace orvo {

namespace {

using schema::DdlContentMask;

// Every defined bit: DdlContentForceViews is the highest.
constexpr DdlContentMask kAllContent = (schema::DdlContentForceViews << 1) - 1;
// Shifting the highest bit up by one and subtracting 1 sets that bit and all below it, here bits 0
// to 47. The assertion stops the build if the highest bit moves, so that this constant is looked
// at again.
static_assert(kAllContent == 0x0000FFFFFFFFFFFFULL);

// The weights of the progress bar, per object.
constexpr std::uint32_t kDatabaseLinkWeight = 20;
// Light because a synonym is not a file of its own; a schema's synonyms share one.
constexpr std::uint32_t kSynonymWeight = 1;
constexpr std::uint32_t kDirectoryWeight = 50;
constexpr std::uint32_t kLibraryWeight = 50;
constexpr std::uint32_t kSequenceWeight = 25;
constexpr std::uint32_t kClusterWeight = 35;
constexpr std::uint32_t kTableWeight = 100;
constexpr std::uint32_t kViewWeight = 50;
constexpr std::uint32_t kMatViewWeight = 50;
constexpr std::uint32_t kTriggerWeight = 70;
constexpr std::uint32_t kProcWeight = 100;
// Also used for object types. It covers specification and body together.
constexpr std::uint32_t kPackageWeight = 300;
constexpr std::uint32_t kSchemaWeight = 100;

// The escape characters of "!\"%&'()*+,./:;<=>?@[\\]^`{|}~", each "~" and its code.
wchar_t escapeCode(char16_t unit)
{
    // Codes run from 0 to 9 and then from A to R in the order of the list. None is a lowercase
    // letter, because "~" before a lowercase letter already stands for that letter.
    switch (unit) {
    case u'!':
        return L'0';
    case u'"':
        return L'1';
    case u'%':
        return L'2';
    case u'&':
        return L'3';
    case u'\'':
        return L'4';
    case u'(':
        return L'5';
    case u')':
        return L'6';
    case u'*':
        return L'7';
    case u'+':
        return L'8';
    case u',':
        return L'9';
    case u'.':
        return L'A';
    case u'/':
        return L'B';
    case u':':
        return L'C';
    case u';':
        return L'D';
    case u'<':
        return L'E';
    case u'=':
        return L'F';
    case u'>':
        return L'G';
    case u'?':
        return L'H';
    case u'@':
        return L'I';
    case u'[':
        return L'J';
    case u'\\':
        return L'K';
    case u']':
        return L'L';
    case u'^':
        return L'M';
    case u'`':
        return L'N';
    case u'{':
        return L'O';
    case u'|':
        return L'P';
    case u'}':
        return L'Q';
    case u'~':
        return L'R';
    default:
        // The null character means "no escape needed" and differs from the code L'0' for "!".
        return 0;
    }
}

void appendUnit(std::wstring& out, char16_t unit)
{
    // Control and non-ASCII units are written as a decimal number between two tildes: 228 becomes
    // "~228~". The largest unit, 65535, has five digits, so the buffer of 8 is enough.
    if (unit < 32 || unit > 127) {
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(unit)).ptr;
        out += L'~';
        out.append(digits, end);
        out += L'~';
    } else if (unit >= u'a' && unit <= u'z') {
        // Marks lowercase so that names differing only in case stay apart where the file system
        // ignores case: "EMP" remains "EMP", while "emp" becomes "~e~m~p".
        out += L'~';
        out += static_cast<wchar_t>(unit);
    } else if (const wchar_t code = escapeCode(unit); code != 0) {
        out += L'~';
        out += code;
    } else {
        // Uppercase letters, digits, the space and characters such as "_", "$" and "#" arrive here
        // and stay as they are.
        out += static_cast<wchar_t>(unit);
    }
}

std::wstring toWide(const std::string& utf8)
{
    return transcode::fromUtf8Lenient(utf8);
}

// Opened on construction with the stream's exceptions on; a failure after that discards the new file.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::wstring& path) : stream_(path)
    {
        // Also throws at once if the open in the initialiser has already set one of these bits.
        stream_.exceptions(std::ios_base::eofbit | std::ios_base::failbit | std::ios_base::badbit);
    }
    std::wostream& stream() { return stream_; }
    // Must be called once the object is written; the destructor is no substitute, since an
    // unfinished file is discarded.
    void close() { stream_.close(); }

private:
    transcode::utf16_ofstream stream_;
};

} // namespace

std::wstring encodeFileName(const std::wstring& identifier)
{
    std::wstring out;
    out.reserve(identifier.size() + 8);
    for (const wchar_t ch : identifier) {
        // A wchar_t may hold a whole code point, so one beyond the 16-bit range is split first.
        // U+1F600 gives the units 55357 and 56832 and thus "~55357~~56832~".
        const util::Utf16Units units = util::toUtf16Units(ch);
        for (int unit = 0; unit < units.count; ++unit)
            appendUnit(out, units.unit[unit]);
    }
    return out;
}

std::wstring joinFileName(const std::wstring& name, const std::wstring& extension)
{
    // Adds the dot only with an extension. The name is not encoded here, so callers pass either an
    // encoded name or a fixed one such as "synonyms".
    return extension.empty() ? name : name + L"." + extension;
}

std::wstring objectFileName(const sql::Identifier& name, const std::wstring& extension)
{
    // Encoding comes first, so a dot in the identifier cannot pass for the extension: "A.B" with
    // "pks" gives "A~AB.pks".
    return joinFileName(encodeFileName(name.c_str()), extension.empty() ? std::wstring(L"sql") : extension);
}

void writeConnectComment(std::wostream& out, const sql::Identifier& schema, void*)
{
    // Passed to the DDL writers as their connect callback. It writes a comment instead of a
    // CONNECT statement, so the file names the schema without trying to log in. The context
    // argument is not used.
    out << L"-- Connect as \"" << schema.c_str() << L"\"\n\n";
    out.flush();
}

DdlMulti::DdlMulti() = default;
DdlMulti::~DdlMulti() = default;

void DdlMulti::setProgressCallback(ProgressCallback callback, void* context)
{
    callback_ = callback;
    callbackContext_ = context;
}

void DdlMulti::addProgress(std::uint32_t weight)
{
    // Without a callback nothing is counted either, so the callback has to be set before
    // writeArchive.
    if (callback_ == nullptr)
        return;
    const auto percentOf = [this](std::uint64_t done) {
        // A model with nothing to count has a total of zero and must not be divided by. The
        // parameter is 64 bits wide so that the product with 100 does not overflow.
        return progressTotal_ == 0 ? 0U : static_cast<unsigned>(done * 100 / progressTotal_);
    };
    const unsigned before = percentOf(progressDone_);
    progressDone_ += weight;
    const unsigned after = percentOf(progressDone_);
    // Reports only when the whole percentage changes. With a total of 200 and weight 1, the first
    // step stays at 0 and is silent; the second reaches 1 and calls back.
    if (after != before)
        callback_(callbackContext_, after);
}

void DdlMulti::writeArchive(const schema::Database& database, DdlContentMask mask, const std::filesystem::path& root)
{
    // Zero stands for everything. Either way DdlContentOmitLinkPasswords ends up set, so a caller
    // cannot switch it off for an archive.
    mask_ = mask == 0 ? kAllContent : mask | schema::DdlContentOmitLinkPasswords;
    generator_.reset();
    generator_.reset(
        schema::DdlGenerator::create(options_, database.getServerType(), database.getServerVersion(), nullptr));
    // Works together with the setCurrentSchema calls in writeSchema, which tell the generator
    // which schema counts as the current one.
    generator_->setSchemaPrefixMode(schema::SchemaPrefixMode::OtherSchemas);

    const schema::ObjectCounter counter(&database, nullptr);
    // Each count is multiplied in 64 bits by the weight that writeSchema reports for that kind. A
    // new kind of object needs its term here as well as its addProgress call there, or the
    // percentage drifts.
    const std::uint64_t total =
        std::uint64_t{kDatabaseLinkWeight} * (counter.getPublicDatabaseLinkCount() + counter.getDatabaseLinkCount()) +
        std::uint64_t{kSynonymWeight} * (counter.getPublicSynonymCount() + counter.getSynonymCount()) +
        std::uint64_t{kDirectoryWeight} * counter.getDirectoryCount() +
        std::uint64_t{kLibraryWeight} * counter.getLibraryCount() +
        std::uint64_t{kSequenceWeight} * counter.getSequenceCount() +
        std::uint64_t{kClusterWeight} * counter.getClusterCount() +
        std::uint64_t{kTableWeight} * counter.getTableCount() + std::uint64_t{kViewWeight} * counter.getViewCount() +
        std::uint64_t{kMatViewWeight} * counter.getMatViewCount() +
        std::uint64_t{kProcWeight} * (counter.getFunctionCount() + counter.getProcedureCount()) +
        std::uint64_t{kPackageWeight} * (counter.getPackageCount() + counter.getUDTCount()) +
        std::uint64_t{kTriggerWeight} * (counter.getSysEventTriggerCount() + counter.getEventTriggerCount() +
                                         counter.getTableTriggerCount() + counter.getViewTriggerCount());
    progressTotal_ = static_cast<std::uint32_t>(total);
    progressDone_ = 0;

    // The root folder must exist already, because createFolder makes one level at a time.
    root_ = root;
    // A run that ended in an exception leaves current_ inside some sub-folder; clearing it lets
    // the next run start at the root.
    current_.clear();
    // Schemas of another type than kCore get no folder.
    for (const auto& [name, schema] : database.getSchemas())
        if (schema->getType() == schema::Schema::kCore)
            writeSchema(*schema);
}

void DdlMulti::writeSchema(const schema::Schema& schema)
{
    const sql::Identifier& schemaName = schema.getName();
    const std::wstring folder = encodeFileName(schemaName.c_str());
    // The folder must be there before it is entered, as enterFolder throws on a missing one.
    createFolder(folder);
    enterFolder(folder);
    generator_->setCurrentSchema(schemaName);
    // Shared by the lambdas below: eachObject points it at the open file just before it calls the
    // writer. It is valid only during that call, because the file goes away at the end of each
    // turn.
    std::wostream* out = nullptr;
    const DdlContentMask mask = mask_;
    // Triggers get files of their own further down, so tables and views are written without them;
    // otherwise a trigger would appear twice in the archive.
    const DdlContentMask withoutObjectTriggers = mask_ & ~schema::DdlContentObjectTriggers;

    // One file per object of a container in a sub-folder.
    const auto eachObject = [&](const auto& container, const wchar_t* subFolder, const wchar_t* extension,
                                std::uint32_t weight, const auto& write) {
        // Returning first keeps the archive free of empty sub-folders.
        if (container.empty())
            return;
        createFolder(subFolder);
        enterFolder(subFolder);
        generator_->setCurrentSchema(schemaName);
        for (const auto& entry : container) {
            const auto& object = *entry.second;
            ArchiveFile file(filePath(objectFileName(object.getName(), extension)));
            out = &file.stream();
            // Set again for each object because its own schema name, not the folder's, is to be
            // the current one while it is written.
            generator_->setCurrentSchema(object.getSchemaName());
            write(object);
            // Closed before the progress is counted, so the weight is added only for a file that
            // was completed.
            file.close();
            addProgress(weight);
        }
        enterFolder(L"..");
    };

    eachObject(schema.getDatabaseLinks(), L"database links", L"sql", kDatabaseLinkWeight,
               [&](const schema::DatabaseLink& link) {
                   schema::writeDatabaseLinkDdl(*out, *generator_, link, mask, &writeConnectComment, this);
               });
    if (!schema.getSynonyms().empty()) {
        {
            // All synonyms go into one file directly in the schema folder. The block ends the
            // stream's life before the progress is reported.
            ArchiveFile file(filePath(joinFileName(L"synonyms", L"sql")));
            generator_->setCurrentSchema(schemaName);
            for (const auto& entry : schema.getSynonyms())
                schema::writeSynonymDdl(file.stream(), *generator_, *entry.second, mask, &writeConnectComment, this);
            file.close();
        }
        // Counts the whole file at once: 300 synonyms add 300.
        addProgress(kSynonymWeight * static_cast<std::uint32_t>(schema.getSynonyms().size()));
    }
    eachObject(schema.getSequences(), L"sequences", L"sql", kSequenceWeight, [&](const schema::Sequence& sequence) {
        schema::writeSequenceDdl(*out, *generator_, sequence, mask, &writeConnectComment, this, nullptr);
    });
    eachObject(schema.getClusters(), L"clusters", L"sql", kClusterWeight, [&](const schema::Cluster& cluster) {
        schema::writeClusterDdl(*out, *generator_, cluster, mask, &writeConnectComment, this);
    });
    eachObject(schema.getTables(), L"tables", L"sql", kTableWeight, [&](const schema::Table& table) {
        schema::writeTableDdl(*out, *generator_, table, withoutObjectTriggers, &writeConnectComment, this);
    });
    eachObject(schema.getViews(), L"views", L"sql", kViewWeight, [&](const schema::View& view) {
        schema::writeViewDdl(*out, *generator_, view, withoutObjectTriggers, &writeConnectComment, this);
    });
    eachObject(schema.getMatViews(), L"materialised views", L"sql", kMatViewWeight,
               [&](const schema::MatView& matView) {
                   schema::writeMatViewDdl(*out, *generator_, matView, mask, &writeConnectComment, this);
               });
    eachObject(schema.getTriggers(), L"triggers", L"sql", kTriggerWeight, [&](const schema::Trigger& trigger) {
        schema::writeTriggerDdl(*out, *generator_, trigger, mask, &writeConnectComment, this);
    });
    // Functions, procedures, packages and types share the "program units" folder. Their extensions
    // keep them apart, and createFolder accepts the folder when an earlier kind has already made
    // it.
    eachObject(schema.getFunctions(), L"program units", L"fnc", kProcWeight,
               [&](const schema::StoredFunction& function) {
                   schema::writeStoredProgramDdl(*out, *generator_, function, mask, &writeConnectComment, this);
               });
    eachObject(schema.getProcedures(), L"program units", L"prc", kProcWeight,
               [&](const schema::StoredProcedure& procedure) {
                   schema::writeStoredProgramDdl(*out, *generator_, procedure, mask, &writeConnectComment, this);
               });

    // A specification file and a body file, each when the unit has it; the weight once per unit.
    const auto eachTwoPartUnit = [&](const auto& container, const wchar_t* specExtension,
                                     const wchar_t* bodyExtension) {
        if (container.empty())
            return;
        createFolder(L"program units");
        enterFolder(L"program units");
        generator_->setCurrentSchema(schemaName);
        for (const auto& entry : container) {
            const auto& unit = *entry.second;
            // The two parts are tested separately, so a unit with only a specification yields one
            // file, and the body file appears only when there is a body.
            if (const auto* decl = unit.getDecl()) {
                ArchiveFile file(filePath(objectFileName(unit.getName(), specExtension)));
                generator_->setCurrentSchema(unit.getSchemaName());
                schema::writeStoredProgramDdl(file.stream(), *generator_, *decl, mask, &writeConnectComment, this);
                file.close();
            }
            if (const auto* body = unit.getBody()) {
                ArchiveFile file(filePath(objectFileName(unit.getName(), bodyExtension)));
                generator_->setCurrentSchema(unit.getSchemaName());
                schema::writeProgramBodyDdl(file.stream(), *generator_, *body, mask, &writeConnectComment, this);
                file.close();
            }
            // Counted once whether one or two files were written, to match the single count per
            // unit in the total.
            addProgress(kPackageWeight);
        }
        enterFolder(L"..");
    };
    // A package EMP_API gives "EMP_API.pks" and "EMP_API.pkb"; types use "uts" and "utb".
    eachTwoPartUnit(schema.getPackages(), L"pks", L"pkb");
    eachTwoPartUnit(schema.getUDTs(), L"uts", L"utb");

    addProgress(kSchemaWeight);
    // Back to the root, so that the next schema's folder does not end up inside this one.
    enterFolder(L"..");
}

std::wstring DdlMulti::relativeName(const std::wstring& name) const
{
    // For messages only: the path below the root, with forward slashes, such as "HR/tables".
    const std::filesystem::path relative = current_ / util::toPath(name);
    return toWide(relative.generic_string());
}

std::wstring DdlMulti::filePath(const std::wstring& fileName) const
{
    // Joined to the root on every call, so the result always follows the folder entered last.
    return toWide((root_ / current_ / util::toPath(fileName)).string());
}

void DdlMulti::createFolder(const std::wstring& name)
{
    const std::filesystem::path path = root_ / current_ / util::toPath(name);
    std::error_code error;
    // A folder left from an earlier run is reused together with the files in it. The error code
    // overload keeps a failed check from throwing; creation is then tried and reports the problem.
    if (std::filesystem::is_directory(path, error))
        return;
    // create_directory makes only the last level and fails if its parent is missing or if a plain
    // file has the name. DdlGenMulti::Run shows the UiException to the user.
    if (!std::filesystem::create_directory(path, error) || error)
        throw UiException(L"Unable to create the folder \"" + relativeName(name) + L"\".");
}

void DdlMulti::enterFolder(const std::wstring& name)
{
    if (name == L"..") {
        // Works on the text of the path: "HR/tables" becomes "HR", and "HR" becomes empty, which
        // is the root.
        current_ = current_.parent_path();
        return;
    }
    std::error_code error;
    // Checked before current_ changes, so a throw leaves the position as it was.
    if (!std::filesystem::is_directory(root_ / current_ / util::toPath(name), error))
        throw UiException(L"Unable to change current folder to \"" + relativeName(name) +
                          L"\". Folder does not exist!");
    current_ /= util::toPath(name);
}

} // namespace orvo
