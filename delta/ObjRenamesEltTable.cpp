/*
 * Describes the renames document as data: which elements exist, which may stand inside which and
 * what attributes they take. Each element row ties an id and a tag to a handler class, with its
 * size and a function that builds it in memory supplied by the caller. The three arrays are joined
 * into one table on the first request.
 */
#include "delta/ObjRenamesEltTable.h"

#include "delta/ObjRenamesDocumentElt.h"
#include "delta/RenameColumnsElts.h"
#include "delta/RenameObjectElts.h"
#include "delta/RenamesElt.h"
#include "foundation/xml/AttributeDef.h"
#include "foundation/xml/EltTable.h"

#include <new>

namespace orvo::delta {
namespace {

using XmlSaxParser::AttrDef;
using XmlSaxParser::AttributeDef;
using XmlSaxParser::ChildDef;
using XmlSaxParser::EltDef;
using XmlSaxParser::EltHandler;

// Builds the handler in place and allocates nothing. The memory must have room for the size given
// in the same row and suit the alignment of the class.
template <class Handler> EltHandler* createHandler(void* memory)
{
    return new (memory) Handler();
}

// Takes size and factory from one template argument, so the two cannot disagree.
template <class Handler> constexpr EltDef row(int id, const wchar_t* tag)
{
    return {id, tag, sizeof(Handler), &createHandler<Handler>};
}

// The document row has angle brackets in its tag, which no XML element name can contain, so a real
// element cannot match it. The arrays carry no count and close with a zero row, so new rows go
// above that one.
const EltDef kElements[] = {
    row<ObjRenamesDocumentElt>(kObjRenamesDocumentId, L"<DOCUMENT>"),
    row<RenamesElt>(kRenamesId, L"renames"),
    row<RenameObjectElt>(kRenameObjectId, L"rename-object"),
    row<ToElt>(kRenameObjectToId, L"object"),
    row<FromElt>(kRenameObjectFromId, L"from"),
    row<RenameColumnsElt>(kRenameColumnsId, L"rename-columns"),
    row<ObjectElt>(kRenameColumnsObjectId, L"object"),
    row<ColumnElt>(kRenameColumnId, L"column"),
    {0, nullptr, 0, nullptr},
};

// Pairs of parent and child id. The two kinds of "object" have separate ids, so each parent leads
// to its own handler: ToElt below "rename-object", ObjectElt below "rename-columns".
const ChildDef kChildren[] = {
    {kObjRenamesDocumentId, kRenamesId},    {kRenamesId, kRenameObjectId},
    {kRenamesId, kRenameColumnsId},         {kRenameObjectId, kRenameObjectToId},
    {kRenameObjectId, kRenameObjectFromId}, {kRenameColumnsId, kRenameColumnsObjectId},
    {kRenameColumnsId, kRenameColumnId},    {0, 0},
};

// The values allowed for the type of "rename-object", closed by a null pointer.
const wchar_t* const kTypes[] = {L"SEQUENCE", L"TABLE", nullptr};

// The schema of both "object" elements is optional: files that left an empty schema out
// still load, as the empty schema.
const AttrDef kAttributes[] = {
    {kRenamesId, L"version", AttributeDef::kImplied, nullptr, nullptr},
    {kRenameObjectId, L"type", AttributeDef::kRequired, nullptr, kTypes},
    {kRenameObjectToId, L"schema", AttributeDef::kImplied, nullptr, nullptr},
    {kRenameObjectToId, L"name", AttributeDef::kRequired, nullptr, nullptr},
    {kRenameObjectFromId, L"schema", AttributeDef::kImplied, nullptr, nullptr},
    {kRenameObjectFromId, L"name", AttributeDef::kRequired, nullptr, nullptr},
    {kRenameColumnsObjectId, L"schema", AttributeDef::kImplied, nullptr, nullptr},
    {kRenameColumnsObjectId, L"name", AttributeDef::kRequired, nullptr, nullptr},
    {kRenameColumnId, L"name", AttributeDef::kRequired, nullptr, nullptr},
    {kRenameColumnId, L"from", AttributeDef::kRequired, nullptr, nullptr},
    {0, nullptr, 0, nullptr, nullptr},
};

} // namespace

const XmlSaxParser::EltTable& getObjRenamesEltTable()
{
    // A local static is initialized once even when several threads ask at the same time. The
    // arrays passed in have static storage, so they stay valid for the whole life of the table.
    static const XmlSaxParser::EltTable table(kElements, kChildren, kAttributes);
    return table;
}

} // namespace orvo::delta
