/*
 * Carries the DOM layer on libxml2 and libxslt: text conversion, node creation, insertion,
 * serialisation, the XML declaration and the capture of library messages. A document enters
 * through adoptDocument, which hangs a DocumentState on it; creating, moving and detaching nodes
 * rely on that state. A new node is recorded there as detached, insertChild checks it and moves it
 * into the tree, and freeDocument releases the tree together with what is still detached. In this
 * way a node taken out of the tree stays valid as long as its document. Refused calls end in fail,
 * which throws DomError.
 */
#include "foundation/xml/dom/DomSupport.h"

#include "foundation/transcode/LenientUtf8.h"

#include "foundation/xml/dom/DomError.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace bcb_xmldom::detail {

namespace {

// libxslt loads imported stylesheets and document() sources through this loader: whatever
// options it asks for, nothing comes from the network and no entity is expanded.
xsltDocLoaderFunc gDefaultLoader = nullptr;

// Clears the flags for entity substitution, DTD validation and XInclude, forces the no-network
// flag and leaves the other options as asked. gDefaultLoader must be set by then, which
// initialiseLibraries sees to.
xmlDocPtr safeLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* context, xsltLoadType type)
{
    options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE);
    options |= XML_PARSE_NONET;
    return gDefaultLoader(uri, dict, options, context, type);
}

// Stands in for libxml2's generic handler, which prints to standard error, while an ErrorCapture
// is alive.
void discardGeneric(void*, const char*, ...) {}

// The deleter of the shared document. Detached nodes hang outside the tree, so xmlFreeDoc would
// not reach them. They go first, while the document and its string dictionary still exist, because
// xmlFreeNode asks the dictionary which strings it owns.
void freeDocument(xmlDoc* document) noexcept
{
    auto* state = static_cast<DocumentState*>(document->_private);
    // There is no state yet when adoptDocument fails to allocate one.
    if (state != nullptr) {
        // Collect the roots first: freeing one frees the detached nodes linked below it.
        std::vector<xmlNode*> roots;
        for (xmlNode* node : state->detached) {
            if (node->parent == nullptr)
                roots.push_back(node);
        }
        for (xmlNode* node : roots)
            xmlFreeNode(node);
        delete state;
        document->_private = nullptr;
    }
    xmlFreeDoc(document);
}

bool isXmlSpace(wchar_t ch) noexcept
{
    // White space as the XML grammar defines it.
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n';
}

bool isAsciiLetter(wchar_t ch) noexcept
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

// Throws before anything is changed, so a refused insertion leaves the tree as it was. Three rules
// are tested in turn: the parent's type accepts the child's type, the child is neither the parent
// nor one of its ancestors, and a document keeps a single top element.
void checkChild(xmlNode* parent, xmlNode* child, xmlNode* replaced, std::string_view call,
                const std::source_location& where)
{
    const DOMNodeType parentType = nodeTypeOf(parent);
    const DOMNodeType childType = nodeTypeOf(child);
    bool allowed = false;
    switch (parentType) {
    case DOMNodeType::NODE_ELEMENT:
    case DOMNodeType::NODE_DOCUMENT_FRAGMENT:
        allowed = childType == DOMNodeType::NODE_ELEMENT || childType == DOMNodeType::NODE_TEXT ||
                  childType == DOMNodeType::NODE_CDATA_SECTION || childType == DOMNodeType::NODE_ENTITY_REFERENCE ||
                  childType == DOMNodeType::NODE_PROCESSING_INSTRUCTION || childType == DOMNodeType::NODE_COMMENT;
        break;
    case DOMNodeType::NODE_ATTRIBUTE:
        allowed = childType == DOMNodeType::NODE_TEXT || childType == DOMNodeType::NODE_ENTITY_REFERENCE;
        break;
    // Text directly under a document may only be white space, as XML demands.
    case DOMNodeType::NODE_DOCUMENT:
        allowed = childType == DOMNodeType::NODE_ELEMENT || childType == DOMNodeType::NODE_COMMENT ||
                  childType == DOMNodeType::NODE_PROCESSING_INSTRUCTION ||
                  (childType == DOMNodeType::NODE_TEXT && isWhiteSpaceText(child));
        break;
    default:
        fail(call, L"A node of type \"" + nodeTypeString(parentType) + L"\" cannot have children", where);
    }
    if (!allowed) {
        fail(call,
             L"A node of type \"" + nodeTypeString(childType) + L"\" cannot be inserted into a node of type \"" +
                 nodeTypeString(parentType) + L"\"",
             where);
    }
    // The walk begins at the parent itself. Linking a node below itself would make a ring that no
    // walk up the tree could leave.
    for (xmlNode* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == child)
            fail(call, L"A node cannot be inserted into itself or its descendants", where);
    }
    // The element about to be replaced does not count, nor does the child when it is merely moved
    // within the document. Replacing the root a with b finds only a, which is the replaced one,
    // and passes.
    if (parentType == DOMNodeType::NODE_DOCUMENT && childType == DOMNodeType::NODE_ELEMENT) {
        for (xmlNode* sibling = parent->children; sibling != nullptr; sibling = sibling->next) {
            if (sibling->type == XML_ELEMENT_NODE && sibling != child && sibling != replaced)
                fail(call, L"Only one top level element is allowed in an XML document", where);
        }
    }
}

