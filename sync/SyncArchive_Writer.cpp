/*
 * Writes the archive in one of two forms, as loader scripts or as an export dump, by the same
 * chain of passes. Both entry points claim the object, open their streams, prepare the generators
 * and hand over to writeArchive, which collects the reference objects once and runs the passes on
 * a shared ArchiveRun. The loader form gives the passes two scripts and two generators, the dump
 * form one stream and one generator in both roles. DDL may go through an escaping filter, which
 * must be flushed before the archive stream is written directly. Start values and unload queries
 * come from the constructor's maps.
 */
#include "sync/SyncArchive.h"

#include "dbi/Connection.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGen_Export.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlScriptOutput.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/util/PathText.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrg.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewDependencyOrder.h"
#include "sync/DbLinkSubstitution.h"
#include "sync/SyncScriptFrame.h"
#include "sync/odx/ArchiveStream.h"
#include "sync/odx/ExportStream.h"
#include "sync/odx/SqlLdrStream.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvo::delta {

/// Where one phase of the archive goes: the archive stream for its framing, and the stream the DDL is
/// written into (the archive stream itself, or an escaping filter in front of it).
struct SyncArchive::Output {
    odx::ArchiveStream& archive;
    std::wostream& ddl;
    // Null when substitution is off and for the dump; ddl is then the archive stream itself. Not
    // owned: writeLoaderArchive keeps the filter alive for as long as the passes run.
    schema::DdlScriptOutput* filter = nullptr;

    /// Before anything is written straight to the archive stream.
    void direct()
    {
        // Text still held in the filter would otherwise reach the script after what is written
        // past it, for example a CREATE TABLE after the CONNECT block that follows it.
        if (filter != nullptr)
            filter->flush();
    }
};

/// Forwards to the archive's log and counts the lines that pass.
class SyncArchive::LineCountingLog : public std::wstreambuf {
public:
    explicit LineCountingLog(std::wostream& target) : target_(target) {}
    std::wostream& stream() noexcept { return stream_; }
    std::size_t lines() const noexcept { return lines_; }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        const wchar_t unit = traits_type::to_char_type(ch);
        target_.put(unit);
        // No buffer is set up, so single characters arrive here and blocks in xsputn; both count,
        // and no character is counted twice. A message of one line adds 1, one with a further line
        // feed inside adds 2.
        if (unit == L'\n')
            ++lines_;
        return ch;
    }
    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override
    {
        target_.write(text, count);
        lines_ += static_cast<std::size_t>(std::count(text, text + count, L'\n'));
        return count;
    }
    int sync() override
    {
        target_.flush();
        return 0;
    }

private:
    std::wostream& target_;
    std::size_t lines_ = 0;
    std::wostream stream_{this};
};

namespace {

using schema::DdlContentMask;

const sql::Identifier& publicSchemaName()
{
    static const sql::Identifier name(L"PUBLIC");
    return name;
}

// With this mask on a stream a failed write throws at once, so that a full disk ends the archive
// instead of leaving a short script that looks complete.
constexpr auto kStreamFailures = std::ios_base::eofbit | std::ios_base::failbit | std::ios_base::badbit;

std::wstring joinPath(const std::wstring& folder, const char* name)
{
    const std::filesystem::path path = util::toPath(folder) / name;
    return transcode::fromUtf8Lenient(path.string());
}

/// The generators report into the counting log while the archive is written, and into nothing after.
class GeneratorLogs {
public:
    // In the dump form both references are the same generator; setting and clearing its log twice
    // does no harm.
    GeneratorLogs(schema::DdlGenerator& first, schema::DdlGenerator& second, std::wostream& log)
        : first_(first), second_(second)
    {
        first_.setLogStream(&log);
        second_.setLogStream(&log);
    }
    ~GeneratorLogs()
    {
        first_.setLogStream(nullptr);
        second_.setLogStream(nullptr);
    }
    GeneratorLogs(const GeneratorLogs&) = delete;
    GeneratorLogs& operator=(const GeneratorLogs&) = delete;

private:
    schema::DdlGenerator& first_;
    schema::DdlGenerator& second_;
};

/// The last guard: a link whose statement needs it was left out before it was written.
void requireNoOtherAmpersand(const schema::DatabaseLink& link, const sql::Identifier& owner)
{
    // SQL*Plus would take another "&" in the statement for a variable of its own and ask for a
    // value or change the text, so the archive is given up rather than written with it.
    if (linkHoldsOtherAmpersand(link, owner, false))
        throw std::invalid_argument("writeLoaderArchive(): refused the database link \"" +
                                    transcode::toUtf8Lenient(owner.toString() + L"." + link.getName().toString()) +
                                    "\", which holds an \"&\" in a statement written with substitution on");
}

/// The ordinary schemas of the model, and whether each takes part in the per-schema passes.
struct ArchivedSchema {
    const schema::Schema* schema;
    // False for the schema whose mapped name is PUBLIC. Its views and programs are still
    // collected, while its links, sequences, clusters and tables are passed over; public synonyms
    // have a pass of their own.
    bool inPasses;
};

} // namespace

void SyncArchive::writeCount(std::wostream& log, std::size_t n, const wchar_t* word)
{
    log << n << L' ' << word;
    if (n != 1)
        log << L's';
}

