/*
 * Sets up a script's synchronisation analysis and holds its small logging helpers. Construction
 * does the real work: it obtains a DDL generator, copies the generator's capabilities into plain
 * flags, then runs the analysis that fills the lists the script is later written from. The object
 * keeps pointers to the log, the delta, its options and the mapping, so these have to outlive it.
 * The row helpers share one layout routine, and the lookup of reference constraints is put off
 * until it is first asked for.
 */
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"

#include <ostream>
#include <stdexcept>

namespace orvo::delta {

namespace {

// Indexed by the numeric value of ClusterEscalationPolicy, so the order here must follow that
// enum.
const wchar_t* const kPolicyNames[] = {L"NEVER", L"ANY", L"MAJORITY", L"ALL"};

// Runs while the delegating constructor's arguments are evaluated, before any member exists, so it
// reads the delta rather than serverType_ and serverVersion_.
std::unique_ptr<schema::DdlGenerator> createGenerator(const DatabaseDelta& delta, const schema::DdlOptions& ddlOptions,
                                                      const IdentMap* schemaMappings)
{
    const schema::Database& working = *delta.getWorkingDatabase();
    return std::unique_ptr<schema::DdlGenerator>(
        schema::DdlGenerator::create(ddlOptions, working.getServerType(), working.getServerVersion(), schemaMappings));
}

} // namespace

const wchar_t* getClusterEscalationPolicyName(ClusterEscalationPolicy policy) noexcept
{
    const int value = static_cast<int>(policy);
    // The range test guards the array against a cast value: 2 gives MAJORITY, while 4 or -1 falls
    // back to NEVER.
    return value >= 0 && value < 4 ? kPolicyNames[value] : kPolicyNames[0];
}

DbBrenix::DbBrenix(std::wostream& log, int detailLevel, const DatabaseDelta& delta, const DeltaOptions& deltaOptions,
                   const IdentMap* schemaMappings, const schema::DdlOptions& ddlOptions,
                   const SyncAnalysisOptions& options)
    : DbBrenix(log, detailLevel, delta, deltaOptions, schemaMappings,
               createGenerator(delta, ddlOptions, schemaMappings), options)
{
}

DbBrenix::DbBrenix(std::wostream& log, int detailLevel, const DatabaseDelta& delta, const DeltaOptions& deltaOptions,
                   const IdentMap* schemaMappings, std::unique_ptr<schema::DdlGenerator> generator,
                   const SyncAnalysisOptions& options)
    : log_(&log), detailLevel_(detailLevel), schemaMappings_(schemaMappings),
      serverType_(delta.getWorkingDatabase()->getServerType()),
      serverVersion_(delta.getWorkingDatabase()->getServerVersion()), generator_(std::move(generator)),
      options_(options), delta_(&delta), deltaOptions_(&deltaOptions)
{
    // Tests the member because the parameter has already been moved from and is null by now.
    if (!generator_) {
        throw std::invalid_argument("DbBrenix: no DDL generator");
    }
    // Calling an empty std::function throws; options_ is a copy, so the caller's options keep
    // their empty clock.
    if (!options_.clock) {
        options_.clock = &dbi::Timestamp::now;
    }
    const schema::DdlGenerator& gen = *generator_;
    can_.renameTable = gen.canRenameTable();
    can_.reorderColumns = gen.canReorderColumns();
    can_.addColumn = gen.canAddColumn();
    can_.dropColumn = gen.canDropColumn();
    can_.renameColumn = gen.canRenameColumn();
    can_.renameClusteredColumn = gen.canRenameClusteredColumn();
    can_.addNotNullConstraint = gen.canAddNotNullConstraint();
    can_.addNotNullColumn = gen.canAddNotNullColumn();
    can_.dropNotNullConstraint = gen.canDropNotNullConstraint();
    can_.dropColumnCascade = gen.canDropColumnCascade();
    can_.dropCheckConstraint = gen.canDropCheckConstraint();
    can_.dropPrimaryKey = gen.canDropPrimaryKey();
    can_.dropUniqueKey = gen.canDropUniqueKey();
    can_.dropUniqueKeyWithForeignIndex = gen.canDropUniqueKeyWithForeignIndex();
    can_.keepSupportingIndex = gen.canKeepSupportingIndex();
    can_.dropForeignKey = gen.canDropForeignKey();
    // Comes after the flags and the clock are set, since the decisions it leads to rely on them.
    analyzePrimaryDifferences();
    noteLeftOutObjects();
}

// Defined here because destroying the generator needs its complete type, which the header only
// forward-declares.
DbBrenix::~DbBrenix() = default;

void DbBrenix::writeTableRow(std::wostream& out, const wchar_t* label, const wchar_t* value, const wchar_t* separator)
{
    // Clears any left adjustment an earlier row left on the stream. The width applies to the next
    // insertion alone, so a null label still pads to 48 blanks and the value is never padded.
    out.setf(std::ios_base::right, std::ios_base::adjustfield);
    out.fill(L' ');
    out.width(48);
    out << (label != nullptr ? label : L"");
    out << (separator != nullptr ? separator : L": ") << (value != nullptr ? value : L"") << L'\n';
}

void DbBrenix::writeTableRowText(std::wostream& out, const wchar_t* label, const std::wstring& value)
{
    writeTableRow(out, label, value.c_str());
}

void DbBrenix::writeTableRowFlag(std::wostream& out, const wchar_t* label, bool value)
{
    writeTableRow(out, label, value ? L"Yes" : L"No");
}

void DbBrenix::writeTimestampedLine(std::wostream& out, const wchar_t* text) const
{
    out << L'\n' << options_.clock() << L": " << (text != nullptr ? text : L"") << L'\n';
}

bool DbBrenix::referenceHasConstraint(const sql::Identifier& owner, const sql::Identifier& name) const
{
    // Emplacing stores just the database pointer; the index scans the constraints at its first
    // find, and later calls reuse that result.
    if (!referenceConstraints_) {
        referenceConstraints_.emplace(*delta_->getReferenceDatabase());
    }
    return referenceConstraints_->find(owner, name) != nullptr;
}

} // namespace orvo::delta
