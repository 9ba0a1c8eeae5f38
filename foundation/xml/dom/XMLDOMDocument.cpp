/*
 * Loads, builds, queries and saves an XML document held as a libxml2 tree. load() reads a local
 * file and loadXML() takes text; both hand bytes to parse(), which parses, validates if asked and
 * swaps in the new tree through replaceDocument(). Settings and the parse error sit in the state
 * that detail::stateOf() finds for the tree, so parse() and load() carry the settings over
 * themselves. A source that cannot be read or parsed leaves an empty document with the error,
 * while save() reports through detail::fail(). The create methods make nodes; the append methods
 * also insert them.
 */
#include "foundation/xml/dom/XMLDOMDocument.h"

#include "foundation/util/AtomicFile.h"
#include "foundation/xml/dom/DomError.h"
#include "foundation/xml/dom/DomImplementation.h"
#include "foundation/xml/dom/DomNodeList.h"
#include "foundation/xml/dom/DomSupport.h"

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace bcb_xmldom {

using detail::require;

namespace {

using detail::BufferDeleter;
using detail::DocDeleter;

// Lets a unique_ptr free the libxml2 context on each way out of parse(), including the early
// failed() returns and a thrown std::bad_alloc.
struct ParserContextDeleter {
    void operator()(xmlParserCtxt* context) const noexcept { xmlFreeParserCtxt(context); }
};
struct ValidContextDeleter {
    void operator()(xmlValidCtxt* context) const noexcept { xmlFreeValidCtxt(context); }
};
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

constexpr std::uint8_t kReadyStateComplete = 4;

std::wstring systemMessage(int error)
{
    return detail::fromUtf8(std::generic_category().message(error));
}

// A URL other than a "file:" one.
bool isNetworkId(const std::wstring& systemId)
{
    if (!detail::isUrl(systemId))
        return false;
    // An id shorter than the scheme still ends the loop in bounds: the terminating null folds to
    // 0x20, which matches no character of the scheme. Among ids that isUrl() accepts, "FILE:a.dtd"
    // folds to a full match and gives false, while one starting with "http:" differs at index 0
    // and gives true.
    constexpr std::wstring_view kFileScheme = L"file:";
    for (std::size_t index = 0; index < kFileScheme.size(); ++index) {
        // Schemes are ASCII; folding the case of an ASCII letter is setting bit 0x20.
        if ((systemId[index] | 0x20) != kFileScheme[index])
            return true;
    }
    return false;
}

// Where the error lies in the loaded text: the text of its line and the characters before it.
void locate(DomParseErrorInfo& info, std::string_view bytes)
{
    if (info.line <= 0)
        return;
    std::size_t lineStart = 0;
    for (std::int32_t line = 1; line < info.line; ++line) {
        const std::size_t newline = bytes.find('\n', lineStart);
        if (newline == std::string_view::npos)
            return;
        lineStart = newline + 1;
    }
    std::size_t lineEnd = bytes.find('\n', lineStart);
    if (lineEnd == std::string_view::npos)
        lineEnd = bytes.size();
    std::string_view lineText = bytes.substr(lineStart, lineEnd - lineStart);
    if (!lineText.empty() && lineText.back() == '\r')
        lineText.remove_suffix(1);
    info.sourceText = detail::fromUtf8(lineText);
    // Decoded first, because the start of the line is counted in characters, not bytes: an é
    // before it takes two bytes but adds 1.
    const std::size_t before = detail::fromUtf8(bytes.substr(0, lineStart)).size();
    info.filePosition = static_cast<std::int32_t>(before) + (info.linePosition > 0 ? info.linePosition - 1 : 0);
}

std::shared_ptr<const DomParseErrorInfo> errorInfo(int code, const std::wstring& url, const std::wstring& reason,
                                                   int line, int column, std::string_view bytes)
{
    auto info = std::make_shared<DomParseErrorInfo>();
    info->errorCode = code;
    info->url = url;
    info->reason = reason;
    info->line = line;
    info->linePosition = column;
    locate(*info, bytes);
    return info;
}

std::shared_ptr<const DomParseErrorInfo> reportedError(const detail::ErrorCapture& capture, const std::wstring& url,
                                                       const std::string& urlUtf8, std::string_view bytes,
                                                       const std::wstring& fallback)
{
    // worst() gives null when there is no entry to report; the fallback reason then goes out with
    // no line, column or text.
    const detail::ErrorCapture::Entry* entry = capture.worst();
    if (entry == nullptr)
        return errorInfo(XML_ERR_INTERNAL_ERROR, url, fallback, 0, 0, {});
    // The position means something in our text only when the error lies in it, not in a DTD.
    const bool inDocument = entry->file.empty() || entry->file == urlUtf8;
    return errorInfo(entry->code, url, detail::fromUtf8(entry->message), entry->line, entry->column,
                     inDocument ? bytes : std::string_view());
}

// The encoding that a declaration at the start of the text names: a text is parsed as the
// Unicode it already is, but saving it writes the encoding it declares.
std::optional<std::string> declaredEncoding(const std::wstring& xml)
{
    std::size_t start = !xml.empty() && xml.front() == 0xFEFF ? 1 : 0;
    if (xml.compare(start, 5, L"<?xml") != 0)
        return std::nullopt;
    const std::size_t end = xml.find(L"?>", start);
    if (end == std::wstring::npos)
        return std::nullopt;
    // Only the declaration itself is searched, so an attribute called encoding further down is not
    // taken. The closing quote must be of the same kind as the opening one: both encoding="UTF-8"
    // and encoding='UTF-8' give UTF-8.
    const std::wstring declaration = xml.substr(start, end - start);
    const std::size_t key = declaration.find(L"encoding");
    if (key == std::wstring::npos)
        return std::nullopt;
    const std::size_t quote = declaration.find_first_of(L"\"'", key);
    if (quote == std::wstring::npos)
        return std::nullopt;
    const std::size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::wstring::npos)
        return std::nullopt;
    return detail::toUtf8(declaration.substr(quote + 1, close - quote - 1));
}

// Walks node and its following siblings, adding each match before its descendants, which gives
// document order. The recursion goes as deep as the tree.
void collectElements(xmlNode* node, const std::string& name, std::vector<xmlNode*>& found)
{
    for (xmlNode* child = node; child != nullptr; child = child->next) {
        // Skipping here also skips the children, so the declarations inside a DTD node and the
        // content behind an entity reference are not searched.
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (name == "*" || detail::qualifiedName(child) == name)
            found.push_back(child);
        collectElements(child->children, name, found);
    }
}

// get_if() is null for the empty, number and node alternatives, so a call without a text fails
// before any file is touched.
std::string pathText(const TVariant& value, std::string_view call)
{
    const auto* path = std::get_if<std::wstring>(&value);
    if (path == nullptr)
        detail::fail(call, L"The file must be given as a path");
    return detail::toUtf8(*path);
}

// The file text of a document. Without an encoding of its own it is UTF-8 under the declaration
// as the document has it; with one, libxml2 writes the declaration in that encoding itself.
std::string documentBytes(xmlDoc* document, const std::wstring& target)
{
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
    if (!buffer)
        throw std::bad_alloc();
    const bool ownEncoding = document->encoding != nullptr;
    std::string bytes = ownEncoding ? std::string() : detail::declarationText(document);
    bool written = false;
    {
        const detail::ErrorCapture capture;
        // A standalone value of -1 is libxml2's mark for a document that has no XML declaration,
        // so none is added on saving. Without an encoding of its own, the declaration text is
        // already in bytes and must not come twice.
        xmlSaveCtxtPtr context =
            xmlSaveToBuffer(buffer.get(), ownEncoding ? reinterpret_cast<const char*>(document->encoding) : "UTF-8",
                            ownEncoding && document->standalone != -1 ? 0 : XML_SAVE_NO_DECL);
        if (context != nullptr) {
            const long result = xmlSaveDoc(context, document);
            // xmlSaveClose() stands first so that && cannot skip it: it flushes the output into
            // the buffer and frees the context, even after a failed xmlSaveDoc().
            written = xmlSaveClose(context) >= 0 && result >= 0;
        }
    }
    if (!written)
        detail::fail("save", L"The document cannot be written to \"" + target + L"\" in its encoding");
    bytes.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                 static_cast<std::size_t>(xmlBufferLength(buffer.get())));
    return bytes;
}

} // namespace

