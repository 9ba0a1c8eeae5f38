/*
 * Defines the grammar of the snapshot format as three constant tables: the elements with their
 * handlers, the allowed parent and child pairs, and the attributes with their defaults and word
 * lists. Rows refer to each other by element id, because one tag can stand for several elements.
 * Each handler is wrapped in BoundedAttributes, which checks the length of the attribute values
 * before the handler's own beginElement runs. getSnapshotEltTable builds the lookup table from the
 * three arrays on first use and shares it afterwards; the other accessors expose the raw arrays,
 * each ended by a closing row.
 */
#include "snapshot/SnapshotEltTable.h"

#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltTable.h"
#include "snapshot/BitmapJoinCondElt.h"
#include "snapshot/BlockAttsElt.h"
#include "snapshot/CheckElt.h"
#include "snapshot/ClusterColElt.h"
#include "snapshot/ClusterElt.h"
#include "snapshot/ClusteredOrgElt.h"
#include "snapshot/ColumnElt.h"
#include "snapshot/CommentElt.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/DatabaseLinkElt.h"
#include "snapshot/DepElt.h"
#include "snapshot/DepGroupElt.h"
#include "snapshot/DirectoryElt.h"
#include "snapshot/DocumentElt.h"
#include "snapshot/DummyElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/ExternalLocElt.h"
#include "snapshot/ExternalOrgElt.h"
#include "snapshot/ForeignKeyElt.h"
#include "snapshot/FunctionElt.h"
#include "snapshot/GTTOrgElt.h"
#include "snapshot/GenericTextElt.h"
#include "snapshot/GrantElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/HeapOrgElt.h"
#include "snapshot/IndexColElt.h"
#include "snapshot/IndexElt.h"
#include "snapshot/IndexPartElt.h"
#include "snapshot/IndexPartingElt.h"
#include "snapshot/IndexSubpartElt.h"
#include "snapshot/IndexSubpartingElt.h"
#include "snapshot/IotOrgElt.h"
#include "snapshot/IotOverflowElt.h"
#include "snapshot/LOBPartElt.h"
#include "snapshot/LOBPartTmplElt.h"
#include "snapshot/LOBPartingElt.h"
#include "snapshot/LOBStorageElt.h"
#include "snapshot/LOBSubpartElt.h"
#include "snapshot/LeftOutElt.h"
#include "snapshot/LibraryElt.h"
#include "snapshot/MatViewElt.h"
#include "snapshot/NestedOrgElt.h"
#include "snapshot/NotNullElt.h"
#include "snapshot/ObjTableElt.h"
#include "snapshot/ParallelElt.h"
#include "snapshot/PkgBodyElt.h"
#include "snapshot/PkgBody_3_1Elt.h"
#include "snapshot/PkgElt.h"
#include "snapshot/PkgSpecElt.h"
#include "snapshot/PlacementElt.h"
#include "snapshot/PrimaryKeyElt.h"
#include "snapshot/ProcedureElt.h"
#include "snapshot/RefsConsElt.h"
#include "snapshot/RefsElt.h"
#include "snapshot/RefsTableElt.h"
#include "snapshot/RelTableElt.h"
#include "snapshot/RoleElt.h"
#include "snapshot/SQLDataTypeElt.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/SegAttsElt.h"
#include "snapshot/SequenceElt.h"
#include "snapshot/SourceElt.h"
#include "snapshot/StorageElt.h"
#include "snapshot/SubpartTmplElt.h"
#include "snapshot/SupportIndexElt.h"
#include "snapshot/SynonymElt.h"
#include "snapshot/TableColElt.h"
#include "snapshot/TableElt.h"
#include "snapshot/TableOrgElt.h"
#include "snapshot/TablePartElt.h"
#include "snapshot/TablePartingElt.h"
#include "snapshot/TableSubpartElt.h"
#include "snapshot/TableSubpartingElt.h"
#include "snapshot/TempOrgElt.h"
#include "snapshot/TempTableElt.h"
#include "snapshot/TriggerColElt.h"
#include "snapshot/TriggerElt.h"
#include "snapshot/UDTBodyElt.h"
#include "snapshot/UDTElt.h"
#include "snapshot/UDTSpecElt.h"
#include "snapshot/UniqueKeyElt.h"
#include "snapshot/UserDataTypeElt.h"
#include "snapshot/ViewColElt.h"
#include "snapshot/ViewElt.h"
#include "snapshot/XmlTableElt.h"

