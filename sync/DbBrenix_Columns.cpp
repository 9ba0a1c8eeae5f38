// The column change decision.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DataTypeDelta.h"
#include "delta/NNDelta.h"
#include "delta/NormalizeSqlText.h"
#include "delta/TableColDelta.h"
#include "foundation/bdt/NInteger.h"
#include "schema/DataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/TableColumn.h"
#include "sync/LogBuffer.h"

#include <cstdint>
#include <ostream>
#include <string_view>

namespace orvo::delta {

namespace {

namespace dt = schema::datatype;

// An ordered pair: the change runs from the working code to the reference code, and the opposite
// direction needs an entry of its own.
struct CodePair {
    int working;
    int reference;
};

// Each pair stands in both directions, since the lookup doesn't swap its arguments. Identical
// codes are left out because isEquivalentCharacterType compares them first.
constexpr CodePair kEquivalentCharacterTypes[] = {
    {dt::kVarchar2, dt::kCharVarying},
    {dt::kCharVarying, dt::kVarchar2},
    {dt::kNVarchar2, dt::kNCharVarying},
    {dt::kNCharVarying, dt::kNVarchar2},
    {-1, -1},
};

// Direction matters here: kChar to kNChar is listed but kNChar to kChar is not, so the latter
// leads to a re-build. No entry goes from one of the kN types to a type outside them. The closing
// -1 pair must stay last.
constexpr CodePair kConvertibleCharacterTypes[] = {
    {dt::kChar, dt::kCharVarying},         {dt::kChar, dt::kVarchar2},         {dt::kChar, dt::kNChar},
    {dt::kChar, dt::kNCharVarying},        {dt::kChar, dt::kNVarchar2},        {dt::kVarchar2, dt::kChar},
    {dt::kVarchar2, dt::kNChar},           {dt::kVarchar2, dt::kNCharVarying}, {dt::kVarchar2, dt::kNVarchar2},
    {dt::kCharVarying, dt::kChar},         {dt::kCharVarying, dt::kVarchar2},  {dt::kCharVarying, dt::kNChar},
    {dt::kCharVarying, dt::kNCharVarying}, {dt::kNChar, dt::kNCharVarying},    {dt::kNChar, dt::kNVarchar2},
    {dt::kNVarchar2, dt::kNChar},          {dt::kNCharVarying, dt::kNChar},    {-1, -1},
};

// Scans until a working code of -1, so a table without that end mark would be read past its end,
// and an entry placed after the mark would never be found.
constexpr bool contains(const CodePair* table, int working, int reference) noexcept
{
    for (; table->working != -1; ++table) {
        if (table->working == working && table->reference == reference) {
            return true;
        }
    }
    return false;
}

// Lets a missing precision or scale take part in arithmetic as 0, for example a null scale as no
// decimals.
std::int64_t orZero(const bdt::NInteger& value)
{
    return value.isNull() ? 0 : value.raw();
}

bool isBinaryFloating(int code)
{
    return code == dt::kBinaryFloat || code == dt::kBinaryDouble;
}

// Compares the normalised text, so that a default spelled as the NULL expression can be treated
// like having no default.
bool isNullText(const std::wstring& text)
{
    return normalizeSqlText(text, false, nullptr) == L"NULL";
}

// For any pair of data types, and inline for two numeric types, whose class is final.
template <class Type> bool precisionReduced(const Type& working, const Type& reference)
{
    const bdt::NInteger pw = working.getPrecision();
    const bdt::NInteger sw = working.getScale();
    const bdt::NInteger pr = reference.getPrecision();
    const bdt::NInteger sr = reference.getScale();
    // A reference without precision and scale sets no limit, so nothing is reduced, whatever the
    // working type is. This has to precede the integer test, which would otherwise report every
    // change away from kInteger.
    if (pr.isNull() && sr.isNull()) {
        return false;
    }
    // The reference has at least one limit at this point, so an unlimited working type is being
    // narrowed.
    if (pw.isNull() && sw.isNull()) {
        return true;
    }
    if (working.getDataType() == dt::kInteger) {
        return reference.getDataType() != dt::kInteger;
    }
    if (working.getDataType() == dt::kFloat) {
        return reference.getDataType() != dt::kFloat || DbBrenix::isLessRaw(pr, pw);
    }
    if (reference.getDataType() == dt::kInteger) {
        // An integer holds no decimals: a working scale of 2 is a reduction, while a scale of 0 or
        // null is not.
        return orZero(sw) > 0;
    }
    if (reference.getDataType() == dt::kFloat) {
        const auto binaryDigits = static_cast<std::int64_t>(static_cast<double>(orZero(pw) - orZero(sw) - 1) * 3.32193);
        return orZero(pr) <= binaryDigits;
    }
    // The third test catches lost integer digits when precision and scale both grow: from (10,2)
    // to (11,4) neither value shrinks, but the digits before the point fall from 8 to 7, so it
    // counts as reduced.
    return DbBrenix::isLessRaw(pr, pw) || DbBrenix::isLessRaw(sr, sw) ||
           (orZero(pr) - orZero(sr)) < (orZero(pw) - orZero(sw));
}

} // namespace

bool DbBrenix::isEquivalentCharacterType(int working, int reference) noexcept
{
    return working == reference || contains(kEquivalentCharacterTypes, working, reference);
}

// Identical codes give false because the table doesn't list them; the column decision therefore
// asks isEquivalentCharacterType as well.
bool DbBrenix::isConvertibleCharacterType(int working, int reference) noexcept
{
    return contains(kConvertibleCharacterTypes, working, reference);
}

// Makes no null test: a null operand is compared by whatever raw value it carries. Use orZero
// where null has to count as 0.
bool DbBrenix::isLessRaw(const bdt::NInteger& first, const bdt::NInteger& second) noexcept
{
    return first.raw() < second.raw();
}

bool DbBrenix::isNumericPrecisionReduced(const schema::DataType& working, const schema::DataType& reference)
{
    return precisionReduced(working, reference);
}

// Only a data type difference sets the bit. A column that differs just in its default or not-null
// constraint yields 0 here.
unsigned DbBrenix::getColumnAlterations(const TableColDelta& delta) noexcept
{
    return delta.getDataTypeDelta() != nullptr ? 1 : 0;
}

bool DbBrenix::determineColumnAction(const TableColDelta& delta) const
{
    LogBuffer log(*log_);
    // A non-zero key position on the working side marks a clustered column; the reference side's
    // position isn't consulted.
    return determineColumnAction(delta, delta.getOld()->getClusterKeyPosition() != 0, log);
}

// Returns true if the change forces a table re-build, false if the column can be altered in place.
// Name, data type, default and not-null constraint are checked in that order, and the first
// obstacle ends the method, so the log gives one reason even if several apply. Both sides of the
// delta must exist, as they are dereferenced at once.
bool DbBrenix::determineColumnAction(const TableColDelta& delta, bool cluster, LogBuffer& log) const
{
    const schema::TableColumn& working = *delta.getOld();
    const schema::TableColumn& reference = *delta.getNew();
    const schema::DdlGenerator& gen = *generator_;

    log << L"  . Determining required action for column \"" << working.getName() << L"\".\n";

    // A rename the server supports isn't the end of the decision: the remaining differences can
    // still force a re-build.
    if (delta.getNameDiffers().isTrue()) {
        if (cluster && !can_.renameClusteredColumn) {
            log << L"    >> Changed COLUMN NAME requires table re-build because the column is in the cluster key and "
                   L"the server does not support renaming of clustered columns.\n";
            return true;
        }
        if (!cluster && !can_.renameColumn) {
            log << L"    >> Changed COLUMN NAME requires table re-build because the server does not support renaming "
                   L"of columns.\n";
            return true;
        }
    }

    if (const DataTypeDelta* typeDelta = delta.getDataTypeDelta()) {
        // For a cluster key column any type difference is enough, even a mere widening, so the
        // finer comparisons below concern unclustered columns only.
        if (cluster) {
            log << L"    >> Changed data-type requires table re-build because the server does not support modifying "
                   L"the data-type for clustered columns.\n";
            return true;
        }
        const schema::DataType& w = *typeDelta->getOld();
        const schema::DataType& r = *typeDelta->getNew();
        const int wc = w.getDataType();
        const int rc = r.getDataType();
        const int wClass = w.getDataTypeClass();
        const int rClass = r.getDataTypeClass();
        // Logs the old and new type and returns true, so that callers can return its result
        // directly. The text is assembled in the member typeTexts_, which is overwritten on each
        // use even though this method is const; two decisions must not run on the same object at
        // once.
        auto change = [&](const auto& opening, const auto& closing) {
            typeTexts_.clear();
            w.appendText(typeTexts_);
            typeTexts_ += L" -> ";
            r.appendText(typeTexts_);
            log << opening << typeTexts_ << closing;
            return true;
        };
        if (wClass == schema::datatypeclass::kNumeric && rClass == schema::datatypeclass::kNumeric) {
            // Crossing between a binary floating type and another numeric code is refused before
            // precision is looked at, because precisionReduced has no case for those codes.
            if (wc != rc && (isBinaryFloating(wc) || isBinaryFloating(rc))) {
                return change(L"    >> Change of data-type [ ", L" ] requires table re-build.\n");
            }
            // The numeric class is NumericDataType's alone.
            if (precisionReduced(static_cast<const schema::NumericDataType&>(w),
                                 static_cast<const schema::NumericDataType&>(r))) {
                return change(L"    >> Change of numeric data-type [ ",
                              L" ] requires table re-build because precision/scale is reduced.\n");
            }
        } else if (wClass == schema::datatypeclass::kCharacter && rClass == schema::datatypeclass::kCharacter) {
            if (!isEquivalentCharacterType(wc, rc) && !isConvertibleCharacterType(wc, rc)) {
                return change(L"    >> Changed character type [ ", L" ] requires table re-build.\n");
            }
            // Applies to identical, equivalent and convertible types alike: going from length 30
            // to 20 re-builds, while an unchanged or greater length passes.
            if (isLessRaw(r.getLength(), w.getLength())) {
                return change(L"    >> Changed length of character type [ ",
                              L" ] requires table re-build because length is reduced.\n");
            }
            log << L"    >> Changed character type is alterable.\n";
        } else if (wClass == schema::datatypeclass::kDateTime && rClass == schema::datatypeclass::kDateTime) {
            if (wc == rc) {
                if (isLessRaw(r.getPrecision(), w.getPrecision())) {
                    return change(L"    >> Reduced precision of datetime type [ ", L" ] requires table re-build.\n");
                }
            } else if (!(wc == dt::kDate && rc == dt::kTimestamp)) {
                // The one change of code let through is kDate to kTimestamp, and no precision is
                // compared for it; the opposite direction ends here.
                return change(L"    >> Changed datetime type [ ", L" ] requires table re-build.\n");
            }
        } else if (wc != rc) {
            // Catches pairs of different classes as well as different codes within a class not
            // handled above. The branches after it can rely on equal codes, which is why they test
            // only the working class.
            return change(L"    >> Changed data-type [ ", L" ] requires table re-build.\n");
        } else if (wClass == schema::datatypeclass::kInterval) {
            if (isLessRaw(r.getPrecision(), w.getPrecision())) {
                return change(L"    >> Reduced leading field precision of interval type [ ",
                              L" ] requires table re-build.\n");
            }
            const auto* wi = dynamic_cast<const schema::IntervalDataType*>(&w);
            const auto* ri = dynamic_cast<const schema::IntervalDataType*>(&r);
            // The class code alone doesn't prove the object's C++ type, hence the checked casts;
            // if either fails, the seconds precision isn't compared and only the leading precision
            // has counted.
            if (wi != nullptr && ri != nullptr && isLessRaw(ri->getSecondsPrecision(), wi->getSecondsPrecision())) {
                return change(L"    >> Reduced fractional second precision of interval type [ ",
                              L" ] requires table re-build.\n");
            }
        } else if (wClass == schema::datatypeclass::kVarLength) {
            if (typeDelta->getLengthDiffers().isTrue() && isLessRaw(r.getLength(), w.getLength())) {
                return change(L"    >> Reduced length of data-type [ ", L" ] requires table re-build.\n");
            }
        } else if (wClass == schema::datatypeclass::kUserDefined) {
            // Owner and name together identify a user defined type, so a difference in either
            // means another type.
            if (typeDelta->getTypeOwnerDiffers().isTrue() || typeDelta->getTypeNameDiffers().isTrue()) {
                return change(L"    >> Changed user defined type [ ", L" ] requires table re-build.\n");
            }
        }
    }

    const DeltaState defaultState = delta.getDataDefaultState();
    // Relies on the order of the enumeration: Absent, Extra and NotEqual are handled only if they
    // rank above Equal.
    if (defaultState > DeltaState::Equal) {
        const std::wstring& d = working.getDataDefault();
        const std::wstring& e = reference.getDataDefault();
        const bool force = options_.forceDropColumnDefaults;
        auto rebuild = [&](std::wstring_view opening, std::wstring_view closing) {
            log << opening << d << L"\" -> \"" << e
                << L"\" ] requires table re-build because the server does not support " << closing;
            return true;
        };
        // Absent means the working column has a default and the reference has none.
        if (defaultState == DeltaState::Absent) {
            // A default that is just NULL already behaves like no default, so nothing needs
            // removing unless the force option insists on a real drop.
            if (force || !isNullText(d)) {
                const bool drop = cluster ? gen.canDropClusteredColumnDefault() : gen.canDropColumnDefault();
                const bool alter = cluster ? gen.canAlterClusteredColumnDefault() : gen.canAlterColumnDefault();
                // Without a drop, altering the default to NULL is an accepted substitute, but not
                // under the force option. With drop false and alter true, the column stays
                // alterable if force is false and is re-built if force is true.
                if (!drop && !(alter && !force)) {
                    // If alter is true here, force must be true too, or the condition above would
                    // have failed; that is why those two messages can name the option as the
                    // cause.
                    const wchar_t* closing =
                        cluster ? (alter ? L"dropping of column defaults for cluster columns and cannot alter the "
                                           L"column default to the NULL expression because the option "
                                           L"FORCE-DROP-COLUMN-DEFAULT is enabled.\n"
                                         : L"dropping or altering column defaults for cluster columns.\n")
                                : (alter ? L"dropping of column defaults and cannot alter the column default to the "
                                           L"NULL expression because the option FORCE-DROP-COLUMN-DEFAULT is "
                                           L"enabled.\n"
                                         : L"dropping or altering column defaults.\n");
                    return rebuild(L"    >> Removed DATA-DEFAULT [ \"", closing);
                }
            }
        } else if (defaultState == DeltaState::Extra) {
            // The mirror case: the reference brings a default the working column lacks, and adding
            // plain NULL would change nothing, so it needs no server support unless forced.
            if (force || !isNullText(e)) {
                if (cluster && !gen.canAddClusteredColumnDefault()) {
                    return rebuild(L"    >> Added DATA-DEFAULT [ \"",
                                   L"adding of column defaults for cluster columns.\n");
                }
                if (!cluster && !gen.canAddColumnDefault()) {
                    return rebuild(L"    >> Added DATA-DEFAULT [ \"", L"adding of column defaults.\n");
                }
            }
        } else {
            // Both sides have a default and they differ. There is no exemption for NULL on this
            // path, so changing to or from it also needs the ability to alter.
            if (cluster && !gen.canAlterClusteredColumnDefault()) {
                return rebuild(L"    >> Changed DATA-DEFAULT [ \"",
                               L"altering of column defaults for cluster columns.\n");
            }
            if (!cluster && !gen.canAlterColumnDefault()) {
                return rebuild(L"    >> Changed DATA-DEFAULT [ \"", L"altering of column defaults.\n");
            }
        }
    }

    switch (delta.getNotNullState()) {
    case DeltaState::Extra:
        // Tested before the server capability, as a clustered column can't gain the constraint
        // even where addNotNullConstraint is set.
        if (cluster) {
            log << L"    >> Added not-null constraint requires table re-build because the server does not support "
                   L"adding not-null constraints to clustered columns.\n";
            return true;
        }
        if (!can_.addNotNullConstraint) {
            log << L"    >> Added not-null constraint requires table re-build because the server does not support "
                   L"adding not-null constraints to existing columns.\n";
            return true;
        }
        break;
    case DeltaState::Absent:
        // Unlike adding, dropping makes no distinction for clustered columns; the capability alone
        // decides.
        if (!can_.dropNotNullConstraint) {
            log << L"    >> Removed not-null constraint requires table re-build because the server does not support "
                   L"dropping not-null constraints.\n";
            return true;
        }
        break;
    case DeltaState::NotEqual: {
        const NNDelta* notNull = delta.getNotNullDelta();
        // Without a delta object there is nothing to examine, so the difference doesn't force a
        // re-build.
        if (notNull == nullptr) {
            break;
        }
        log.flush(); // the not-null decision writes to the stream itself
        // True means the constraint itself must be re-built, that is dropped and added again, so
        // the server needs both capabilities. False leaves the column alterable.
        if (determineNotNullAction(*notNull)) {
            if (cluster) {
                log << L"    >> Altered not-null constraint requires table re-build because the server does not "
                       L"support re-building not-null constraints for clustered columns.\n";
                return true;
            }
            if (!can_.dropNotNullConstraint || !can_.addNotNullConstraint) {
                log << L"    >> Altered not-null constraint requires table re-build because the server does not "
                       L"support re-building of not-null constraints for existing columns.\n";
                return true;
            }
        }
        break;
    }
    default:
        break;
    }

    // Reached only when no check above has returned, so false promises that each difference
    // examined can be made in place.
    log << L"    >> Column is alterable.\n";
    return false;
}

} // namespace orvo::delta