XMLDOMDocument::XMLDOMDocument()
{
    createNewDocument();
}

XMLDOMDocument::XMLDOMDocument(const XMLDOMDocument& other)
    : XMLDOMNode(IXMLDOMNodePtr(other.document_)), document_(other.document_)
{
}

XMLDOMDocument::XMLDOMDocument(IXMLDOMDocumentPtr document)
    : XMLDOMNode(IXMLDOMNodePtr(document)), document_(std::move(document))
{
}

XMLDOMDocument::~XMLDOMDocument() = default;

IXMLDOMNodePtr XMLDOMDocument::getInterface() const
{
    return document_;
}

void XMLDOMDocument::assign(const XMLDOMNode* other)
{
    XMLDOMNode::assign(other);
    if (dynamic_cast<const XMLDOMDocument*>(other) != nullptr) {
        document_.reset();
        document_ = IXMLDOMDocumentPtr(other->getInterface());
    }
}

// Callers fill the state of the new document before they pass it in, so its settings and parse
// error arrive together with the tree.
void XMLDOMDocument::replaceDocument(const std::shared_ptr<xmlDoc>& document)
{
    document_.reset();
    document_ = IXMLDOMDocumentPtr(document, detail::asNode(document.get()));
    // Qualified to rebind the base handle only. The virtual assign() would reset document_ and
    // then read it back, already empty, through getInterface().
    XMLDOMNode::assign(this);
}

