/*
 * Implements the node wrapper over libxml2: names, values, navigation, tree edits, XPath queries
 * and XSLT transformations. Methods pass node_ through require, which fails under the given DOM
 * call name when nothing is bound, and return handles that pair a node with the document owning
 * it. Edits go through detail::insertChild and detail::detachNode, and new nodes without a parent
 * are registered with detail::keepDetached. A transformation reads the caller's nodes only through
 * private copies: compileCopy builds the stylesheet, runStylesheet applies it, and the result is
 * either serialised by resultText or copied into a target document.
 */
#include "foundation/xml/dom/XMLDOMNode.h"

#include "foundation/xml/dom/DomAttributeMap.h"
#include "foundation/xml/dom/DomNodeList.h"
#include "foundation/xml/dom/DomSupport.h"
#include "foundation/xml/dom/XMLDOMNamedNodeMap.h"

#include <libxml/encoding.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstring>
#include <vector>

namespace bcb_xmldom {

using detail::require;

namespace {

using detail::BufferDeleter;
using detail::DocDeleter;

// xsltFreeStylesheet also frees the document the stylesheet was compiled from, so that document
// must not have a second owner.
struct StylesheetDeleter {
    void operator()(xsltStylesheet* stylesheet) const noexcept { xsltFreeStylesheet(stylesheet); }
};
struct TransformContextDeleter {
    void operator()(xsltTransformContext* context) const noexcept { xsltFreeTransformContext(context); }
};
struct XPathContextDeleter {
    void operator()(xmlXPathContext* context) const noexcept { xmlXPathFreeContext(context); }
};
// Freeing a node set leaves the tree nodes it points to alone, so pointers copied out of it
// outlive the result.
struct XPathObjectDeleter {
    void operator()(xmlXPathObject* object) const noexcept { xmlXPathFreeObject(object); }
};

using DocOwner = std::unique_ptr<xmlDoc, DocDeleter>;

// In libxml2 the ns field belongs to elements and attributes; structures such as xmlDoc and xmlDtd
// have other fields there. Test this before reading node->ns.
bool isNamed(const xmlNode* node) noexcept
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE;
}

// These are the types with a DOM node value; for elements and documents the DOM defines it as
// null.
bool hasValue(const xmlNode* node) noexcept
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE ||
           node->type == XML_PI_NODE || node->type == XML_ATTRIBUTE_NODE;
}

// Gives null both when the variant holds something other than a node and when it holds an empty
// node pointer, so callers treat the two alike.
xmlNode* variantNode(const TVariant& value)
{
    const auto* node = std::get_if<IXMLDOMNodePtr>(&value);
    return node != nullptr ? node->node() : nullptr;
}

// A private copy as a document of its own: libxslt changes a stylesheet document while it
// compiles it and frees it with the stylesheet, and it strips white space from a source in place.
DocOwner copyAsDocument(xmlNode* node)
{
    if (detail::isDocumentNode(node))
        return DocOwner(xmlCopyDoc(reinterpret_cast<xmlDoc*>(node), 1));
    // Only a document or an element can stand as a document of its own. Other types give null,
    // which the callers report as a failed compilation or transformation.
    if (node->type != XML_ELEMENT_NODE)
        return nullptr;
    DocOwner copy(xmlNewDoc(node->doc->version != nullptr ? node->doc->version : BAD_CAST "1.0"));
    if (!copy)
        throw std::bad_alloc();
    // The URL is the base for relative references, as in xsl:import or document(); without it they
    // would not resolve as they do for the original. It is duplicated because freeing the copy
    // frees its URL.
    if (node->doc->URL != nullptr)
        copy->URL = xmlStrdup(node->doc->URL);
    xmlNode* root = xmlDocCopyNode(node, copy.get(), 1);
    if (root == nullptr)
        throw std::bad_alloc();
    xmlDocSetRootElement(copy.get(), root);
    return copy;
}

using StylesheetOwner = std::unique_ptr<xsltStylesheet, StylesheetDeleter>;

