/*
 * Builds the parser tables for the options document: which elements exist, which may nest in
 * which, and which attributes and values they accept. Elements and nesting are constant arrays,
 * while the attribute rows are derived from the option descriptions and completed with fixed extra
 * ones. getCompareOptsEltTable assembles them once and hands out the same table afterwards.
 * Element ids tie the arrays together, so a new element needs an id, a row, a place under a parent
 * and, if settings belong to it, a case in eltIdOf.
 */
#include "delta/CompareOptsEltTable.h"

#include "delta/CmpOptsDocumentElt.h"
#include "delta/CodeCompareElts.h"
#include "delta/CommonElts.h"
#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptsElt.h"
#include "delta/ObjectGroupElts.h"
#include "delta/TableGroupElts.h"
#include "foundation/xml/AttributeDef.h"
#include "foundation/xml/EltTable.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace orvo::delta {
namespace {

using XmlSaxParser::AttrDef;
using XmlSaxParser::AttributeDef;
using XmlSaxParser::ChildDef;
using XmlSaxParser::EltDef;
using XmlSaxParser::EltHandler;
using Group = CompareOptionGroup;
using Kind = CompareOptionKind;

// Constructs the handler in memory supplied by the caller, which must be at least as large as the
// size in the element's row and suitably aligned. The object is therefore ended by a destructor
// call, not by delete.
template <class Handler> EltHandler* createHandler(void* memory)
{
    return new (memory) Handler();
}

// Size and factory are taken from the same type, so a row cannot pair the size of one handler with
// the constructor of another.
template <class Handler> constexpr EltDef row(int id, const wchar_t* tag)
{
    return {id, tag, sizeof(Handler), &createHandler<Handler>};
}

// Two rows share the tag "columns" under different ids, so a tag alone does not identify an
// element; the parent has to settle it. The closing row reuses id 0, which is also the document's
// id, so its null tag sets it apart.
const EltDef kElements[] = {
    row<CmpOptsDocumentElt>(kCmpOptDocumentId, L"<DOCUMENT>"),
    row<CompareOptsElt>(kCompareOptionsId, L"compare-options"),
    row<ExactElt>(kCodeCompareExactId, L"code-compare-exact"),
    row<InExactElt>(kCodeCompareInexactId, L"code-compare-inexact"),
    row<SQLElt>(kCodeCompareSqlSyntaxId, L"code-compare-sql-syntax"),
    row<DirsElt>(kDirectoriesId, L"directories"),
    row<LibsElt>(kLibrariesId, L"libraries"),
    row<LnksElt>(kDatabaseLinksId, L"database-links"),
    row<SynsElt>(kSynonymsId, L"synonyms"),
    row<SeqsElt>(kSequencesId, L"sequences"),
    row<ClusElt>(kClustersId, L"clusters"),
    row<TabsElt>(kTablesId, L"tables"),
    row<TabColsElt>(kTableColumnsId, L"columns"),
    row<LobStorageElt>(kLobStorageId, L"lob-storage"),
    row<ExtTablesElt>(kExternalTablesId, L"external-tables"),
    row<ConsElt>(kConstraintsId, L"constraints"),
    row<NNsElt>(kNotNullConstraintsId, L"not-null-constraints"),
    row<CKsElt>(kCheckConstraintsId, L"check-constraints"),
    row<UKsElt>(kUniqueKeysId, L"unique-keys"),
    row<FKsElt>(kForeignKeysId, L"foreign-keys"),
    row<IdxsElt>(kIndexesId, L"indexes"),
    row<TrgsElt>(kTriggersId, L"triggers"),
    row<VwsElt>(kViewsId, L"views"),
    row<VwColsElt>(kViewColumnsId, L"columns"),
    row<MatVwsElt>(kMaterializedViewsId, L"materialized-views"),
    row<ProcsElt>(kProceduresId, L"procedures"),
    row<PkgsElt>(kPackagesId, L"packages"),
    row<UDTsElt>(kUdtsId, L"udts"),
    row<DeclElt>(kDeclId, L"decl"),
    row<BodyElt>(kBodyId, L"body"),
    row<CommonElt>(kCommonId, L"common"),
    row<PhysElt>(kPhysicalId, L"physical"),
    row<GrantsElt>(kGrantsId, L"grants"),
    {0, nullptr, 0, nullptr},
};

// Pairs of a parent and a child it allows. No parent may list both kTableColumnsId and
// kViewColumnsId, or the tag "columns" would be ambiguous below it. The first pair also has parent
// 0, so only both zeros together mark the end.
const ChildDef kChildren[] = {
    {kCmpOptDocumentId, kCompareOptionsId},
    {kCompareOptionsId, kClustersId},
    {kCompareOptionsId, kCommonId},
    {kCompareOptionsId, kConstraintsId},
    {kCompareOptionsId, kDatabaseLinksId},
    {kCompareOptionsId, kDirectoriesId},
    {kCompareOptionsId, kCodeCompareExactId},
    {kCompareOptionsId, kIndexesId},
    {kCompareOptionsId, kCodeCompareInexactId},
    {kCompareOptionsId, kLibrariesId},
    {kCompareOptionsId, kMaterializedViewsId},
    {kCompareOptionsId, kPackagesId},
    {kCompareOptionsId, kProceduresId},
    {kCompareOptionsId, kSequencesId},
    {kCompareOptionsId, kCodeCompareSqlSyntaxId},
    {kCompareOptionsId, kSynonymsId},
    {kCompareOptionsId, kTablesId},
    {kCompareOptionsId, kTriggersId},
    {kCompareOptionsId, kUdtsId},
    {kCompareOptionsId, kViewsId},
    {kDirectoriesId, kGrantsId},
    {kLibrariesId, kGrantsId},
    {kSequencesId, kGrantsId},
    {kProceduresId, kGrantsId},
    {kMaterializedViewsId, kGrantsId},
    {kPackagesId, kBodyId},
    {kPackagesId, kDeclId},
    {kPackagesId, kGrantsId},
    {kUdtsId, kBodyId},
    {kUdtsId, kDeclId},
    {kUdtsId, kGrantsId},
    {kTablesId, kConstraintsId},
    {kTablesId, kExternalTablesId},
    {kTablesId, kLobStorageId},
    {kTablesId, kTableColumnsId},
    {kTablesId, kGrantsId},
    {kConstraintsId, kCheckConstraintsId},
    {kConstraintsId, kForeignKeysId},
    {kConstraintsId, kNotNullConstraintsId},
    {kConstraintsId, kUniqueKeysId},
    {kViewsId, kViewColumnsId},
    {kViewsId, kGrantsId},
    {kCommonId, kGrantsId},
    {kCommonId, kPhysicalId},
    {0, 0},
};

// The value lists are handed on as bare pointers, so the null at the end is the only sign of their
// length.
const wchar_t* const kBool[] = {L"0", L"1", nullptr};
const wchar_t* const kLevels[] = {L"0", L"1", L"2", nullptr};
const wchar_t* const kTableIndexes[] = {L"NO", L"SOME", L"ALL", nullptr};
const wchar_t* const kSpaces[] = {L"MATCH ALL", L"IGNORE SPANS", L"IGNORE ALL", nullptr};
const wchar_t* const kBlockAttributes[] = {L"0", L"1",  L"2",  L"3",  L"4",  L"5",  L"6",  L"7",   L"8",
                                           L"9", L"10", L"11", L"12", L"13", L"14", L"15", nullptr};

/// Attributes that older files carry without a setting of their own in the table.
const AttrDef kExtraAttributes[] = {
    {kCompareOptionsId, L"version", AttributeDef::kImplied, nullptr, nullptr},
    {kCheckConstraintsId, L"include-orphans", AttributeDef::kDefault, L"0", kBool},
    {kUniqueKeysId, L"include-orphans", AttributeDef::kDefault, L"0", kBool},
    {kForeignKeysId, L"include-orphans", AttributeDef::kDefault, L"0", kBool},
    {kTableColumnsId, L"not-null-constraint", AttributeDef::kDefault, L"0", kBool},
    {kConstraintsId, L"name", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"columns", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"enabled-status", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"validated", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"deferability", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"initial-defer-state", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"bad", AttributeDef::kImplied, nullptr, kBool},
    {kConstraintsId, L"rely", AttributeDef::kImplied, nullptr, kBool},
    {kCommonId, L"comments", AttributeDef::kImplied, nullptr, kBool},
    {kCommonId, L"analyzed", AttributeDef::kImplied, nullptr, kBool},
    {kCommonId, L"monitoring", AttributeDef::kImplied, nullptr, kBool},
    {kGrantsId, L"include", AttributeDef::kDefault, L"0", kBool},
    {kGrantsId, L"grant-option", AttributeDef::kDefault, L"0", kBool},
};

/// The element of a setting's attribute, -1 for none. The decl and body settings of
/// user-defined types share the elements of the package ones.
int eltIdOf(Group group) noexcept
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a group is added. No case yields kConstraintsId or kGrantsId; their attributes come
    // from kExtraAttributes.
    switch (group) {
    case Group::Root:
        return kCompareOptionsId;
    case Group::Directories:
        return kDirectoriesId;
    case Group::Libraries:
        return kLibrariesId;
    case Group::DatabaseLinks:
        return kDatabaseLinksId;
    case Group::Synonyms:
        return kSynonymsId;
    case Group::Sequences:
        return kSequencesId;
    case Group::Clusters:
        return kClustersId;
    case Group::Tables:
        return kTablesId;
    case Group::TableColumns:
        return kTableColumnsId;
    case Group::LobStorage:
        return kLobStorageId;
    case Group::ExternalTables:
        return kExternalTablesId;
    case Group::NotNull:
        return kNotNullConstraintsId;
    case Group::Check:
        return kCheckConstraintsId;
    case Group::UniqueKey:
        return kUniqueKeysId;
    case Group::ForeignKey:
        return kForeignKeysId;
    case Group::Indexes:
        return kIndexesId;
    case Group::Triggers:
        return kTriggersId;
    case Group::Views:
        return kViewsId;
    case Group::ViewColumns:
        return kViewColumnsId;
    case Group::MatViews:
        return kMaterializedViewsId;
    case Group::Procedures:
        return kProceduresId;
    case Group::Packages:
        return kPackagesId;
    case Group::PackageDecl:
        return kDeclId;
    case Group::PackageBody:
        return kBodyId;
    case Group::Udts:
        return kUdtsId;
    case Group::Common:
        return kCommonId;
    case Group::Physical:
        return kPhysicalId;
    case Group::InExact:
        return kCodeCompareInexactId;
    case Group::SqlSyntax:
        return kCodeCompareSqlSyntaxId;
    // Returning an id here would add a second set of rows to decl and body, which PackageDecl and
    // PackageBody already fill. A setting in these two groups thus relies on the package group
    // declaring the same attribute name.
    case Group::UdtDecl:
    case Group::UdtBody:
    case Group::None:
        break;
    }
    return -1;
}

