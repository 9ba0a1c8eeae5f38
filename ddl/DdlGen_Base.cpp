// The common state, options and dialect-neutral writers of every generator.
#include "ddl/DdlGen_Base.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/util/CaseWriter.h"
#include "foundation/util/CharClass.h"
#include "foundation/util/Template.h"
#include "foundation/util/Utf16.h"
#include "schema/ColumnList.h"
#include "schema/ColumnNameObject.h"
#include "schema/ColumnObject.h"
#include "schema/NestedColumnObject.h"
#include "schema/QualMemberName.h"
#include "schema/TableColumn.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace orvo::schema {

namespace {

// Lengths are counted in UTF-16 units, so a character outside the Basic Multilingual Plane counts
// as two even where one wchar_t holds it.
int textLength(const wchar_t* text, std::size_t count)
{
    return static_cast<int>(util::utf16Length(text, count));
}

// True when every character may stand in a SQL*Plus substitution variable name.
bool isTemplateSafe(const sql::Identifier& owner)
{
    // The first character outside the set decides: A&B is refused at the ampersand, and
    // writeSchemaPrefix then writes the owner through writeIdentifier instead of the template.
    for (const wchar_t ch : owner) {
        if (!util::isLetter(ch) && !util::isDigit(ch) && ch != L'_' && ch != L'$' && ch != L'#')
            return false;
    }
    return true;
}

// The usual entries of a key's list, a table's own column or a plain column name, are never nested: the exact
// class is looked at first, since a failing dynamic_cast searches the whole hierarchy.
const NestedColumnObject* asNestedColumn(const ColumnObject* entry)
{
    // typeid compares exact classes, so a class derived from one of these two still reaches the
    // dynamic_cast. The entry must not be null, because typeid on a dereferenced null pointer
    // throws; both callers skip empty positions first.
    const std::type_info& type = typeid(*entry);
    if (type == typeid(TableColumn) || type == typeid(ColumnNameObject))
        return nullptr;
    return dynamic_cast<const NestedColumnObject*>(entry);
}

} // namespace

// Only the pointer to the schema map is kept, so the map has to outlive its use by the generator.
// Null means that owners are written under their own names.
DdlGen_Base::DdlGen_Base(const DdlOptions& options, const IdentMap* schemaMap)
    : options_(options), statementTerminator_(L";\n\n"), blockTerminator_(L"/\n\n"), identMap_(schemaMap),
      linkPasswordTemplate_(L"&Zfywy_Tmfy_Itzlgdpr"), authPasswordTemplate_(L"&Vwykn_Cfgk_Bwhznjqv")
{
    // Called from the constructor, so this is always the base class's own setPrettyPrint.
    setPrettyPrint(true);
}

// The map pointer is copied, not the map, so the copy and its source follow the same map until one
// of them gets another through setIdentMap.
DdlGen_Base::DdlGen_Base(const DdlGen_Base& other) = default;

DdlGen_Base::~DdlGen_Base() = default;

// Options.

bool DdlGen_Base::setCurrentSchema(const sql::Identifier& schema)
{
    // The result tells the caller whether the schema really changed; asking for the schema that is
    // already current does nothing and returns false.
    if (isCurrentSchema(schema))
        return false;
    // Both fields are set together, so that no alias matched against the former schema remains.
    currentSchema_ = schema;
    currentSchemaAlias_ = schema;
    return true;
}

// Like the setters below, this drops the keys remembered in writtenCreates_, so that nothing
// recorded under the old setting is matched under the new one. A new setter that changes the
// generated text needs the same step.
void DdlGen_Base::setIdentMap(const IdentMap* map)
{
    writtenCreates_.keys.clear();
    identMap_ = map;
}

// Switching off sets the indent width to -1, and switching on again does not bring the earlier
// width back. After setIndentWidth(4), off and on, the width is -1 until setIndentWidth is called
// once more.
void DdlGen_Base::setPrettyPrint(bool on)
{
    writtenCreates_.keys.clear();
    prettyPrint_ = on;
    if (!on)
        indentWidth_ = -1;
}

