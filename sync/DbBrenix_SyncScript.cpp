// The synchronisation script's entry: the script-wide values, the header and settings, and the sections in
// script order.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlScripter.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/CharClass.h"
#include "schema/Database.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/OraVersion.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/RebuildChecks.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string_view>

namespace orvo::delta {

namespace {

/// Points the generator's log at the analysis log while the script is written.
class GeneratorLog {
public:
    GeneratorLog(schema::DdlGenerator& generator, std::wostream& log) : generator_(generator)
    {
        generator_.setLogStream(&log);
    }
    // Sets the log to null instead of restoring an earlier stream, so two of these must not
    // overlap on one generator: the inner one would silence the outer.
    ~GeneratorLog() { generator_.setLogStream(nullptr); }
    // A copy's destructor would detach the log while the first object still needs it.
    GeneratorLog(const GeneratorLog&) = delete;
    GeneratorLog& operator=(const GeneratorLog&) = delete;

private:
    schema::DdlGenerator& generator_;
};

/// The value through commentText: a "*/" in a captured name or file name must not end the header box.
void writeDescriptionRow(std::wostream& out, const wchar_t* caption, const std::wstring& value)
{
    // The width holds for the caption alone, as a stream resets it after one insertion; the right
    // adjustment and the fill come from writeDatabaseDescription.
    out << std::setw(20) << caption << commentText(value) << L'\n';
}

constexpr std::size_t kPlainBlock = 16;

/// True when every character of the block is a line feed or printable ASCII other than "*", which
/// writeCommentLines keeps as they stand; a loop of fixed length that the compiler turns into vector compares.
bool isPlainBlock(const wchar_t* block)
{
    unsigned flagged = 0;
    for (std::size_t index = 0; index < kPlainBlock; ++index) {
        const auto ch = static_cast<std::uint32_t>(block[index]);
        // The unsigned subtraction folds both ends of the range into one compare: 0x1F wraps round
        // to a huge value, "~" (0x7E) gives 0x5E and passes, 0x7F gives 0x5F and is flagged. A "*"
        // is flagged wherever it stands, because telling whether "/" follows is left to the slower
        // loop in writeCommentLines.
        flagged |= static_cast<unsigned>((ch - 0x20U >= 0x5FU && ch != 0x0AU) || ch == 0x2AU);
    }
    return flagged == 0;
}

/// Each line of the text as commentText leaves it, the line feeds kept; written in runs, with no copy per line.
void writeCommentLines(std::wostream& out, std::wstring_view text)
{
    std::size_t run = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        // Most of a summary is names and captions: whole blocks of it are kept at once.
        while (pos + kPlainBlock <= text.size() && isPlainBlock(text.data() + pos))
            pos += kPlainBlock;
        // The text may end exactly with a block, and text[pos] would then read past it.
        if (pos == text.size())
            break;
        const wchar_t ch = text[pos];
        // A "*" that ends the text counts as harmless here, since nothing follows it in this call;
        // CommentLinesBuffer therefore holds back such a star between two calls.
        const bool commentEnd = ch == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/';
        if (ch == L'\n' || (ch >= L' ' && ch < 0x7f && !commentEnd) || (ch > 0x7f && !util::isCntrl(ch)))
            continue;
        out.write(text.data() + run, static_cast<std::streamsize>(pos - run));
        out << (commentEnd ? L"* " : L" ");
        run = pos + 1;
    }
    out.write(text.data() + run, static_cast<std::streamsize>(text.size() - run));
}

/// Passes what is written through writeCommentLines to `out` a put area at a time, so that a long text is
/// neither held nor copied whole; a "*" at the end of an area waits for the character after it.
class CommentLinesBuffer final : public std::wstreambuf {
public:
    // The put area spans all of area_, so overflow comes with the first character that no longer
    // fits. There is no override of sync, so flushing a stream on this buffer passes nothing on;
    // finish must be called.
    explicit CommentLinesBuffer(std::wostream& out) : out_(out) { setp(area_, area_ + kSize); }