std::wstring SyncArchive::makeBanner(const std::wstring& title)
{
    // The rule is two dashes longer than the title, for the blanks beside it: "abc" gives
    // "+-----+" above and below "| abc |", each seven wide.
    const std::wstring rule = L"+" + std::wstring(title.size() + 2, L'-') + L"+\n";
    return rule + L"| " + title + L" |\n" + rule;
}

// Passed as a callback to the DDL writers, with an Output as its context; any other pointer there
// would be misread by the cast. The stream argument goes unused.
void SyncArchive::connectAs(std::wostream&, const sql::Identifier& owner, void* context)
{
    // The pass's own stream may be the escaping filter; the CONNECT block goes straight to the script.
    auto& output = *static_cast<Output*>(context);
    output.direct();
    output.archive.remark(makeBanner(L"Connecting as \"" + owner.toString() + L"\""));
    output.archive.connect(owner.toString());
}

void SyncArchive::claimArchive()
{
    // Writing changes the generators for good, by prefix templates or by an export generator in
    // place of the first one, so a second run would not start from the same state. The claim comes
    // before any other work, so a failed attempt uses the object up too.
    if (written_)
        throw std::logic_error("SyncArchive: an archive object writes one archive only");
    written_ = true;
}

bool SyncArchive::writesLinkPassword() const
{
    if (reference_ == nullptr)
        return false;
    for (const auto& [name, schema] : reference_->getSchemas()) {
        // The filter must match the one behind forEachSchema, which leads to the links that are
        // written. A schema missed here could put a password into a script opened without
        // owner-only access.
        if (schema->getType() != schema::Schema::kCore || schema->getName(schemaMappings_) == publicSchemaName())
            continue;
        for (const auto& [linkName, link] : schema->getDatabaseLinks()) {
            if (!link->getPassword().empty() || !link->getAuthPassword().empty())
                return true;
        }
    }
    return false;
}

void SyncArchive::writeLoaderArchive(int& errors, int& warnings, const std::wstring& folder, bool translateNewLines,
                                     unsigned codePage, bool byteOrderMark, bool exitOnError)
{
    claimArchive();
    const bool substitute = options_.substituteSchemaNames;
    if (substitute) {
        const std::wstring& amp = schema::DdlScriptOutput::liveAmpersand();
        preLoadGenerator_->setSchemaPrefixMode(schema::SchemaPrefixMode::TemplateOtherSchemas);
        // In SQL*Plus a doubled ampersand asks for a variable once and keeps its value, and the
        // period ends its name. The live form marks the ampersands that must still work as
        // substitution behind the escaping filter, unlike an "&" that is part of the data.
        preLoadGenerator_->setSchemaPrefixTemplate(amp + amp + L"%OWNER%_UID.");
    }
    // Cloned only after the prefix settings, so that both scripts name other schemas in the same
    // way.
    postLoadGenerator_.reset(preLoadGenerator_->clone());

    transcode::utf16_ofstream parameterFile;
    parameterFile.open(joinPath(folder, "unload.par"));
    // Setting the mask also throws when a failed open has already set one of its bits, so no
    // separate check of the open follows.
    parameterFile.exceptions(kStreamFailures);

    // A link's password is a secret: the script that creates the links is for its owner's eyes only.
    const transcode::OpenMode preMode =
        writesLinkPassword() ? transcode::OpenMode::ReplaceOwnerOnly : transcode::OpenMode::Replace;
    const schema::DdlScriptVersion& version = options_.version;
    const auto openScript = [&](transcode::utf16_ofstream& file, odx::SqlLdrStream& script, const char* name,
                                transcode::OpenMode mode) {
        file.open(joinPath(folder, name), codePage, translateNewLines, mode);
        file.exceptions(kStreamFailures);
        // The mark has to be the first character of the file, hence before any header line.
        if (byteOrderMark)
            file << L'\uFEFF';
        // Both streams share the file's buffer, which the file owns; each script is therefore
        // declared after its file and destroyed before it. Giving a stream a buffer clears its
        // state, while setting the mask first on a stream without one would throw.
        script.rdbuf(file.rdbuf());
        script.exceptions(kStreamFailures);
        script.setVersionText(version.internalName, version.fileVersion, version.legalCopyright, version.comments);
        script.setUserAsVariable(substitute);
        script.setSubstitutionOn(substitute);
    };
    transcode::utf16_ofstream preFile;
    odx::SqlLdrStream preScript;
    openScript(preFile, preScript, "pre_load.sql", preMode);
    transcode::utf16_ofstream postFile;
    odx::SqlLdrStream postScript;
    openScript(postFile, postScript, "post_load.sql", transcode::OpenMode::Replace);
    preScript.setErrorActionEnabled(exitOnError);
    postScript.setErrorActionEnabled(false);
    preScript.writeHeader();
    postScript.writeHeader();

    {
        // The filters live in this block alone: the files are closed after it, when no filter can
        // still write into them.
        std::unique_ptr<schema::DdlScriptOutput> preFilter;
        std::unique_ptr<schema::DdlScriptOutput> postFilter;
        if (substitute) {
            preFilter = std::make_unique<schema::DdlScriptOutput>(preScript, true);
            postFilter = std::make_unique<schema::DdlScriptOutput>(postScript, true);
        }
        Output preOutput{preScript, preFilter ? preFilter->stream() : preScript, preFilter.get()};
        Output postOutput{postScript, postFilter ? postFilter->stream() : postScript, postFilter.get()};
        writeArchive(parameterFile, preOutput, postOutput, *preLoadGenerator_, *postLoadGenerator_, false, errors,
                     warnings);
        preOutput.direct();
        postOutput.direct();
    }
    // Closed here, so that a failure the buffers recorded is raised rather than lost in a destructor.
    parameterFile.close();
    preFile.close();
    postFile.close();
}