// Compiles a private copy of the stylesheet; null when it does not compile.
StylesheetOwner compileCopy(xmlNode* stylesheetNode)
{
    DocOwner stylesheetCopy = copyAsDocument(stylesheetNode);
    if (!stylesheetCopy)
        return nullptr;
    // The stylesheet owns its document once it compiles; when it does not, the document stays ours.
    StylesheetOwner stylesheet(xsltParseStylesheetDoc(stylesheetCopy.get()));
    if (!stylesheet)
        return nullptr;
    // From here StylesheetDeleter frees the document as well, including on the error return below;
    // keeping our ownership would free it twice.
    stylesheetCopy.release();
    if (stylesheet->errors != 0)
        return nullptr;
    return stylesheet;
}

// Applies a compiled stylesheet to a private copy of the source under the security settings, with the
// parameters as strings when given; null when the transformation reports an error or is stopped.
DocOwner runStylesheet(xsltStylesheet* stylesheet, xmlNode* source, const XSLParameters* parameters,
                       detail::XsltErrorCapture* messages)
{
    DocOwner sourceCopy = copyAsDocument(source);
    if (!sourceCopy)
        return nullptr;
    // Declared after sourceCopy and so destroyed before it, since the context refers to that
    // document.
    std::unique_ptr<xsltTransformContext, TransformContextDeleter> context(
        xsltNewTransformContext(stylesheet, sourceCopy.get()));
    if (!context)
        throw std::bad_alloc();
    // Attached before the parameters are set, so that their errors are collected along with those
    // of the run.
    if (messages != nullptr)
        messages->attach(context.get());
    xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context.get());
    // Keeps documents that the stylesheet loads while running from being fetched over the network.
    xsltSetCtxtParseOptions(context.get(), XML_PARSE_NONET);
    if (parameters != nullptr) {
        for (const auto& [name, value] : *parameters) {
            const std::string nameText = detail::toUtf8(name);
            const std::string valueText = detail::toUtf8(value);
            // The value is stored as a string and not evaluated as XPath: 1+1 arrives as those
            // three characters, not as the number 2, and quotes in it need no escaping.
            if (xsltQuoteOneUserParam(context.get(), detail::asXml(nameText), detail::asXml(valueText)) != 0)
                return nullptr;
        }
    }
    DocOwner result(xsltApplyStylesheetUser(stylesheet, sourceCopy.get(), nullptr, nullptr, nullptr, context.get()));
    // libxslt can return a partly built document after an error or after xsl:message with
    // terminate="yes", so the context's state decides and not the pointer alone.
    if (!result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED)
        return nullptr;
    return result;
}

// Keeps the stylesheet beside the result because writing the result as text needs the stylesheet's
// output settings.
struct Transformed {
    StylesheetOwner stylesheet;
    DocOwner result;
};

// Compiles and runs the stylesheet; false when it does not compile, the transformation reports an
// error, or it is stopped.
bool applyStylesheet(xmlNode* source, xmlNode* stylesheetNode, Transformed& out)
{
    detail::initialiseLibraries();
    const detail::ErrorCapture capture;
    StylesheetOwner stylesheet = compileCopy(stylesheetNode);
    if (!stylesheet)
        return false;
    DocOwner result = runStylesheet(stylesheet.get(), source, nullptr, nullptr);
    if (!result)
        return false;
    // Filled only after both steps have succeeded, so a false return leaves out as it was.
    out.stylesheet = std::move(stylesheet);
    out.result = std::move(result);
    return true;
}

// The messages of a failure: libxslt's, then libxml2's worst report when libxslt's do not hold it.
std::wstring failureText(const detail::XsltErrorCapture& messages, const detail::ErrorCapture& reports,
                         const wchar_t* fallback)
{
    std::string text = messages.text();
    // The search keeps one error from appearing twice. Messages "A" with a worst report "B" give
    // "A", a line break and "B"; a worst report already contained in the messages adds nothing.
    // The fallback is used only when both are empty.
    if (const detail::ErrorCapture::Entry* worst = reports.worst();
        worst != nullptr && !worst->message.empty() && text.find(worst->message) == std::string::npos) {
        if (!text.empty())
            text += '\n';
        text += worst->message;
    }
    return text.empty() ? std::wstring(fallback) : detail::fromUtf8(text);
}