// child must already be out of its old list, since its links are overwritten. A null before
// appends. Putting b before c in the list a, c sets the next of a and the prev of c to b; without
// a left neighbour the parent's first child changes instead. The doc field is not touched, so both
// nodes must belong to one document.
void linkBefore(xmlNode* parent, xmlNode* child, xmlNode* before) noexcept
{
    child->parent = parent;
    child->next = before;
    if (before != nullptr) {
        child->prev = before->prev;
        if (before->prev != nullptr)
            before->prev->next = child;
        else
            parent->children = child;
        before->prev = child;
    } else {
        child->prev = parent->last;
        if (parent->last != nullptr)
            parent->last->next = child;
        else
            parent->children = child;
        parent->last = child;
    }
}

// Moves child under parent. Linking by hand, because libxml2's own functions merge adjacent text
// nodes and free one of them, which would leave a holder of that node dangling.
void moveNode(xmlNode* parent, xmlNode* child, xmlNode* before) noexcept
{
    // A node with a parent is cut out from among its siblings. One without is taken off the
    // detached set, since from here on it is freed with the tree it is linked into.
    if (child->parent != nullptr)
        xmlUnlinkNode(child);
    else
        stateOf(documentOf(child)).detached.erase(child);
    linkBefore(parent, child, before);
}

// A qualified name may carry one prefix: p:item passes, a:b:c does not. The unqualified check
// follows the Name rule of XML, in which a colon is an ordinary character. The 0 makes surrounding
// blanks an error instead of skipping them. The message shows the caller's wide text, not the
// converted one.
void validateName(const std::string& name, bool qualified, std::string_view call, const std::wstring& wide,
                  const std::source_location& where)
{
    const int result = qualified ? xmlValidateQName(asXml(name), 0) : xmlValidateName(asXml(name), 0);
    if (name.empty() || result != 0)
        fail(call, L"\"" + wide + L"\" is not a valid XML name", where);
}

// The create functions below pass each new node through here. It has no parent yet, so without the
// entry in the detached set nothing would free it if it is never inserted.
xmlNode* registered(xmlNode* node, std::string_view call, const std::source_location& where)
{
    if (node == nullptr)
        fail(call, L"Out of memory", where);
    keepDetached(node);
    return node;
}

} // namespace

// The old text is freed only if the document's dictionary does not own it; dictionary strings are
// released with the dictionary, and freeing one alone would corrupt the heap. The new text is a
// separate copy, which xmlFreeDoc frees later. A null value clears the field.
void replaceDocumentString(xmlDoc* document, const xmlChar*& field, const std::string* value)
{
    if (field != nullptr && !(document->dict != nullptr && xmlDictOwns(document->dict, field) == 1))
        xmlFree(const_cast<xmlChar*>(field));
    field = value != nullptr ? xmlStrdup(asXml(*value)) : nullptr;
}

std::string toUtf8(std::wstring_view text)
{
    return transcode::toUtf8Lenient(text);
}

std::wstring fromUtf8(std::string_view text)
{
    return transcode::fromUtf8Lenient(text);
}

std::wstring fromXml(const xmlChar* text)
{
    if (text == nullptr)
        return {};
    return fromUtf8(reinterpret_cast<const char*>(text));
}