// Starts from default settings, unlike a failed load, which keeps the present ones; unload()
// therefore also undoes what setPreserveWhiteSpace() and the like have set.
void XMLDOMDocument::createNewDocument()
{
    detail::initialiseLibraries();
    document_.reset();
    replaceDocument(detail::adoptDocument(xmlNewDoc(BAD_CAST "1.0"), detail::DocumentSettings()));
}

void XMLDOMDocument::unload()
{
    createNewDocument();
}

bool XMLDOMDocument::getASync() const
{
    require(document_, "get_async");
    return detail::stateOf(document_.document().get()).settings.async;
}

// Can be const, as the setting belongs to the state of the document and not to the wrapper; the
// other setters work the same way. Loading is complete on return whatever the value, so here the
// flag is just stored and read back.
void XMLDOMDocument::setASync(bool value) const
{
    require(document_, "put_async");
    detail::stateOf(document_.document().get()).settings.async = value;
}

bool XMLDOMDocument::getPreserveWhiteSpace() const
{
    require(document_, "get_preserveWhiteSpace");
    return detail::stateOf(document_.document().get()).settings.preserveWhiteSpace;
}

// Takes effect at the next load() or loadXML(), where parse() reads it; the present tree is
// unchanged. The same goes for validateOnParse and resolveExternals.
void XMLDOMDocument::setPreserveWhiteSpace(bool value) const
{
    require(document_, "put_preserveWhiteSpace");
    detail::stateOf(document_.document().get()).settings.preserveWhiteSpace = value;
}

bool XMLDOMDocument::getValidateOnParse() const
{
    require(document_, "get_validateOnParse");
    return detail::stateOf(document_.document().get()).settings.validateOnParse;
}

void XMLDOMDocument::setValidateOnParse(bool value) const
{
    require(document_, "put_validateOnParse");
    detail::stateOf(document_.document().get()).settings.validateOnParse = value;
}

bool XMLDOMDocument::getResolveExternals() const
{
    require(document_, "get_resolveExternals");
    return detail::stateOf(document_.document().get()).settings.resolveExternals;
}

void XMLDOMDocument::setResolveExternals(bool value) const
{
    require(document_, "put_resolveExternals");
    detail::stateOf(document_.document().get()).settings.resolveExternals = value;
}