// A width given while pretty printing is off is dropped, not saved for later, so
// setPrettyPrint(true) has to come first.
void DdlGen_Base::setIndentWidth(int width)
{
    writtenCreates_.keys.clear();
    if (prettyPrint_)
        indentWidth_ = width;
}

// Only the two spelling styles are taken over; anything else in options_ keeps the value passed to
// the constructor.
void DdlGen_Base::setOptions(const DdlOptions& options)
{
    writtenCreates_.keys.clear();
    options_.identifierStyle = options.identifierStyle;
    options_.keywordStyle = options.keywordStyle;
}

// The text goes out exactly as given, line breaks included. A caller who wants a blank line
// between statements has to include it, as the default of a semicolon and two line breaks does.
void DdlGen_Base::setStatementTerminator(const std::wstring& text)
{
    writtenCreates_.keys.clear();
    statementTerminator_ = text;
}

// writeBlockEnd puts no line break before this text. SQL*Plus recognises the slash only on a line
// of its own, so the writer of the block has to end its last line first.
void DdlGen_Base::setBlockTerminator(const std::wstring& text)
{
    writtenCreates_.keys.clear();
    blockTerminator_ = text;
}

// The mode decides in writeSchemaPrefix and writeQualifiedName whether an owner is written as a
// name, through the template or not at all.
void DdlGen_Base::setSchemaPrefixMode(SchemaPrefixMode mode)
{
    writtenCreates_.keys.clear();
    schemaPrefixMode_ = mode;
}

// The template is used by the two template modes only; while it is empty, these modes write no
// prefix.
void DdlGen_Base::setSchemaPrefixTemplate(const std::wstring& text)
{
    writtenCreates_.keys.clear();
    schemaPrefixTemplate_ = text;
}

void DdlGen_Base::setLengthSemantics(int semantics)
{
    writtenCreates_.keys.clear();
    lengthSemantics_ = semantics;
}

// Capabilities: the dialect-neutral answers, which the MySQL and SQL-92 generators keep.

