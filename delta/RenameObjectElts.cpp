/*
 * SAX handlers that gather one rename and record it when its element closes. The parent holds the
 * type index and both names; each child handler puts its name into the parent through getParent(),
 * and endElement then adds the pair to the sequence or table renames. The new name has to be read
 * before the old one, which may borrow its schema.
 */
#include "delta/RenameObjectElts.h"

#include "delta/SchemaObjectRenames.h"
#include "foundation/xml/AttributeList.h"

namespace orvo::delta {

RenameObjectElt::RenameObjectElt() = default;

RenameObjectElt::~RenameObjectElt() = default;

void RenameObjectElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    typeIndex_ = attributes.getEnumIndex(L"type");
}

void RenameObjectElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // An index other than 0 or 1 records nothing.
    if (typeIndex_ == 0)
        getObjectRenames()->addSequenceRename(oldName_, newName_);
    else if (typeIndex_ == 1)
        getObjectRenames()->addTableRename(oldName_, newName_);
}

ToElt::~ToElt() = default;

void ToElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // An absent schema is the empty one, as older writers left it out.
    static_cast<RenameObjectElt*>(getParent())
        ->setNewName(
            sql::QualifiedName(getNameAttr(attributes, tag, L"schema"), getNameAttr(attributes, tag, L"name")));
}

FromElt::~FromElt() = default;

void FromElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    auto* parent = static_cast<RenameObjectElt*>(getParent());
    const sql::Identifier name = getNameAttr(attributes, tag, L"name");
    // After a new name HR.STAFF, an old name given only as EMP becomes HR.EMP.
    const sql::Identifier schema =
        attributes.getValue(L"schema") ? getNameAttr(attributes, tag, L"schema") : parent->getNewName().getSchema();
    parent->setOldName(sql::QualifiedName(schema, name));
}

} // namespace orvo::delta