    /// Writes what is held, as the end of the text.
    void finish() { drain(true); }

protected:
    // After drain the area holds at most one star, so there is room for the character that did not
    // fit.
    int_type overflow(int_type ch) override
    {
        drain(false);
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        // Turns eof into another value, because returning eof would report a failure to the
        // stream.
        return traits_type::not_eof(ch);
    }

private:
    // With last false a trailing star stays behind; with last true it goes out too, as no "/" can
    // follow it any more.
    void drain(bool last)
    {
        auto count = static_cast<std::size_t>(pptr() - pbase());
        // If one area ends in "*" and the next begins with "/", writeCommentLines would see
        // neither half as a comment end; holding the star puts both into the same call.
        const bool hold = !last && count != 0 && area_[count - 1] == L'*';
        writeCommentLines(out_, std::wstring_view(area_, hold ? count - 1 : count));
        setp(area_, area_ + kSize);
        if (hold) {
            area_[0] = L'*';
            pbump(1);
        }
    }

    static constexpr std::size_t kSize = 4096;
    std::wostream& out_;
    wchar_t area_[kSize];
};

// Takes the generator's answers once into a plain value, which the context carries to the analysis
// and the sections, such as the table alterations that read it through ScriptState.
SyncCapabilities askCapabilities(const schema::DdlGenerator& generator)
{
    SyncCapabilities answers;
    answers.canDirectLoadInsert = generator.canDirectLoadInsert();
    answers.canDropNotNullByIdentity = generator.canDropNotNullByIdentity();
    answers.canDropPrimaryKeyByIdentity = generator.canDropPrimaryKeyByIdentity();
    answers.canDropUniqueKeyByIdentity = generator.canDropUniqueKeyByIdentity();
    answers.canAddColumnDefault = generator.canAddColumnDefault();
    answers.canAddColumnWithDefault = generator.canAddColumnWithDefault();
    answers.canAddNotNullColumn = generator.canAddNotNullColumn();
    answers.canAddColumns = generator.canAddColumns();
    answers.canDropColumns = generator.canDropColumns();
    answers.canDropColumnCascade = generator.canDropColumnCascade();
    answers.canDropClusterIncludingTables = generator.canDropClusterIncludingTables();
    answers.canDisableUniqueKeyCascade = generator.canDisableUniqueKeyCascade();
    answers.canDropUniqueKeyCascade = generator.canDropUniqueKeyCascade();
    answers.canDropClusterCascade = generator.canDropClusterCascade();
    answers.canKeepSupportingIndex = generator.canKeepSupportingIndex();
    answers.canDropTableCascade = generator.canDropTableCascade();
    answers.canNameSupportingIndex = generator.canNameSupportingIndex() && generator.canQualifySupportingIndex();
    answers.canDropKeyWithoutDisable = generator.canDropKeyWithoutDisable();
    answers.maxIdentifierLength = generator.getMaxIdentifierLength();
    return answers;
}

void beginSection(std::wostream& out, const wchar_t* title)
{
    writeSectionBanner(out, title);
    out << L'\n';
}

} // namespace

void DbBrenix::writeValidationSection(std::wostream& out)
{
    static const wchar_t kStars[] = L"****************************************";
    writeSectionBanner(out, kStars);
    writeSectionBanner(out, L"Validation is currently NOT implemented!");
    writeSectionBanner(out, kStars);
    out << std::endl << std::endl;
}

void DbBrenix::writeDatabaseDescription(std::wostream& out, const schema::Database& database, const wchar_t* label)
{
    // Fill and adjustment stay on a stream until changed, and the caller goes on writing to this
    // one, so both are saved here and put back at the end.
    const wchar_t fill = out.fill(L' ');
    const std::ios_base::fmtflags flags = out.flags();
    const std::wstring text(label);
    // The underline is nine longer than the label because " database" has nine characters:
    // "Working" gives 7 + 9 = 16 dashes.
    out << L'\n' << std::wstring(11, L' ') << text << L" database\n"
        << std::wstring(11, L' ') << std::wstring(text.size() + 9, L'-') << L'\n';
    out.setf(std::ios_base::right, std::ios_base::adjustfield);
    if (!database.getArchiveName().empty())
        writeDescriptionRow(out, L"Archive Name: ", database.getArchiveName());
    if (!database.getDatabaseName().empty())
        writeDescriptionRow(out, L"Database Name: ", database.getDatabaseName());
    writeDescriptionRow(out, L"Server Type: ", database.getServerType());
    writeDescriptionRow(out, L"Version: ", database.getServerVersion());
    std::wstring session = database.getUserName();
    if (!database.getServiceName().empty())
        session += L"@" + database.getServiceName();
    writeDescriptionRow(out, L"Session: ", session);
    out << std::setw(20) << L"Timestamp: " << database.getArchiveTimestamp() << L'\n';
    out.flags(flags);
    out.fill(fill);
}