// Takes over a string allocated by libxml2. The owner frees it after the conversion, also when the
// conversion throws.
std::wstring takeXml(xmlChar* text)
{
    const std::unique_ptr<xmlChar, XmlFreeDeleter> owner(text);
    return fromXml(text);
}

// Always throws. A message reads like 'createElement': "1a" is not a valid XML name @
// Order.cpp/42; only the file name of the place is kept, not its folders.
void fail(std::string_view call, std::wstring_view reason, const std::source_location& where)
{
    std::wstring message = L"'";
    message += fromUtf8(call);
    message += L"': ";
    message += reason;
    message += L" @ ";
    message += fromUtf8(std::filesystem::path(where.file_name()).filename().string());
    message += L"/";
    message += std::to_wstring(where.line());
    throw DomError(message);
}

// May be called repeatedly and from several threads: call_once lets one caller do the work while
// the others wait. The settings hold for the whole process.
void initialiseLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xsltInit();
        // Stylesheets may write no files, create no directories and use no network; reading local
        // files gets no rule here. libxslt keeps the pointer, so prefs is not freed.
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(prefs);
        // The default loader is stored before safeLoader is installed, because safeLoader calls on
        // through this pointer.
        gDefaultLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(&safeLoader);
        // Compiling reports through this one function of the process; it hands the text to the
        // capture of the calling thread, so that threads never see each other's messages.
        xsltSetGenericErrorFunc(nullptr, &XsltErrorCapture::onGeneric);
    });
}

// Takes ownership of a raw document and gives it the state that stateOf later returns, so a
// document must come through here once, before nodes are created, moved or detached in it. Null is
// taken as a failed allocation.
std::shared_ptr<xmlDoc> adoptDocument(xmlDoc* document, const DocumentSettings& settings)
{
    if (document == nullptr)
        throw std::bad_alloc();
    // Holds the document until the shared pointer takes over, so that a failed allocation of the
    // state still frees it.
    std::unique_ptr<xmlDoc, decltype(&freeDocument)> owner(document, &freeDocument);
    auto state = std::make_unique<DocumentState>();
    state->settings = settings;
    document->_private = state.release();
    // The shared owner calls the deleter itself should it fail to allocate.
    return std::shared_ptr<xmlDoc>(owner.release(), &freeDocument);
}

// Needs a document that went through adoptDocument; _private is followed without a test.
DocumentState& stateOf(const xmlDoc* document) noexcept
{
    return *static_cast<DocumentState*>(document->_private);
}

// Missing or empty content counts as white space. Comparing bytes is enough, since the four
// characters are single bytes in UTF-8 and never occur inside a longer sequence.
bool isWhiteSpaceText(const xmlNode* node) noexcept
{
    for (const xmlChar* p = node->content; p != nullptr && *p != 0; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    }
    return true;
}

bool isDocumentNode(const xmlNode* node) noexcept
{
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// In libxml2 xmlDoc and xmlNode start with the same fields, which is what lets a document pass as
// a node; the type field tells which one it is.
xmlDoc* documentOf(xmlNode* node) noexcept
{
    return isDocumentNode(node) ? reinterpret_cast<xmlDoc*>(node) : node->doc;
}

void keepDetached(xmlNode* node)
{
    stateOf(documentOf(node)).detached.insert(node);
}

// The node is kept rather than freed, since holders may still point to it. It goes with the
// document or returns to the tree through moveNode.
void detachNode(xmlNode* node)
{
    xmlUnlinkNode(node);
    keepDetached(node);
}

// A node with prefix xs and name element gives xs:element. A default namespace has no prefix and
// adds nothing.
std::string qualifiedName(const xmlNode* node)
{
    std::string name;
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        name = reinterpret_cast<const char*>(node->ns->prefix);
        name += ':';
    }
    if (node->name != nullptr)
        name += reinterpret_cast<const char*>(node->name);
    return name;
}

