#include "delta/TableGroupElts.h"

#include "delta/CompareOptions.h"
#include "foundation/xml/AttributeList.h"

namespace orvo::delta {

using Group = CompareOptionGroup;

void TabsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Tables, attributes);
    // Files without a "lob-storage" element leave LOB storage out; a following one sets it again.
    getCompareOptions()->setLobStorageInclude(false);
}

void TabColsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::TableColumns, attributes);
    // Older files switch NOT NULL constraints here; a following "not-null-constraints" sets it again.
    getCompareOptions()->setNotNullInclude(attributes.getEnumIndex(L"not-null-constraint") == 1);
}

void LobStorageElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::LobStorage, attributes);
}

void ExtTablesElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::ExternalTables, attributes);
}

void ConsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    // Each property set here holds for all four constraint kinds ("columns" has no NOT NULL
    // counterpart); the constraint elements read later override it.
    static const wchar_t* const kShared[] = {
        L"name", L"columns", L"enabled-status", L"validated", L"deferability", L"initial-defer-state", L"bad", L"rely"};
    for (const wchar_t* name : kShared)
        applyFlagToGroups(name, {Group::NotNull, Group::Check, Group::UniqueKey, Group::ForeignKey}, attributes);
}

void NNsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::NotNull, attributes);
}

void CKsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Check, attributes);
}

void UKsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::UniqueKey, attributes);
}

void FKsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::ForeignKey, attributes);
}

} // namespace orvo::delta