// Everything written here stands inside the comment box that writeSyncScript opens before the call
// and closes after it.
void DbBrenix::writeSyncScriptHeader(std::wostream& out, const schema::DdlScriptVersion& version) const
{
    out << L"\n   " << version.productName << L" (" << version.internalName << L")\n   Copyright (c) "
        << version.legalCopyright << L".\n   " << version.comments;
    out << L"\n\n   DDL generated by " << version.internalName << L" " << version.fileVersion << L" on "
        << options_.clock() << L".\n\n   Target compatibility is " << generator_->getServerName() << L".\n\n";
    writeDatabaseDescription(out, *delta_->getWorkingDatabase(), L"Working");
    writeDatabaseDescription(out, *delta_->getReferenceDatabase(), L"Reference");
    out << L"\n";
    static const wchar_t* const kWarning[] = {
        L"IMPORTANT",
        L"---------",
        L"The target for this synchronization script is the working database above.",
        L"That is, it is expected that the script will be executed against the same",
        L"schemas as contained in the working database snapshot.  Should the script",
        L"be executed against other databases or other schemas then it may fail or",
        L"produce erroneous results.  Worse still, it could destroy that database.",
        L"",
        L"Please check the summary below before executing this script and sanity",
        L"check it so that it causes no unwanted changes to the target database.",
        L"",
    };
    out << L'\n';
    for (const wchar_t* line : kWarning) {
        if (*line != L'\0')
            out << L"   " << line;
        out << L'\n';
    }
    // The affected objects carry captured names; none may end the comment.
    CommentLinesBuffer buffer(out);
    std::wostream summaries(&buffer);
    // A stream swallows exceptions thrown by its buffer and merely sets badbit; with this mask
    // they are thrown on, so an exception raised while writing to out is not lost here.
    summaries.exceptions(std::ios_base::badbit);
    writeAnalysisSummary(summaries);
    writeAffectedObjects(summaries);
    // The lists have to be complete by now: unconvertedColumns_, for one, is filled by
    // noteUnconvertedColumns in beginSyncScript. A blank line closes a list only if it had
    // entries.
    for (const std::wstring& text : leftOutObjects_)
        summaries << L"WARNING: " << text << L'\n';
    if (!leftOutObjects_.empty())
        summaries << L'\n';
    for (const std::wstring& text : leftOutRebuilds_)
        summaries << L"WARNING: " << text << L'\n';
    if (!leftOutRebuilds_.empty())
        summaries << L'\n';
    for (const std::wstring& text : matViewsToRecreate_)
        summaries << L"WARNING: " << text << L'\n';
    if (!matViewsToRecreate_.empty())
        summaries << L'\n';
    for (const std::wstring& text : unconvertedColumns_)
        summaries << L"WARNING: " << text << L'\n';
    if (!unconvertedColumns_.empty())
        summaries << L'\n';
    // Up to a whole area of text may still be held here. It must reach out before the caller
    // writes the tail of the box straight to that stream, or the end of the summary would fall
    // outside the box.
    buffer.finish();
}

