// The decisions for database links, libraries, synonyms, sequences, clusters, views, triggers and program
// units, and the alteration masks of sequences and clusters.
#include "sync/DbBrenix.h"

#include "dbi/Number.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlSequenceOptions.h"
#include "delta/ClusterDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Library.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"
#include "sync/QualifiedNames.h"

#include <initializer_list>
#include <ostream>

namespace orvo::delta {

namespace {

// The braced list is built before the call, so the getters in it all run even when the first flag
// is already true. A flag counts as a difference only when isTrue() says so; an empty list gives
// false.
bool anyTrue(std::initializer_list<bdt::Boolean> flags) noexcept
{
    for (const bdt::Boolean flag : flags) {
        if (flag.isTrue()) {
            return true;
        }
    }
    return false;
}

// The header line of a decision.
void writeHeader(std::wostream& log, const wchar_t* text, const schema::SchemaObject& working)
{
    // The caller's text supplies the bullet, the indentation and the trailing space, because the
    // qualified name follows it directly.
    log << text;
    writeQualifiedName(log, working) << L".\n";
}

// Null never exceeds anything, and everything exceeds null.
bool greater(const dbi::Number& left, const dbi::Number& right) noexcept
{
    return right < left;
}

// Zero is not negative, so a sequence increment of 0 is handled as ascending further down.
bool isNegative(const dbi::Number& value)
{
    return value < dbi::Number(0);
}

} // namespace

// True means that the link must be dropped and created again, false that altering is enough; false
// does not mean that the two sides are equal. The tests stop at the first reason found, so the log
// shows one reason even when several apply. The delta must have a working object, since getOld()
// is dereferenced unchecked for the header.
bool DbBrenix::determineDbLinkAction(const DbLinkDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for database link ", *delta.getOld());
    if (delta.getOwnerDiffers().isTrue()) {
        log << L"  >> Changed OWNER requires database link re-build.\n";
        return true;
    }
    // A changed name alone forces the re-build only where the generator cannot rename. Where it
    // can, control falls through and the remaining tests still decide.
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameDatabaseLink()) {
        log << L"  >> Changed NAME requires database link re-build.\n";
        return true;
    }
    if (!delta.isEquivalent()) {
        log << L"  >> Changed PROPERTIES requires database link re-build.\n";
        return true;
    }
    log << L"  >> Database link is alterable.\n";
    return false;
}

// Works in two stages: a static library on either side ends the decision at once with false, and
// only a pair that is dynamic on both sides goes through the owner, name and property tests.
bool DbBrenix::determineLibraryAction(const LibraryDelta& delta) const
{
    std::wostream& log = *log_;
    const schema::Library& working = *delta.getOld();
    writeHeader(log, L". Determining required action for library ", working);
    // Computed ahead of the static test because both paths use it. Owner and name stay out of it:
    // the dynamic path gives each its own reason, and a name that the generator can change must
    // not count as a property.
    const bool propertiesDiffer =
        anyTrue({delta.getFileSpecDiffers(), delta.getAgentDbLinkDiffers(), delta.getValidDiffers()});
    // One static side is enough: with a dynamic working library and a static reference, even a
    // changed owner returns false. Here false means that the differences are ignored, not that
    // they can be altered.
    if (!working.isDynamic() || !delta.getNew()->isDynamic()) {
        if (propertiesDiffer || anyTrue({delta.getOwnerDiffers(), delta.getNameDiffers()})) {
            // Written only if something differs; for a static pair without differences the log
            // shows the header and no verdict.
            log << L"  >> Changed PROPERTIES ignored for STATIC library.\n";
        }
        return false;
    }
    if (delta.getOwnerDiffers().isTrue()) {
        log << L"  >> Changed OWNER requires library re-build.\n";
        return true;
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameLibrary()) {
        log << L"  >> Changed NAME requires library re-build.\n";
        return true;
    }
    if (propertiesDiffer) {
        log << L"  >> Changed PROPERTIES requires library re-build.\n";
        return true;
    }
    log << L"  >> Library is alterable.\n";
    return false;
}