// The transformation's text is in the stylesheet's output encoding.
std::wstring decodeOutput(const xmlChar* bytes, int length, const xmlChar* encoding)
{
    if (bytes == nullptr || length <= 0)
        return {};
    const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    // Without a declared encoding, or with one that libxml2 does not know, there is no handler and
    // the bytes are read as UTF-8.
    xmlCharEncodingHandlerPtr handler =
        encoding != nullptr ? xmlFindCharEncodingHandler(reinterpret_cast<const char*>(encoding)) : nullptr;
    if (handler == nullptr || xmlStrcasecmp(BAD_CAST handler->name, BAD_CAST "UTF-8") == 0) {
        // The lookup may allocate a handler, so each way out of this function that has one closes
        // it.
        if (handler != nullptr)
            xmlCharEncCloseFunc(handler);
        return detail::fromUtf8(raw);
    }
    std::unique_ptr<xmlBuffer, BufferDeleter> in(xmlBufferCreate());
    std::unique_ptr<xmlBuffer, BufferDeleter> out(xmlBufferCreate());
    if (!in || !out || xmlBufferAdd(in.get(), bytes, length) != 0) {
        xmlCharEncCloseFunc(handler);
        throw std::bad_alloc();
    }
    // One call may convert only part of the input. It removes what it consumed from in and appends
    // UTF-8 to out, so the loop runs until in is empty.
    while (xmlBufferLength(in.get()) > 0) {
        const int before = xmlBufferLength(in.get());
        const int converted = xmlCharEncInFunc(handler, out.get(), in.get());
        // No progress counts as a failure too, for example when the input ends within a multi-byte
        // character. Dropping one byte makes each pass shorten the input; without that the loop
        // would not end.
        if (converted < 0 || xmlBufferLength(in.get()) == before) {
            // A byte that does not decode: mark it and go on with the rest.
            xmlBufferShrink(in.get(), 1);
            xmlBufferAdd(out.get(), BAD_CAST "\xEF\xBF\xBD", 3);
        }
    }
    xmlCharEncCloseFunc(handler);
    std::wstring text = detail::fromUtf8(std::string_view(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                                                          static_cast<std::size_t>(xmlBufferLength(out.get()))));
    // Output in UTF-16 starts with a byte order mark, which is not part of the text once it is
    // decoded.
    if (!text.empty() && text.front() == 0xFEFF)
        text.erase(0, 1);
    return text;
}

// The result document as text in the stylesheet's output method; false when it cannot be written.
bool resultText(xmlDoc* result, xsltStylesheet* stylesheet, std::wstring& text)
{
    xmlChar* bytes = nullptr;
    int length = 0;
    // An empty result succeeds with null bytes and length 0, which decodeOutput turns into empty
    // text.
    if (xsltSaveResultToString(&bytes, &length, result, stylesheet) != 0)
        return false;
    const std::unique_ptr<xmlChar, detail::XmlFreeDeleter> owner(bytes);
    const xmlChar* encoding = nullptr;
    // The macro searches the stylesheet and then its imports for an encoding, so one set by
    // xsl:output in an imported stylesheet counts. It expands to complete statements and takes no
    // semicolon.
    XSLT_GET_IMPORT_PTR(encoding, stylesheet, encoding)
    text = decodeOutput(bytes, length, encoding);
    return true;
}

} // namespace

XMLDOMNode::XMLDOMNode(IXMLDOMNodePtr node) : node_(std::move(node)) {}

XMLDOMNode::~XMLDOMNode() = default;

IXMLDOMNodePtr XMLDOMNode::getInterface() const
{
    return node_;
}

void XMLDOMNode::assign(const XMLDOMNode* other)
{
    if (other == nullptr)
        return;
    node_.reset();
    node_ = other->getInterface();
}

std::wstring XMLDOMNode::getNodeName() const
{
    xmlNode* node = require(node_, "get_nodeName");
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return detail::fromUtf8(detail::qualifiedName(node));
    // libxml2 has internal names of its own for such nodes, so the DOM names are spelled out.
    case XML_TEXT_NODE:
        return L"#text";
    case XML_CDATA_SECTION_NODE:
        return L"#cdata-section";
    case XML_COMMENT_NODE:
        return L"#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return L"#document";
    case XML_DOCUMENT_FRAG_NODE:
        return L"#document-fragment";
    // Processing instructions, entity references and document types carry a name of their own.
    default:
        return detail::fromXml(node->name);
    }
}

std::wstring XMLDOMNode::getNodeTypeString() const
{
    return detail::nodeTypeString(detail::nodeTypeOf(require(node_, "get_nodeTypeString")));
}