// Shared start of analyzeSyncDependencies and writeSyncScript: it fills the context from the
// options and the two databases, then settles what is left out and what is warned about before the
// header is written.
void DbBrenix::beginSyncScript(SyncScriptContext& context)
{
    // One run per object: the steps below change its state, and a second run would add the same
    // texts to unconvertedColumns_ again. A call of analyzeSyncDependencies uses up the run as
    // well.
    if (syncScriptWritten_)
        throw std::logic_error("writeSyncScript: the script of this analysis has been written already");
    // Set before the work starts, so a run that fails halfway cannot be repeated on the
    // half-changed state either.
    syncScriptWritten_ = true;
    const SyncScriptOptions& options = context.options;
    context.attributeMask = (options_.includeBlockAttributes ? schema::physflag::kBlockAttributes : 0u) |
                            (options_.includeSegmentStorage ? schema::physflag::kStorage : 0u) |
                            (options_.includePlacement ? schema::physflag::kTablespace : 0u);
    context.serverType = schema::OraVersion(serverVersion_).getServerType();
    context.logDataLoad = options.loggingChoice != LoggingChoice::Never;
    context.whenever = false;
    context.working = delta_->getWorkingDatabase();
    context.reference = delta_->getReferenceDatabase();
    context.migrate = Migrate::create(generator_.get(), context.working->getServerVersion());
    // Column defaults and LOB storage belong to a rebuilt table whatever the options say;
    // partitioning joins them by choice. The flags have to be ready before
    // leaveOutUnwritableRebuilds, which takes them.
    context.rebuildTableFlags = context.attributeMask | schema::physflag::kColumnDefaults |
                                schema::physflag::kLobStorage |
                                (options_.includePartitioning ? schema::physflag::kPartitioning : 0u);
    leaveOutUnwritableRebuilds(context.rebuildTableFlags);
    leaveOutSubstitutedLinks(!options.dbLinkPasswords);
    leaveOutUnkeptContainers(options.preserveData);
    // Runs after the calls that leave things out, because it walks lists_.rebuildTables as it
    // stands then. Its warning speaks of the copy into the rebuilt table, which belongs to
    // internal preservation.
    if (options.preserveData)
        noteUnconvertedColumns(*context.migrate);
}

void DbBrenix::noteUnconvertedColumns(const Migrate& migrate)
{
    for (const auto& [working, reference] : lists_.rebuildTables) {
        const IdentMap* columnRenames = deltaOptions_->getRenamedColumns(
            sql::QualifiedName(reference->getSchemaName(nullptr), reference->getName()));
        for (const schema::TableColumn* column : migrate.unconvertedColumns(*reference, *working, columnRenames)) {
            // Kept without the "WARNING: " prefix, which the log line below and
            // writeSyncScriptHeader each put in front themselves.
            std::wstring text = L"Column " + shownTableName(working->getSchemaName(nullptr), working->getName()) +
                                L".\"" + schema::shownSchemaName(column->getName().toString()) +
                                L"\": no conversion carries its values into the rebuilt table; the script stops "
                                L"before the copy when a row holds one.";
            *log_ << L"WARNING: " << text << L'\n';
            unconvertedColumns_.push_back(std::move(text));
        }
    }
}

SyncWorkLists DbBrenix::analyzeSyncDependencies(const SyncScriptOptions& options)
{
    // The context needs a stream, but this call wants the lists alone; what is written to this one
    // is dropped.
    std::wostringstream none;
    SyncScriptContext context(none, options);
    beginSyncScript(context);
    const GeneratorLog generatorLog(*generator_, *log_);
    context.capabilities = askCapabilities(*generator_);
    analyzeDependencies(context);
    writeSyncWarnings(*log_, context.lists, options);
    return std::move(context.lists);
}