#include <cwchar>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace orvo::schema {
namespace {

using XmlSaxParser::AttrDef;
using XmlSaxParser::ChildDef;
using XmlSaxParser::EltDef;

// Every element's handler refuses an attribute value longer than the reader takes before its own handler reads
// the attributes (the parser refuses a much longer one before it is read whole).
template <class Handler> class BoundedAttributes final : public Handler {
public:
    // Hides Handler::create, so the object placed in memory is the wrapper and its beginElement
    // override takes effect. The memory must hold sizeof(BoundedAttributes<Handler>) bytes, which
    // row() records next to this function.
    static XmlSaxParser::EltHandler* create(void* memory) { return new (memory) BoundedAttributes(); }

    // Runs in place of the handler's own beginElement for each element in kElements, so the limit
    // on attribute values is kept in one place.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override
    {
        // The values are tested by position, so an attribute that the handler would not read is
        // checked too. A value of exactly kMaxTextLength characters passes; one more is refused
        // with the limit in the message. wcslen needs a terminated, non-null text at each position
        // below getLength().
        for (int idx = 0; idx < attributes.getLength(); ++idx)
            if (std::wcslen(attributes.getValue(idx)) > kMaxTextLength)
                failInElement(parser,
                              L"Text longer than " + std::to_wstring(kMaxTextLength) + L" characters within element ",
                              tag);
        // The qualified call goes to the handler's version directly; an unqualified one would be
        // virtual and call this override again without end.
        Handler::beginElement(parser, tag, attributes);
    }
};

// Ties an id and a tag to a handler class. Because the size and the creating function come from
// the same template argument, they cannot disagree, as they could if written by hand in each row.
// Being constexpr, it lets kElements be initialised before any dynamic initialisation runs at
// start-up.
template <class Handler> constexpr EltDef row(int id, const wchar_t* tag)
{
    return {id, tag, sizeof(BoundedAttributes<Handler>), &BoundedAttributes<Handler>::create};
}

// The id, not the tag, identifies an element: column appears six times, as 29 to 32, 34 and 35,
// each with its own handler, while GenericTextElt and DummyElt serve several ids. Handlers compare
// these numbers as literals, such as 38, 85 and 89 in PlacementElt and the cases in SegAttsElt, so
// an id changed here has to change there and in the two tables below. The tag of id 0 cannot occur
// in XML, as a name holds no angle brackets; it stands for the document. The closing row shares id
// 0, but its tag is null.
const EltDef kElements[] = {
    row<DocumentElt>(0, L"<DOCUMENT>"),
    row<DatabaseElt>(1, L"database-archive"),
    row<RoleElt>(2, L"role"),
    row<SchemaElt>(3, L"schema"),
    row<LeftOutElt>(96, L"left-out"),
    row<DirectoryElt>(4, L"directory"),
    row<LibraryElt>(5, L"library"),
    row<DatabaseLinkElt>(6, L"database-link"),
    row<SynonymElt>(7, L"synonym"),
    row<SequenceElt>(8, L"sequence"),
    row<ViewElt>(11, L"view"),
    row<MatViewElt>(12, L"materialized-view"),
    row<ClusterElt>(9, L"cluster"),
    row<TableElt>(10, L"table"),
    row<ViewColElt>(32, L"column"),
    row<ClusterColElt>(30, L"column"),
    row<TableColElt>(31, L"column"),
    row<SQLDataTypeElt>(80, L"sql-datatype"),
    row<UserDataTypeElt>(81, L"user-datatype"),
    row<FunctionElt>(15, L"function"),
    row<ProcedureElt>(16, L"procedure"),
    row<PkgElt>(17, L"package"),
    row<PkgBody_3_1Elt>(20, L"package-body"),
    row<PkgSpecElt>(18, L"specification"),
    row<PkgBodyElt>(19, L"body"),
    row<UDTElt>(21, L"udt"),
    row<UDTSpecElt>(22, L"specification"),
    row<UDTBodyElt>(23, L"body"),
    row<IndexElt>(13, L"index"),
    row<IndexColElt>(34, L"column"),
    row<SegAttsElt>(38, L"segment-attributes"),
    row<BlockAttsElt>(40, L"block-attributes"),
    row<StorageElt>(39, L"storage"),
    row<PlacementElt>(41, L"tablespace"),
    row<LOBStorageElt>(78, L"lob-storage"),
    row<IotOverflowElt>(79, L"iot-overflow"),
    row<DummyElt>(60, L"table-scope"),
    row<DummyElt>(61, L"persistent"),
    row<TempTableElt>(62, L"temporary"),
    row<DummyElt>(63, L"table-type"),
    row<RelTableElt>(64, L"relational"),
    row<ObjTableElt>(65, L"object"),
    row<XmlTableElt>(66, L"xmltype"),
    row<TableOrgElt>(55, L"organization"),
    row<HeapOrgElt>(72, L"heap-table"),
    row<GTTOrgElt>(70, L"global-temporary-table"),
    row<TempOrgElt>(71, L"temporary-table"),
    row<IotOrgElt>(73, L"index-organized-table"),
    row<ClusteredOrgElt>(74, L"clustered-table"),
    row<ExternalOrgElt>(75, L"external-table"),
    row<NestedOrgElt>(76, L"nested-table"),
    row<ExternalLocElt>(77, L"location"),
    row<NotNullElt>(24, L"not-null"),
    row<CheckElt>(25, L"check-constraint"),
    row<PrimaryKeyElt>(26, L"primary-key"),
    row<UniqueKeyElt>(27, L"unique-key"),
    row<ForeignKeyElt>(28, L"foreign-key"),
    row<RefsElt>(57, L"references"),
    row<RefsTableElt>(58, L"table"),
    row<RefsConsElt>(59, L"constraint"),
    row<SupportIndexElt>(56, L"supporting-index"),
    row<BitmapJoinCondElt>(36, L"join-condition"),
    row<TriggerElt>(14, L"trigger"),
    row<TriggerColElt>(35, L"column"),
    row<GenericTextElt>(46, L"subquery"),
    row<GenericTextElt>(47, L"subquery"),
    row<GenericTextElt>(42, L"data-default"),
    row<GenericTextElt>(43, L"hash-expression"),
    row<GenericTextElt>(44, L"expression"),
    row<GenericTextElt>(45, L"search-condition"),
    row<GenericTextElt>(52, L"access-parameters"),
    row<GenericTextElt>(54, L"high-value"),
    row<GenericTextElt>(53, L"parameters"),
    row<GenericTextElt>(49, L"when-condition"),
    row<GenericTextElt>(48, L"body"),
    row<GenericTextElt>(83, L"interval"),
    row<CommentElt>(50, L"comment"),
    row<SourceElt>(51, L"source"),
    row<ParallelElt>(37, L"parallel"),
    row<ColumnElt>(29, L"column"),
    row<GrantElt>(67, L"grant"),
    row<DepGroupElt>(68, L"dependencies"),
    row<DepElt>(69, L"depends-on"),
    row<TablePartingElt>(82, L"table-partitioning"),
    row<TableSubpartingElt>(84, L"table-subpartitioning"),
    row<SubpartTmplElt>(85, L"subpartition-template"),
    row<TablePartElt>(86, L"table-partition"),
    row<TableSubpartElt>(87, L"table-subpartition"),
    row<LOBPartingElt>(88, L"lob-partitioning"),
    row<LOBPartTmplElt>(89, L"lob-partition-template"),
    row<LOBPartElt>(90, L"lob-partition"),
    row<LOBSubpartElt>(91, L"lob-subpartition"),
    row<IndexPartingElt>(92, L"index-partitioning"),
    row<IndexSubpartingElt>(93, L"index-subpartitioning"),
    row<IndexPartElt>(94, L"index-partition"),
    row<IndexSubpartElt>(95, L"index-subpartition"),
    {0, nullptr, 0, nullptr},
};

// Pairs of parent id and child id. They resolve a tag that several elements share: column below
// cluster 9 is 30, below table 10 it is 31 and below primary-key 26 it is 29. No parent may list
// two children with the same tag. Handlers cast getParent() without a check on the strength of
// these pairs: RefsElt expects a foreign key, and 57 appears only below 28. Before adding a pair,
// look at how the child's handler uses its parent. The row {0, 0} ends the table.
const ChildDef kChildren[] = {
    {0, 1},
    {1, 2},
    {1, 3},
    {1, 96},
    // schema
    {3, 4},
    {3, 5},
    {3, 6},
    {3, 21},
    {3, 7},
    {3, 8},
    {3, 9},
    {3, 10},
    {3, 11},
    {3, 12},
    {3, 14},
    {3, 15},
    {3, 16},
    {3, 17},
    {3, 20},
    // directory, library, sequence, database-link, synonym
    {4, 68},
    {4, 67},
    {5, 68},
    {5, 67},
    {8, 68},
    {8, 67},
    {6, 68},
    {7, 68},
    // cluster
    {9, 30},
    {9, 43},
    {9, 37},
    {9, 38},
    {9, 13},
    {9, 68},
    // table; the organisation elements directly under it are read only (earlier revisions)
    {10, 60},
    {10, 63},
    {10, 50},
    {10, 31},
    {10, 78},
    {10, 13},
    {10, 24},
    {10, 25},
    {10, 26},
    {10, 27},
    {10, 28},
    {10, 55},
    {10, 68},
    {10, 67},
    {10, 72},
    {10, 70},
    {10, 73},
    {10, 74},
    {10, 75},
    {10, 76},
    // view, materialized view, trigger
    {11, 50},
    {11, 32},
    {11, 46},
    {11, 68},
    {11, 67},
    {12, 47},
    {12, 68},
    {14, 35},
    {14, 49},
    {14, 48},
    {14, 68},
    // program units
    {15, 51},
    {15, 68},
    {15, 67},
    {16, 51},
    {16, 68},
    {16, 67},
    {17, 18},
    {17, 19},
    {17, 67},
    {17, 51},
    {21, 22},
    {21, 23},
    {21, 67},
    {21, 51},
    {18, 51},
    {18, 68},
    {18, 67},
    {22, 51},
    {22, 68},
    {22, 67},
    {19, 51},
    {19, 68},
    {23, 51},
    {23, 68},
    {20, 51},
    {68, 69},
    // columns
    {30, 80},
    {30, 81},
    {31, 80},
    {31, 81},
    {31, 42},
    {31, 67},
    {31, 50},
    {32, 80},
    {32, 81},
    {32, 67},
    {32, 50},
    // table scope, type and organisation
    {60, 61},
    {60, 62},
    {63, 64},
    {63, 65},
    {63, 66},
    {55, 72},
    {55, 71},
    {55, 73},
    {55, 74},
    {55, 75},
    {55, 76},
    {72, 37},
    {72, 38},
    {72, 82},
    {71, 37},
    {73, 79},
    {73, 82},
    {74, 29},
    {75, 77},
    {75, 52},
    {79, 38},
    // constraints
    {24, 29},
    {25, 29},
    {26, 29},
    {27, 29},
    {28, 29},
    {25, 45},
    {26, 56},
    {27, 56},
    {28, 57},
    {57, 59},
    {57, 58},
    {57, 29},
    // index, LOB storage, segment attributes
    {13, 34},
    {13, 36},
    {13, 37},
    {13, 38},
    {13, 92},
    {13, 68},
    {34, 44},
    {78, 13},
    {78, 88},
    {38, 41},
    {38, 40},
    {38, 39},
    // table partitioning
    {82, 83},
    {82, 29},
    {82, 84},
    {82, 38},
    {82, 85},
    {82, 86},
    {84, 29},
    {85, 41},
    {85, 54},
    {86, 38},
    {86, 54},
    {86, 87},
    {87, 38},
    {87, 54},
    // index partitioning
    {92, 29},
    {92, 93},
    {92, 38},
    {92, 53},
    {92, 94},
    {93, 29},
    {94, 38},
    {94, 53},
    {94, 54},
    {94, 95},
    {95, 38},
    {95, 54},
    // LOB partitioning
    {88, 38},
    {88, 89},
    {88, 90},
    {89, 41},
    {90, 38},
    {90, 91},
    {91, 38},
    {0, 0},
};

// The default text in the row stands in for an absent attribute, which lets handlers read flags
// such as valid without a fallback. Rows of this kind with a null default all have a word list.
constexpr int kDef = 0;
// The attribute has to be present, so its row carries no default. That says nothing about an empty
// value, which PlacementElt still tests for in the tablespace name.
constexpr int kReq = 1;
// The attribute may be absent, and the handler decides what that means: RefsElt picks between name
// and table by which one is there, SequenceElt reads a missing cache as 0, and an interval without
// a to attribute gets no end field.
constexpr int kImp = 2;

// The words come in pairs, so even positions mean false and odd ones true: no is at 2, true at 5.
// A further pair should keep that order. The defaults in kAttributes use the first pair.
const wchar_t* const kBool[] = {L"0", L"1", L"no", L"yes", L"false", L"true", nullptr};
// SchemaElt passes the position on as the schema type, 0 for CORE and 1 for REF, and RoleElt sets
// 2 itself. A third word here would therefore collide with the type of roles.
const wchar_t* const kSchemaTypes[] = {L"CORE", L"REF", nullptr};
// Used by the table-type attribute of the table element. The same three kinds also exist as child
// elements 64, 65 and 66 below the table-type element 63.
const wchar_t* const kTableTypes[] = {L"RELATIONAL", L"OBJECT", L"XMLTYPE", nullptr};
// Belongs to cluster-type, whose row names this list but no default text.
const wchar_t* const kClusterTypes[] = {L"INDEX", L"HASH", nullptr};
// Some entries contain a blank, which is part of the word: PRIMARY KEY is one entry at position 2,
// not two.
const wchar_t* const kRefreshMethods[] = {L"UNKNOWN",   L"ROWID",   L"PRIMARY KEY", L"JOIN VIEW",
                                          L"AGGREGATE", L"COMPLEX", L"OBJECT ID",   nullptr};
// Kept apart from the refresh modes although both begin with NEVER: position 1 is COMPLETE here
// and DEMAND there.
const wchar_t* const kRefreshTypes[] = {L"NEVER", L"COMPLETE", L"FAST", L"FORCE", L"ERROR", nullptr};
// Only the refresh-mode attribute of a materialized view uses it, so a position taken from it must
// not be read as a refresh type.
const wchar_t* const kRefreshModes[] = {L"NEVER", L"DEMAND", L"COMMIT", L"PERIODIC", nullptr};
// The trigger's type attribute is required, so there is no default among these. The first four
// combine before or after with statement or row, statement first; INSTEAD OF stands alone at 4,
// and the two event kinds follow at 5 and 6.
const wchar_t* const kTriggerTypes[] = {L"BEFORE STATEMENT", L"BEFORE EACH ROW", L"AFTER STATEMENT", L"AFTER EACH ROW",
                                        L"INSTEAD OF",       L"BEFORE EVENT",    L"AFTER EVENT",     nullptr};
// The base type is separate from the trigger type above: that one says when the trigger fires,
// this one what it is attached to.
const wchar_t* const kTriggerBaseTypes[] = {L"TABLE", L"VIEW", L"SCHEMA", L"DATABASE", nullptr};
// The slash belongs to the word PL/SQL; it does not separate two entries.
const wchar_t* const kTriggerActionTypes[] = {L"PL/SQL", L"CALL", nullptr};
// Serves both of and to in sql-datatype. withInterval hands a position to IntervalDataType
// unchanged and falls back on its constants kYear and kDay, so the order here must agree with the
// field codes of that class. With of=DAY and to=SECOND the positions are 2 and 5; an attribute
// that is absent gives a negative index instead.
const wchar_t* const kIntervalFields[] = {L"YEAR", L"MONTH", L"DAY", L"HOUR", L"MINUTE", L"SECOND", nullptr};
// Shared by update-action and delete-action, so a word added for one is accepted for the other
// too.
const wchar_t* const kFkActions[] = {L"NO ACTION", L"RESTRICT", L"CASCADE", L"SET NULL", L"SET DEFAULT", nullptr};
const wchar_t* const kFkMatch[] = {L"SIMPLE", L"PARTIAL", L"FULL", nullptr};
// The index type is required, so UNKNOWN has to be written out and does not result from leaving
// the attribute away. The blanks around the dash in the two IOT entries are part of the words.
const wchar_t* const kIndexTypes[] = {L"UNKNOWN",   L"NORMAL", L"BITMAP", L"CLUSTER", L"IOT - TOP",   L"IOT - NESTED",
                                      L"SECONDARY", L"ANSI",   L"LOB",    L"DOMAIN",  L"BITMAP JOIN", nullptr};
// Four elements use it: lob-storage has the attribute as kDef, while lob-partitioning,
// lob-partition and lob-subpartition have it as kImp, where an absent value differs from the word
// UNDEFINED.
const wchar_t* const kLobCache[] = {L"UNDEFINED", L"NOT CACHED", L"CACHED", L"CACHE READS", nullptr};
// Only storage uses it, as an optional attribute, so a segment without a buffer-pool stays
// distinct from one naming DEFAULT.
const wchar_t* const kBufferPools[] = {L"DEFAULT", L"KEEP", L"RECYCLE", nullptr};
// Positions 0 to 5 are the simple kinds. From 6 on come the composite ones in groups of three,
// ordered by the outer kind RANGE, HASH, LIST and within a group by the inner kind in the same
// order: LIST-HASH is 6 + 2 * 3 + 1 = 13. A new simple kind put before them would shift the
// composite positions.
const wchar_t* const kPartitioningTypes[] = {L"NONE",       L"RANGE",      L"HASH",        L"SYSTEM",
                                             L"LIST",       L"REFERENCE",  L"RANGE-RANGE", L"RANGE-HASH",
                                             L"RANGE-LIST", L"HASH-RANGE", L"HASH-HASH",   L"HASH-LIST",
                                             L"LIST-RANGE", L"LIST-HASH",  L"LIST-LIST",   nullptr};
// For default-compression of table-partitioning and for compression of a table partition or
// subpartition. Elsewhere compression takes kBool, even in table-partitioning itself, so the same
// attribute name accepts different words by element.
const wchar_t* const kCompression[] = {L"NONE",       L"BASIC",       L"OLTP",         L"QUERY LOW",
                                       L"QUERY HIGH", L"ARCHIVE LOW", L"ARCHIVE HIGH", nullptr};
// RANGE, HASH, SYSTEM and LIST have the positions 1 to 4, as in kPartitioningTypes; the word at 0
// differs, and there are no composite kinds because subtype is an attribute of its own.
const wchar_t* const kIndexPartTypes[] = {L"UNKNOWN", L"RANGE", L"HASH", L"SYSTEM", L"LIST", nullptr};
// Has no RANGE, so its positions do not follow the list above: HASH is 1 here and 2 there, LIST 3
// here and 4 there.
const wchar_t* const kIndexPartSubtypes[] = {L"NONE", L"HASH", L"SYSTEM", L"LIST", nullptr};
const wchar_t* const kLocality[] = {L"GLOBAL", L"LOCAL", nullptr};
// Optional in index-partitioning: a missing alignment is not the same as the word NONE.
const wchar_t* const kAlignment[] = {L"NONE", L"NON-PREFIXED", L"PREFIXED", nullptr};
// Describes an index partition. An index subpartition does not use these four words but a plain
// flag, usable.
const wchar_t* const kPartitionStatus[] = {L"NOT APPLICABLE", L"USABLE", L"IN PROGRESS", L"UNUSABLE", nullptr};

// Expands to the eight attributes that the five constraint elements 24 to 28 share, so that they
// stay alike. An absent enabled or validated means yes, while the other flags default to no; the
// name is required even when generated is set. The expansion has no comma at its end, so each use
// adds its own.
#define ORVO_CONSTRAINT_ATTRS(id)                                                                                      \
    {id, L"name", kReq, nullptr, nullptr}, {id, L"generated", kDef, L"0", kBool}, {id, L"enabled", kDef, L"1", kBool}, \
        {id, L"deferrable", kDef, L"0", kBool}, {id, L"initially-deferred", kDef, L"0", kBool},                        \
        {id, L"validated", kDef, L"1", kBool}, {id, L"bad", kDef, L"0", kBool},                                        \
    {                                                                                                                  \
        id, L"rely", kDef, L"0", kBool                                                                                 \
    }

// Each row holds the element id, the attribute name, one of the three kinds above, the default
// text and the permitted words, where a null list leaves the value free. The same name may differ
// by element: name is required for a sequence but optional for the constraint child 59. For a
// sequence that gives only its name, cycle and order read as 0 while min, max and cache are
// absent. Handlers rely on the kDef text, so changing 1 to 0 for valid alters how snapshots
// without that attribute load. The closing row is marked by its null name.
const AttrDef kAttributes[] = {
    // database-archive; archive-timestamp is read as null when absent
    {1, L"version", kImp, nullptr, nullptr},
    {1, L"server-type", kReq, nullptr, nullptr},
    {1, L"server-version", kImp, nullptr, nullptr},
    {1, L"database-name", kImp, nullptr, nullptr},
    {1, L"database-service-name", kImp, nullptr, nullptr},
    {1, L"user-name", kImp, nullptr, nullptr},
    {1, L"archive-timestamp", kImp, nullptr, nullptr},
    {1, L"archive-name", kImp, nullptr, nullptr},
    {1, L"database-charset", kImp, nullptr, nullptr},
    {1, L"national-charset", kImp, nullptr, nullptr},
    {1, L"major-version", kImp, nullptr, nullptr},
    {1, L"minor-version", kImp, nullptr, nullptr},
    // left-out
    {96, L"kind", kReq, nullptr, nullptr},
    {96, L"owner", kReq, nullptr, nullptr},
    {96, L"name", kReq, nullptr, nullptr},
    {96, L"reason", kImp, nullptr, nullptr},
    // role, schema
    {2, L"name", kReq, nullptr, nullptr},
    {2, L"alias", kImp, nullptr, nullptr},
    {3, L"name", kReq, nullptr, nullptr},
    {3, L"alias", kImp, nullptr, nullptr},
    {3, L"type", kDef, L"CORE", kSchemaTypes},
    // directory, library, database-link, synonym, sequence
    {4, L"name", kReq, nullptr, nullptr},
    {4, L"path-name", kReq, nullptr, nullptr},
    {5, L"name", kReq, nullptr, nullptr},
    {5, L"file-name", kDef, L"", nullptr},
    {5, L"agent-database-link", kImp, nullptr, nullptr},
    {5, L"dynamic", kDef, L"1", kBool},
    {5, L"valid", kDef, L"1", kBool},
    {6, L"name", kReq, nullptr, nullptr},
    {6, L"shared", kImp, L"0", kBool},
    {6, L"host", kImp, nullptr, nullptr},
    {6, L"user-name", kImp, nullptr, nullptr},
    {6, L"password", kImp, nullptr, nullptr},
    {6, L"auth-user-name", kImp, nullptr, nullptr},
    {6, L"auth-password", kImp, nullptr, nullptr},
    {7, L"name", kReq, nullptr, nullptr},
    {7, L"object-owner", kImp, nullptr, nullptr},
    {7, L"object-name", kImp, nullptr, nullptr},
    {7, L"database-link", kImp, nullptr, nullptr},
    {8, L"name", kReq, nullptr, nullptr},
    {8, L"min", kImp, nullptr, nullptr},
    {8, L"max", kImp, nullptr, nullptr},
    {8, L"increment", kImp, nullptr, nullptr},
    {8, L"start-with", kImp, nullptr, nullptr},
    {8, L"cycle", kDef, L"0", kBool},
    {8, L"order", kDef, L"0", kBool},
    {8, L"cache", kImp, nullptr, nullptr},
    {8, L"last", kImp, nullptr, nullptr},
    // cluster
    {9, L"name", kReq, nullptr, nullptr},
    {9, L"cluster-type", kDef, nullptr, kClusterTypes},
    {9, L"key-size", kImp, nullptr, nullptr},
    {9, L"single-table", kDef, L"0", kBool},
    {9, L"hash-keys", kImp, nullptr, nullptr},
    {9, L"cache", kDef, L"0", kBool},
    // view, materialized view
    {11, L"name", kReq, nullptr, nullptr},
    {11, L"valid", kDef, L"1", kBool},
    {12, L"name", kReq, nullptr, nullptr},
    {12, L"valid", kDef, L"1", kBool},
    {12, L"refresh-method", kDef, nullptr, kRefreshMethods},
    {12, L"refresh-type", kDef, nullptr, kRefreshTypes},
    {12, L"refresh-mode", kDef, nullptr, kRefreshModes},
    {12, L"master-view", kImp, nullptr, nullptr},
    {12, L"master-owner", kImp, nullptr, nullptr},
    {12, L"master-name", kImp, nullptr, nullptr},
    {12, L"master-link", kImp, nullptr, nullptr},
    {12, L"can-use-log", kDef, L"0", kBool},
    {12, L"updatable", kDef, L"0", kBool},
    {12, L"last-refresh-time", kImp, nullptr, nullptr},
    {12, L"refresh-errors", kImp, nullptr, nullptr},
    {12, L"fast-refreshed", kDef, L"0", kBool},
    {12, L"complete-refreshed", kDef, L"0", kBool},
    {12, L"next-expression", kImp, nullptr, nullptr},
    {12, L"start-with-time", kImp, nullptr, nullptr},
    {12, L"refresh-group", kImp, nullptr, nullptr},
    {12, L"update-trigger", kImp, nullptr, nullptr},
    {12, L"update-log", kImp, nullptr, nullptr},
    {12, L"master-rollback-segment", kImp, nullptr, nullptr},
    {12, L"prebuilt", kDef, L"0", kBool},
    {12, L"container-name", kImp, nullptr, nullptr},
    // trigger and its columns
    {14, L"owner", kImp, nullptr, nullptr},
    {14, L"name", kReq, nullptr, nullptr},
    {14, L"type", kReq, nullptr, kTriggerTypes},
    {14, L"base-type", kDef, nullptr, kTriggerBaseTypes},
    {14, L"table", kImp, nullptr, nullptr},
    {14, L"column-name", kImp, nullptr, nullptr},
    {14, L"firing-events", kImp, nullptr, nullptr},
    {14, L"ref-old", kImp, nullptr, nullptr},
    {14, L"ref-new", kImp, nullptr, nullptr},
    {14, L"ref-parent", kImp, nullptr, nullptr},
    {14, L"enabled", kDef, L"1", kBool},
    {14, L"valid", kDef, L"1", kBool},
    {14, L"action-type", kDef, nullptr, kTriggerActionTypes},
    {14, L"table-owner", kImp, nullptr, nullptr},
    {14, L"on-insert", kImp, L"0", kBool},
    {14, L"on-update", kImp, L"0", kBool},
    {14, L"on-delete", kImp, L"0", kBool},
    {35, L"name", kReq, nullptr, nullptr},
    {35, L"list", kDef, L"0", kBool},
    // program units
    {15, L"name", kReq, nullptr, nullptr},
    {15, L"valid", kDef, L"1", kBool},
    {16, L"name", kReq, nullptr, nullptr},
    {16, L"valid", kDef, L"1", kBool},
    {17, L"name", kReq, nullptr, nullptr},
    {17, L"valid", kDef, L"1", kBool},
    {21, L"name", kReq, nullptr, nullptr},
    {21, L"valid", kDef, L"1", kBool},
    {18, L"valid", kDef, L"1", kBool},
    {22, L"valid", kDef, L"1", kBool},
    {19, L"valid", kDef, L"1", kBool},
    {23, L"valid", kDef, L"1", kBool},
    {20, L"name", kReq, nullptr, nullptr},
    {20, L"valid", kDef, L"1", kBool},
    // grant, depends-on
    {67, L"column-name", kImp, nullptr, nullptr},
    {67, L"grantor", kImp, nullptr, nullptr},
    {67, L"grantee", kReq, nullptr, nullptr},
    {67, L"privilege", kReq, nullptr, nullptr},
    {67, L"grant-option", kDef, L"0", kBool},
    {69, L"owner", kImp, nullptr, nullptr},
    {69, L"name", kReq, nullptr, nullptr},
    {69, L"type", kReq, nullptr, nullptr},
    {69, L"database-link", kDef, L"", nullptr},
    {69, L"hard", kDef, L"1", kBool},
    // text elements
    {50, L"length", kImp, nullptr, nullptr},
    {46, L"length", kImp, nullptr, nullptr},
    {47, L"length", kImp, nullptr, nullptr},
    {42, L"length", kImp, nullptr, nullptr},
    {43, L"length", kImp, nullptr, nullptr},
    {44, L"length", kImp, nullptr, nullptr},
    {45, L"length", kImp, nullptr, nullptr},
    {52, L"length", kImp, nullptr, nullptr},
    {53, L"length", kImp, nullptr, nullptr},
    {54, L"length", kImp, nullptr, nullptr},
    {49, L"length", kImp, nullptr, nullptr},
    {48, L"length", kImp, nullptr, nullptr},
    {83, L"length", kImp, nullptr, nullptr},
    {51, L"length", kImp, nullptr, nullptr},
    {51, L"wrapped", kDef, L"0", kBool},
    // table
    {10, L"name", kReq, nullptr, nullptr},
    {10, L"analyzed", kDef, L"0", kBool},
    {10, L"row-dependencies", kDef, L"0", kBool},
    {10, L"table-type", kDef, nullptr, kTableTypes},
    {10, L"generated-object-id", kDef, L"0", kBool},
    {10, L"type-owner", kImp, nullptr, nullptr},
    {10, L"type-name", kImp, nullptr, nullptr},
    {10, L"xml-schema-owner", kImp, nullptr, nullptr},
    {10, L"xml-schema-url", kImp, nullptr, nullptr},
    {10, L"xml-element-name", kImp, nullptr, nullptr},
    // table scope and type
    {62, L"global", kDef, L"1", kBool},
    {62, L"preserve-rows", kDef, L"0", kBool},
    {65, L"type-owner", kImp, nullptr, nullptr},
    {65, L"type-name", kImp, nullptr, nullptr},
    {65, L"generated-object-id", kDef, L"0", kBool},
    {66, L"xml-schema-owner", kImp, nullptr, nullptr},
    {66, L"xml-schema-url", kImp, nullptr, nullptr},
    {66, L"xml-element-name", kImp, nullptr, nullptr},
    {66, L"generated-object-id", kDef, L"0", kBool},
    // organisations
    {72, L"compression", kImp, nullptr, kBool},
    {72, L"monitoring", kDef, L"0", kBool},
    {72, L"partitioned", kDef, L"0", kBool},
    {72, L"row-movement", kDef, L"0", kBool},
    {72, L"logging", kDef, L"1", kBool},
    {72, L"cache", kDef, L"0", kBool},
    {72, L"monitored", kImp, nullptr, kBool},
    {71, L"compression", kImp, nullptr, kBool},
    {71, L"monitoring", kDef, L"0", kBool},
    {71, L"cache", kDef, L"0", kBool},
    {73, L"monitoring", kDef, L"0", kBool},
    {73, L"mapped", kDef, L"0", kBool},
    {73, L"pct-threshold", kImp, nullptr, nullptr},
    {73, L"include-column", kImp, nullptr, nullptr},
    {73, L"monitored", kImp, nullptr, kBool},
    {74, L"owner", kImp, nullptr, nullptr},
    {74, L"name", kReq, nullptr, nullptr},
    {74, L"monitoring", kDef, L"0", kBool},
    {74, L"monitored", kImp, nullptr, kBool},
    {75, L"driver-type-name", kReq, nullptr, nullptr},
    {75, L"default-dir-name", kReq, nullptr, nullptr},
    {75, L"reject-limit", kImp, nullptr, nullptr},
    {77, L"dir-name", kImp, nullptr, nullptr},
    {77, L"spec", kReq, nullptr, nullptr},
    {76, L"secondary", kDef, L"0", kBool},
    {70, L"preserve-rows", kDef, L"0", kBool},
    {70, L"cache", kDef, L"0", kBool},
    {79, L"segment-name", kImp, nullptr, nullptr},
    {79, L"logging", kDef, L"1", kBool},
    // columns and data types
    {31, L"name", kReq, nullptr, nullptr},
    {31, L"mandatory", kDef, L"0", kBool},
    {32, L"name", kReq, nullptr, nullptr},
    {32, L"mandatory", kDef, L"0", kBool},
    {30, L"name", kReq, nullptr, nullptr},
    {29, L"name", kReq, nullptr, nullptr},
    {34, L"owner", kImp, nullptr, nullptr},
    {34, L"table", kImp, nullptr, nullptr},
    {34, L"name", kReq, nullptr, nullptr},
    {34, L"descending", kDef, L"0", kBool},
    {81, L"type-owner", kImp, nullptr, nullptr},
    {81, L"type-name", kReq, nullptr, nullptr},
    {81, L"reference", kDef, L"0", kBool},
    {80, L"type", kReq, nullptr, nullptr},
    {80, L"length", kImp, nullptr, nullptr},
    {80, L"in-bytes", kDef, L"0", kBool},
    {80, L"precision", kImp, nullptr, nullptr},
    {80, L"scale", kImp, nullptr, nullptr},
    {80, L"of", kImp, nullptr, kIntervalFields},
    {80, L"to", kImp, nullptr, kIntervalFields},
    {80, L"seconds-precision", kImp, nullptr, nullptr},
    // constraints and references
    ORVO_CONSTRAINT_ATTRS(24),
    ORVO_CONSTRAINT_ATTRS(25),
    ORVO_CONSTRAINT_ATTRS(26),
    ORVO_CONSTRAINT_ATTRS(27),
    ORVO_CONSTRAINT_ATTRS(28),
    {28, L"update-action", kDef, nullptr, kFkActions},
    {28, L"delete-action", kDef, nullptr, kFkActions},
    {28, L"match", kDef, nullptr, kFkMatch},
    {56, L"owner", kImp, nullptr, nullptr},
    {56, L"name", kReq, nullptr, nullptr},
    {57, L"owner", kImp, nullptr, nullptr},
    {57, L"table", kImp, nullptr, nullptr},
    {57, L"name", kImp, nullptr, nullptr},
    {58, L"owner", kImp, nullptr, nullptr},
    {58, L"name", kReq, nullptr, nullptr},
    {58, L"foreign", kDef, L"0", kBool},
    {59, L"name", kImp, nullptr, nullptr},
    // index
    {13, L"owner", kImp, nullptr, nullptr},
    {13, L"name", kReq, nullptr, nullptr},
    {13, L"generated", kDef, L"0", kBool},
    {13, L"type", kReq, nullptr, kIndexTypes},
    {13, L"index-type-owner", kImp, nullptr, nullptr},
    {13, L"index-type-name", kImp, nullptr, nullptr},
    {13, L"index-type-parameters", kImp, nullptr, nullptr},
    {13, L"reversed", kDef, L"0", kBool},
    {13, L"unique", kDef, L"0", kBool},
    {13, L"prefix-length", kImp, nullptr, nullptr},
    {13, L"partitioned", kDef, L"0", kBool},
    {13, L"temporary", kDef, L"0", kBool},
    {13, L"secondary", kDef, L"0", kBool},
    {13, L"valid", kDef, L"1", kBool},
    {13, L"logging", kDef, L"1", kBool},
    {13, L"analyzed", kDef, L"0", kBool},
    {36, L"fact-column-name", kReq, nullptr, nullptr},
    {36, L"join-table-owner", kImp, nullptr, nullptr},
    {36, L"join-table-name", kReq, nullptr, nullptr},
    {36, L"join-column-name", kReq, nullptr, nullptr},
    // LOB storage
    {78, L"column-name", kReq, nullptr, nullptr},
    {78, L"item-name", kImp, nullptr, nullptr},
    {78, L"segment-name", kReq, nullptr, nullptr},
    {78, L"generated", kDef, L"1", kBool},
    {78, L"chunk", kReq, nullptr, nullptr},
    {78, L"pct-version", kImp, nullptr, nullptr},
    {78, L"retention", kImp, nullptr, nullptr},
    {78, L"free-pools", kImp, nullptr, nullptr},
    {78, L"in-row", kDef, L"1", kBool},
    {78, L"cache", kDef, nullptr, kLobCache},
    {78, L"logging", kDef, L"1", kBool},
    // physical attributes
    {37, L"degree", kImp, nullptr, nullptr},
    {37, L"instances", kImp, nullptr, nullptr},
    {41, L"name", kReq, nullptr, nullptr},
    {40, L"pct-free", kImp, nullptr, nullptr},
    {40, L"pct-used", kImp, nullptr, nullptr},
    {40, L"ini-trans", kImp, nullptr, nullptr},
    {40, L"max-trans", kImp, nullptr, nullptr},
    {39, L"initial", kImp, nullptr, nullptr},
    {39, L"next", kImp, nullptr, nullptr},
    {39, L"min-extents", kImp, nullptr, nullptr},
    {39, L"max-extents", kImp, nullptr, nullptr},
    {39, L"pct-increase", kImp, nullptr, nullptr},
    {39, L"free-lists", kImp, nullptr, nullptr},
    {39, L"free-list-groups", kImp, nullptr, nullptr},
    {39, L"buffer-pool", kImp, nullptr, kBufferPools},
    // table partitioning
    {82, L"type", kReq, nullptr, kPartitioningTypes},
    {82, L"default-subpart-count", kImp, nullptr, nullptr},
    {82, L"partitioning-key-count", kImp, nullptr, nullptr},
    {82, L"subpartitioning-key-count", kImp, nullptr, nullptr},
    {82, L"default-compression", kImp, nullptr, kCompression},
    {82, L"default-logging", kImp, nullptr, kBool},
    {82, L"default-max-size", kImp, nullptr, nullptr},
    {82, L"ref-ptn-constraint-name", kImp, nullptr, nullptr},
    {82, L"valid", kImp, nullptr, kBool},
    {82, L"logging", kImp, nullptr, kBool},
    {82, L"compression", kImp, nullptr, kBool},
    {85, L"subpartition-name", kReq, nullptr, nullptr},
    {85, L"generated", kDef, L"0", kBool},
    {86, L"partition-name", kReq, nullptr, nullptr},
    {86, L"generated", kDef, L"0", kBool},
    {86, L"composite", kDef, L"0", kBool},
    {86, L"compression", kImp, nullptr, kCompression},
    {86, L"max-size", kImp, nullptr, nullptr},
    {86, L"logging", kImp, nullptr, kBool},
    {87, L"subpartition-name", kReq, nullptr, nullptr},
    {87, L"generated", kDef, L"0", kBool},
    {87, L"compression", kImp, nullptr, kCompression},
    {87, L"max-size", kImp, nullptr, nullptr},
    {87, L"logging", kImp, nullptr, kBool},
    // index partitioning
    {92, L"type", kReq, nullptr, kIndexPartTypes},
    {92, L"subtype", kDef, nullptr, kIndexPartSubtypes},
    {92, L"locality", kReq, nullptr, kLocality},
    {92, L"default-subpart-count", kImp, nullptr, nullptr},
    {92, L"alignment", kImp, nullptr, kAlignment},
    {92, L"logging", kImp, nullptr, kBool},
    {92, L"compression", kImp, nullptr, kBool},
    {92, L"parameters", kImp, nullptr, nullptr},
    {94, L"partition-name", kReq, nullptr, nullptr},
    {94, L"generated", kDef, L"0", kBool},
    {94, L"status", kImp, nullptr, kPartitionStatus},
    {94, L"composite", kDef, L"0", kBool},
    {94, L"compression", kImp, nullptr, kBool},
    {94, L"logging", kImp, nullptr, kBool},
    {94, L"parameters", kImp, nullptr, nullptr},
    {95, L"subpartition-name", kReq, nullptr, nullptr},
    {95, L"generated", kDef, L"0", kBool},
    {95, L"compression", kImp, nullptr, kBool},
    {95, L"logging", kImp, nullptr, kBool},
    {95, L"usable", kImp, nullptr, kBool},
    // LOB partitioning
    {88, L"logging", kImp, nullptr, kBool},
    {88, L"chunk", kImp, nullptr, nullptr},
    {88, L"pct-version", kImp, nullptr, nullptr},
    {88, L"cache", kImp, nullptr, kLobCache},
    {88, L"in-row", kImp, nullptr, kBool},
    {89, L"subpartition-name", kReq, nullptr, nullptr},
    {89, L"generated", kDef, L"0", kBool},
    {90, L"partition-name", kReq, nullptr, nullptr},
    {90, L"generated", kDef, L"0", kBool},
    {90, L"composite", kDef, L"0", kBool},
    {90, L"logging", kImp, nullptr, kBool},
    {90, L"chunk", kImp, nullptr, nullptr},
    {90, L"pct-version", kImp, nullptr, nullptr},
    {90, L"cache", kImp, nullptr, kLobCache},
    {90, L"in-row", kImp, nullptr, kBool},
    {91, L"subpartition-name", kReq, nullptr, nullptr},
    {91, L"generated", kDef, L"0", kBool},
    {91, L"logging", kImp, nullptr, kBool},
    {91, L"chunk", kImp, nullptr, nullptr},
    {91, L"pct-version", kImp, nullptr, nullptr},
    {91, L"cache", kImp, nullptr, kLobCache},
    {91, L"in-row", kImp, nullptr, kBool},
    {0, nullptr, 0, nullptr, nullptr},
};

#undef ORVO_CONSTRAINT_ATTRS

} // namespace