bool XMLDOMDocument::parse(const std::string& bytes, const std::wstring& url, bool fromText)
{
    // A copy, because replaceDocument() may release the document whose state holds the original.
    const detail::DocumentSettings settings = detail::stateOf(document_.document().get()).settings;
    const std::string urlUtf8 = detail::toUtf8(url);
    // Gives up the old tree and puts an empty document with the same settings and the error in its
    // place, so that the getters still have a document to work on after a failure.
    const auto failed = [&](std::shared_ptr<const DomParseErrorInfo> error) {
        std::shared_ptr<xmlDoc> empty = detail::adoptDocument(xmlNewDoc(BAD_CAST "1.0"), settings);
        detail::stateOf(empty.get()).parseError = std::move(error);
        replaceDocument(empty);
        return false;
    };

    // Never from the network, never expanding entities; a local external DTD only when asked for.
    int options = XML_PARSE_NONET;
    if (!settings.preserveWhiteSpace)
        options |= XML_PARSE_NOBLANKS;
    if (settings.resolveExternals)
        options |= XML_PARSE_DTDLOAD;
    const char* encoding = nullptr;
    // Text arrives already converted to UTF-8, so obeying a declared encoding such as UTF-16 would
    // misread it; XML_PARSE_IGNORE_ENC makes the parser pass over the declaration.
    if (fromText) {
        encoding = "UTF-8";
        options |= XML_PARSE_IGNORE_ENC;
    }

    std::unique_ptr<xmlDoc, DocDeleter> parsed;
    {
        const detail::ErrorCapture capture;
        std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
        if (!context)
            throw std::bad_alloc();
        parsed.reset(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                                       urlUtf8.empty() ? nullptr : urlUtf8.c_str(), encoding, options));
        if (!parsed || context->wellFormed == 0)
            return failed(reportedError(capture, url, urlUtf8, bytes, L"The document is not well-formed"));
        xmlDtd* internal = parsed->intSubset;
        // Validation needs a DOCTYPE; a document without one is accepted once it is well-formed.
        // With SYSTEM "note.dtd" and no such file, resolveExternals on makes the load fail, while
        // off lets the document load unchecked.
        if (settings.validateOnParse && internal != nullptr) {
            bool check = true;
            if (internal->SystemID != nullptr && parsed->extSubset == nullptr) {
                const std::wstring systemId = detail::fromXml(internal->SystemID);
                // A DTD on the network is never fetched, so it cannot be checked against.
                if (!settings.resolveExternals || isNetworkId(systemId))
                    check = false;
                else
                    return failed(
                        reportedError(capture, url, urlUtf8, {}, L"The DTD \"" + systemId + L"\" cannot be read"));
            } else if (internal->ExternalID != nullptr && parsed->extSubset == nullptr) {
                check = false;
            }
            if (check) {
                // A capture of its own, so that worst() picks from the validity errors and not
                // from what was captured while parsing.
                const detail::ErrorCapture validation;
                std::unique_ptr<xmlValidCtxt, ValidContextDeleter> validator(xmlNewValidCtxt());
                if (!validator)
                    throw std::bad_alloc();
                if (xmlValidateDocument(validator.get(), parsed.get()) == 0)
                    return failed(
                        reportedError(validation, url, urlUtf8, bytes, L"The document is not valid against its DTD"));
            }
        }
    }

    if (fromText) {
        // The parser was told to ignore the declared encoding, so it is put back here for
        // documentBytes(). A text declaring ISO-8859-1 is saved in that encoding; without a
        // declared one the field becomes null and saving uses UTF-8.
        const std::optional<std::string> declared = declaredEncoding(detail::fromUtf8(bytes));
        detail::replaceDocumentString(parsed.get(), parsed->encoding, declared ? &*declared : nullptr);
    }
    std::shared_ptr<xmlDoc> loaded = detail::adoptDocument(parsed.release(), settings);
    auto success = std::make_shared<DomParseErrorInfo>();
    success->url = url;
    detail::stateOf(loaded.get()).parseError = std::move(success);
    replaceDocument(loaded);
    return true;
}