// Folds the libxml2 types into DOM types: the two entity kinds, the two document kinds and the two
// document type kinds share one number each. Other types, such as element declarations, give
// NODE_INVALID, by which offersInterface refuses them.
DOMNodeType nodeTypeOf(const xmlNode* node) noexcept
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return DOMNodeType::NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
        return DOMNodeType::NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
        return DOMNodeType::NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
        return DOMNodeType::NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
        return DOMNodeType::NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return DOMNodeType::NODE_ENTITY;
    case XML_PI_NODE:
        return DOMNodeType::NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
        return DOMNodeType::NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return DOMNodeType::NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return DOMNodeType::NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
        return DOMNodeType::NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
        return DOMNodeType::NODE_NOTATION;
    default:
        return DOMNodeType::NODE_INVALID;
    }
}

// checkChild puts these names into its error texts. An invalid type gives the empty text.
std::wstring nodeTypeString(DOMNodeType type)
{
    switch (type) {
    case DOMNodeType::NODE_ELEMENT:
        return L"element";
    case DOMNodeType::NODE_ATTRIBUTE:
        return L"attribute";
    case DOMNodeType::NODE_TEXT:
        return L"text";
    case DOMNodeType::NODE_CDATA_SECTION:
        return L"cdatasection";
    case DOMNodeType::NODE_ENTITY_REFERENCE:
        return L"entityreference";
    case DOMNodeType::NODE_ENTITY:
        return L"entity";
    case DOMNodeType::NODE_PROCESSING_INSTRUCTION:
        return L"processinginstruction";
    case DOMNodeType::NODE_COMMENT:
        return L"comment";
    case DOMNodeType::NODE_DOCUMENT:
        return L"document";
    case DOMNodeType::NODE_DOCUMENT_TYPE:
        return L"documenttype";
    case DOMNodeType::NODE_DOCUMENT_FRAGMENT:
        return L"documentfragment";
    case DOMNodeType::NODE_NOTATION:
        return L"notation";
    case DOMNodeType::NODE_INVALID:
        break;
    }
    return L"";
}

// Only these types have children here. In libxml2 the children field of an entity reference leads
// to the entity's declaration and that of a DTD to its declarations, so following them would leave
// the document's content.
xmlNode* firstChildOf(const xmlNode* node) noexcept
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
        return node->children;
    default:
        return nullptr;
    }
}

// Sharing the type test of firstChildOf keeps last from being read on the other types.
xmlNode* lastChildOf(const xmlNode* node) noexcept
{
    return firstChildOf(node) != nullptr ? node->last : nullptr;
}

// Puts a child before a given sibling, or at the end when before is null, and then detaches
// replaced if there is one. That order lets replaced serve as the reference node too. The checks
// come before the first change to the tree. The result is the child's own holder; for a fragment
// that is the emptied fragment.
IXMLDOMNodePtr insertChild(const IXMLDOMNodePtr& parentHolder, const IXMLDOMNodePtr& childHolder, xmlNode* before,
                           xmlNode* replaced, std::string_view call, const std::source_location& where)
{
    xmlNode* parent = require(parentHolder, call, where);
    xmlNode* child = require(childHolder, call, where);
    // A node is freed with its own document and may use strings of that document's dictionary, so
    // relinking alone cannot carry it over to another.
    if (documentOf(child) != documentOf(parent))
        fail(call, L"The node belongs to another document", where);
    // An attribute names its element as parent but does not stand in the child list, so the parent
    // test alone would let it through.
    if (before != nullptr && (before->parent != parent || before->type == XML_ATTRIBUTE_NODE))
        fail(call, L"The reference node is not a child of this node", where);
    if (child->type == XML_DTD_NODE || child->type == XML_DOCUMENT_TYPE_NODE)
        fail(call, L"The document type node cannot be moved", where);

    // The data goes into the document's own fields and the node itself is not linked.
    if (child->type == XML_PI_NODE && xmlStrEqual(child->name, BAD_CAST "xml")) {
        // libxml2 keeps the declaration in the document, not as a node: writing the
        // instruction as well would give the document a second declaration.
        if (!isDocumentNode(parent))
            fail(call, L"The XML declaration is allowed only at the top of a document", where);
        applyDeclaration(documentOf(parent), fromXml(child->content), call, where);
        return childHolder;
    }

    if (child->type == XML_DOCUMENT_FRAG_NODE) {
        std::vector<xmlNode*> children;
        int elements = 0;
        // The first pass only checks and collects: moving a node overwrites its next link, and a
        // refusal halfway would leave part of the fragment moved.
        for (xmlNode* node = child->children; node != nullptr; node = node->next) {
            checkChild(parent, node, replaced, call, where);
            children.push_back(node);
            elements += node->type == XML_ELEMENT_NODE ? 1 : 0;
        }
        // checkChild sees only elements already in the document. Two elements of one fragment
        // would each pass against an empty document, so they are counted here.
        if (isDocumentNode(parent) && elements > 1)
            fail(call, L"Only one top level element is allowed in an XML document", where);
        for (xmlNode* node : children)
            moveNode(parent, node, before);
        if (replaced != nullptr)
            detachNode(replaced);
        return childHolder;
    }

    checkChild(parent, child, replaced, call, where);
    // Replacing a node by itself needs no work; going on would link it and then detach it.
    if (child == replaced)
        return childHolder;
    // The reference must not be the node that is about to be unlinked. Inserting b before b in a,
    // b, c takes c as the reference, and b ends where it was.
    if (child == before)
        before = child->next;
    moveNode(parent, child, before);
    if (replaced != nullptr)
        detachNode(replaced);
    return childHolder;
}