std::wstring XMLDOMNode::getBaseName() const
{
    xmlNode* node = require(node_, "get_baseName");
    if (isNamed(node)) {
        std::wstring name = detail::fromXml(node->name);
        // With a namespace bound, node->name is already the local part. Without one a prefix may
        // still be inside the name: "p:item" gives "item" here and "p" in getPrefix.
        if (node->ns == nullptr) {
            if (const std::size_t colon = name.find(L':'); colon != std::wstring::npos)
                name.erase(0, colon + 1);
        }
        return name;
    }
    if (node->type == XML_PI_NODE || node->type == XML_ENTITY_REF_NODE || node->type == XML_DTD_NODE)
        return detail::fromXml(node->name);
    return {};
}

std::wstring XMLDOMNode::getNamespaceURI() const
{
    xmlNode* node = require(node_, "get_namespaceURI");
    if (isNamed(node) && node->ns != nullptr)
        return detail::fromXml(node->ns->href);
    return {};
}

std::wstring XMLDOMNode::getPrefix() const
{
    xmlNode* node = require(node_, "get_prefix");
    if (!isNamed(node))
        return {};
    if (node->ns != nullptr)
        return detail::fromXml(node->ns->prefix);
    std::wstring name = detail::fromXml(node->name);
    const std::size_t colon = name.find(L':');
    // The test is needed because substr with npos would return the whole name as the prefix.
    return colon == std::wstring::npos ? std::wstring() : name.substr(0, colon);
}

std::wstring XMLDOMNode::getText() const
{
    return detail::nodeText(require(node_, "get_text"));
}

void XMLDOMNode::setText(const std::wstring& text) const
{
    detail::setLiteralText(require(node_, "put_text"), text);
}

std::wstring XMLDOMNode::getXML() const
{
    return detail::serializeNode(require(node_, "get_xml"));
}

TVariant XMLDOMNode::getNodeValue() const
{
    xmlNode* node = require(node_, "get_nodeValue");
    if (!hasValue(node))
        return {};
    return detail::nodeText(node);
}

void XMLDOMNode::setNodeValue(const TVariant& value) const
{
    xmlNode* node = require(node_, "put_nodeValue");
    // Writing to a node without a value, such as an element, is ignored and raises no error;
    // setNodeTypedValue has no such test.
    if (hasValue(node))
        detail::setLiteralText(node, detail::variantText(value));
}

// No data types are kept: the getter gives an empty variant and setDataType drops its argument.
// Both still run require, so an unbound wrapper fails as in other calls.
TVariant XMLDOMNode::getDataType() const
{
    require(node_, "get_dataType");
    return {};
}

void XMLDOMNode::setDataType(const TVariant&) const
{
    require(node_, "put_dataType");
}

TVariant XMLDOMNode::getNodeTypedValue() const
{
    xmlNode* node = require(node_, "get_nodeTypedValue");
    // Unlike getNodeValue, this also gives the text of an element.
    if (!hasValue(node) && node->type != XML_ELEMENT_NODE)
        return {};
    return detail::nodeText(node);
}

void XMLDOMNode::setNodeTypedValue(const TVariant& value) const
{
    detail::setLiteralText(require(node_, "put_nodeTypedValue"), detail::variantText(value));
}

DOMNodeType XMLDOMNode::getNodeType() const
{
    return detail::nodeTypeOf(require(node_, "get_nodeType"));
}

IXMLDOMNodePtr XMLDOMNode::getParentNode() const
{
    xmlNode* node = require(node_, "get_parentNode");
    // libxml2 stores the owning element as an attribute's parent, but in the DOM an attribute has
    // no parent. For a top-level node the result is the document; for a detached one it is empty.
    if (node->type == XML_ATTRIBUTE_NODE || detail::isDocumentNode(node))
        return {};
    return {node_.document(), node->parent};
}

IXMLDOMNodePtr XMLDOMNode::firstChild() const
{
    return {node_.document(), detail::firstChildOf(require(node_, "get_firstChild"))};
}

IXMLDOMNodePtr XMLDOMNode::lastChild() const
{
    return {node_.document(), detail::lastChildOf(require(node_, "get_lastChild"))};
}