void SyncArchive::writeExportArchive(int& errors, int& warnings, const std::wstring& parameterFile,
                                     const std::wstring& dumpFile)
{
    claimArchive();
    // The export generator is built from the present one before it takes its place; the assignment
    // destroys the old generator, so the order matters.
    auto exportGenerator = std::make_unique<schema::DdlGen_Export>(*preLoadGenerator_);
    exportGenerator->setClock(options_.clock);
    preLoadGenerator_ = std::move(exportGenerator);
    const std::wstring& user = connection_.getUserName();
    preLoadGenerator_->setCurrentSchema(sql::Identifier(user));

    transcode::utf16_ofstream parameters;
    parameters.open(parameterFile, transcode::kUtf8CodePage, true);
    parameters.exceptions(kStreamFailures);

    odx::ExportStream dump(262144, 2048, true);
    // The access rule is set before the file is opened, so that a dump with a link password is not
    // open to others even while it is being written.
    dump.setOwnerOnly(writesLinkPassword());
    dump.open(dumpFile);
    dump.setPadLastBlock(false);
    dump.setUserExport(true);
    dump.setExportMode(1);
    dump.setUserName(user);
    dump.setExportTime(options_.clock());
    dump.writeHeader();

    // One Output stands for both phases, so what the loader form splits between two scripts
    // follows in one sequence here: a table's indexes come right after its comments and grants,
    // still within the table pass.
    Output output{dump, dump, nullptr};
    writeArchive(parameters, output, output, *preLoadGenerator_, *preLoadGenerator_, true, errors, warnings);
    dump.close();
    parameters.close();
}

/// What the passes of one archive share: its streams and generators, the objects it writes in order, and the
/// count of errors.
struct SyncArchive::ArchiveRun {
    ArchiveRun(std::wostream& parameters, Output& pre, Output& post, schema::DdlGenerator& preDdl,
               schema::DdlGenerator& postDdl, bool dump, int& errorCount)
        : parameterFile(parameters), preLoad(pre), postLoad(post), preGenerator(preDdl), postGenerator(postDdl),
          exportMode(dump), errors(errorCount)
    {
    }
    std::wostream& parameterFile;
    Output& preLoad;
    Output& postLoad;
    schema::DdlGenerator& preGenerator;
    schema::DdlGenerator& postGenerator;
    bool exportMode;
    int& errors;
    /// Every line written here is counted as a warning.
    std::wostream* warnings = nullptr;
    void* preContext = &preLoad;
    void* postContext = &postLoad;
    std::vector<ArchivedSchema> schemas;
    // Pointers into the reference model, not owned; collectArchived fills these lists once, in the
    // order in which they are written.
    std::vector<const schema::View*> views;
    std::vector<const schema::StoredProgram*> typeSpecs;
    std::vector<const schema::StoredProgram*> programs;
    std::vector<const schema::ProgramUnit*> bodies;
};

void SyncArchive::writeArchive(std::wostream& parameterFile, Output& preLoad, Output& postLoad,
                               schema::DdlGenerator& preGenerator, schema::DdlGenerator& postGenerator, bool exportMode,
                               int& errors, int& warnings)
{
    errors = 0;
    warnings = 0;
    LineCountingLog generatorLog(log_);
    // Declared after the counting log and so destroyed before it: the generators let go of the
    // stream while it still exists, also when a pass throws.
    const GeneratorLogs generatorLogs(preGenerator, postGenerator, generatorLog.stream());
    ArchiveRun run(parameterFile, preLoad, postLoad, preGenerator, postGenerator, exportMode, errors);
    // The passes' own warnings use the generators' counting stream, so one total covers both;
    // lines written to log_ itself are not counted.
    run.warnings = &generatorLog.stream();

    log_ << L"\nConnected to: " << connection_.getDescription() << L"\nArchive created by "
         << options_.version.internalName << L" (version " << options_.version.fileVersion << L") on "
         << options_.clock() << L".\n"
         << L"Export done in UTF8 database character set and UTF8 national character set" << std::endl
         << L'\n';

    preLoad.direct();
    preLoad.archive.setExitOnError(true);

    // Comes first, as the passes walk the lists it fills; without a reference database the lists
    // stay empty and the passes write no object.
    collectArchived(run);
    // Oracle creates a synonym without checking that its object exists, so these can come before
    // the tables and programs they name.
    writePublicSynonyms(run);
    // Pass A: links (their failure does not stop the script), sequences, clusters.
    forEachSchema(run, &SyncArchive::writeSchemaObjects);
    // Type specifications come before the tables whose columns use them and the bodies that implement them.
    writeTypeSpecs(run);
    // Pass B: tables, with the check of their unload queries.
    forEachSchema(run, &SyncArchive::writeTables);
    // Pass C: private synonyms.
    forEachSchema(run, &SyncArchive::writePrivateSynonyms);
    // Views come after the private synonyms, which they may read through, and bodies after the
    // specifications, so that a body can call a package or routine of another schema.
    writeViewsAndPrograms(run);
    writeBodies(run);
    // Pass D: what must wait for the rows.
    forEachSchema(run, &SyncArchive::writeAfterRows);
    writeTrailers(run);

    // Every statement a generator left out as unsafe was reported in the log, one line each.
    warnings += static_cast<int>(generatorLog.lines());
    // With no errors and one warning the other branch writes "Export completed with 0 errors, 1
    // warning."
    if (errors == 0 && warnings == 0) {
        log_ << L"Export completed successfully without errors or warnings.";
    } else {
        log_ << L"Export completed with ";
        writeCount(log_, static_cast<std::size_t>(errors), L"error");
        log_ << L", ";
        writeCount(log_, static_cast<std::size_t>(warnings), L"warning");
        log_ << L'.';
    }
    log_ << std::endl;
}