// A source that is not text ends in detail::fail(); a URL or an unreadable file is reported by
// false and getParseError().
bool XMLDOMDocument::load(TVariant source)
{
    require(document_, "load");
    detail::initialiseLibraries();
    const std::string path = pathText(source, "load");
    const std::wstring url = detail::fromUtf8(path);
    const auto failed = [&](int code, const std::wstring& reason) {
        std::shared_ptr<xmlDoc> empty =
            detail::adoptDocument(xmlNewDoc(BAD_CAST "1.0"), detail::stateOf(document_.document().get()).settings);
        detail::stateOf(empty.get()).parseError = errorInfo(code, url, reason, 0, 0, {});
        replaceDocument(empty);
        return false;
    };
    if (detail::isUrl(url))
        return failed(XML_IO_NETWORK_ATTEMPT, L"Only local files are loaded, not \"" + url + L"\"");

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return failed(XML_IO_LOAD_ERROR, L"The file \"" + url + L"\" cannot be read: " + systemMessage(errno));
    std::string bytes;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, count);
    // fread() returns 0 both at the end and on an error, so ferror() must tell them apart;
    // otherwise a file cut short would be parsed as if complete.
    if (std::ferror(file.get()) != 0)
        return failed(XML_IO_LOAD_ERROR, L"The file \"" + url + L"\" cannot be read: " + systemMessage(errno));
    file.reset();
    return parse(bytes, url, false);
}

bool XMLDOMDocument::loadXML(const std::wstring& xml)
{
    require(document_, "loadXML");
    detail::initialiseLibraries();
    return parse(detail::toUtf8(xml), std::wstring(), true);
}

void XMLDOMDocument::save(TVariant destination) const
{
    // The document node is the xmlDoc itself: libxml2's node structures share their leading
    // fields, which makes this cast possible here and in the methods below.
    xmlDoc* document = reinterpret_cast<xmlDoc*>(require(document_, "save"));
    const std::string path = pathText(destination, "save");
    const std::wstring target = detail::fromUtf8(path);
    if (detail::isUrl(target))
        detail::fail("save", L"Only local files are written, not \"" + target + L"\"");

    // The whole output is built in memory first, so a document that cannot be encoded fails before
    // the target file is touched.
    const std::string bytes = documentBytes(document, target);

    if (const int error = orvo::util::writeFileAtomically(path, bytes); error != 0)
        detail::fail("save", L"The file \"" + target + L"\" cannot be written: " + systemMessage(error));
}

// There is nothing to stop, since load() and loadXML() return only when they are done;
// getReadyState() reports complete for the same reason.
void XMLDOMDocument::abort() const
{
    require(document_, "abort");
}

std::uint8_t XMLDOMDocument::getReadyState() const
{
    require(document_, "get_readyState");
    return kReadyStateComplete;
}

std::wstring XMLDOMDocument::getURL() const
{
    auto* document = reinterpret_cast<xmlDoc*>(require(document_, "get_url"));
    return detail::fromXml(document->URL);
}

// A successful load stores a record too, holding just the URL, so a non-null result does not by
// itself mean failure.
IXMLDOMParseErrorPtr XMLDOMDocument::getParseError() const
{
    require(document_, "get_parseError");
    return detail::stateOf(document_.document().get()).parseError;
}

void XMLDOMDocument::setOnReadyStateChange(TVariant) const
{
    require(document_, "put_onreadystatechange");
}

void XMLDOMDocument::setOnDataAvailable(TVariant) const
{
    require(document_, "put_ondataavailable");
}

void XMLDOMDocument::setOnTransformNode(TVariant) const
{
    require(document_, "put_ontransformnode");
}

IXMLDOMElementPtr XMLDOMDocument::getRootNode() const
{
    auto* document = reinterpret_cast<xmlDoc*>(require(document_, "get_documentElement"));
    return {document_.document(), xmlDocGetRootElement(document)};
}

// A null element and the present root are both accepted without change. With no root yet,
// insertChild() gets the same pair of null nodes as the append methods pass.
void XMLDOMDocument::setRootNode(IXMLDOMElementPtr element) const
{
    auto* document = reinterpret_cast<xmlDoc*>(require(document_, "putref_documentElement"));
    if (!element)
        return;
    xmlNode* root = xmlDocGetRootElement(document);
    if (root == element.node())
        return;
    // Only DomError is swallowed; another exception, such as std::bad_alloc, would still reach the
    // caller.
    try {
        detail::insertChild(document_, element, root, root, "putref_documentElement", std::source_location::current());
    } catch (const DomError&) {
        // A silent call: the document stays as it was.
    }
}

