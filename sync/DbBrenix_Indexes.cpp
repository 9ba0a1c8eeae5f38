// The index decisions.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "delta/IndexDelta.h"
#include "delta/SegmentAttributesDelta.h"
#include "foundation/util/CaseWriter.h"
#include "schema/Database.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "sync/QualifiedNames.h"

#include <ostream>
#include <string_view>

namespace orvo::delta {

bool DbBrenix::determineIndexAction(const IndexDelta& delta) const
{
    std::wostream& log = *log_;
    const schema::Index& working = *delta.getOld();
    const schema::Index& reference = *delta.getNew();
    // The fixed texts go in without a formatted insertion each.
    util::writeText(log, L"  . Determining required action for index ");
    writeQualifiedName(log, working);
    util::writeText(log, L".\n");
    auto reason = [&]<std::size_t N>(const wchar_t(&text)[N]) {
        util::writeText(log, L"    >> ");
        util::writeText(log, text);
        return true;
    };

    if (delta.getNameDiffers().isTrue()) {
        if (!reference.isGenerated()) {
            if (!generator_->canRenameIndex()) {
                return reason(L"Changed NAME requires index re-create because the server does not support re-naming "
                              L"of indexes.\n");
            }
        } else if (options_.forceIndexRenames) {
            return reason(L"Changed NAME requires index re-build because new name is a generated name and "
                          L"FORCE-INDEX-RENAMES [ USER --> GENERATED ] is enabled.\n");
        } else if (delta_->getReferenceDatabase()->findIndex(reference.getSchemaName(), working.getName()) != nullptr) {
            // Looked up in the reference schema of the same index, where the kept name would clash.
            return reason(L"Changed NAME requires index re-build because new name is a generated name and although "
                          L"FORCE-INDEX-RENAMES [ USER --> GENERATED ] is not enabled, the existing name clashes with "
                          L"another index.\n");
        }
    }
    if (delta.getOwnerDiffers().isTrue()) {
        return reason(L"Changed OWNER requires index re-create.\n");
    }
    if (delta.getIndexTypeDiffers().isTrue()) {
        log << L"    >> Changed INDEX TYPE [ " << working.getIndexTypeName() << L" --> " << reference.getIndexTypeName()
            << L" ] requires index re-create.\n";
        return true;
    }
    if (delta.getFunctionBasedDiffers().isTrue()) {
        return reason(L"Changed to/from FUNCTION-BASED requires index re-create.\n");
    }
    if (delta.getUniqueDiffers().isTrue()) {
        return reason(L"Changed UNIQUENESS requires index re-create.\n");
    }
    if (delta.getJoinConditionsDiffers().isTrue()) {
        return reason(L"Changed JOIN CONDITIONS requires index re-create.\n");
    }
    if (delta.getIndexTypeOwnerDiffers().isTrue()) {
        return reason(L"Changed INDEX TYPE OWNER requires DOMAIN index re-create.\n");
    }
    if (delta.getIndexTypeNameDiffers().isTrue()) {
        return reason(L"Changed INDEX TYPE NAME requires DOMAIN index re-create.\n");
    }
    if (!delta.getIndexColumnDeltas().empty()) {
        return reason(L"Changed COLUMNS requires index re-create.\n");
    }
    if (working.getIndexType() == schema::Index::kIotTop) {
        if (delta.getCompressionDiffers().isTrue()) {
            return reason(L"Changed COMPRESSION requires IOT index re-create.\n");
        }
        if (delta.getReversedDiffers().isTrue()) {
            return reason(L"Changed REVERSED propery requires IOT index re-create.\n");
        }
        if (const SegmentAttributesDelta* segment = delta.getSegmentAttributesDelta();
            segment != nullptr &&
            segmentAttributesRequireRebuild(*segment, schema::physflag::kIotTopRebuildAttributes)) {
            util::writeText(log, L"    >> Changed SEGMENT ATTRIBUTES requires IOT index re-create.\n");
            return true;
        }
    }
    util::writeText(log, L"    >> Index is alterable.\n");
    return false;
}

unsigned DbBrenix::getIndexAlterations(const IndexDelta& delta) const
{
    namespace physflag = schema::physflag;
    namespace indexalter = schema::indexalter;
    unsigned changes = 0;
    if (const SegmentAttributesDelta* segment = delta.getSegmentAttributesDelta()) {
        changes |= getSegmentAttributeChanges(*segment);
        const unsigned rebuildBits = delta.getOld()->getIndexType() == schema::Index::kIotTop
                                         ? physflag::kIotTopRebuildAttributes
                                         : physflag::kIndexRebuildAttributes;
        if ((changes & rebuildBits) != 0) {
            changes |= indexalter::kRebuild;
        }
    }
    if (delta.getReversedDiffers().isTrue()) {
        changes |= indexalter::kReverse | indexalter::kRebuild;
    }
    if (delta.getPartitionedDiffers().isTrue()) {
        changes |= indexalter::kPartitioning | indexalter::kRebuild;
    }
    if (delta.getCompressionDiffers().isTrue()) {
        changes |= indexalter::kCompression | indexalter::kRebuild;
    }
    if (delta.getLoggingDiffers().isTrue()) {
        changes |= indexalter::kLogging;
    }
    if (delta.getParallelismDiffers().isTrue()) {
        changes |= indexalter::kParallel;
    }
    // An index left unusable, as dropping a partition leaves a global one, takes inserts again once rebuilt.
    if (delta.getValidDiffers().isTrue() && delta.getNew()->isValid() && !delta.getOld()->isValid()) {
        changes |= indexalter::kRebuild;
    }
    if (delta.getIndexTypeParametersDiffers().isTrue()) {
        changes |= indexalter::kParameters;
    }
    return changes;
}

} // namespace orvo::delta