void DbBrenix::writeSyncScript(std::wostream& out, const SyncScriptOptions& options)
{
    SyncScriptContext context(out, options);
    // Comes before the first output: a second run throws with nothing written to out, and the
    // header needs the warning lists filled here.
    beginSyncScript(context);
    const GeneratorLog generatorLog(*generator_, *log_);

    // The header shows captured names, in which an "&" would be substituted.
    writeSetOnOff(out, L"define", false);
    writeBoxedCommentHead(out);
    writeSyncScriptHeader(out, options.version);
    writeBoxedCommentTail(out);
    out << L'\n';

    // In SQL*Plus, setting a character also switches its feature on, so the character comes first
    // and the OFF after it. Define is turned off once more for the same reason.
    writeSet(out, L"escape", L"'\\'");
    writeSetOnOff(out, L"escape", false);
    writeSet(out, L"define", L"'&'");
    writeSetOnOff(out, L"define", false);
    writeSet(out, L"concat", L"'.'");
    writeSetOnOff(out, L"concat", true);
    // SQL*Plus otherwise takes a blank line as the end of a SQL statement, which would cut texts
    // that contain one.
    writeSetOnOff(out, L"sqlblanklines", true);
    writeSet(out, L"linesize", L"160");
    out << L"\n\n";
    writeWheneverSqlError(out, context.whenever, true, true);

    context.capabilities = askCapabilities(*generator_);
    analyzeDependencies(context);
    writeSyncWarnings(*log_, context.lists, options);
    writeTimestampedLine(*log_, L"Creating database synchronization script.\n");
    writeSyncOptions(*log_, options);

    writeLeftOutRebuilds(out);
    writeSyncScriptSections(context);
}