void SyncArchive::collectArchived(ArchiveRun& run) const
{
    if (reference_ == nullptr)
        return;
    for (const auto& [name, schema] : reference_->getSchemas()) {
        if (schema->getType() != schema::Schema::kCore)
            continue;
        // A PUBLIC schema is entered as well but marked out of the passes; the name is compared
        // after mapping, as the passes use it.
        run.schemas.push_back({schema, schema->getName(schemaMappings_) != publicSchemaName()});
        for (const auto& [viewName, view] : schema->getViews())
            run.views.push_back(view);
        for (const auto& [typeName, type] : schema->getUDTs()) {
            // Specification and body go into two lists, because the specifications are written
            // before the tables and the bodies near the end. A type that has just one of them adds
            // to one list only.
            if (type->getDecl() != nullptr)
                run.typeSpecs.push_back(type->getDecl());
            if (type->getBody() != nullptr)
                run.bodies.push_back(type->getBody());
        }
        for (const auto& [packageName, package] : schema->getPackages()) {
            if (package->getDecl() != nullptr)
                run.programs.push_back(package->getDecl());
            if (package->getBody() != nullptr)
                run.bodies.push_back(package->getBody());
        }
        for (const auto& [functionName, function] : schema->getFunctions())
            run.programs.push_back(function);
        for (const auto& [procedureName, procedure] : schema->getProcedures())
            run.programs.push_back(procedure);
    }
    // All tables come before the views: each view after the views it reads, across schemas, is created valid.
    schema::sortByViewDependencies(run.views);
}

void SyncArchive::forEachSchema(ArchiveRun& run, SchemaPass pass)
{
    // A pass ends for every schema before the next one starts, so a foreign key may refer to a
    // table of any schema, written in an earlier pass.
    for (const ArchivedSchema& each : run.schemas) {
        if (each.inPasses)
            (this->*pass)(run, *each.schema, each.schema->getName(schemaMappings_));
    }
}

void SyncArchive::verboseLine(const schema::SchemaObject& object)
{
    if (options_.verboseLogging)
        log_ << L". " << object.getObjectTypeName() << L" \""
             << schema::shownSchemaName(object.getSchemaName(schemaMappings_).toString()) << L"\".\""
             << schema::shownSchemaName(object.getName().toString()) << L"\"\n";
}

void SyncArchive::verboseName(const sql::Identifier& name)
{
    if (options_.verboseLogging)
        log_ << L". " << schema::shownSchemaName(name.toString()) << L'\n';
}

void SyncArchive::forUser(std::size_t n, const wchar_t* word, const sql::Identifier& name)
{
    log_ << L"Exporting ";
    writeCount(log_, n, word);
    log_ << L" for user " << name << L".\n";
}

void SyncArchive::writePublicSynonyms(ArchiveRun& run)
{
    // Public synonyms, connected as the account that may create them.
    const IdentMap* map = schemaMappings_;
    const schema::Schema* publicSchema = reference_ != nullptr ? reference_->getSchema(publicSchemaName()) : nullptr;
    if (publicSchema == nullptr || publicSchema->getType() != schema::Schema::kCore ||
        publicSchema->getSynonyms().empty())
        return;
    log_ << L"Exporting public synonyms (";
    writeCount(log_, publicSchema->getSynonyms().size(), L"definition");
    log_ << L")\n";
    const sql::Identifier system(L"SYSTEM");
    // The generator's current schema and the script's CONNECT must move together. The synonym
    // writer gets neither the switch flag nor a callback, so both are set here by hand; later
    // passes then find SYSTEM as the current schema and connect anew for other owners.
    run.preGenerator.setCurrentSchema(system);
    run.preGenerator.setIdentMap(map);
    connectAs(run.preLoad.ddl, system, run.preContext);
    for (const auto& [name, synonym] : publicSchema->getSynonyms()) {
        verboseName(name);
        run.preGenerator.setIdentMap(map);
        schema::writeSynonymDdl(run.preLoad.ddl, run.preGenerator, *synonym, schema::DdlContentPublicSynonyms, nullptr,
                                nullptr);
    }
}