// Returns false, with nothing changed, for types that take no text here, such as a document or an
// entity reference.
bool setLiteralText(xmlNode* node, const std::wstring& text)
{
    const std::string utf8 = toUtf8(text);
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
        // Each detaching moves children on to the next sibling, so the loop ends. The old nodes
        // stay valid for their holders.
        while (node->children != nullptr)
            detachNode(node->children);
        // Empty text leaves the node without children.
        if (!utf8.empty()) {
            // A new text node holds its content as it is: nothing in it is parsed as markup.
            xmlNode* textNode = xmlNewDocText(node->doc, asXml(utf8));
            if (textNode == nullptr)
                throw std::bad_alloc();
            linkBefore(node, textNode, nullptr);
        }
        return true;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        // For these types libxml2 stores the string as given; on an element it would resolve
        // entity references in it, hence the separate branch above.
        xmlNodeSetContent(node, asXml(utf8));
        return true;
    default:
        return false;
    }
}

std::wstring nodeText(xmlNode* node)
{
    return takeXml(xmlNodeGetContent(node));
}

// libxml2 keeps the declaration in fields: standalone is -1 when there is none, -2 when it has no
// standalone item, else 0 or 1. Version 1.0, encoding UTF-16 and -2 give a line with just the
// first two items. A missing version falls back to 1.0.
std::string declarationText(const xmlDoc* document)
{
    if (document->standalone == -1)
        return {};
    std::string text = "<?xml version=\"";
    text += document->version != nullptr ? reinterpret_cast<const char*>(document->version) : "1.0";
    text += "\"";
    if (document->encoding != nullptr) {
        text += " encoding=\"";
        text += reinterpret_cast<const char*>(document->encoding);
        text += "\"";
    }
    if (document->standalone >= 0)
        text += document->standalone == 1 ? " standalone=\"yes\"" : " standalone=\"no\"";
    text += "?>\n";
    return text;
}

// The result is wide text, so the library is told to write UTF-8 whatever encoding the document
// names. The flag suppresses its own declaration, and declarationText supplies one that still
// names the document's encoding.
std::wstring serializeNode(xmlNode* node)
{
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    if (!buffer)
        throw std::bad_alloc();
    xmlSaveCtxtPtr context = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL);
    if (context == nullptr)
        throw std::bad_alloc();
    std::string text;
    if (isDocumentNode(node)) {
        text = declarationText(reinterpret_cast<xmlDoc*>(node));
        xmlSaveDoc(context, reinterpret_cast<xmlDoc*>(node));
    } else {
        xmlSaveTree(context, node);
    }
    // Closing flushes the output into the buffer, so the content may be read only after it.
    xmlSaveClose(context);
    std::string_view body(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                          static_cast<std::size_t>(xmlBufferLength(buffer.get())));
    // libxml2 writes an attribute as it stands within a tag, with a blank in front.
    if (node->type == XML_ATTRIBUTE_NODE && !body.empty() && body.front() == ' ')
        body.remove_prefix(1);
    text += body;
    return fromUtf8(text);
}