// A synonym's target cannot be patched piecemeal here: a difference in the target's owner, its
// name or the database link each leads to a re-build, with its own reason in the log.
bool DbBrenix::determineSynonymAction(const SynonymDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for synonym ", *delta.getOld());
    // Logs the reason and returns true, so that "return reason(...)" both explains and ends the
    // decision. The other deciders with a lambda of this name use it the same way.
    auto reason = [&](const wchar_t* what) {
        log << L"  >> Changed " << what << L" requires synonym re-build.\n";
        return true;
    };
    if (delta.getOwnerDiffers().isTrue()) {
        return reason(L"OWNER");
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameSynonym()) {
        return reason(L"NAME");
    }
    if (delta.getTargetOwnerDiffers().isTrue()) {
        return reason(L"TARGET OWNER");
    }
    if (delta.getTargetNameDiffers().isTrue()) {
        return reason(L"TARGET NAME");
    }
    if (delta.getDatabaseLinkDiffers().isTrue()) {
        return reason(L"DATABASE LINK NAME");
    }
    log << L"  >> Synonym is alterable.\n";
    return false;
}

// Owner, name and reset are settled first, since they force a re-build whatever the numbers are.
// After that the new limits are compared with the working sequence's last number if it can be
// relied on, and otherwise with the old limits.
bool DbBrenix::determineSequenceAction(const SequenceDelta& delta) const
{
    std::wostream& log = *log_;
    const schema::Sequence& working = *delta.getOld();
    const schema::Sequence& reference = *delta.getNew();
    writeHeader(log, L". Determining required action for sequence ", working);
    // Unlike the lambdas of the same name for synonyms, clusters and views, this one takes the
    // whole sentence, so each text must bring its own line end.
    auto reason = [&](const wchar_t* text) {
        log << L"  >> " << text;
        return true;
    };
    if (delta.getOwnerDiffers().isTrue()) {
        return reason(L"Changed OWNER requires sequence re-build.\n");
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameSequence()) {
        return reason(L"Changed NAME requires sequence re-build.\n");
    }
    // Any mode other than NoReset re-builds, even if no property of the sequence differs.
    if (delta.getResetMode() != SequenceDelta::NoReset) {
        return reason(L"Re-set of sequence requires re-build.\n");
    }

    // The limits and the direction come from the reference, the last number from the working
    // sequence: the question is whether the existing position fits the definition that is to come.
    const dbi::Number& minimum = reference.getMinValue();
    const dbi::Number& maximum = reference.getMaxValue();
    const bool ascending = !isNegative(reference.getIncrement());
    const bool minimumDiffers = delta.getMinimumDiffers().isTrue();
    const bool maximumDiffers = delta.getMaximumDiffers().isTrue();
    const dbi::Number& last = working.getLastNumber();
    // The last number counts only when the working database is live and the number is known. A
    // null number in a live database takes the same path as a database that is not live.
    if (options_.workingDbIsLive && !last.isNull()) {
        constexpr const wchar_t* kDirection = L"Changed INCREMENT DIRECTION requires sequence re-build because the "
                                              L"current value exceeds MIN/MAX VALUE.\n";
        // The increment may change its size without changing direction. From 1 to 5, isNegative(1)
        // is false and ascending is true, so this is false; from -1 to 1, both sides are true and
        // the direction has changed.
        const bool directionChanged =
            delta.getIncrementDiffers().isTrue() && isNegative(working.getIncrement()) == ascending;
        if (ascending) {
            // With a last number of 50, a new minimum of 100 re-builds, while a new minimum of 50
            // passes because the comparison is strict.
            if (minimumDiffers && greater(minimum, last)) {
                return reason(L"Changed MIN VALUE requires sequence re-build because it exceeds the current value.\n");
            }
            // With a last number of 150, a new maximum of 100 re-builds; a maximum of exactly 150
            // passes.
            if (maximumDiffers && maximum < last) {
                return reason(
                    L"Changed MAX VALUE requires sequence re-build because it is less than the current value.\n");
            }
            // The two tests above look at a limit only if it differs. This one also catches
            // unchanged limits once the direction turns: with an unchanged minimum of 1 and a last
            // number of 0, the sequence re-builds here.
            if (directionChanged && (greater(minimum, last) || maximum < last)) {
                return reason(kDirection);
            }
        } else {
            if (minimumDiffers && minimum < last) {
                return reason(
                    L"Changed MIN VALUE requires sequence re-build because it is less than the current value.\n");
            }
            if (maximumDiffers && greater(maximum, last)) {
                return reason(L"Changed MAX VALUE requires sequence re-build because it exceeds the current value.\n");
            }
            if (directionChanged && (minimum < last || greater(maximum, last))) {
                return reason(kDirection);
            }
        }
    } else if (ascending) {
        if (minimumDiffers && minimum < working.getMinValue()) {
            return reason(L"Changed MINIMUM value to less than existing minimum requires sequence re-build because "
                          L"the current value is unknown.\n");
        }
        if (maximumDiffers && greater(maximum, working.getMaxValue())) {
            return reason(L"Changed MAXIMUM value to greater than existing maximum requires sequence re-build "
                          L"because the current value is unknown.\n");
        }
    } else {
        if (minimumDiffers && greater(minimum, working.getMinValue())) {
            return reason(L"Changed MINIMUM value to greater than existing minimum requires sequence re-build "
                          L"because the current value is unknown.\n");
        }
        if (maximumDiffers && maximum < working.getMaxValue()) {
            return reason(L"Changed MAXIMUM value to less than existing maximum requires sequence re-build because "
                          L"the current value is unknown.\n");
        }
    }
    // Differences in order, cycle and cache size are never tested above, so they do not re-build a
    // sequence; getSequenceAlterations reports them as bits instead.
    log << L"  >> Sequence is alterable.\n";
    return false;
}