void SyncArchive::writeSchemaObjects(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name)
{
    writeDatabaseLinks(run, schema, name);
    const IdentMap* map = schemaMappings_;
    Output& preLoad = run.preLoad;
    schema::DdlGenerator& preGenerator = run.preGenerator;
    const auto& sequences = schema.getSequences();
    if (!sequences.empty()) {
        forUser(sequences.size(), L"sequence", name);
        for (const auto& [sequenceName, sequence] : sequences) {
            dbi::Number start;
            // The lookup uses the unmapped reference name, the key under which the constructor
            // stored the value. A sequence that only the reference holds is not found and goes on
            // with a null start. The period must match the one used when the number was turned
            // into text.
            if (const auto found = sequenceStarts_.find(quotedName(*sequence)); found != sequenceStarts_.end())
                start = dbi::Number(found->second, L'.');
            if (options_.verboseLogging) {
                log_ << L". " << schema::shownSchemaName(sequenceName.toString());
                if (!start.isNull())
                    log_ << L" [ start: " << start << L" ]";
                log_ << L'\n';
            }
            preGenerator.setIdentMap(map);
            schema::writeSequenceDdl(preLoad.ddl, preGenerator, *sequence,
                                     schema::DdlContentSwitchSchema | schema::DdlContentSequences |
                                         schema::DdlContentGrants,
                                     &connectAs, run.preContext, &start);
        }
    }
    const auto& clusters = schema.getClusters();
    if (!clusters.empty()) {
        forUser(clusters.size(), L"cluster", name);
        for (const auto& [clusterName, cluster] : clusters) {
            verboseName(clusterName);
            preGenerator.setIdentMap(map);
            schema::writeClusterDdl(preLoad.ddl, preGenerator, *cluster,
                                    schema::DdlContentClusterIndexes | schema::DdlContentSwitchSchema |
                                        schema::DdlContentClusters,
                                    &connectAs, run.preContext);
        }
    }
}

void SyncArchive::writeDatabaseLinks(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name)
{
    const auto& links = schema.getDatabaseLinks();
    if (links.empty())
        return;
    const IdentMap* map = schemaMappings_;
    Output& preLoad = run.preLoad;
    schema::DdlGenerator& preGenerator = run.preGenerator;
    preLoad.direct();
    preLoad.archive.setExitOnError(false);
    forUser(links.size(), L"private database link", name);
    // A link without a placeholder is written as it stands. One with a placeholder is left out of
    // the dump as an error, left out of the script as a warning when another "&" is in it, written
    // between SET lines when substitution is off, or written past the filter when it is on.
    for (const auto& [linkName, link] : links) {
        verboseName(linkName);
        const sql::Identifier& owner = link->getSchemaName(map);
        // The archive asks for no templates: only a password the model lacks or cannot quote gets one.
        const bool placeholder = linkCarriesPasswordPlaceholder(*link, false);
        if (placeholder && !run.exportMode && linkHoldsOtherAmpersand(*link, owner, false)) {
            // Substitution is on for the statement: the link alone is left out.
            *run.warnings << L"WARNING: Database link \"" << schema::shownSchemaName(owner.toString()) << L"\".\""
                          << schema::shownSchemaName(linkName.toString()) << L"\" left out: "
                          << linkSubstitutionReason() << L'\n';
            run.warnings->flush();
            continue;
        }
        if (placeholder && run.exportMode) {
            // The dump's reader sends the placeholder as it stands: the link could not be made.
            ++run.errors;
            // Goes to the log itself and not to run.warnings, since the link is already counted as
            // an error.
            log_ << L"Database link \"" << owner << L"\".\"" << linkName
                 << L"\" left out: its password cannot be written into the dump.\n";
            continue;
        }
        // With define OFF SQL*Plus would send the placeholder as it stands; with define ON it asks for
        // the password. The CONNECT block comes first, so that the SET lines hold the statement alone.
        const bool askForPassword = placeholder && !options_.substituteSchemaNames;
        preGenerator.setIdentMap(map);
        if (askForPassword) {
            requireNoOtherAmpersand(*link, owner);
            // The generator now stands in the link's schema, so the writer below finds no switch
            // to make between the SET lines.
            if (preGenerator.setCurrentSchema(owner))
                connectAs(preLoad.ddl, owner, run.preContext);
            writeSetOnOff(preLoad.ddl, L"define", true);
        }
        constexpr DdlContentMask kLinkMask = schema::DdlContentSwitchSchema | schema::DdlContentPrivateDbLinks;
        if (placeholder && options_.substituteSchemaNames) {
            // Define stays ON, and the escaping filter would turn the placeholder's "&" into a plain one: the
            // statement, whose other texts hold no "&", goes to the script with its placeholder live, for
            // SQL*Plus to ask for the password.
            requireNoOtherAmpersand(*link, owner);
            std::wostringstream statement;
            // connectAs does not use the stream it is given: a CONNECT block goes straight to the
            // script, while the statement waits in this string, so the two end up in the right
            // order.
            schema::writeDatabaseLinkDdl(statement, preGenerator, *link, kLinkMask, &connectAs, run.preContext);
            std::wstring text = statement.str();
            const std::wstring& live = schema::DdlScriptOutput::liveAmpersand();
            // The search goes on behind the "&" just put in, so the loop ends even if the marker
            // contains that character itself.
            for (std::size_t at = text.find(live); at != std::wstring::npos; at = text.find(live, at + 1))
                text.replace(at, live.size(), L"&");
            preLoad.direct();
            preLoad.archive << text;
        } else {
            schema::writeDatabaseLinkDdl(preLoad.ddl, preGenerator, *link, kLinkMask, &connectAs, run.preContext);
        }
        if (askForPassword) {
            // Substitution goes off again at once, or an "&" in a later statement would make
            // SQL*Plus ask for a value.
            writeSetOnOff(preLoad.ddl, L"define", false);
            preLoad.ddl << L'\n';
        }
    }
    preLoad.direct();
    preLoad.archive.setExitOnError(true);
}