bool DdlGen_Base::canAddColumn() const
{
    return false;
}
// The answers do not derive from one another: a generator that overrides canAddColumn still
// answers false here until it overrides this method too.
bool DdlGen_Base::canAddColumns() const
{
    return false;
}
bool DdlGen_Base::canAddColumnWithDefault() const
{
    return false;
}
bool DdlGen_Base::canAddNotNullColumn() const
{
    return false;
}
bool DdlGen_Base::canSetNotNullState() const
{
    return false;
}
bool DdlGen_Base::canDropColumn() const
{
    return false;
}
bool DdlGen_Base::canDropColumns() const
{
    return false;
}
bool DdlGen_Base::canDropColumnCascade() const
{
    return false;
}
bool DdlGen_Base::canSetColumnUnused() const
{
    return false;
}
bool DdlGen_Base::canRenameColumn() const
{
    return false;
}
bool DdlGen_Base::canRenameClusteredColumn() const
{
    return false;
}
bool DdlGen_Base::canReorderColumns() const
{
    return false;
}
bool DdlGen_Base::canAlterColumnType() const
{
    return false;
}
// Adding, altering and dropping the default of an ordinary column are the only capabilities
// answered with true in this class. The clustered-column counterparts below are separate questions
// and stay false.
bool DdlGen_Base::canAddColumnDefault() const
{
    return true;
}
bool DdlGen_Base::canAlterColumnDefault() const
{
    return true;
}
bool DdlGen_Base::canDropColumnDefault() const
{
    return true;
}
bool DdlGen_Base::canAddClusteredColumnDefault() const
{
    return false;
}
bool DdlGen_Base::canAlterClusteredColumnDefault() const
{
    return false;
}
bool DdlGen_Base::canDropClusteredColumnDefault() const
{
    return false;
}
bool DdlGen_Base::isReservedCapability31() const
{
    return false;
}
bool DdlGen_Base::canRenameDatabaseLink() const
{
    return false;
}
bool DdlGen_Base::isReservedCapability33() const
{
    return false;
}
bool DdlGen_Base::canRenameLibrary() const
{
    return false;
}
bool DdlGen_Base::canRenameSynonym() const
{
    return false;
}
bool DdlGen_Base::canRenameSequence() const
{
    return false;
}
bool DdlGen_Base::canRenameCluster() const
{
    return false;
}
bool DdlGen_Base::canRenameTable() const
{
    return false;
}
bool DdlGen_Base::canRenameView() const
{
    return false;
}
bool DdlGen_Base::canRenameMatView() const
{
    return false;
}
bool DdlGen_Base::canRenameIndex() const
{
    return false;
}
bool DdlGen_Base::canRenameConstraint() const
{
    return false;
}
bool DdlGen_Base::canRenameTrigger() const
{
    return false;
}
bool DdlGen_Base::canRenameProgramUnit() const
{
    return false;
}
bool DdlGen_Base::canRenameUdt() const
{
    return false;
}
bool DdlGen_Base::canAddNotNullConstraint() const
{
    return false;
}
bool DdlGen_Base::canDropNotNullConstraint() const
{
    return false;
}
bool DdlGen_Base::canDropNotNullByIdentity() const
{
    return false;
}
bool DdlGen_Base::canDropCheckConstraint() const
{
    return false;
}
bool DdlGen_Base::canDropPrimaryKey() const
{
    return false;
}
bool DdlGen_Base::canDropPrimaryKeyByIdentity() const
{
    return false;
}
bool DdlGen_Base::canDropUniqueKey() const
{
    return false;
}
bool DdlGen_Base::canDropUniqueKeyByIdentity() const
{
    return false;
}
bool DdlGen_Base::canDropForeignKey() const
{
    return false;
}
bool DdlGen_Base::canAlterNotNullState() const
{
    return false;
}
bool DdlGen_Base::canAlterNotNullByIdentity() const
{
    return false;
}
bool DdlGen_Base::canAlterCheckState() const
{
    return false;
}
bool DdlGen_Base::canAlterPrimaryKeyState() const
{
    return false;
}
bool DdlGen_Base::canAlterPrimaryKeyByIdentity() const
{
    return false;
}
bool DdlGen_Base::canAlterUniqueKeyState() const
{
    return false;
}
bool DdlGen_Base::canAlterUniqueKeyByIdentity() const
{
    return false;
}
bool DdlGen_Base::canAlterForeignKeyState() const
{
    return false;
}
bool DdlGen_Base::canAlterUpdateRule() const
{
    return false;
}
bool DdlGen_Base::canAlterDeleteRule() const
{
    return false;
}
bool DdlGen_Base::canAlterMatchType() const
{
    return false;
}
bool DdlGen_Base::canAlterNotNullDeferrability() const
{
    return false;
}
bool DdlGen_Base::canAlterCheckDeferrability() const
{
    return false;
}
bool DdlGen_Base::canAlterPrimaryKeyDeferrability() const
{
    return false;
}
bool DdlGen_Base::canAlterUniqueKeyDeferrability() const
{
    return false;
}
bool DdlGen_Base::canAlterForeignKeyDeferrability() const
{
    return false;
}
bool DdlGen_Base::canAlterNotNullInitialState() const
{
    return false;
}
bool DdlGen_Base::canAlterCheckInitialState() const
{
    return false;
}
bool DdlGen_Base::canAlterPrimaryKeyInitialState() const
{
    return false;
}
bool DdlGen_Base::canAlterUniqueKeyInitialState() const
{
    return false;
}
bool DdlGen_Base::canAlterForeignKeyInitialState() const
{
    return false;
}
bool DdlGen_Base::canRebuildIndex() const
{
    return false;
}
bool DdlGen_Base::canDisableUniqueKeyCascade() const
{
    return false;
}
bool DdlGen_Base::canDropUniqueKeyCascade() const
{
    return false;
}
bool DdlGen_Base::canDropTableCascade() const
{
    return false;
}
bool DdlGen_Base::canDropClusterIncludingTables() const
{
    return false;
}
bool DdlGen_Base::canDropClusterCascade() const
{
    return false;
}
bool DdlGen_Base::canModifyUdt() const
{
    return false;
}
bool DdlGen_Base::canKeepSupportingIndex() const
{
    return false;
}
bool DdlGen_Base::canNameSupportingIndex() const
{
    return false;
}
bool DdlGen_Base::canQualifySupportingIndex() const
{
    return false;
}
bool DdlGen_Base::canDirectLoadInsert() const
{
    return false;
}
bool DdlGen_Base::canDropUniqueKeyWithForeignIndex() const
{
    return false;
}
bool DdlGen_Base::canDropKeyWithoutDisable() const
{
    return false;
}
// Target description and option getters.

