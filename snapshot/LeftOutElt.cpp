#include "snapshot/LeftOutElt.h"

#include "foundation/sql/IdentifierText.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LeftOutElt::create(void* memory)
{
    return new (memory) LeftOutElt();
}

void LeftOutElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    LeftOutObject object;
    object.kind = sql::shownName(std::wstring(attributes.getValue(L"kind")));
    object.owner = getIdentifierAttr(attributes, tag, L"owner");
    object.name = getIdentifierAttr(attributes, tag, L"name");
    // The reason is only shown: a control character in it is shown escaped, as the capture writes it.
    if (const wchar_t* reason = attributes.getValue(L"reason"))
        object.reason = sql::shownName(std::wstring(reason));
    static_cast<DatabaseElt*>(getParent())->getDatabase()->addLeftOutObject(std::move(object));
}

} // namespace orvo::schema