// A node gives its text content; an empty holder and any other kind of value give the empty text.
std::wstring variantText(const TVariant& value)
{
    if (const auto* text = std::get_if<std::wstring>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return std::to_wstring(*number);
    if (const auto* node = std::get_if<IXMLDOMNodePtr>(&value))
        return *node ? nodeText(node->node()) : std::wstring();
    return {};
}

bool isUrl(std::wstring_view text) noexcept
{
    // A scheme of two or more characters (one letter would be a drive), then ':' and '/'.
    std::size_t index = 0;
    if (text.empty() || !isAsciiLetter(text[0]))
        return false;
    while (index < text.size() && (isAsciiLetter(text[index]) || (text[index] >= L'0' && text[index] <= L'9') ||
                                   text[index] == L'+' || text[index] == L'-' || text[index] == L'.'))
        ++index;
    // For http the scan stops at index 4, so the colon and the slash must stand at 4 and 5.
    // C:/data stops at 1 and is refused, as is a name without a colon.
    return index >= 2 && index + 1 < text.size() && text[index] == L':' && text[index + 1] == L'/';
}

// Reads items of a name, an equals sign and a quoted value, checks them all and only then writes
// version, encoding and standalone to the document, so a refused declaration changes nothing.
void applyDeclaration(xmlDoc* document, const std::wstring& data, std::string_view call,
                      const std::source_location& where)
{
    std::map<std::wstring, std::wstring> values;
    std::size_t index = 0;
    // Does not return, since fail throws; the code after each call relies on that.
    const auto invalid = [&](const std::wstring& why) {
        fail(call, L"The XML declaration \"" + data + L"\" is not valid: " + why, where);
    };
    // One round per item. For version='1.0' the name ends at index 7, the quote stands at 8, the
    // value runs from 9 to 11 and the next round starts at 13.
    while (true) {
        while (index < data.size() && isXmlSpace(data[index]))
            ++index;
        if (index == data.size())
            break;
        const std::size_t nameStart = index;
        while (index < data.size() && data[index] != L'=' && !isXmlSpace(data[index]))
            ++index;
        const std::wstring name = data.substr(nameStart, index - nameStart);
        while (index < data.size() && isXmlSpace(data[index]))
            ++index;
        if (index == data.size() || data[index] != L'=')
            invalid(L"\"=\" expected after \"" + name + L"\"");
        ++index;
        while (index < data.size() && isXmlSpace(data[index]))
            ++index;
        if (index == data.size() || (data[index] != L'"' && data[index] != L'\''))
            invalid(L"a quoted value expected for \"" + name + L"\"");
        // The same quote character must close the value, so the other kind may appear inside it.
        const wchar_t quote = data[index++];
        const std::size_t valueEnd = data.find(quote, index);
        if (valueEnd == std::wstring::npos)
            invalid(L"the value of \"" + name + L"\" is not closed");
        if (name != L"version" && name != L"encoding" && name != L"standalone")
            invalid(L"unknown item \"" + name + L"\"");
        // emplace keeps the first entry and reports a second one with the same name.
        if (!values.emplace(name, data.substr(index, valueEnd - index)).second)
            invalid(L"\"" + name + L"\" given twice");
        index = valueEnd + 1;
    }
    const auto version = values.find(L"version");
    if (version == values.end() || version->second.empty())
        invalid(L"the version is missing");
    const auto encoding = values.find(L"encoding");
    std::string encodingName;
    // Only the existence of a converter matters here, so it is closed again at once. An encoding
    // that libxml2 does not know is refused before anything is stored.
    if (encoding != values.end()) {
        encodingName = toUtf8(encoding->second);
        xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encodingName.c_str());
        if (handler == nullptr)
            invalid(L"unknown encoding \"" + encoding->second + L"\"");
        xmlCharEncCloseFunc(handler);
    }
    // -2 marks a declaration without a standalone item, the value declarationText expects for it.
    int standalone = -2;
    if (const auto found = values.find(L"standalone"); found != values.end()) {
        if (found->second == L"yes")
            standalone = 1;
        else if (found->second == L"no")
            standalone = 0;
        else
            invalid(L"standalone must be \"yes\" or \"no\"");
    }
    const std::string versionText = toUtf8(version->second);
    replaceDocumentString(document, document->version, &versionText);
    // Without an encoding item, an encoding the document had before is cleared.
    replaceDocumentString(document, document->encoding, encoding != values.end() ? &encodingName : nullptr);
    document->standalone = standalone;
}