int DdlGen_Base::getMaxIdentifierLength() const
{
    // Zero is no usable length, so a caller that shortens names to this value has to test for it
    // first.
    return 0;
}

// The reference points to the generator's own options, so it shows later setOptions calls and is
// valid only as long as the generator lives.
const DdlOptions& DdlGen_Base::getOptions() const
{
    return options_;
}

// A match also stores the name as the alias, which is why the method is not const; a mismatch
// changes nothing. Together with setCurrentSchema this keeps the alias equal to the current
// schema.
bool DdlGen_Base::matchesCurrentSchema(const sql::Identifier& name)
{
    if (!(name == currentSchema_))
        return false;
    currentSchemaAlias_ = name;
    return true;
}

const sql::Identifier& DdlGen_Base::getCurrentSchema() const
{
    return currentSchema_;
}

// May return null, which the name writers take to mean that owners are not mapped.
const IdentMap* DdlGen_Base::getIdentMap() const
{
    return identMap_;
}

SchemaPrefixMode DdlGen_Base::getSchemaPrefixMode() const
{
    return schemaPrefixMode_;
}

int DdlGen_Base::getLengthSemantics() const
{
    return lengthSemantics_;
}

const std::wstring& DdlGen_Base::getStatementTerminator() const
{
    return statementTerminator_;
}

// Terminators.

void DdlGen_Base::writeStatementEnd(std::wostream& out)
{
    util::writeText(out, statementTerminator_);
}

void DdlGen_Base::writeBlockEnd(std::wostream& out)
{
    out << blockTerminator_;
}

// Keywords and names.

namespace {

// Returns the length in UTF-16 units, which callers can add up to follow the column. The text is
// first cased directly into the stream's buffer; if there is no room or placeCasedAscii refuses
// the text, nothing has been committed and the general writer starts again from the first
// character.
int writeCasedKeyword(std::wostream& out, int keywordStyle, const wchar_t* text, std::size_t count)
{
    // A keyword is ASCII: it goes straight into the put area, cased on the way.
    if (wchar_t* const target = util::reservePut(out, count)) {
        if (util::placeCasedAscii(target, keywordStyle, text, count)) {
            util::commitPut(out, target + count);
            return static_cast<int>(count);
        }
    }
    // A write that went through counts the units itself.
    const std::size_t units = util::writeCased(out, keywordStyle, text, text + count);
    // With no units reported or a stream in a failed state, the length is computed from the text,
    // so the result does not depend on the state of the stream.
    return units != 0 && out.good() ? static_cast<int>(units) : textLength(text, count);
}

} // namespace

// Null writes nothing and counts as 0, so an optional keyword can be passed on without a test.
int DdlGen_Base::writeKeyword(std::wostream& out, const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    return writeCasedKeyword(out, options_.keywordStyle, text, std::char_traits<wchar_t>::length(text));
}

int DdlGen_Base::writeKeyword(std::wostream& out, const std::wstring& text)
{
    return writeCasedKeyword(out, options_.keywordStyle, text.data(), text.size());
}

// Meant for a piece of a longer text: count sets the end, so no terminating zero is needed. Unlike
// the pointer overload of writeKeyword, this one does not test for null.
int DdlGen_Base::writeKeywordText(std::wostream& out, const wchar_t* text, std::size_t count)
{
    return writeCasedKeyword(out, options_.keywordStyle, text, count);
}

// The caller has to supply the text in upper case. The lower and as-written styles both turn it to
// lower case; any other style sends it out unchanged, with no conversion to upper case.
int DdlGen_Base::writeUpperText(std::wostream& out, const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    const std::size_t count = std::char_traits<wchar_t>::length(text);
    if (options_.keywordStyle == DdlOptions::kKeywordLower || options_.keywordStyle == DdlOptions::kKeywordAsWritten)
        util::writeLower(out, text, text + count);
    else
        out.write(text, static_cast<std::streamsize>(count));
    return textLength(text, count);
}