IXMLDOMNodePtr XMLDOMNode::prevSibling() const
{
    xmlNode* node = require(node_, "get_previousSibling");
    // An attribute's prev and next lead to the element's other attributes, which are not siblings
    // in the DOM. nextSibling has the same rule.
    if (node->type == XML_ATTRIBUTE_NODE || detail::isDocumentNode(node))
        return {};
    return {node_.document(), node->prev};
}

IXMLDOMNodePtr XMLDOMNode::nextSibling() const
{
    xmlNode* node = require(node_, "get_nextSibling");
    if (node->type == XML_ATTRIBUTE_NODE || detail::isDocumentNode(node))
        return {};
    return {node_.document(), node->next};
}

IXMLDOMDocumentPtr XMLDOMNode::getOwnerDocument() const
{
    xmlNode* node = require(node_, "get_ownerDocument");
    // The DoAppend helpers rely on this empty result to refuse a document node.
    if (detail::isDocumentNode(node))
        return {};
    return {node_.document(), detail::asNode(node->doc)};
}

IXMLDOMNodeListPtr XMLDOMNode::getNodes() const
{
    require(node_, "get_childNodes");
    return std::make_shared<DomNodeList>(node_);
}

IXMLDOMNamedNodeMapPtr XMLDOMNode::getAttributes() const
{
    xmlNode* node = require(node_, "get_attributes");
    // Empty for node types that have no attributes; getNodeAttributeValue depends on that to
    // return empty text.
    if (node->type != XML_ELEMENT_NODE)
        return {};
    return std::make_shared<DomAttributeMap>(IXMLDOMElementPtr(node_));
}

bool XMLDOMNode::getHasChildNodes() const
{
    return detail::firstChildOf(require(node_, "hasChildNodes")) != nullptr;
}

IXMLDOMNodePtr XMLDOMNode::getDefinitionNode() const
{
    require(node_, "get_definition");
    return {};
}

bool XMLDOMNode::getIsDefault() const
{
    // Attributes are never filled in from DTD defaults here, so every node is specified.
    require(node_, "get_specified");
    return true;
}

bool XMLDOMNode::getIsParsed() const
{
    // Loading is synchronous, so a node that can be reached has been parsed; the call only checks
    // the binding.
    require(node_, "get_parsed");
    return true;
}

IXMLDOMNodePtr XMLDOMNode::appendChild(const IXMLDOMNodePtr& newChild) const
{
    // insertChild takes the node to insert before and then the node to replace; with both null the
    // child goes last.
    return detail::insertChild(node_, newChild, nullptr, nullptr, "appendChild", std::source_location::current());
}

IXMLDOMNodePtr XMLDOMNode::insertBefore(const IXMLDOMNodePtr& newChild, const TVariant& refChild) const
{
    // An empty variant is allowed and means append, because variantNode then gives a null
    // reference. A string or number is refused instead of being taken for an empty reference.
    if (!std::holds_alternative<std::monostate>(refChild) && !std::holds_alternative<IXMLDOMNodePtr>(refChild))
        detail::fail("insertBefore", L"The reference child must be a node");
    return detail::insertChild(node_, newChild, variantNode(refChild), nullptr, "insertBefore",
                               std::source_location::current());
}

IXMLDOMNodePtr XMLDOMNode::insertAfter(const IXMLDOMNodePtr& newChild, const TVariant& refChild) const
{
    xmlNode* reference = variantNode(refChild);
    // Unlike insertBefore, an empty reference is an error here and does not mean append.
    if (reference == nullptr)
        detail::fail("QueryInterface(IXMLDOMNode)", L"No such interface supported");
    const XMLDOMNode referenceNode(std::get<IXMLDOMNodePtr>(refChild));
    // With children a and b, inserting after a becomes inserting before b, and inserting after b
    // becomes an append.
    const IXMLDOMNodePtr next = referenceNode.nextSibling();
    if (next)
        return insertBefore(newChild, next);
    return appendChild(newChild);
}

IXMLDOMNodePtr XMLDOMNode::replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) const
{
    xmlNode* node = require(node_, "replaceChild");
    xmlNode* old = require(oldChild, "replaceChild");
    // The parent test alone is not enough: an attribute's parent is also this element, yet it is
    // not a child.
    if (old->parent != node || old->type == XML_ATTRIBUTE_NODE)
        detail::fail("replaceChild", L"The node to replace is not a child of this node");
    if (old->type == XML_DTD_NODE)
        detail::fail("replaceChild", L"The document type node cannot be replaced");
    // old is both the position and the node to replace, so the new child takes exactly its place.
    detail::insertChild(node_, newChild, old, old, "replaceChild", std::source_location::current());
    return oldChild;
}

