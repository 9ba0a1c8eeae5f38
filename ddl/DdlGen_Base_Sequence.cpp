// The dialect-neutral sequence statements.
#include "ddl/DdlGen_Base.h"

#include "dbi/Number.h"
#include "ddl/DdlSequenceOptions.h"
#include "foundation/util/NumberText.h"
#include "schema/Sequence.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::schema {

// Builds CREATE and ALTER SEQUENCE text in one shared writer driven by a bit mask: with kCreate
// set, each option but the start value is always written, otherwise just those whose bit is set.
// The create and alter methods differ only in the mask, the indent and the start text they pass
// on. Drop and rename go to the shared statement writers instead. An unsafe name turns a create
// into a warning in the output, while an alter has its names checked by requireSafeNames before
// any text goes out.
void DdlGen_Base::writeSequenceStatement(std::wostream& out, int indent, const Sequence& sequence, unsigned mask,
                                         const std::wstring& startWith)
{
    const sql::Identifier& owner = sequence.getSchemaName(nullptr);
    const bool create = (mask & seqoption::kCreate) != 0;
    if (create && (!isSafeName(owner) || !isSafeName(sequence.getName()))) {
        writeUnsafeNameWarning(out, L"Sequence", owner, sequence.getName());
        return;
    }
    // For a create both names have passed by now, so this check matters for ALTER. It stands
    // before the first write so that no part of a statement is in the stream yet.
    requireSafeNames("DdlGen_Base::writeSequenceStatement", {&owner, &sequence.getName()});

    const auto wanted = [mask, create](unsigned bit) { return create || (mask & bit) != 0; };
    // Each option starts on a new line at the given indent. A negative indent turns that line
    // break into a single blank, which keeps ALTER on one line.
    const auto option = [this, &out, indent](const wchar_t* keyword) {
        writeNewLineIndent(out, indent);
        writeKeyword(out, keyword);
    };

    writeKeyword(out, create ? L"Create" : L"Alter");
    writeKeywordLiteral(out, L" sequence ");
    writeQualifiedName(out, owner, sequence.getName());

    // The sign of the increment picks the limits written for null bounds. An increment of -1 with
    // a null maximum gives "maxvalue -1", and an increment of 1 with a null minimum gives
    // "minvalue 1"; zero counts as ascending.
    const bool ascending = !(sequence.getIncrement() < dbi::Number(std::int32_t{0}));
    if (wanted(seqoption::kMinValue)) {
        option(L"minvalue ");
        if (sequence.getMinValue().isNull())
            out << (ascending ? L"1" : L"-99999999999999999999999999");
        else
            out << sequence.getMinValue().toString(L'.');
    }
    if (wanted(seqoption::kMaxValue)) {
        option(L"maxvalue ");
        if (sequence.getMaxValue().isNull())
            out << (ascending ? L"999999999999999999999999999" : L"-1");
        else
            out << sequence.getMaxValue().toString(L'.');
    }
    if (wanted(seqoption::kIncrement)) {
        option(L"increment by ");
        out << sequence.getIncrement().toString(L'.');
    }
    // The start value belongs to CREATE alone, and an empty text leaves the clause out.
    if (create && !startWith.empty()) {
        option(L"start with ");
        out << startWith;
    }
    if (wanted(seqoption::kCycle))
        option(sequence.isCycle() ? L"cycle" : L"nocycle");
    if (wanted(seqoption::kOrder))
        option(sequence.isOrder() ? L"order" : L"noorder");
    if (wanted(seqoption::kCache)) {
        // Zero has a keyword of its own, while a size of 20 gives "cache 20".
        if (sequence.getCacheSize() == 0) {
            option(L"nocache");
        } else {
            option(L"cache ");
            out << util::toString(sequence.getCacheSize());
        }
    }
    writeStatementEnd(out);
}

void DdlGen_Base::writeCreateSequence(std::wostream& out, const Sequence& sequence, const std::wstring& startWith)
{
    writeSequenceStatement(out, workingIndent(), sequence, seqoption::kCreate, startWith);
}

void DdlGen_Base::writeCreateSequenceStartingAt(std::wostream& out, const Sequence& sequence, const dbi::Number& start)
{
    writeSequenceStatement(out, workingIndent(), sequence, seqoption::kCreate, start.toString(L'.'));
}

// Starts from the last number when useLastNumber is nonzero and that number is not null, otherwise
// from the start value of the model. With a last number of 41 and a start of 1, a flag of 1 gives
// "start with 41" and a flag of 0 gives "start with 1".
void DdlGen_Base::writeCreateSequenceFromModel(std::wostream& out, const Sequence& sequence, int useLastNumber)
{
    const dbi::Number& start =
        useLastNumber != 0 && !sequence.getLastNumber().isNull() ? sequence.getLastNumber() : sequence.getStartWith();
    writeSequenceStatement(out, workingIndent(), sequence, seqoption::kCreate, start.toString(L'.'));
}

void DdlGen_Base::writeAlterSequence(std::wostream& out, const Sequence& sequence, unsigned options)
{
    // Always on one line, whatever the layout.
    writeSequenceStatement(out, -1, sequence, options, std::wstring());
}

void DdlGen_Base::writeDropSequence(std::wostream& out, const Sequence& sequence)
{
    writeDropSequenceByName(out, sequence.getSchemaName(nullptr), sequence.getName());
}

void DdlGen_Base::writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name)
{
    writeDropStatement(out, L"sequence", owner, name, nullptr);
}

void DdlGen_Base::renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                 const sql::Identifier& newName)
{
    // The RENAME text carries no schema and so acts on the current one. Another owner would make
    // it rename the wrong sequence or none, hence the exception before any output.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameSequence(): owner does not match current schema!");
    requireSafeNames("DdlGen_Base::renameSequence", {&oldName, &newName});
    writeRenameStatement(out, oldName, newName);
}

} // namespace orvo::schema