// No namespace is looked up: for p:item the whole text becomes the node's name and ns stays null,
// so qualifiedName still gives p:item.
IXMLDOMElementPtr createElementNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& tagName,
                                    const std::source_location& where)
{
    const std::string name = toUtf8(tagName);
    validateName(name, true, "createElement", tagName, where);
    xmlNode* node = xmlNewDocNode(document.get(), nullptr, asXml(name), nullptr);
    return {document, registered(node, "createElement", where)};
}

// The attribute belongs to no element yet. The cast works because xmlAttr shares its leading
// fields with xmlNode.
IXMLDOMAttributePtr createAttributeNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& name,
                                        const std::source_location& where)
{
    const std::string utf8 = toUtf8(name);
    validateName(utf8, true, "createAttribute", name, where);
    // No value here: xmlNewDocProp would parse a value for entity references.
    xmlAttr* attribute = xmlNewDocProp(document.get(), asXml(utf8), nullptr);
    return {document, registered(reinterpret_cast<xmlNode*>(attribute), "createAttribute", where)};
}

// The text is stored as it is and escaped only on saving, so an ampersand in data stays a plain
// ampersand in the tree.
IXMLDOMTextPtr createTextNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& data,
                              const std::source_location& where)
{
    const std::string utf8 = toUtf8(data);
    return {document, registered(xmlNewDocText(document.get(), asXml(utf8)), "createTextNode", where)};
}

IXMLDOMCommentPtr createCommentNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& data,
                                    const std::source_location& where)
{
    const std::string utf8 = toUtf8(data);
    return {document, registered(xmlNewDocComment(document.get(), asXml(utf8)), "createComment", where)};
}

IXMLDOMCDATASectionPtr createCDATANode(const std::shared_ptr<xmlDoc>& document, const std::wstring& data,
                                       const std::source_location& where)
{
    const std::string utf8 = toUtf8(data);
    // The length is counted in UTF-8 bytes, not in characters: a letter such as é counts as two.
    xmlNode* node = xmlNewCDataBlock(document.get(), asXml(utf8), static_cast<int>(utf8.size()));
    return {document, registered(node, "createCDATASection", where)};
}

// libxml2 looks the name up in the document and, if it is declared, links the node to the
// declaration; firstChildOf therefore passes over this type.
IXMLDOMEntityReferencePtr createEntityReferenceNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& name,
                                                    const std::source_location& where)
{
    const std::string utf8 = toUtf8(name);
    validateName(utf8, false, "createEntityReference", name, where);
    return {document, registered(xmlNewReference(document.get(), asXml(utf8)), "createEntityReference", where)};
}

// The target xml is accepted like other names; insertChild recognises it and turns it into the
// document's declaration.
IXMLDOMProcessingInstructionPtr createProcessingInstructionNode(const std::shared_ptr<xmlDoc>& document,
                                                                const std::wstring& target, const std::wstring& data,
                                                                const std::source_location& where)
{
    const std::string name = toUtf8(target);
    validateName(name, false, "createProcessingInstruction", target, where);
    const std::string utf8 = toUtf8(data);
    xmlNode* node = xmlNewDocPI(document.get(), asXml(name), asXml(utf8));
    return {document, registered(node, "createProcessingInstruction", where)};
}

// insertChild empties a fragment but leaves it registered, so it can be filled and inserted again.
IXMLDOMDocumentFragmentPtr createFragmentNode(const std::shared_ptr<xmlDoc>& document,
                                              const std::source_location& where)
{
    return {document, registered(xmlNewDocFragment(document.get()), "createDocumentFragment", where)};
}

// Saves the handlers in force and installs its own with its address as context, so the object must
// stay in place. libxml2 keeps these handlers per thread: a capture serves the thread that built
// it, and nested captures must end in reverse order to restore the right ones.
ErrorCapture::ErrorCapture()
    : previousStructured_(xmlStructuredError), previousStructuredContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError), previousGenericContext_(xmlGenericErrorContext)
{
    xmlSetStructuredErrorFunc(this, &ErrorCapture::onStructured);
    xmlSetGenericErrorFunc(nullptr, &discardGeneric);
}

