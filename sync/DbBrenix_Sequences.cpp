// The sequence sections: re-built sequences renamed out of the way, created again to go on from the working
// sequence's value, and altered sequences.
#include "sync/DbBrenix.h"

#include "dbi/Number.h"
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlPrivColl.h"
#include "delta/SequenceDelta.h"
#include "foundation/sql/Literal.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/Template.h"
#include "schema/Sequence.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace orvo::delta {

namespace {

// Reads the next value of the renamed working sequence; at the bound the new sequence wraps to LowerBound,
// otherwise it goes on from the current value.
constexpr const wchar_t* kSequenceRebuildTemplate = L"DECLARE\n"
                                                    L"  v$create_stmt VARCHAR2(1000);\n"
                                                    L"  v$last_number NUMBER;\n"
                                                    L"  v$cursor INTEGER;\n"
                                                    L"  v$result INTEGER;\n"
                                                    L"BEGIN\n"
                                                    L"  SELECT decode(%Function%(%SeqName%.nextval,%UpperBound%),\n"
                                                    L"            %SeqName%.currval,%LowerBound%,\n"
                                                    L"            %SeqName%.currval)\n"
                                                    L"    INTO v$last_number\n"
                                                    L"    FROM dual;\n"
                                                    L"  v$create_stmt := \n"
                                                    L"%CreateStmt%||' START WITH '||v$last_number;\n"
                                                    L"  v$cursor := dbms_sql.open_cursor;\n"
                                                    L"  dbms_sql.parse(v$cursor,v$create_stmt,dbms_sql.NATIVE);\n"
                                                    L"  v$result := dbms_sql.execute(v$cursor);\n"
                                                    L"END;\n"
                                                    L"/\n"
                                                    L"\n";

// The bounds a CREATE SEQUENCE without MINVALUE or MAXVALUE gets, as the generator writes them.
constexpr const wchar_t* kAscendingMaxValue = L"999999999999999999999999999";
constexpr const wchar_t* kDescendingMinValue = L"-99999999999999999999999999";
constexpr const wchar_t* kDescendingMaxValue = L"-1";
constexpr const wchar_t* kAscendingMinValue = L"1";

const dbi::Number& zero()
{
    static const dbi::Number value(std::int32_t{0});
    return value;
}

std::wstring boundText(const dbi::Number& bound, const wchar_t* byDefault)
{
    return bound.isNull() ? std::wstring(byDefault) : bound.toString(L'.');
}

/// The key of the preserved-sequence-name map: the reference sequence's qualified name, its owner mapped.
std::wstring preservedKey(const schema::Sequence& reference, const IdentMap* mapping)
{
    return reference.getQualifiedName(mapping).toString();
}

/// Sets the generator's statement terminator and puts the previous one back when it goes, also on a throw.
class TerminatorOverride {
public:
    TerminatorOverride(schema::DdlGenerator& generator, const std::wstring& terminator)
        : generator_(generator), saved_(generator.getStatementTerminator())
    {
        generator_.setStatementTerminator(terminator);
    }
    ~TerminatorOverride() { generator_.setStatementTerminator(saved_); }
    TerminatorOverride(const TerminatorOverride&) = delete;
    TerminatorOverride& operator=(const TerminatorOverride&) = delete;

private:
    schema::DdlGenerator& generator_;
    std::wstring saved_;
};

/// The start value the reset mode asks for; null when only the server can tell it.
dbi::Number requestedStart(const SequenceDelta& delta, bool workingDbIsLive)
{
    switch (delta.getResetMode()) {
    case SequenceDelta::ResetToValue:
        return delta.getResetValue();
    case SequenceDelta::ResetToStartWith:
        return delta.getNew()->getStartWith();
    default:
        return workingDbIsLive ? delta.getOld()->getLastNumber() : dbi::Number();
    }
}

/// A start value outside the reference bounds becomes the bound the sequence starts from: MINVALUE when
/// ascending, MAXVALUE when descending (null for a missing one, which writes no START WITH).
dbi::Number inRange(const dbi::Number& start, const schema::Sequence& reference)
{
    // A null bound is no bound: Number orders null below every value, which would put every start value
    // above a missing MAXVALUE.
    const dbi::Number& minimum = reference.getMinValue();
    const dbi::Number& maximum = reference.getMaxValue();
    if ((!minimum.isNull() && start < minimum) || (!maximum.isNull() && maximum < start))
        return reference.getIncrement() < zero() ? maximum : minimum;
    return start;
}

} // namespace