IXMLDOMDocumentTypePtr XMLDOMDocument::getDocType() const
{
    auto* document = reinterpret_cast<xmlDoc*>(require(document_, "get_doctype"));
    return {document_.document(), reinterpret_cast<xmlNode*>(document->intSubset)};
}

IXMLDOMImplementationPtr XMLDOMDocument::getImplementation() const
{
    require(document_, "get_implementation");
    // One object serves all documents; the static is built at the first call, once even with
    // several threads.
    static const auto implementation = std::make_shared<const DomImplementation>();
    return implementation;
}

// The list is a snapshot: it receives the nodes found and not the name, so elements added later do
// not appear. Names are compared in qualified form, so "item" does not find "p:item"; "*" matches
// whatever the name.
IXMLDOMNodeListPtr XMLDOMDocument::getElementsByTagName(const std::wstring& tagName) const
{
    auto* document = reinterpret_cast<xmlDoc*>(require(document_, "getElementsByTagName"));
    std::vector<xmlNode*> found;
    collectElements(document->children, detail::toUtf8(tagName), found);
    return std::make_shared<DomNodeList>(document_.document(), std::move(found));
}

IXMLDOMNodePtr XMLDOMDocument::getNodeFromID(const std::wstring& id) const
{
    auto* document = reinterpret_cast<xmlDoc*>(require(document_, "nodeFromID"));
    const std::string key = detail::toUtf8(id);
    xmlAttr* attribute = xmlGetID(document, detail::asXml(key));
    // xmlGetID() finds attributes of type ID, which a DTD declares or xml:id implies, not any
    // attribute that is called id. The caller wants the element, so an attribute without a parent
    // gives an empty handle.
    if (attribute == nullptr || attribute->parent == nullptr)
        return {};
    return {document_.document(), attribute->parent};
}

IXMLDOMElementPtr XMLDOMDocument::createElement(const std::wstring& tagName) const
{
    require(document_, "createElement");
    return detail::createElementNode(document_.document(), tagName, std::source_location::current());
}

IXMLDOMAttributePtr XMLDOMDocument::createAttribute(const std::wstring& name) const
{
    require(document_, "createAttribute");
    return detail::createAttributeNode(document_.document(), name, std::source_location::current());
}

IXMLDOMCommentPtr XMLDOMDocument::createComment(const std::wstring& data) const
{
    require(document_, "createComment");
    return detail::createCommentNode(document_.document(), data, std::source_location::current());
}

IXMLDOMTextPtr XMLDOMDocument::createText(const std::wstring& data) const
{
    require(document_, "createTextNode");
    return detail::createTextNode(document_.document(), data, std::source_location::current());
}

IXMLDOMCDATASectionPtr XMLDOMDocument::createCDATASection(const std::wstring& data) const
{
    require(document_, "createCDATASection");
    return detail::createCDATANode(document_.document(), data, std::source_location::current());
}

IXMLDOMEntityReferencePtr XMLDOMDocument::createEntityReference(const std::wstring& name) const
{
    require(document_, "createEntityReference");
    return detail::createEntityReferenceNode(document_.document(), name, std::source_location::current());
}

IXMLDOMProcessingInstructionPtr XMLDOMDocument::createProcessingInstruction(const std::wstring& target,
                                                                            const std::wstring& data) const
{
    require(document_, "createProcessingInstruction");
    return detail::createProcessingInstructionNode(document_.document(), target, data, std::source_location::current());
}

IXMLDOMDocumentFragmentPtr XMLDOMDocument::createDocumentFragment() const
{
    require(document_, "createDocumentFragment");
    return detail::createFragmentNode(document_.document(), std::source_location::current());
}