IXMLDOMNodePtr XMLDOMNode::removeChild(const IXMLDOMNodePtr& child) const
{
    xmlNode* node = require(node_, "removeChild");
    xmlNode* removed = require(child, "removeChild");
    if (removed->parent != node || removed->type == XML_ATTRIBUTE_NODE)
        detail::fail("removeChild", L"The node is not a child of this node");
    if (removed->type == XML_DTD_NODE)
        detail::fail("removeChild", L"The document type node cannot be removed");
    // The child is unlinked and not freed, so the returned pointer can be inserted again.
    detail::detachNode(removed);
    return child;
}

IXMLDOMNodePtr XMLDOMNode::clone(bool deep) const
{
    xmlNode* node = require(node_, "cloneNode");
    if (detail::isDocumentNode(node)) {
        auto* document = reinterpret_cast<xmlDoc*>(node);
        // The copy is a document of its own that starts with the settings of the original. A
        // shallow clone has none of its children.
        std::shared_ptr<xmlDoc> copy =
            detail::adoptDocument(xmlCopyDoc(document, deep ? 1 : 0), detail::stateOf(document).settings);
        return {copy, detail::asNode(copy.get())};
    }
    if (node->type == XML_DTD_NODE)
        detail::fail("cloneNode", L"The document type node cannot be cloned");
    // libxml2 reads 1 as a full copy and 2 as a copy with attributes and namespaces but no
    // children. Passing 0 for a shallow clone would lose the attributes.
    xmlNode* copy = xmlDocCopyNode(node, node->doc, deep ? 1 : 2);
    if (copy == nullptr)
        detail::fail("cloneNode", L"Out of memory");
    // The copy has no parent yet, so it is registered with the document until it is inserted.
    detail::keepDetached(copy);
    return {node_.document(), copy};
}

IXMLDOMNodeListPtr XMLDOMNode::selectNodes(const std::wstring& query) const
{
    xmlNode* node = require(node_, "selectNodes");
    xmlDoc* document = detail::documentOf(node);
    const detail::ErrorCapture capture;
    std::unique_ptr<xmlXPathContext, XPathContextDeleter> context(xmlXPathNewContext(document));
    if (!context)
        throw std::bad_alloc();
    // Relative expressions start at this node: "item" selects among its children, while "/item"
    // starts from the root of the tree.
    context->node = node;
    // The prefixes in scope at the node are the prefixes of the query.
    xmlNode* scope = node;
    // Documents and fragments declare no namespaces, so the document element's are used. Other
    // nodes that are not elements take those of their parent.
    if (detail::isDocumentNode(node) || node->type == XML_DOCUMENT_FRAG_NODE)
        scope = xmlDocGetRootElement(document);
    else if (node->type != XML_ELEMENT_NODE)
        scope = node->parent;
    // The parent of a top-level comment is the document, and a detached node may have no parent;
    // such queries run without registered prefixes.
    if (scope != nullptr && scope->type == XML_ELEMENT_NODE) {
        // libxml2 returns null when no namespace is in scope. The array ends with a null entry and
        // is ours to free, but the namespaces in it belong to the tree.
        const std::unique_ptr<xmlNsPtr, detail::XmlFreeDeleter> namespaces(xmlGetNsList(document, scope));
        for (xmlNsPtr* ns = namespaces.get(); ns != nullptr && *ns != nullptr; ++ns) {
            // A default namespace has no prefix to register. In XPath 1.0 an unprefixed name means
            // no namespace, so "item" does not match elements in a default namespace.
            if ((*ns)->prefix != nullptr)
                xmlXPathRegisterNs(context.get(), (*ns)->prefix, (*ns)->href);
        }
    }
    const std::string expression = detail::toUtf8(query);
    std::unique_ptr<xmlXPathObject, XPathObjectDeleter> result(
        xmlXPathEvalExpression(detail::asXml(expression), context.get()));
    if (!result) {
        const detail::ErrorCapture::Entry* error = capture.worst();
        detail::fail("selectNodes", L"The expression \"" + query + L"\" is not valid: " +
                                        (error != nullptr ? detail::fromUtf8(error->message) : L"XPath error"));
    }
    // A valid expression can give another type: count(item) yields a number and is refused.
    if (result->type != XPATH_NODESET)
        detail::fail("selectNodes", L"The expression \"" + query + L"\" does not select nodes");
    std::vector<xmlNode*> nodes;
    // A query without matches may have a null node set; it gives an empty list, not an error.
    if (result->nodesetval != nullptr) {
        for (int index = 0; index < result->nodesetval->nodeNr; ++index) {
            xmlNode* found = result->nodesetval->nodeTab[index];
            // Namespace nodes are copies that the result owns.
            if (found->type != XML_NAMESPACE_DECL && detail::nodeTypeOf(found) != DOMNodeType::NODE_INVALID)
                nodes.push_back(found);
        }
    }
    return std::make_shared<DomNodeList>(node_.document(), std::move(nodes));
}