// With this answer placeIdentifierSlowly and writeIdentifier quote a name whatever the identifier
// style says. A dialect overrides it to let its ordinary names go out bare.
bool DdlGen_Base::isPlainIdentifier(const sql::Identifier&) const
{
    return false;
}

// Places the name at target, which needs room for size() + 2 characters, and returns the end. Null
// means that the stream writers must take over: for a control character, an embedded quote, a
// non-ASCII name in lower style or the initial-capitals style. In those cases written is
// unchanged, and the caller must not commit what it reserved.
wchar_t* DdlGen_Base::placeIdentifierSlowly(wchar_t* target, const sql::Identifier& name, int& written) const
{
    // A name the safe-name check refuses is left to writeIdentifier, which refuses it.
    if (name.hasControl())
        return nullptr;
    const bool quoted = options_.identifierStyle == DdlOptions::kIdentifierQuoted || !isPlainIdentifier(name);
    if (quoted) {
        // An embedded quote has to be doubled, which can need more than the two extra characters
        // that callers reserve.
        if (std::wstring_view(name.begin(), name.size()).find(quoteChar_) != std::wstring_view::npos)
            return nullptr;
        *target = quoteChar_;
        target = util::placeText(target + 1, name.begin(), name.size());
        *target = quoteChar_;
        // The pointer advances by size(), the count by length() and the two quotes: a quoted COL
        // adds 3 + 2 = 5.
        written += static_cast<int>(name.length()) + 2;
        return target + 1;
    }
    switch (options_.identifierStyle) {
    case DdlOptions::kIdentifierLower:
        // placeLowerAscii covers ASCII only; other letters are left to util::writeLower in
        // writeIdentifier.
        if (!name.isAscii())
            return nullptr;
        target = util::placeLowerAscii(target, name.begin(), name.size());
        break;
    case DdlOptions::kIdentifierInitCaps:
        return nullptr;
    default:
        target = util::placeText(target, name.begin(), name.size());
        break;
    }
    written += static_cast<int>(name.length());
    return target;
}

// Tries the stream's buffer first, then a bare name in the configured style, then a quoted one.
// The result counts the quotes, so EMP gives 3 when bare and 5 when quoted.
int DdlGen_Base::writeIdentifier(std::wostream& out, const sql::Identifier& name)
{
    // The usual name goes straight into the stream's put area; the writers below handle the rest.
    if (wchar_t* const target = util::reservePut(out, name.size() + 2)) {
        // The count is local to the attempt: if placeIdentifier refuses the name, both the count
        // and the uncommitted characters are abandoned, and the code below writes the name from
        // its beginning.
        int written = 0;
        if (const wchar_t* const end = placeIdentifier(target, name, written)) {
            util::commitPut(out, end);
            return written;
        }
    }
    // Every name any writer puts into a script comes here or is placed above: none holds a control character.
    requireSafeName("DdlGen_Base::writeIdentifier", name);
    const int length = static_cast<int>(name.length());
    if (options_.identifierStyle != DdlOptions::kIdentifierQuoted && isPlainIdentifier(name)) {
        switch (options_.identifierStyle) {
        case DdlOptions::kIdentifierLower:
            util::writeLower(out, name.begin(), name.end());
            break;
        case DdlOptions::kIdentifierInitCaps:
            util::writeInitCap(out, name.begin(), name.end());
            break;
        default:
            util::writeText(out, name.begin(), name.size());
            break;
        }
        return length;
    }
    // Names come from snapshot files and live databases: an embedded quote character is doubled so
    // that it cannot end the quoted name early. A name with no quote goes out with its quotes in one write.
    int written = length + 2;
    // Room for 128 characters and two quotes. A longer name takes the loop below even if it
    // contains no quote.
    wchar_t block[130];
    if (name.size() <= 128 &&
        std::wstring_view(name.begin(), name.size()).find(quoteChar_) == std::wstring_view::npos) {
        block[0] = quoteChar_;
        std::char_traits<wchar_t>::copy(block + 1, name.begin(), name.size());
        block[name.size() + 1] = quoteChar_;
        util::writeText(out, block, name.size() + 2);
        return written;
    }
    util::writeText(out, &quoteChar_, 1);
    const wchar_t* run = name.begin();
    // Doubling works by overlapping runs. For A"B with a double quote as quote character, the
    // opening quote is out already; the loop writes A", the last run starts at that same quote and
    // writes "B, and the closing quote follows. The result is "A""B" with a count of 3 + 2 + 1 =
    // 6.
    for (const wchar_t* ch = name.begin(); ch != name.end(); ++ch) {
        if (*ch == quoteChar_) {
            // Through the quote; the next run starts with it again.
            util::writeText(out, run, static_cast<std::size_t>(ch + 1 - run));
            run = ch;
            ++written;
        }
    }
    util::writeText(out, run, static_cast<std::size_t>(name.end() - run));
    util::writeText(out, &quoteChar_, 1);
    return written;
}