// Separates what needs a new cluster from what can be altered. Key size, parallelism and cache are
// deliberately absent from the tests, because getClusterAlterations turns them into alteration
// bits; a property moved from one method to the other must be changed in both.
bool DbBrenix::determineClusterAction(const ClusterDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for cluster ", *delta.getOld());
    auto reason = [&](const wchar_t* what) {
        log << L"  >> Changed " << what << L" requires cluster re-build.\n";
        return true;
    };
    if (delta.getOwnerDiffers().isTrue()) {
        return reason(L"OWNER");
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameCluster()) {
        return reason(L"NAME");
    }
    // Any column delta is enough, whatever it contains; the deltas themselves are not examined.
    if (!delta.getColumnDeltas().empty()) {
        return reason(L"CLUSTER COLUMNS");
    }
    if (delta.getClusterTypeDiffers().isTrue()) {
        return reason(L"CLUSTER TYPE");
    }
    if (delta.getSingleTableDiffers().isTrue()) {
        return reason(L"SINGLE-TABLE property");
    }
    if (delta.getHashFunctionDiffers().isTrue()) {
        return reason(L"HASH FUNCTION");
    }
    if (delta.getHashKeysDiffers().isTrue()) {
        return reason(L"HASH KEYS");
    }
    // A null segment delta means there is nothing to compare. The mask limits the test to the
    // attributes that force a re-build, so other segment differences still leave the cluster
    // alterable.
    if (const SegmentAttributesDelta* segment = delta.getSegmentAttributesDelta();
        segment != nullptr && segmentAttributesRequireRebuild(*segment, schema::physflag::kRebuildAttributes)) {
        return reason(L"SEGMENT ATTRIBUTES");
    }
    log << L"  >> Cluster is alterable.\n";
    return false;
}

// Apart from owner and name, the query is the sole reason to re-build a view. Any other difference
// ends in the alterable verdict.
bool DbBrenix::determineViewAction(const ViewDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for view ", *delta.getOld());
    auto reason = [&](const wchar_t* what) {
        log << L"  >> Changed " << what << L" requires view re-build.\n";
        return true;
    };
    if (delta.getOwnerDiffers().isTrue()) {
        return reason(L"OWNER");
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameView()) {
        return reason(L"NAME");
    }
    if (delta.getQueryDiffers().isTrue()) {
        return reason(L"QUERY");
    }
    log << L"  >> View is alterable.\n";
    return false;
}

// The name is tested before the owner, the reverse of the other deciders. The result is the same
// either way; if both differ, the log gives the name as the reason, provided the generator cannot
// rename triggers.
bool DbBrenix::determineTriggerAction(const TrgDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L"  . Determining required action for trigger ", *delta.getOld());
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameTrigger()) {
        log << L"    >> Changed NAME requires trigger re-build because the server does not support re-naming of "
               L"triggers.\n";
        return true;
    }
    if (delta.getOwnerDiffers().isTrue()) {
        log << L"    >> Changed OWNER requires trigger re-build.\n";
        return true;
    }
    // The base-object type counts too: a trigger moved between a schema and the database must be re-created.
    if (anyTrue({delta.getBaseObjectTypeDiffers(), delta.getBaseObjectOwnerDiffers(), delta.getBaseObjectNameDiffers(),
                 delta.getNestedColumnDiffers(), delta.getRefOldNameDiffers(), delta.getRefNewNameDiffers(),
                 delta.getRefParentNameDiffers(), delta.getWhenClauseDiffers(), delta.getTriggerActionDiffers(),
                 delta.getFiringEventsDiffers(), delta.getTriggerTypeDiffers(), delta.getActionTypeDiffers(),
                 delta.getColumnsDiffers()})) {
        // One text serves the whole list of flags above, so the log does not tell which property
        // differed.
        log << L"    >> Changed PROPERTIES requires trigger re-build.\n";
        return true;
    }
    log << L"    >> Trigger is alterable.\n";
    return false;
}