IXMLDOMNodePtr XMLDOMNode::selectNode(const std::wstring& query) const
{
    // The whole query is evaluated even though only the first node is used, and it fails as
    // selectNodes does.
    return selectNodes(query)->getItem(0);
}

std::wstring XMLDOMNode::getNodeAttributeValue(const std::wstring& name) const
{
    const IXMLDOMNamedNodeMapPtr attributes = getAttributes();
    if (!attributes)
        return {};
    const XMLDOMNode item(XMLDOMNamedNodeMap(attributes).getNamedItem(name));
    // A missing attribute and one with an empty value both give empty text; callers that must tell
    // them apart need the attribute map.
    if (!item.getInterface())
        return {};
    return item.getText();
}

bool XMLDOMNode::transformNode(const IXMLDOMNodePtr& stylesheet, std::wstring& result) const
{
    xmlNode* source = require(node_, "transformNode");
    xmlNode* stylesheetNode = require(stylesheet, "transformNode");
    Transformed transformed;
    // This overload reports failure only by its return value and leaves result unchanged; the one
    // taking XSLParameters also gives the messages.
    if (!applyStylesheet(source, stylesheetNode, transformed))
        return false;
    return resultText(transformed.result.get(), transformed.stylesheet.get(), result);
}

bool XMLDOMNode::transformNodeToObject(const IXMLDOMNodePtr& stylesheet, const TVariant& output) const
{
    xmlNode* source = require(node_, "transformNodeToObject");
    xmlNode* stylesheetNode = require(stylesheet, "transformNodeToObject");
    xmlNode* target = variantNode(output);
    // Tested before the transformation runs, so an unsuitable output costs no work.
    if (target == nullptr || !detail::isDocumentNode(target))
        return false;
    Transformed transformed;
    if (!applyStylesheet(source, stylesheetNode, transformed))
        return false;
    // Only what a document may hold at its top goes in: a text result has no document form.
    int elements = 0;
    // The whole result is checked before the target is touched, so a refused result leaves the
    // target document with its old content.
    for (xmlNode* child = transformed.result->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            ++elements;
        else if (child->type == XML_TEXT_NODE && !detail::isWhiteSpaceText(child))
            return false;
        else if (child->type != XML_TEXT_NODE && child->type != XML_COMMENT_NODE && child->type != XML_PI_NODE &&
                 child->type != XML_DTD_NODE)
            return false;
    }
    if (elements > 1)
        return false;
    const IXMLDOMNodePtr& targetHolder = std::get<IXMLDOMNodePtr>(output);
    auto* targetDocument = reinterpret_cast<xmlDoc*>(target);
    for (xmlNode* child = target->children; child != nullptr;) {
        // Read before the child is detached, because detaching takes it out of the sibling chain.
        xmlNode* next = child->next;
        // The target keeps its own document type; the one in the result is skipped below.
        if (child->type != XML_DTD_NODE)
            detail::detachNode(child);
        child = next;
    }
    for (xmlNode* child = transformed.result->children; child != nullptr; child = child->next) {
        if (child->type == XML_DTD_NODE)
            continue;
        // The result document is freed on return, so its nodes are copied into the target document
        // and not moved.
        xmlNode* copy = xmlDocCopyNode(child, targetDocument, 1);
        if (copy == nullptr)
            throw std::bad_alloc();
        detail::keepDetached(copy);
        detail::insertChild(targetHolder, {targetHolder.document(), copy}, nullptr, nullptr, "transformNodeToObject",
                            std::source_location::current());
    }
    return true;
}

