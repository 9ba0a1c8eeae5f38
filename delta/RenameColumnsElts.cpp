/*
 * Reads column renames from XML. The object handler stores its table in the parent element and
 * each following column handler reads it from there, so the object must come before its columns.
 */
#include "delta/RenameColumnsElts.h"

#include "delta/SchemaObjectRenames.h"
#include "foundation/xml/AttributeList.h"

namespace orvo::delta {

RenameColumnsElt::RenameColumnsElt() = default;

RenameColumnsElt::~RenameColumnsElt() = default;

ObjectElt::~ObjectElt() = default;

void ObjectElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // An absent schema is the empty one, as older writers left it out.
    static_cast<RenameColumnsElt*>(getParent())
        ->setTable(sql::QualifiedName(getNameAttr(attributes, tag, L"schema"), getNameAttr(attributes, tag, L"name")));
}

ColumnElt::~ColumnElt() = default;

void ColumnElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const sql::Identifier newName = getNameAttr(attributes, tag, L"name");
    const sql::Identifier oldName = getNameAttr(attributes, tag, L"from");
    // For from="A" and name="B" this records A as old and B as new.
    getObjectRenames()->addColumnRename(static_cast<RenameColumnsElt*>(getParent())->getTable(), oldName, newName);
}

} // namespace orvo::delta