// Writes the owner without the dot and returns 0 when no prefix belongs there, which is how
// writeQualifiedName knows to leave the dot out. The owner is mapped before it is compared, so the
// current schema has to be set to the mapped name, not the original one.
int DdlGen_Base::writeSchemaPrefix(std::wostream& out, const sql::Identifier& owner)
{
    const sql::Identifier& mapped = identMap_ != nullptr ? sql::mapIdentifier(owner, identMap_) : owner;
    const bool isCurrent = isCurrentSchema(mapped);
    switch (schemaPrefixMode_) {
    case SchemaPrefixMode::OtherSchemas:
        return isCurrent ? 0 : writeIdentifier(out, mapped);
    case SchemaPrefixMode::Always:
        return writeIdentifier(out, mapped);
    // The two template modes differ only here: this one leaves out the current schema, the other
    // goes on to the template for it too.
    case SchemaPrefixMode::TemplateOtherSchemas:
        if (isCurrent)
            return 0;
        break;
    case SchemaPrefixMode::TemplateAlways:
        break;
    default:
        return 0;
    }
    if (schemaPrefixTemplate_.empty())
        return 0;
    // The owner goes into the template unquoted, typically into a SQL*Plus variable name; a name
    // with other characters could change the script, so it is written as a quoted name instead.
    if (mapped == sql::SYS() || !isTemplateSafe(mapped))
        return writeIdentifier(out, mapped);
    // Reached only for an owner other than SYS whose characters all passed isTemplateSafe. The
    // count comes from the expanded text, so a template that expands to nothing yields 0 and no
    // dot follows.
    const util::paramMap params{{L"OWNER", mapped.toString()}};
    return static_cast<int>(util::expandTemplate(out, schemaPrefixTemplate_, params));
}

// Writes "owner.name" or the name alone, and returns the length including the dot. The direct path
// for the two plain modes and the general path at the end must agree on the text, so a change to
// the prefix rules in writeSchemaPrefix has to be repeated here.
int DdlGen_Base::writeQualifiedName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name)
{
    // Prefix modes 1 and 2 write the owner as a name, or nothing for the current schema in mode 1: decided
    // here, so that "owner.name" goes into the put area in one piece.
    if (schemaPrefixMode_ == SchemaPrefixMode::OtherSchemas || schemaPrefixMode_ == SchemaPrefixMode::Always) {
        // Most scripts set no map: the owner is the name, without a call to find it.
        const sql::Identifier& mapped = identMap_ != nullptr ? sql::mapIdentifier(owner, identMap_) : owner;
        if (schemaPrefixMode_ == SchemaPrefixMode::OtherSchemas && isCurrentSchema(mapped))
            return writeIdentifier(out, name);
        // The 5 covers two quotes for each name and the dot: HR and EMP need at most 2 + 3 + 5 =
        // 10 characters, exactly the length of "HR"."EMP".
        if (wchar_t* const target = util::reservePut(out, mapped.size() + name.size() + 5)) {
            // Starts at 1 for the dot; placeIdentifier adds the length of each name.
            int written = 1;
            wchar_t* end = placeIdentifier(target, mapped, written);
            if (end != nullptr) {
                *end = L'.';
                end = placeIdentifier(end + 1, name, written);
            }
            // Owner and name are committed together or not at all. If either is refused, the
            // general path below writes both, so the owner cannot appear twice.
            if (end != nullptr) {
                util::commitPut(out, end);
                return written;
            }
        }
    }
    // The dot depends on the count, not on the mode, because only writeSchemaPrefix knows whether
    // something was written.
    int written = writeSchemaPrefix(out, owner);
    if (written > 0) {
        util::writeText(out, L".", 1);
        ++written;
    }
    return written + writeIdentifier(out, name);
}