bool XMLDOMNode::compileStylesheet(XSLTemplate& compiled, std::wstring& error) const
{
    xmlNode* stylesheetNode = require(node_, "compileStylesheet");
    detail::initialiseLibraries();
    // Both captures must exist before compilation starts, as failureText reads what they
    // collected.
    const detail::XsltErrorCapture messages;
    const detail::ErrorCapture reports;
    StylesheetOwner stylesheet = compileCopy(stylesheetNode);
    if (!stylesheet) {
        error = failureText(messages, reports, L"The stylesheet does not compile");
        return false;
    }
    // Ownership passes to compiled. The stylesheet was built from a private copy, so later changes
    // to this node do not affect it.
    compiled.reset(stylesheet.release());
    return true;
}

bool XMLDOMNode::transformNode(const XSLTemplate& stylesheet, const XSLParameters& parameters, std::wstring& result,
                               std::wstring& error) const
{
    xmlNode* source = require(node_, "transformNode");
    if (!stylesheet)
        detail::fail("transformNode", L"No compiled stylesheet is given");
    detail::initialiseLibraries();
    detail::XsltErrorCapture messages;
    const detail::ErrorCapture reports;
    // Each call has its own context and source copy, so parameters from one call do not carry over
    // to the next, even with the same compiled stylesheet.
    const DocOwner transformed = runStylesheet(stylesheet.stylesheet(), source, &parameters, &messages);
    // The text is built in a local so that result changes only on success; error is written only
    // on failure.
    std::wstring text;
    if (!transformed || !resultText(transformed.get(), stylesheet.stylesheet(), text)) {
        error = failureText(messages, reports, L"The transformation failed");
        return false;
    }
    result = std::move(text);
    return true;
}

// The DoAppend helpers create the new node in this node's own document and then append it as the
// last child.
IXMLDOMNodePtr XMLDOMNode::DoAppendComment(const std::wstring& text) const
{
    const IXMLDOMDocumentPtr owner = getOwnerDocument();
    if (!owner)
        detail::fail("get_ownerDocument", L"A document node has no owner document");
    return appendChild(detail::createCommentNode(owner.document(), text, std::source_location::current()));
}

IXMLDOMNodePtr XMLDOMNode::DoAppendElement(const std::wstring& tagName) const
{
    const IXMLDOMDocumentPtr owner = getOwnerDocument();
    if (!owner)
        detail::fail("get_ownerDocument", L"A document node has no owner document");
    return appendChild(detail::createElementNode(owner.document(), tagName, std::source_location::current()));
}

IXMLDOMNodePtr XMLDOMNode::DoAppendText(const std::wstring& text) const
{
    const IXMLDOMDocumentPtr owner = getOwnerDocument();
    if (!owner)
        detail::fail("get_ownerDocument", L"A document node has no owner document");
    return appendChild(detail::createTextNode(owner.document(), text, std::source_location::current()));
}

IXMLDOMNodePtr XMLDOMNode::DoAppendProcessingInstruction(const std::wstring& target, const std::wstring& data) const
{
    const IXMLDOMDocumentPtr owner = getOwnerDocument();
    // A document node is refused before anything is created, so no unused node is left behind.
    if (!owner)
        detail::fail("get_ownerDocument", L"A document node has no owner document");
    return appendChild(
        detail::createProcessingInstructionNode(owner.document(), target, data, std::source_location::current()));
}

IXMLDOMNodePtr XMLDOMNode::DoAppendCDATASection(const std::wstring& data) const
{
    const IXMLDOMDocumentPtr owner = getOwnerDocument();
    if (!owner)
        detail::fail("get_ownerDocument", L"A document node has no owner document");
    return appendChild(detail::createCDATANode(owner.document(), data, std::source_location::current()));
}

IXMLDOMNodePtr XMLDOMNode::DoAppendEntityReference(const std::wstring& name) const
{
    const IXMLDOMDocumentPtr owner = getOwnerDocument();
    if (!owner)
        detail::fail("get_ownerDocument", L"A document node has no owner document");
    // The reference is created detached, and appendChild then gives it its place in the tree.
    return appendChild(detail::createEntityReferenceNode(owner.document(), name, std::source_location::current()));
}

} // namespace bcb_xmldom
