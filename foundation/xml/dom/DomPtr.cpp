/*
 * Backs the interface check of DomPtr: it matches an interface with the libxml2 node types that
 * offer it and raises the error when a node does not. DomPtr asks offersInterface before it binds
 * a node and calls throwNoInterface on a refusal, so a filled holder was checked against its
 * interface.
 */
#include "foundation/xml/dom/DomPtr.h"

#include "foundation/xml/dom/DomSupport.h"

namespace bcb_xmldom::detail {

namespace {

const char* interfaceName(DomInterface kind) noexcept
{
    switch (kind) {
    case DomInterface::Node:
        return "IXMLDOMNode";
    case DomInterface::Element:
        return "IXMLDOMElement";
    case DomInterface::Attribute:
        return "IXMLDOMAttribute";
    case DomInterface::CharacterData:
        return "IXMLDOMCharacterData";
    case DomInterface::Text:
        return "IXMLDOMText";
    case DomInterface::Comment:
        return "IXMLDOMComment";
    case DomInterface::CDATASection:
        return "IXMLDOMCDATASection";
    case DomInterface::EntityReference:
        return "IXMLDOMEntityReference";
    case DomInterface::ProcessingInstruction:
        return "IXMLDOMProcessingInstruction";
    case DomInterface::DocumentFragment:
        return "IXMLDOMDocumentFragment";
    case DomInterface::DocumentType:
        return "IXMLDOMDocumentType";
    case DomInterface::Document:
        return "IXMLDOMDocument";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

} // namespace

// node must not be null; DomPtr returns early in that case. One node can offer several interfaces:
// a CDATA section answers to Node, CharacterData, Text and CDATASection.
bool offersInterface(DomInterface kind, const xmlNode* node) noexcept
{
    switch (kind) {
    case DomInterface::Node:
        // Whatever maps to a DOM type is a Node; an element declaration of a DTD, for one, is
        // refused.
        return nodeTypeOf(node) != DOMNodeType::NODE_INVALID;
    case DomInterface::Element:
        return node->type == XML_ELEMENT_NODE;
    case DomInterface::Attribute:
        return node->type == XML_ATTRIBUTE_NODE;
    case DomInterface::CharacterData:
        return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE;
    case DomInterface::Text:
        // A CDATA section is a kind of text node.
        return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
    case DomInterface::Comment:
        return node->type == XML_COMMENT_NODE;
    case DomInterface::CDATASection:
        return node->type == XML_CDATA_SECTION_NODE;
    case DomInterface::EntityReference:
        return node->type == XML_ENTITY_REF_NODE;
    case DomInterface::ProcessingInstruction:
        return node->type == XML_PI_NODE;
    case DomInterface::DocumentFragment:
        return node->type == XML_DOCUMENT_FRAG_NODE;
    case DomInterface::DocumentType:
        return node->type == XML_DTD_NODE || node->type == XML_DOCUMENT_TYPE_NODE;
    case DomInterface::Document:
        return isDocumentNode(node);
    }
    return false;
}

// The message reads like 'QueryInterface(IXMLDOMElement)': No such interface supported @
// Reader.cpp/12, with the place taken from where.
void throwNoInterface(DomInterface kind, const std::source_location& where)
{
    fail(std::string("QueryInterface(") + interfaceName(kind) + ")", L"No such interface supported", where);
}

} // namespace bcb_xmldom::detail