int DdlGen_Base::writeQualifiedName(std::wostream& out, const sql::QualifiedName& name)
{
    return writeQualifiedName(out, name.getSchema(), name.getName());
}

// Each segment is written as an identifier of its own, so quotes never enclose the dots. Bare
// ADDRESS.CITY has a member count of 1 and returns 7 + 1 + 4 = 12; a path without members is just
// its name.
int DdlGen_Base::writeMemberPath(std::wostream& out, const QualMemberName& path)
{
    int written = writeIdentifier(out, path.getName());
    for (unsigned depth = 1; depth <= path.getMemberCount(); ++depth) {
        util::writeText(out, L".", 1);
        written += 1 + writeIdentifier(out, path.getNameSegment(static_cast<int>(depth)));
    }
    return written;
}

// Writes the names without surrounding parentheses. Layout 1 with pretty printing puts each name
// on its own line; otherwise a comma and a blank separate them, with wraps if a right margin is
// given. The same separators are built in appendColumnNameList, so a change to them belongs in
// both methods.
void DdlGen_Base::writeColumnNameList(std::wostream& out, const ColumnList& columns, int startColumn, int layout,
                                      int rightMargin)
{
    // Without a wrap at the margin, where a name's length decides its separator, each name and separator goes
    // straight into the stream; the separator is the same before every name but the first.
    const bool wrapsAtMargin = prettyPrint_ && layout != 1 && rightMargin != 0;
    const std::size_t separatorBlanks = static_cast<std::size_t>(std::max(startColumn - 2, 0));
    constexpr std::size_t kSeparatorRoom = 64;
    if (wrapsAtMargin || separatorBlanks + 3 > kSeparatorRoom || !util::isPlainStream(out)) {
        // Here the list is assembled in memory first, because wrapping needs to take a name back
        // and put a separator before it.
        ColumnLine line(*this);
        appendColumnNameList(line, columns, startColumn, layout, rightMargin);
        line.writeTo(out);
        return;
    }
    wchar_t separator[kSeparatorRoom];
    std::size_t separatorLength = 2;
    if (!prettyPrint_ || layout != 1) {
        separator[0] = L',';
        separator[1] = L' ';
    } else if (trailingCommas_) {
        separator[0] = L',';
        separator[1] = L'\n';
        std::char_traits<wchar_t>::assign(separator + 2, separatorBlanks + 2, L' ');
        separatorLength = separatorBlanks + 4;
    } else {
        separator[0] = L'\n';
        std::char_traits<wchar_t>::assign(separator + 1, separatorBlanks, L' ');
        separator[separatorBlanks + 1] = L',';
        separator[separatorBlanks + 2] = L' ';
        separatorLength = separatorBlanks + 3;
    }
    bool first = true;
    const unsigned count = columns.getColumnCount();
    // Column positions count from 1, so the last one is count itself. The flag first changes only
    // when an entry is found, so empty positions at the start leave no stray separator.
    for (unsigned id = 1; id <= count; ++id) {
        const ColumnObject* const entry = columns.entryAt(id);
        if (entry == nullptr)
            continue; // an empty position
        const NestedColumnObject* nested = asNestedColumn(entry);
        const std::size_t lead = first ? 0 : separatorLength;
        first = false;
        // The usual name goes into the put area with its separator in one piece.
        if (nested == nullptr) {
            const sql::Identifier& name = entry->getName();
            if (wchar_t* const target = util::reservePut(out, lead + name.size() + 2)) {
                // If the name is refused, the separator placed before it is not committed either,
                // and the stream writers below write both again.
                int written = 0;
                if (wchar_t* const end = placeIdentifier(util::placeText(target, separator, lead), name, written)) {
                    util::commitPut(out, end);
                    continue;
                }
            }
        }
        if (lead != 0)
            util::writeText(out, separator, lead);
        // A nested column is written as its whole dotted path; its own name alone would not
        // identify the member.
        if (nested != nullptr)
            writeMemberPath(out, nested->getQualMemberName());
        else
            writeIdentifier(out, entry->getName());
    }
}