const wchar_t* const* valuesOf(Kind kind) noexcept
{
    switch (kind) {
    case Kind::Flag:
        return kBool;
    case Kind::Level:
        return kLevels;
    case Kind::TableIndexes:
        return kTableIndexes;
    case Kind::Spaces:
        return kSpaces;
    case Kind::BlockAttributes:
        return kBlockAttributes;
    // Of these three kinds buildAttributes lets only Storage through, so a Storage attribute is
    // declared without a list of allowed values.
    case Kind::Storage:
    case Kind::Grants:
    case Kind::Mode:
        break;
    }
    return nullptr;
}

/// The declarations of the settings' attributes, then the extra ones, then the end row.
std::vector<AttrDef> buildAttributes()
{
    std::vector<AttrDef> attributes;
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        const int eltId = eltIdOf(desc.group);
        // The test is for negative ids because 0 is a valid element id. Grants and Mode settings
        // get no row from their description, even when their group has an element.
        if (eltId < 0 || desc.kind == Kind::Grants || desc.kind == Kind::Mode)
            continue;
        // A description with an absent value becomes a defaulted attribute, one without it an
        // implied attribute. For example, a Flag in group Tables with the absent value "0" gives
        // kTablesId, its attribute name, kDefault, "0" and the list kBool.
        attributes.push_back({eltId, desc.attribute, desc.absent ? AttributeDef::kDefault : AttributeDef::kImplied,
                              desc.absent, valuesOf(desc.kind)});
    }
    attributes.insert(attributes.end(), std::begin(kExtraAttributes), std::end(kExtraAttributes));
    // The table receives only a pointer to these rows and no count, so this row has to stay last.
    attributes.push_back({0, nullptr, 0, nullptr, nullptr});
    return attributes;
}

} // namespace

const XmlSaxParser::EltTable& getCompareOptsEltTable()
{
    static std::once_flag built;
    static std::unique_ptr<XmlSaxParser::EltTable> table;
    // Threads that arrive during the build wait for it, so the dereference below finds a finished
    // table. If the build throws, the flag stays unset and the next call tries again.
    std::call_once(built, [] {
        // This vector is gone when the lambda returns, so the table must take what it needs from
        // the rows during construction and keep no pointer to them.
        const std::vector<AttrDef> attributes = buildAttributes();
        table = std::make_unique<XmlSaxParser::EltTable>(kElements, kChildren, attributes.data());
    });
    return *table;
}

} // namespace orvo::delta