// Gives the first row only; a caller has to walk on until the row with the null tag, as no length
// comes with the pointer. The array is static, so the pointer stays valid and must not be freed.
const XmlSaxParser::EltDef* getSnapshotElements() noexcept
{
    return kElements;
}

// The end is the row {0, 0}. The first pair, {0, 1}, also has parent 0, so a loop that stops at a
// zero parent would see no pairs at all.
const XmlSaxParser::ChildDef* getSnapshotChildren() noexcept
{
    return kChildren;
}

// A loop over it ends at the row whose name is null.
const XmlSaxParser::AttrDef* getSnapshotAttributes() noexcept
{
    return kAttributes;
}

// Builds the table on the first call and returns the same one to each later caller, on whichever
// thread. A failure while building leaves the flag unset: the exception reaches that caller, and
// the next call tries again.
const XmlSaxParser::EltTable& getSnapshotEltTable()
{
    static std::once_flag built;
    // Owns the table until the statics are destroyed at exit, so the returned reference must not
    // be used after that.
    static std::unique_ptr<XmlSaxParser::EltTable> table;
    // Other threads arriving during the build wait here until it ends. The lambda needs no capture
    // because table and the arrays have static storage.
    std::call_once(built, [] { table = std::make_unique<XmlSaxParser::EltTable>(kElements, kChildren, kAttributes); });
    // Reached only after a successful build, so table is not null.
    return *table;
}

} // namespace orvo::schema