// Builds the same list in a ColumnLine, which can be cut back, and so also handles wrapping at the
// right margin. It appends to whatever the line already holds; startColumn tells where the first
// name stands.
void DdlGen_Base::appendColumnNameList(ColumnLine& line, const ColumnList& columns, int startColumn, int layout,
                                       int rightMargin)
{
    const bool wrapsAtMargin = prettyPrint_ && layout != 1 && rightMargin != 0;
    const bool breaksEveryName = prettyPrint_ && layout == 1;
    // The separator is right-aligned at the start column, its blanks first.
    const int separatorBlanks = std::max(startColumn - 2, 0);
    // Both comma styles align the names. With start column 6, the trailing style writes a comma, a
    // line break and 6 blanks; the leading style writes a line break, 4 blanks, a comma and a
    // blank. Either way the name follows 6 characters.
    const auto appendLineBreak = [&] {
        if (trailingCommas_) {
            line.append(L",\n", 2);
            line.appendBlanks(separatorBlanks + 2);
        } else {
            line.append(L"\n", 1);
            line.appendBlanks(separatorBlanks);
            line.append(L", ", 2);
        }
    };
    bool first = true;
    int column = startColumn;
    const unsigned count = columns.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        const ColumnObject* const entry = columns.entryAt(id);
        if (entry == nullptr)
            continue; // an empty position
        const NestedColumnObject* nested = asNestedColumn(entry);
        const auto appendName = [&] {
            return nested != nullptr ? line.appendMemberPath(nested->getQualMemberName())
                                     : line.appendIdentifier(entry->getName());
        };
        // Without a margin the length returned by appendName is not needed, so the separator can
        // go out before the name and the column is not tracked.
        if (!wrapsAtMargin) {
            if (first)
                first = false;
            else if (breaksEveryName)
                appendLineBreak();
            else
                line.append(L", ", 2);
            appendName();
            continue;
        }
        // Only a wrap at the right margin needs a name's length before its separator: the name is placed first
        // and moved behind the separator.
        const std::size_t nameAt = line.view().size();
        const int length = appendName();
        // This has to be a copy: the view looks into the line's own buffer, which truncate and the
        // appends below change.
        const std::wstring name(line.view().substr(nameAt));
        line.truncate(nameAt);
        // With start column 6, margin 20 and names of 5 characters, the first name ends at 11. The
        // second fits, as 11 + 5 + 2 = 18, and ends at 18. The third would reach 25, so it wraps
        // and ends at 11 again. A name wider than the margin is still written, on a line it
        // starts.
        if (first) {
            first = false;
            column = startColumn;
        } else if (column + length + 2 > rightMargin) {
            appendLineBreak();
            column = startColumn;
        } else {
            line.append(L", ", 2);
            column += 2;
        }
        line.append(name.data(), name.size());
        // Added after all three branches, so column again marks the end of the last name when the
        // next one is tested.
        column += length;
    }
}

// Operations not written yet throw; the few that write nothing in every generator are empty.

void DdlGen_Base::writeAlterDirectory(std::wostream&, const Directory&, const Directory&, unsigned) {}

void DdlGen_Base::writeAlterLibrary(std::wostream&, const Library&, const Library&, unsigned) {}

// Writes nothing, in keeping with canRenameDatabaseLink, which answers false in this class.
void DdlGen_Base::writeRenameDatabaseLink(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                          const sql::Identifier&)
{
}

// Writes nothing rather than throwing, so a foreign key can be written through this call in a
// dialect without the clause.
void DdlGen_Base::writeOnUpdateClause(std::wostream&, int, int) {}

// Empty for the same reason; canAlterMatchType answers false here too.
void DdlGen_Base::writeMatchClause(std::wostream&, int, int) {}

} // namespace orvo::schema