// The order carries the script: rows are set aside before their tables are replaced, clusters come
// before the tables built in them, and foreign keys come after the tables they join.
void DbBrenix::writeSyncScriptSections(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    const SyncAnalysisLists& l = lists_;
    // References, not copies: lists that a call fills while the script is written are seen by the
    // tests further down.
    const SyncWorkLists& w = context.lists;
    const bool preserving = context.options.preserveData;

    // Without internal preservation the data of the rebuilt tables is exported, and that has to
    // happen before the drop phase.
    if (!preserving) {
        beginSection(out, L"-- Exporting data for tables being re-built --");
        writeExportSection(context);
    }
    writeAddedObjectChecks(context);
    writeDropPhase(context);
    context.temporaryNameCounter = 0;
    // Has to stand before writeClusterDropPhase, because the rows of a clustered table live in the
    // cluster's storage.
    if (preserving && !w.clusteredTableRebuilds.empty()) {
        beginSection(out, L"-- Preserving tables by copying as heap tables --");
        writeHeapCopySection(context);
    }
    // The rename frees the name for the rebuilt table while the old rows stay available under the
    // temporary one.
    if (preserving && !w.otherTableRebuilds.empty()) {
        beginSection(out, L"-- Renaming tables to temporary names --");
        writeTableRenameSection(context);
    }
    if (!l.rebuildSequences.empty()) {
        beginSection(out, L"-- Renaming re-built sequences to temporary names --");
        writeSequenceRenameSection(context);
    }
    writeClusterDropPhase(context);
    writeRevokeSection(context);
    writeRenameSection(context);
    writeGrantSection(context);
    if (!l.rebuildSequences.empty()) {
        beginSection(out, L"-- Re-building sequences --");
        writeSequenceRebuildSection(context);
    }
    if (!l.modifySequences.empty()) {
        beginSection(out, L"-- Altering sequences --");
        writeSequenceAlterSection(context);
    }
    // In Oracle a table can be created in a cluster only once the cluster exists, so this precedes
    // the sections that build tables.
    if (!l.createClusters.empty() || !l.rebuildClusters.empty()) {
        beginSection(out, L"-- Creating clusters --");
        writeClusterCreateSection(context);
    }
    if (!l.modifyClusters.empty()) {
        beginSection(out, L"-- Modifying clusters --");
        writeClusterModifySection(context);
    }
    if (!l.rebuildTables.empty()) {
        beginSection(out, L"-- Re-building tables (Pass #1) --");
        writeTableRebuildPass1(context);
        beginSection(out, L"-- Re-building tables (Pass #2) --");
        writeTableRebuildPass2(context);
    }
    if (!w.indexTableIndexDeltas.empty()) {
        beginSection(out, L"-- Altering index table structures --");
        writeIndexTableSection(context);
    }
    if (!l.modifyTables.empty()) {
        beginSection(out, L"-- Modifying tables --");
        writeTableModifySection(context);
    }
    writeIndexPartitionRebuildSection(context);
    collectViewCompiles(context.serverType);
    writeViewAlterSection(context);
    if (!l.createDbLinks.empty() || !l.rebuildDbLinks.empty()) {
        beginSection(out, L"-- Creating additional database links --");
        writeDbLinkCreateSection(context);
    }
    if (!l.createLibraries.empty() || !l.rebuildLibraries.empty()) {
        beginSection(out, L"-- Creating additional libraries --");
        writeLibraryCreateSection(context);
    }
    if (!l.createSynonyms.empty() || !l.rebuildSynonyms.empty()) {
        beginSection(out, L"-- Creating additional synonyms --");
        writeSynonymCreateSection(context);
    }
    if (!l.createSequences.empty()) {
        beginSection(out, L"-- Creating additional sequences --");
        writeSequenceCreateSection(context);
    }
    if (!w.tablesToCreate.empty()) {
        beginSection(out, L"-- Creating additional tables --");
        writeTableCreateSection(context);
    }
    if (!w.foreignKeyDeltasValidated.empty()) {
        beginSection(out, L"-- Altering validated state for referential constraints --");
        writeForeignKeyValidatedSection(context);
    }
    if (!w.foreignKeyDeltasDeferRely.empty()) {
        beginSection(out, L"-- Altering initial defer state | rely for referential constraints --");
        writeForeignKeyDeferRelySection(context);
    }
    // Foreign keys wait until the rebuilt and new tables are there, since a key may refer to a
    // table that comes later in the list.
    if (!w.foreignKeysToCreate.empty()) {
        beginSection(out, L"-- Creating foreign-key constraints --");
        writeForeignKeyCreateSection(context);
    }
    if (!w.foreignKeyDeltasToEnable.empty()) {
        beginSection(out, L"-- Enabling existing foreign-key constraints --");
        writeForeignKeyEnableSection(context);
    }
    if (!w.foreignKeysToEnable.empty()) {
        beginSection(out, L"-- Enabling new foreign-key constraints --");
        writeNewForeignKeyEnableSection(context);
    }
    if (!w.inwardsReferences.empty()) {
        beginSection(out, L"-- Creating inwards references (foreign-key constraints) --");
        writeInwardsReferenceSection(context);
    }
    if (!l.createViews.empty() || !l.rebuildViews.empty()) {
        beginSection(out, L"-- Creating views --");
        writeViewCreateSection(context);
    }
    // Has to run before the tests below, which read the program lists through w.
    buildProgramLists(context);
    if (!w.programUnitsToDrop.empty()) {
        beginSection(out, L"-- Dropping user defined types and bodies --");
        writeProgramUnitDropSection(context);
    }
    if (!w.storedProgramsToCreate.empty()) {
        beginSection(out, L"-- Creating procedures, functions, packages and user defined types --");
        writeStoredProgramCreateSection(context);
    }
    // A body compiles only against an existing specification, so bodies follow the section that
    // creates packages and types.
    if (!w.bodiesToCreate.empty()) {
        beginSection(out, L"-- Creating bodies for packages and user defined types --");
        writeBodyCreateSection(context);
    }
    if (!w.triggersToCreate.empty()) {
        beginSection(out, L"-- Creating triggers --");
        writeTriggerCreateSection(context);
    }
    if (!w.triggersToAlter.empty()) {
        beginSection(out, L"-- Altering status of triggers --");
        writeTriggerAlterSection(context);
    }
    // Writes its own title when one of the deltas has something to alter.
    writeFunctionBasedIndexAlterSection(context);
    // An index expression may call a stored function, which has to exist by then.
    if (!w.functionBasedIndexesToCreate.empty()) {
        beginSection(out, L"-- Creating function-based indexes --");
        writeFunctionBasedIndexCreateSection(context);
    }
    // Writes its own title when something is to compile.
    writeViewCompileSection(context);
    writeClosing(context);
}

// Sections filled by their own sources; until then each writes what a delta without differences needs.

void DbBrenix::writeClosing(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    writeWheneverSqlError(out, context.whenever, false, false);
    out << L"\n\n";
    writeBoxedComment(out, std::wstring(20, L' ') + L"End of database synchronization script");
    out << L'\n';
    // Hands the script on before the log reports it complete.
    out.flush();
    writeTimestampedLine(*log_, L"Creation of database synchronization script completed.");
}

} // namespace orvo::delta