void SyncArchive::writeTypeSpecs(ArchiveRun& run)
{
    if (run.typeSpecs.empty())
        return;
    log_ << L"Exporting type specifications (";
    writeCount(log_, run.typeSpecs.size(), L"definition");
    log_ << L")\n";
    for (const schema::StoredProgram* type : run.typeSpecs) {
        verboseLine(*type);
        run.preGenerator.setIdentMap(schemaMappings_);
        schema::writeStoredProgramDdl(run.preLoad.ddl, run.preGenerator, *type,
                                      schema::DdlContentSwitchSchema | schema::DdlContentProcedures |
                                          schema::DdlContentPackages | schema::DdlContentTypes,
                                      &connectAs, run.preContext);
    }
}

void SyncArchive::writeTables(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name)
{
    const auto& tables = schema.getTables();
    if (tables.empty())
        return;
    const IdentMap* map = schemaMappings_;
    Output& preLoad = run.preLoad;
    schema::DdlGenerator& preGenerator = run.preGenerator;
    forUser(tables.size(), L"table", name);
    for (const auto& [tableName, table] : tables) {
        if (leavesOutTable(*table)) {
            writeLeftOutTable(run, *table);
            continue;
        }
        const auto query = unloadQueries_.find(quotedName(*table));
        // The log line is begun here and finished further down with OK, ERROR, GTT or NEW, padded
        // to columns of 30 and 11 characters.
        log_ << L". exporting " << std::right << std::setw(30) << tableName.toString() << L' ';
        const sql::Identifier& owner = table->getSchemaName(map);
        preGenerator.setIdentMap(map);
        if (preGenerator.setCurrentSchema(owner))
            connectAs(preLoad.ddl, owner, run.preContext);
        preLoad.direct();
        preLoad.archive.beginTable(tableName.toString());
        // Decides whether the defaults stand in the CREATE TABLE or follow as one ALTER for each
        // column that has one; the dump and clustered tables have them inside.
        const bool defaultsInline = run.exportMode || table->getOrganizationType() == schema::tableorg::kClustered;
        preGenerator.setIdentMap(map);
        preGenerator.writeCreateTable(preLoad.ddl, *table,
                                      defaultsInline
                                          ? schema::physflag::kPartitioning | schema::physflag::kColumnDefaults |
                                                schema::physflag::kLobStorage
                                          : schema::physflag::kPartitioning | schema::physflag::kLobStorage,
                                      1, nullptr, 0);
        if (!defaultsInline) {
            const schema::ColumnList& columns = table->getColumns();
            for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
                const auto* column = dynamic_cast<const schema::TableColumn*>(columns.getColumn(id));
                if (column == nullptr || column->getDataDefault().empty())
                    continue;
                preGenerator.setIdentMap(map);
                preGenerator.writeAlterColumnDefault(preLoad.ddl, table->getSchemaName(), tableName, column->getName(),
                                                     column->getDataDefault());
            }
        }
        if (query != unloadQueries_.end()) {
            // Shows the table's name before its query runs, which can take long.
            log_.flush();
            // In the dump the entry records the stream's position, which at this point is right
            // after the CREATE TABLE and before the comments and grants.
            preLoad.direct();
            std::wostringstream errorText;
            const bool passed = writeUnloadEntry(run.parameterFile, errorText, preLoad.archive, owner.toString(),
                                                 tableName.toString(), query->second, run.exportMode, run.errors);
            log_ << std::right << std::setw(11) << L"-" << L' ' << (passed ? L"OK" : L"ERROR") << L'\n';
            // A failed check costs the table its unload line only: its definition, comments,
            // grants and indexes are still written, and the run goes on.
            if (!passed)
                log_ << L'\n' << errorText.str() << std::wstring(80, L'*') << L"\n\n";
        } else {
            // NEW also stands for a table that is temporary in the working database but not in the
            // reference, since it has no rows to bring over either.
            const wchar_t* status = table->getOrganizationType() == schema::tableorg::kTemporary ? L"GTT" : L"NEW";
            log_ << std::right << std::setw(11) << L"-" << L' ' << status << L'\n';
        }
        preGenerator.setIdentMap(map);
        // Comments and grants do not depend on the rows and stay in the first phase; keys, checks
        // and indexes go to the second, so that a load between the two scripts need not maintain
        // them row by row.
        schema::writeTableDdl(preLoad.ddl, preGenerator, *table,
                              schema::DdlContentComments | schema::DdlContentSwitchSchema | schema::DdlContentGrants,
                              &connectAs, run.preContext);
        run.postGenerator.setIdentMap(map);
        // The indexes with their partitioning, as the table is created with its own: a server refuses a
        // bitmap index on a partitioned table that is not LOCAL (ORA-25122).
        schema::writeTableDdl(run.postLoad.ddl, run.postGenerator, *table,
                              schema::DdlContentSwitchSchema | schema::DdlContentTableIndexes |
                                  schema::DdlContentChecks | schema::DdlContentUniqueKeys |
                                  schema::DdlContentEnableChecks | schema::DdlContentEnableUniqueKeys |
                                  schema::DdlContentPartitioning,
                              &connectAs, run.postContext);
    }
    preLoad.direct();
    preLoad.archive.endTable();
}