// Only the owner and the name are tested. A difference in the procedure's source does not re-build
// it and is still reported as alterable, so callers cannot take false for "unchanged".
bool DbBrenix::determineStoredProcAction(const ProcDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for stored procedure ", *delta.getOld());
    if (delta.getOwnerDiffers().isTrue()) {
        log << L"    >> Changed OWNER requires stored procedure re-build.\n";
        return true;
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameProgramUnit()) {
        log << L"    >> Changed NAME requires stored procedure re-build because the server does not support "
               L"re-naming of program units.\n";
        return true;
    }
    log << L"  >> Stored procedure is alterable.\n";
    return false;
}

// Follows the stored procedure's tests and adds one for the specification. Changes to the
// package's text alone do not cause a re-build.
bool DbBrenix::determinePackageAction(const PkgDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for package ", *delta.getOld());
    if (delta.getOwnerDiffers().isTrue()) {
        log << L"    >> Changed OWNER requires package re-build.\n";
        return true;
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameProgramUnit()) {
        log << L"    >> Changed NAME requires package re-build because the server does not support re-naming of "
               L"program units.\n";
        return true;
    }
    // Only a specification that is gone counts; one that merely differs passes this test and
    // leaves the package alterable.
    if (delta.getSpecState() == DeltaState::Absent) {
        log << L"    >> Removal of PACKAGE SPECIFICATION requires package re-build.\n";
        return true;
    }
    log << L"  >> Package is alterable.\n";
    return false;
}

// Takes the same steps as the package decision. The rename test is the one shared by procedures,
// packages and types, so a generator that answers it differently changes all three decisions.
bool DbBrenix::determineUDTAction(const UDTDelta& delta) const
{
    std::wostream& log = *log_;
    writeHeader(log, L". Determining required action for user defined type ", *delta.getOld());
    if (delta.getOwnerDiffers().isTrue()) {
        log << L"    >> Changed OWNER requires user defined type re-build.\n";
        return true;
    }
    if (delta.getNameDiffers().isTrue() && !generator_->canRenameProgramUnit()) {
        log << L"    >> Changed NAME requires user defined type re-build because the server does not support "
               L"re-naming of program units.\n";
        return true;
    }
    if (delta.getSpecState() == DeltaState::Absent) {
        log << L"    >> Removal of SPECIFICATION requires user defined type re-build.\n";
        return true;
    }
    log << L"  >> User defined type is alterable.\n";
    return false;
}

// Builds the set of options to alter by joining one bit per differing property; if only the
// minimum and the cache size differ, the result is kMinValue | kCache. Owner and name have no bit
// here, so 0 means that no option differs, not that the sequences are equal. The re-build decision
// is not consulted.
unsigned DbBrenix::getSequenceAlterations(const SequenceDelta& delta) const
{
    namespace seqoption = schema::seqoption;
    // A flag that is not true adds 0U, which leaves the other bits of the union untouched.
    auto bit = [](bdt::Boolean flag, unsigned value) { return flag.isTrue() ? value : 0U; };
    return bit(delta.getMinimumDiffers(), seqoption::kMinValue) | bit(delta.getMaximumDiffers(), seqoption::kMaxValue) |
           bit(delta.getOrderDiffers(), seqoption::kOrder) | bit(delta.getCycleDiffers(), seqoption::kCycle) |
           bit(delta.getCacheSizeDiffers(), seqoption::kCache) |
           bit(delta.getIncrementDiffers(), seqoption::kIncrement);
}

// Collects segment changes and cluster options in one mask. The two groups share the same word, so
// the clusteralter bits must not overlap those that getSegmentAttributeChanges returns, or a
// reader of the mask could not tell them apart.
unsigned DbBrenix::getClusterAlterations(const ClusterDelta& delta) const
{
    unsigned changes = 0;
    // Without a segment delta the mask starts from 0 and holds cluster options alone. Unlike the
    // test in determineClusterAction, no filter is applied here.
    if (const SegmentAttributesDelta* segment = delta.getSegmentAttributesDelta()) {
        changes |= getSegmentAttributeChanges(*segment);
    }
    if (delta.getKeySizeDiffers().isTrue()) {
        changes |= schema::clusteralter::kSize;
    }
    if (delta.getParallelismDiffers().isTrue()) {
        changes |= schema::clusteralter::kParallel;
    }
    if (delta.getCacheDiffers().isTrue()) {
        changes |= schema::clusteralter::kCache;
    }
    return changes;
}

} // namespace orvo::delta
