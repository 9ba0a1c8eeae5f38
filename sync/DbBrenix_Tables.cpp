// The table decision: can the working table be altered into the reference table, or must it be rebuilt?
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/CkDelta.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/TableOrgClusteredDelta.h"
#include "delta/TableOrgExternalDelta.h"
#include "delta/TableOrgHeapDelta.h"
#include "delta/TableOrgIotDelta.h"
#include "delta/UkDelta.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgIot.h"
#include "schema/UniqueConstraint.h"
#include "sync/LogBuffer.h"

#include <ostream>

namespace orvo::delta {

namespace {

// Lets the tests below combine a delta's bdt::Boolean flags with plain bool conditions.
bool isTrue(bdt::Boolean flag) noexcept
{
    return flag.isTrue();
}

// Null when the table has no organisation or one of another kind, since dynamic_cast then yields
// null; callers must test the result before use.
const schema::TableOrgIot* iotOf(const schema::Table& table)
{
    return dynamic_cast<const schema::TableOrgIot*>(table.getOrganization());
}

// Whether the key has a unique supporting index in another schema than its own.
bool hasForeignUniqueIndex(const schema::UniqueConstraint& key)
{
    // A key without a supporting index, or with a non-unique one, gives false whatever the
    // schemas. A key owned by A gives true only if its index is unique and lies in a schema other
    // than A.
    const schema::Index* index = key.getSupportingIndex();
    return index != nullptr && index->isUnique() && index->getSchemaName() != key.getOwner();
}

// One text for each refusal that keyDropRequiresRebuild can write. The caller picks the set, so
// the same tests serve removed and changed keys. The sets below are filled by position, so
// reordering these fields would silently swap the messages.
struct KeyTexts {
    const wchar_t* uniqueKey;
    const wchar_t* primaryKey;
    const wchar_t* foreignIndex;
};

constexpr KeyTexts kRemovedKeyTexts{
    L"  >> Removed unique-key requires table re-build because the server does not support dropping of unique-keys.\n",
    L"  >> Removed primary-key requires table re-build because the server does not support dropping of "
    L"primary-keys.\n",
    L"  >> Removed unique constraint requires table re-build because the server does not support dropping of unique "
    L"constraints which are supported by a unique index in another schema.\n"};

constexpr KeyTexts kChangedKeyTexts{
    L"  >> Changed unique-key requires table re-build because the server does not support dropping of unique-keys.\n",
    L"  >> Changeed primary-key requires table re-build because the server does not support dropping of "
    L"primary-keys.\n",
    L"  >> Changed unique constraint requires table re-build because the server does not support dropping of unique "
    L"constraints which are supported by a unique index in another schema.\n"};

// The three key tests of a key that is dropped; true after writing the reason.
bool keyDropRequiresRebuild(LogBuffer& log, const schema::DdlGenerator& gen, const schema::UniqueConstraint& key,
                            const KeyTexts& texts)
{
    // Any constraint type other than kUniqueKey is tested as a primary key, so a further kind of
    // key would end up in the else branch.
    if (key.getConstraintType() == schema::constrainttype::kUniqueKey) {
        if (!gen.canDropUniqueKey()) {
            log.text(texts.uniqueKey);
            return true;
        }
    } else if (!gen.canDropPrimaryKey()) {
        log.text(texts.primaryKey);
        return true;
    }
    // Applies to unique and primary keys alike, once the plain drop has passed. Either capability
    // alone settles the matter, and the key's index is looked at only when the server has neither.
    if (!gen.canDropUniqueKeyWithForeignIndex() && !gen.canKeepSupportingIndex() && hasForeignUniqueIndex(key)) {
        log.text(texts.foreignIndex);
        return true;
    }
    return false;
}

// Compares addresses, not names: the object must be the very instance that the delta's pairs hold
// on their first, working side. A copy with the same name would not be found.
template <class Obj> bool isWorkingMember(const EquivalentPairs<Obj>& pairs, const Obj* object)
{
    for (const auto& pair : pairs) {
        if (pair.first == object) {
            return true;
        }
    }
    return false;
}

// The tests of an index-organised table, the organisation's own only with its delta; true after writing the
// reason.
bool iotRequiresRebuild(std::wostream& log, const DbBrenix& analysis, const TableDelta& delta,
                        const TableOrgIotDelta* iot)
{
    // Returns true so that a test can write its reason and leave in one statement. Each message
    // has its own short-lived LogBuffer because other lines here go straight to the stream, and
    // text held back would come out after them.
    auto reason = [&](const auto& text) {
        LogBuffer(log) << text;
        return true;
    };
    // Both sides are dereferenced unchecked, so the delta must stand for a table that exists in
    // both databases.
    const schema::Table& working = *delta.getOld();
    const schema::Table& reference = *delta.getNew();
    LogBuffer(log) << L"  . Checking IOT properties.\n";

    // A difference in the key columns decides at once. Any other state goes on to compare the key
    // constraint and then its index, which can still differ while the columns agree.
    switch (delta.getPrimaryKeyColumnsState()) {
    case DeltaState::NotEqual:
        return reason(L"  >> Changed PRIMARY-KEY COLUMNS requires IOT re-build.\n");
    case DeltaState::Extra:
        return reason(L"  >> Extra PRIMARY-KEY requires IOT re-build.\n");
    case DeltaState::Absent:
        return reason(L"  >> Absent PRIMARY-KEY requires IOT re-build.\n");
    default:
        break;
    }
    // From here on, whatever cannot be found counts as a reason to rebuild: an alteration is
    // allowed only when the key and its index have both been located and judged.
    const schema::UniqueConstraint* key = working.getPrimaryKey();
    if (key == nullptr) {
        return reason(L"  >> Could not find PRIMARY-KEY for existing IOT. Assuming IOT requires re-build.\n");
    }
    // The working key should be either in an equivalent pair or in a delta. Equivalent needs no
    // further test, a delta is judged by its action, and neither leads to a rebuild.
    if (isWorkingMember(delta.getEquivalentUniqueKeys(), key)) {
        LogBuffer(log) << L"  % PRIMARY-KEYS are equivalent.\n";
    } else {
        const UkDelta* keyDelta = nullptr;
        for (const auto& entry : delta.getUniqueKeyDeltas()) {
            if (entry->getOldConstraint() == key) {
                keyDelta = entry.get();
                break;
            }
        }
        if (keyDelta == nullptr) {
            return reason(L"  >> Could not find PRIMARY-KEY differences for IOT. Assuming IOT requires re-build.\n");
        }
        // Stricter than the key check for other tables: there a key needing action forces a
        // rebuild only if the server cannot drop it, while here the needed action is enough.
        if (analysis.determineUniqueKeyAction(*keyDelta, false)) {
            return reason(L"  >> IOT requires re-build because PRIMARY-KEY needs re-building.\n");
        }
    }
    // The supporting index goes through the same steps as the key: equivalent pair, then delta,
    // then rebuild if neither holds it.
    const schema::Index* index = key->getSupportingIndex();
    if (index == nullptr) {
        return reason(L"  >> Could not find SUPPORTING INDEX for PRIMARY-KEY of IOT.  Assuming IOT requires "
                      L"re-build.\n");
    }
    if (isWorkingMember(delta.getEquivalentIndexes(), index)) {
        LogBuffer(log) << L"  % SUPPORTING INDEXES are equivalent.\n";
    } else {
        const IndexDelta* indexDelta = nullptr;
        for (const auto& entry : delta.getIndexDeltas()) {
            if (entry->getOld() == index) {
                indexDelta = entry.get();
                break;
            }
        }
        if (indexDelta == nullptr) {
            return reason(
                L"  >> Could not find SUPPORTING INDEX differences for IOT. Assuming IOT requires re-build.\n");
        }
        if (analysis.determineIndexAction(*indexDelta)) {
            return reason(L"  >> IOT requires re-build because the SUPPORTING INDEX for the PRIMARY-KEY needs "
                          L"re-creating.\n");
        }
    }

    // Null when the organisations are equal and only the key state brought the caller here. The
    // key and index tests above have then decided alone.
    if (iot == nullptr) {
        return false;
    }
    const schema::TableOrgIot* workingIot = iotOf(working);
    const schema::TableOrgIot* referenceIot = iotOf(reference);
    // Guards only the values printed in the messages. The decision itself rests on the delta's
    // flags, so a failed cast shortens the text but does not change the result.
    const bool both = workingIot != nullptr && referenceIot != nullptr;
    if (isTrue(iot->getMappedDiffers())) {
        // The direction is read from the working side alone, because a differing flag implies the
        // opposite on the reference side. A mapped working table gives "MAPPING TABLE ->
        // NOMAPPING".
        log << L"  >> Changed property [ "
            << (workingIot != nullptr && workingIot->isMapped() ? L"MAPPING TABLE -> NOMAPPING"
                                                                : L"NOMAPPING -> MAPPING TABLE")
            << L" ] requires table re-build.\n";
        return true;
    }
    if (isTrue(iot->getOverflowDiffers())) {
        return reason(L"  >> Changed OVERFLOW SEGMENT requires table re-build.\n");
    }
    if (isTrue(iot->getPctThresholdDiffers())) {
        log << L"  >> Changed THRESHOLD";
        // With thresholds 50 and 20 the line reads "Changed THRESHOLD [ 50 -> 20 ] requires table
        // re-build."; without both organisations the bracket is left out.
        if (both) {
            log << L" [ " << workingIot->getPctThreshold().getValue() << L" -> "
                << referenceIot->getPctThreshold().getValue() << L" ]";
        }
        log << L" requires table re-build.\n";
        return true;
    }
    if (isTrue(iot->getIncludeColumnDiffers())) {
        log << L"  >> Changed INCLUDE COLUMN";
        if (both) {
            log << L" [ " << workingIot->getIncludeColumnName() << L" -> " << referenceIot->getIncludeColumnName()
                << L" ]";
        }
        log << L" requires table re-build.\n";
        return true;
    }
    if (isTrue(iot->getPrefixLengthDiffers())) {
        return reason(L"  >> Changed PREFIX LENGTH requires table re-build.\n");
    }
    return false;
}

} // namespace

// True means rebuild, false means the table can be altered. This overload supplies a buffer over
// log_; a caller that already has one uses the other, so that its text and this decision's stay in
// order.
bool DbBrenix::determineTableAction(const TableDelta& delta) const
{
    LogBuffer log(*log_);
    return determineTableAction(delta, log);
}

// Tests run from properties of the whole table down to columns and constraints, and the first one
// that forces a rebuild returns. The log therefore names that reason and not the later ones.
bool DbBrenix::determineTableAction(const TableDelta& delta, LogBuffer& log) const
{
    // One buffer for the decision and its column decisions; flushed before any other decision writes.
    const schema::DdlGenerator& gen = *generator_;
    const schema::Table& working = *delta.getOld();
    const schema::Table& reference = *delta.getNew();
    auto reason = [&](const auto& text) {
        log << text;
        return true;
    };
    auto change = [&](const wchar_t* what, const wchar_t* from, const wchar_t* to) {
        (log << L"  >> Changed ").text(what) << L" [ ";
        log.text(from) << L" -> ";
        log.text(to) << L" ] requires table re-build.\n";
        return true;
    };

    log << L". Determining required action for table " << quoted(working) << L".\n";

    if (isTrue(delta.getOwnerDiffers())) {
        return reason(L"  >> Changed OWNER requires table re-build.\n");
    }
    // Unlike a changed owner, a changed name is tolerated when the server can rename tables; the
    // remaining tests then still decide.
    if (isTrue(delta.getNameDiffers()) && !can_.renameTable) {
        return reason(L"  >> Changed NAME requires table re-build because server does not support re-naming tables.\n");
    }
    if (isTrue(delta.getContainerTypeDiffers())) {
        return change(L"CONTAINER-TYPE", working.getContainerTypeText(), reference.getContainerTypeText());
    }
    if (isTrue(delta.getTableTypeDiffers())) {
        return change(L"TABLE-TYPE", working.getTableTypeName(), reference.getTableTypeName());
    }
    if (isTrue(delta.getTableScopeDiffers())) {
        return change(L"TABLE-SCOPE", working.getDurationText(), reference.getDurationText());
    }
    if (working.getDuration() != 0) {
        log << L"  . Checking temporary table properties.\n";
        if (isTrue(delta.getPreservedDiffers())) {
            return reason(L"  >> Changed ROW-DURATION requires table re-build.\n");
        }
    }
    // Must come before the organisation tests: once the types are known to agree, the working
    // table's type alone can choose the branch below.
    if (isTrue(delta.getOrganizationTypeDiffers())) {
        return change(L"ORGANIZATION", working.getOrganizationTypeName(), reference.getOrganizationTypeName());
    }

    const TableOrgDelta* organization = delta.getOrganizationDelta();
    const int organizationType = working.getOrganizationType();
    if (organizationType == schema::tableorg::kIndexOrganized) {
        // Changed key columns rebuild an index-organised table even when the organisations are equal.
        const DeltaState keyState = delta.getPrimaryKeyColumnsState();
        if (organization != nullptr || keyState == DeltaState::Extra || keyState == DeltaState::Absent ||
            keyState == DeltaState::NotEqual) {
            // iotRequiresRebuild writes directly to the stream behind log_. Without this flush its
            // lines would appear ahead of the table heading still held in the buffer.
            log.flush();
            if (iotRequiresRebuild(*log_, *this, delta, dynamic_cast<const TableOrgIotDelta*>(organization))) {
                return true;
            }
        }
    } else if (organization != nullptr) {
        switch (organizationType) {
        case schema::tableorg::kHeap:
            log << L"  . Checking heap table properties.\n";
            if (const auto* heap = dynamic_cast<const TableOrgHeapDelta*>(organization)) {
                if (const SegmentAttributesDelta* segment = heap->getSegmentAttributesDelta(); segment != nullptr) {
                    // segmentAttributesRequireRebuild is not handed the buffer, so the pending
                    // text has to go out first.
                    log.flush();
                    if (segmentAttributesRequireRebuild(*segment, schema::physflag::kRebuildAttributes)) {
                        return reason(L"  >> Changed SEGMENT ATTRIBUTES requires table re-build.\n");
                    }
                }
                if (isTrue(heap->getPartitionedDiffers())) {
                    return reason(L"  >> Changed TO/FROM PARTITIONING requires table re-build.\n");
                }
            }
            break;
        case schema::tableorg::kClustered:
            log << L"  . Checking clustered table properties.\n";
            if (const auto* clustered = dynamic_cast<const TableOrgClusteredDelta*>(organization)) {
                if (isTrue(clustered->getClusterDiffers())) {
                    return reason(L"  >> Changed CLUSTER requires table re-build.\n");
                }
                if (isTrue(clustered->getClusterColumnsDiffers())) {
                    return reason(L"  >> Changed CLUSTER COLUMNS requires table re-build.\n");
                }
            }
            break;
        case schema::tableorg::kExternal:
            log << L"  . Checking external table properties.\n";
            if (const auto* external = dynamic_cast<const TableOrgExternalDelta*>(organization);
                external != nullptr && isTrue(external->getDriverTypeDiffers())) {
                return reason(L"  >> Changed DRIVER TYPE requires table re-build.\n");
            }
            break;
        default:
            break;
        }
    }

    // The set-wide column tests come before the loop over single columns: one missing capability
    // settles the question without judging each column.
    if (isTrue(delta.getColumnOrderingDiffers()) && !can_.reorderColumns) {
        return reason(L"  >> Changed COLUMN ORDER requires table re-build because the server does not support "
                      L"re-ordering columns.\n");
    }
    if (!delta.getExtraColumns().empty() && !can_.addColumn) {
        return reason(L"  >> Additional COLUMNS requires table re-build because the server does not support adding "
                      L"columns.\n");
    }
    if (!delta.getAbsentColumns().empty() && !can_.dropColumn) {
        return reason(L"  >> Removed COLUMNS requires table re-build because the server does not support dropping "
                      L"columns.\n");
    }
    // Only the columns of a clustered table can be in a cluster key, and the key lookup is dear: the table's
    // cluster columns are found once for all its columns.
    const schema::TableOrgClustered* clusterOrganization =
        organizationType == schema::tableorg::kClustered
            ? dynamic_cast<const schema::TableOrgClustered*>(working.getOrganization())
            : nullptr;
    for (const auto& column : delta.getColumnDeltas()) {
        const schema::TableColumn& workingColumn = *column->getOld();
        bool clusterKey = false;
        // A column owned by something other than the working table is asked for its own cluster
        // key position, since the cluster columns found above belong to the working table. In both
        // branches 0 means not in the key.
        if (workingColumn.getOwner() != &working) {
            clusterKey = workingColumn.getClusterKeyPosition() != 0;
        } else if (clusterOrganization != nullptr) {
            clusterKey = clusterOrganization->getClusterColumns().getColumnID(workingColumn.getName()) != 0;
        }
        if (determineColumnAction(*column, clusterKey, log)) {
            return true;
        }
    }
    // Either capability suffices: the constraint can come with the new column or be added after
    // it. Only when both are missing does an added not-null column force a rebuild.
    if (!can_.addNotNullConstraint && !can_.addNotNullColumn) {
        for (const schema::TableColumn* column : delta.getExtraColumns()) {
            if (column->getNotNullConstraint() != nullptr) {
                log << L"  >> Added column \"" << column->getName()
                    << L"\" with associated not-null constraint requires table re-build because the server does not "
                       L"support adding of not-null constraints or adding columns with not-null constraints.\n";
                return true;
            }
        }
    }
    // The mirror case for dropped columns: the constraint can go first by itself or together with
    // its column through the cascade option.
    if (!can_.dropNotNullConstraint && !can_.dropColumnCascade) {
        for (const schema::TableColumn* column : delta.getAbsentColumns()) {
            if (column->getNotNullConstraint() != nullptr) {
                log << L"  >> Dropping column \"" << column->getName()
                    << L"\" with associated not-null constraint requires table re-build because the server does not "
                       L"support dropping of not-null constraints or dropping columns with cascade option.\n";
                return true;
            }
        }
    }

    if (!can_.dropCheckConstraint) {
        if (!delta.getAbsentCheckConstraints().empty()) {
            return reason(L"  >> Removed check constraint(s) requires table re-build because the server does not "
                          L"support dropping of check constraints.\n");
        }
        // A differing check constraint counts only if its own decision calls for action, so a
        // difference that needs none leaves the table alterable.
        for (const auto& check : delta.getCheckConstraintDeltas()) {
            log.flush();
            if (determineCheckAction(*check)) {
                return reason(L"  >> Changed check constraint requires table re-build because the server does not "
                              L"support dropping of check constraints.\n");
            }
        }
    }

    // Mirrors the conditions in keyDropRequiresRebuild. If both kinds of key can be dropped and
    // keepSupportingIndex holds, no key could fail there even without
    // dropUniqueKeyWithForeignIndex, so both loops are skipped.
    const bool keysDroppable =
        can_.dropPrimaryKey && can_.dropUniqueKey && (can_.dropUniqueKeyWithForeignIndex || can_.keepSupportingIndex);
    if (!keysDroppable) {
        for (const schema::UniqueConstraint* key : delta.getAbsentUniqueKeys()) {
            if (keyDropRequiresRebuild(log, gen, *key, kRemovedKeyTexts)) {
                return true;
            }
        }
        for (const auto& key : delta.getUniqueKeyDeltas()) {
            log.flush();
            // Two conditions must meet: the key needs action, and the server cannot drop the
            // working key. The working key is the one tested because it is the one to be dropped.
            if (determineUniqueKeyAction(*key, false)) {
                const auto* workingKey = dynamic_cast<const schema::UniqueConstraint*>(key->getOldConstraint());
                if (workingKey != nullptr && keyDropRequiresRebuild(log, gen, *workingKey, kChangedKeyTexts)) {
                    return true;
                }
            }
        }
    }

    // Removed foreign keys need no test of their own, as each would have to be dropped; changed
    // ones are first judged by determineForeignKeyAction.
    if (!can_.dropForeignKey) {
        if (!delta.getAbsentForeignKeys().empty()) {
            return reason(L"  >> Removed foreign-key(s) requires table re-build because the server does not support "
                          L"dropping of foreign-keys.\n");
        }
        for (const auto& key : delta.getForeignKeyDeltas()) {
            log.flush();
            if (determineForeignKeyAction(*key)) {
                return reason(L"  >> Changed foreign-key requires table re-build because the server does not support "
                              L"dropping of foreign-keys.\n");
            }
        }
    }

    // Reached when no test returned. The tables may still differ, but only in ways that these
    // tests leave to alteration.
    log << L"  >> Table is alterable.\n";
    return false;
}

} // namespace orvo::delta