namespace {

/// The first name of the table that its CREATE TABLE cannot write, by the generator's rule; null when none.
const sql::Identifier* findUnwritableName(const schema::Table& table)
{
    using schema::DdlGen_Base;
    // Names are tested unmapped and in a fixed order: owner, table, columns, then names in
    // partitioning and LOB clauses. The first refused one is returned as a pointer into the
    // table's model.
    for (const sql::Identifier* name : {&table.getSchemaName(nullptr), &table.getName()}) {
        if (!DdlGen_Base::isSafeName(*name))
            return name;
    }
    if (const sql::Identifier* column = DdlGen_Base::findUnsafeColumnName(table.getColumns()))
        return column;
    // The flags are those that writeTables passes to writeCreateTable, apart from the defaults. A
    // clause added there but not here could bring an unchecked name into the statement.
    return DdlGen_Base::findUnsafeClauseName(table, schema::physflag::kPartitioning | schema::physflag::kLobStorage);
}

} // namespace

bool SyncArchive::hasUnwritableName(const schema::Table& table)
{
    return findUnwritableName(table) != nullptr;
}

bool SyncArchive::leavesOutTable(const schema::Table& reference) const
{
    // The first test finds a fault in the reference table, the second one in its working table,
    // noted by the constructor. The table pass and the later foreign keys, triggers and
    // function-based indexes ask here alike, so none of these is written for a table that was not
    // created.
    return hasUnwritableName(reference) || unwritableUnloads_.contains(quotedName(reference));
}

void SyncArchive::writeLeftOutTable(ArchiveRun& run, const schema::Table& table)
{
    const sql::Identifier& owner = table.getSchemaName(schemaMappings_);
    // Null when the reference's names can be written and only the working table's are at fault;
    // the message then gives a general reason.
    const sql::Identifier* refused = findUnwritableName(table);
    // Has to stay on one line, because each line feed sent to run.warnings counts as one more
    // warning.
    const std::wstring text =
        L"Table \"" + schema::shownSchemaName(owner.toString()) + L"\".\"" +
        schema::shownSchemaName(table.getName().toString()) + L"\" left out: " +
        (refused != nullptr ? schema::DdlGen_Base::unsafeNameReason(owner, table.getName(),
                                                                    schema::shownSchemaName(refused->toString()))
                            : std::wstring(L"a name holds a control character."));
    log_ << L". exporting " << std::right << std::setw(30) << schema::shownSchemaName(table.getName().toString())
         << L' ' << std::setw(11) << L"-" << L" LEFT OUT\n";
    log_.flush();
    *run.warnings << L"WARNING: " << text << L'\n';
    run.warnings->flush();
    // The dump holds statements only; the loader's script says what it leaves out.
    if (!run.exportMode) {
        run.preLoad.direct();
        // Sent through ddl, so that an "&" in a name meets the escaping filter when substitution
        // is on.
        run.preLoad.ddl << L"/* WARNING: " << text << L" */\n";
    }
}

void SyncArchive::writePrivateSynonyms(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name)
{
    const auto& synonyms = schema.getSynonyms();
    if (synonyms.empty())
        return;
    forUser(synonyms.size(), L"private synonym", name);
    for (const auto& [synonymName, synonym] : synonyms) {
        verboseName(synonymName);
        run.preGenerator.setIdentMap(schemaMappings_);
        schema::writeSynonymDdl(run.preLoad.ddl, run.preGenerator, *synonym,
                                schema::DdlContentSwitchSchema | schema::DdlContentPrivateSynonyms, &connectAs,
                                run.preContext);
    }
}