void DbBrenix::writeSequenceRenameSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(nullptr);
    writeWheneverSqlError(out, context.whenever, true, false);
    for (const SequenceDelta* delta : lists_.rebuildSequences) {
        const schema::Sequence& working = *delta->getOld();
        const sql::Identifier& owner = working.getSchemaName(nullptr);
        const sql::Identifier temporary =
            makeTemporaryObjectName(*context.working, owner, working.getName(), context.temporaryNameCounter,
                                    context.capabilities.maxIdentifierLength);
        connectToSchema(out, owner, *generator_);
        generator_->renameSequence(out, owner, working.getName(), temporary);
        context.preservedSequenceNames[preservedKey(*delta->getNew(), schemaMappings_)] = temporary.toString();
    }
}

void DbBrenix::writeSequenceRebuildSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    for (const SequenceDelta* delta : lists_.rebuildSequences) {
        const schema::Sequence& working = *delta->getOld();
        const schema::Sequence& reference = *delta->getNew();
        const sql::Identifier& oldOwner = working.getSchemaName(nullptr);
        const sql::Identifier& newOwner = reference.getSchemaName(schemaMappings_);
        const auto found = context.preservedSequenceNames.find(preservedKey(reference, schemaMappings_));
        const sql::Identifier temporary = found != context.preservedSequenceNames.end() && !found->second.empty()
                                              ? sql::Identifier(found->second)
                                              : working.getName();

        writeWheneverSqlError(out, context.whenever, true, false);
        // A known start value gives the statement itself; otherwise the server reads the working value.
        if (const dbi::Number start = requestedStart(*delta, options_.workingDbIsLive); !start.isNull()) {
            generator_->setIdentMap(schemaMappings_);
            connectToSchema(out, newOwner, *generator_);
            generator_->writeCreateSequenceStartingAt(out, reference, inRange(start, reference));
        } else {
            // The names go into the block as they stand, between double quotes.
            const char* const operation = "DbBrenix::writeSequenceRebuildSection";
            schema::DdlGen_Base::requireSafeName(operation, oldOwner);
            schema::DdlGen_Base::requireSafeName(operation, temporary);
            const bool sameOwner = newOwner == oldOwner;
            if (!sameOwner) {
                generator_->setIdentMap(nullptr);
                connectToSchema(out, oldOwner, *generator_);
                generator_->writeGrantStatement(out, L"SELECT", oldOwner, temporary, newOwner, false, nullptr);
            }
            generator_->setIdentMap(schemaMappings_);
            connectToSchema(out, newOwner, *generator_);

            std::wstring seqName = L"\"" + temporary.toString() + L"\"";
            if (!sameOwner)
                seqName = L"\"" + oldOwner.toString() + L"\"." + seqName;

            std::wostringstream create;
            {
                const TerminatorOverride noTerminator(*generator_, std::wstring());
                generator_->writeCreateSequence(create, reference, std::wstring());
            }
            const bool ascending = !(reference.getIncrement() < zero());
            const util::paramMap parameters{
                {L"Function", ascending ? L"greatest" : L"least"},
                {L"UpperBound", ascending ? boundText(reference.getMaxValue(), kAscendingMaxValue)
                                          : boundText(reference.getMinValue(), kDescendingMinValue)},
                {L"LowerBound", ascending ? boundText(reference.getMinValue(), kAscendingMinValue)
                                          : boundText(reference.getMaxValue(), kDescendingMaxValue)},
                {L"SeqName", seqName},
                {L"CreateStmt", sql::quoteLiteral(create.str())},
            };
            util::expandTemplate(out, kSequenceRebuildTemplate, parameters);
        }

        writeWheneverSqlError(out, context.whenever, false, false);
        writeObjectGrants(out, schema::DdlPrivColl::build(reference.getGrants()));
        generator_->setIdentMap(nullptr);
        connectToSchema(out, oldOwner, *generator_);
        generator_->writeDropSequenceByName(out, oldOwner, temporary);
    }
}

void DbBrenix::writeSequenceAlterSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    for (const SequenceDelta* delta : lists_.modifySequences) {
        const schema::Sequence& reference = *delta->getNew();
        if (const unsigned clauses = getSequenceAlterations(*delta); clauses != 0) {
            connectToSchema(out, reference.getSchemaName(schemaMappings_), *generator_);
            writeWheneverSqlError(out, context.whenever, true, false);
            generator_->writeAlterSequence(out, reference, clauses);
        }
        if (delta->getGrantsDelta() != nullptr) {
            // The revokes came earlier; every grant of the reference sequence is written.
            writeWheneverSqlError(out, context.whenever, false, false);
            writeObjectGrants(out, schema::DdlPrivColl::build(reference.getGrants()));
        }
    }
}

} // namespace orvo::delta