IXMLDOMNodePtr XMLDOMDocument::createNode(const TVariant& type, const std::wstring& name,
                                          const std::wstring& namespaceURI) const
{
    require(document_, "createNode");
    const std::source_location here = std::source_location::current();
    DOMNodeType nodeType = DOMNodeType::NODE_INVALID;
    if (const auto* number = std::get_if<std::int32_t>(&type)) {
        // The number is not checked here; one that matches no case falls to default and fails
        // there, as does the NODE_INVALID left by an unknown text, an empty value or a node.
        nodeType = static_cast<DOMNodeType>(*number);
    } else if (const auto* text = std::get_if<std::wstring>(&type)) {
        for (int value = 1; value <= static_cast<int>(DOMNodeType::NODE_NOTATION); ++value) {
            if (detail::nodeTypeString(static_cast<DOMNodeType>(value)) == *text)
                nodeType = static_cast<DOMNodeType>(value);
        }
    }
    const std::shared_ptr<xmlDoc>& document = document_.document();
    switch (nodeType) {
    case DOMNodeType::NODE_ELEMENT: {
        IXMLDOMElementPtr element = detail::createElementNode(document, name, here);
        if (!namespaceURI.empty()) {
            xmlNode* node = element.node();
            const std::string qualified = detail::toUtf8(name);
            const std::size_t colon = qualified.find(':');
            const std::string prefix = colon == std::string::npos ? std::string() : qualified.substr(0, colon);
            const std::string href = detail::toUtf8(namespaceURI);
            // The declaration goes on the element itself: "p:item" declares the prefix p, while a
            // name without a colon passes a null prefix and so declares the default namespace.
            xmlNs* ns = xmlNewNs(node, detail::asXml(href), prefix.empty() ? nullptr : detail::asXml(prefix));
            if (ns == nullptr)
                detail::fail("createNode", L"The namespace \"" + namespaceURI + L"\" cannot be declared");
            xmlSetNs(node, ns);
            // libxml2 keeps the prefix in the namespace and the local part in the name; left as
            // "p:item", the name would be written out as p:p:item.
            if (colon != std::string::npos)
                xmlNodeSetName(node, detail::asXml(qualified.substr(colon + 1)));
        }
        return element;
    }
    case DOMNodeType::NODE_ATTRIBUTE:
        if (!namespaceURI.empty())
            detail::fail("createNode", L"Attributes in a namespace are not supported");
        return detail::createAttributeNode(document, name, here);
    case DOMNodeType::NODE_TEXT:
        return detail::createTextNode(document, std::wstring(), here);
    case DOMNodeType::NODE_CDATA_SECTION:
        return detail::createCDATANode(document, std::wstring(), here);
    case DOMNodeType::NODE_COMMENT:
        return detail::createCommentNode(document, std::wstring(), here);
    case DOMNodeType::NODE_PROCESSING_INSTRUCTION:
        return detail::createProcessingInstructionNode(document, name, std::wstring(), here);
    case DOMNodeType::NODE_ENTITY_REFERENCE:
        return detail::createEntityReferenceNode(document, name, here);
    case DOMNodeType::NODE_DOCUMENT_FRAGMENT:
        return detail::createFragmentNode(document, here);
    default:
        detail::fail("createNode", L"Nodes of this type cannot be created");
    }
}

// createComment() makes the node and insertChild() places it; the handle returned is the one from
// insertChild(), not the local one. The other append methods follow the same two steps.
IXMLDOMNodePtr XMLDOMDocument::appendComment(const std::wstring& text) const
{
    const IXMLDOMNodePtr comment = createComment(text);
    return detail::insertChild(document_, comment, nullptr, nullptr, "appendChild", std::source_location::current());
}

IXMLDOMNodePtr XMLDOMDocument::appendText(const std::wstring& text) const
{
    const IXMLDOMNodePtr node = createText(text);
    return detail::insertChild(document_, node, nullptr, nullptr, "appendChild", std::source_location::current());
}

IXMLDOMNodePtr XMLDOMDocument::appendProcessingInstruction(const std::wstring& target, const std::wstring& data) const
{
    const IXMLDOMNodePtr instruction = createProcessingInstruction(target, data);
    return detail::insertChild(document_, instruction, nullptr, nullptr, "appendChild",
                               std::source_location::current());
}

IXMLDOMNodePtr XMLDOMDocument::appendElement(const std::wstring& tagName) const
{
    // An XML document has one root element, so this check comes before a node is made. Comments
    // and processing instructions may repeat and have no such check.
    if (getRootNode())
        throw DomError(L"A document already exists");
    const IXMLDOMNodePtr element = createElement(tagName);
    return detail::insertChild(document_, element, nullptr, nullptr, "appendChild", std::source_location::current());
}

} // namespace bcb_xmldom