void SyncArchive::writeViewsAndPrograms(ArchiveRun& run)
{
    log_ << L"Exporting views and stored procedures (";
    writeCount(log_, run.views.size() + run.programs.size(), L"definition");
    log_ << L")\n";
    // The order is the one sorted by dependency. FORCE lets Oracle create a view even when
    // something it calls, such as a function written further down, does not exist yet.
    for (const schema::View* view : run.views) {
        verboseLine(*view);
        run.preGenerator.setIdentMap(schemaMappings_);
        schema::writeViewDdl(run.preLoad.ddl, run.preGenerator, *view,
                             schema::DdlContentOrReplace | schema::DdlContentComments | schema::DdlContentSwitchSchema |
                                 schema::DdlContentForceViews | schema::DdlContentViews | schema::DdlContentGrants,
                             &connectAs, run.preContext);
    }
    for (const schema::StoredProgram* program : run.programs) {
        verboseLine(*program);
        run.preGenerator.setIdentMap(schemaMappings_);
        schema::writeStoredProgramDdl(run.preLoad.ddl, run.preGenerator, *program,
                                      schema::DdlContentSwitchSchema | schema::DdlContentProcedures |
                                          schema::DdlContentPackages | schema::DdlContentTypes,
                                      &connectAs, run.preContext);
    }
}

void SyncArchive::writeBodies(ArchiveRun& run)
{
    log_ << L"Exporting package and type bodies (";
    writeCount(log_, run.bodies.size(), L"definition");
    log_ << L")\n";
    for (const schema::ProgramUnit* body : run.bodies) {
        verboseLine(*body);
        run.preGenerator.setIdentMap(schemaMappings_);
        schema::writeProgramBodyDdl(run.preLoad.ddl, run.preGenerator, *body,
                                    schema::DdlContentSwitchSchema | schema::DdlContentPackageBodies |
                                        schema::DdlContentTypeBodies,
                                    &connectAs, run.preContext);
    }
}

void SyncArchive::writeAfterRows(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name)
{
    const IdentMap* map = schemaMappings_;
    Output& postLoad = run.postLoad;
    schema::DdlGenerator& postGenerator = run.postGenerator;
    log_ << L"Exporting objects for user " << name << L".\n";
    // Brackets one table's statements as a section of the post-load stream. The flush before
    // endTable keeps the statements inside it, and the one before beginTable keeps earlier text
    // out.
    const auto tablePart = [&](const schema::Table& table, DdlContentMask mask) {
        postGenerator.setIdentMap(map);
        postLoad.direct();
        postLoad.archive.beginTable(table.getName().toString());
        schema::writeTableDdl(postLoad.ddl, postGenerator, table, mask, &connectAs, run.postContext);
        postLoad.direct();
        postLoad.archive.endTable();
    };
    log_ << L". exporting referential integrity constraints\n";
    // By now the tables of the other schemas and their unique keys have been written too, which a
    // foreign key needs in the table it refers to.
    for (const auto& [tableName, table] : schema.getTables()) {
        if (!table->getForeignKeys().empty() && !leavesOutTable(*table))
            tablePart(*table, schema::DdlContentSwitchSchema | schema::DdlContentForeignKeys |
                                  schema::DdlContentEnableForeignKeys);
    }
    log_ << L". exporting triggers\n";
    // Triggers are made in the second phase, so they do not fire for rows loaded before it.
    for (const auto& [tableName, table] : schema.getTables()) {
        if (!table->getTriggers().empty() && !leavesOutTable(*table))
            tablePart(*table, schema::DdlContentSwitchSchema | schema::DdlContentObjectTriggers);
    }
    for (const auto& [viewName, view] : schema.getViews()) {
        if (view->getTriggers().empty())
            continue;
        postGenerator.setIdentMap(map);
        postLoad.direct();
        postLoad.archive.beginTable(viewName.toString());
        const DdlContentMask triggers = schema::DdlContentSwitchSchema | schema::DdlContentObjectTriggers;
        if (run.exportMode) {
            // The dump's generator writes every view whole, so no view of the dump is left out with its
            // triggers; and its view writer takes only the dump itself, not the probe of the view pass.
            for (const schema::Trigger* trigger : view->getTriggers())
                schema::writeTriggerDdl(postLoad.ddl, postGenerator, *trigger, triggers, &connectAs, run.postContext);
        } else {
            // The mask holds no view flag, so the view created before is not written again, only
            // its triggers.
            schema::writeViewDdl(postLoad.ddl, postGenerator, *view, triggers, &connectAs, run.postContext);
        }
        postLoad.direct();
        postLoad.archive.endTable();
    }
    log_ << L". exporting function-based indexes\n";
    // Written apart from the other indexes and after the programs, since their expressions may
    // call stored functions.
    for (const auto& [tableName, table] : schema.getTables()) {
        if (hasFunctionBasedIndex(*table) && !leavesOutTable(*table))
            tablePart(*table, schema::DdlContentFunctionIndexes | schema::DdlContentSwitchSchema |
                                  schema::DdlContentPartitioning);
    }
}

void SyncArchive::writeTrailers(ArchiveRun& run)
{
    run.preLoad.direct();
    run.preLoad.archive.remark(makeBanner(L" E N D   O F   P R E - L O A D   D D L "));
    run.preLoad.archive.writeTrailer();
    // The dump uses one stream for both phases, and its trailer must come once, at the very end.
    if (&run.postLoad.archive != &run.preLoad.archive) {
        run.postLoad.direct();
        run.postLoad.archive.remark(makeBanner(L" E N D   O F   P O S T - L O A D   D D L "));
        run.postLoad.archive.writeTrailer();
    }
}

} // namespace orvo::delta