ErrorCapture::~ErrorCapture()
{
    xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
    xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
}

#if LIBXML_VERSION >= 21200
// Keeps the first report of each level and ignores later ones of that level, which are often mere
// consequences of the first.
void ErrorCapture::onStructured(void* self, const xmlError* error)
#else
void ErrorCapture::onStructured(void* self, xmlErrorPtr error)
#endif
{
    auto* capture = static_cast<ErrorCapture*>(self);
    if (error == nullptr || error->level < XML_ERR_WARNING || error->level > XML_ERR_FATAL)
        return;
    // Warning, error and fatal are 1, 2 and 3, which gives the slots 0, 1 and 2.
    std::optional<Entry>& slot = capture->first_[error->level - XML_ERR_WARNING];
    if (slot)
        return;
    Entry entry;
    entry.code = error->code;
    entry.level = error->level;
    entry.line = error->line;
    // The libxml2 parser passes the column in int2.
    entry.column = error->int2;
    if (error->message != nullptr) {
        entry.message = error->message;
        while (!entry.message.empty() && (entry.message.back() == '\n' || entry.message.back() == '\r'))
            entry.message.pop_back();
    }
    if (error->file != nullptr)
        entry.file = error->file;
    slot = std::move(entry);
}

// Looks from fatal down to warning, so the result may be a mere warning and its level has to be
// looked at. The pointer leads into this object and is valid only as long as it; null means that
// nothing was reported.
const ErrorCapture::Entry* ErrorCapture::worst() const noexcept
{
    for (int level = 2; level >= 0; --level) {
        if (first_[level])
            return &*first_[level];
    }
    return nullptr;
}

namespace {

// The innermost capture of each thread; the ones around it are reached through outer_.
thread_local XsltErrorCapture* tCurrentXsltCapture = nullptr;

} // namespace

XsltErrorCapture::XsltErrorCapture() : outer_(tCurrentXsltCapture)
{
    tCurrentXsltCapture = this;
}

XsltErrorCapture::~XsltErrorCapture()
{
    // Captures must end in reverse order on the thread that made them; otherwise a dead one would
    // become current again.
    tCurrentXsltCapture = outer_;
}

// Messages of this context come straight to the object, without the thread's variable. The object
// must outlive the context's use.
void XsltErrorCapture::attach(xsltTransformContext* context) noexcept
{
    xsltSetTransformErrorFunc(context, this, &XsltErrorCapture::onContext);
}

// Trims a copy, so text_ keeps the line ends that separate it from messages still to come.
std::string XsltErrorCapture::text() const
{
    std::string text = text_;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// This handler gets no object passed, so it takes the thread's current capture; without one the
// message is dropped.
void XsltErrorCapture::onGeneric(void*, const char* format, ...)
{
    XsltErrorCapture* capture = tCurrentXsltCapture;
    if (capture == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    capture->append(format, arguments);
    va_end(arguments);
}

void XsltErrorCapture::onContext(void* self, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    static_cast<XsltErrorCapture*>(self)->append(format, arguments);
    va_end(arguments);
}

// Called from C code, through which no exception may pass, hence noexcept and the catch. Pieces
// are joined as they arrive, without separators, up to kMaxText bytes.
void XsltErrorCapture::append(const char* format, va_list arguments) noexcept
{
    if (format == nullptr || text_.size() >= kMaxText)
        return;
    va_list again;
    // The first vsnprintf uses up arguments, so a second formatting needs this copy.
    va_copy(again, arguments);
    char buffer[512];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    try {
        // vsnprintf returns the full length without the null, so up to 511 fits the buffer. A
        // length of 600 is formatted again into 601 characters, and pop_back removes the null. A
        // negative result adds nothing.
        if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
            text_.append(buffer, static_cast<std::size_t>(length));
        } else if (length > 0) {
            std::string longer(static_cast<std::size_t>(length) + 1, '\0');
            std::vsnprintf(longer.data(), longer.size(), format, again);
            longer.pop_back();
            text_ += longer;
        }
        if (text_.size() > kMaxText)
            text_.resize(kMaxText);
    } catch (...) {
        // Out of memory: the message is lost, the transformation still fails.
    }
    va_end(again);
}

} // namespace bcb_xmldom::detail
