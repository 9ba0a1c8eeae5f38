// Shared helpers of the DOM wrappers: text conversion, failures, document state and tree changes.
#pragma once

#include "foundation/xml/dom/DOMNodeType.h"
#include "foundation/xml/dom/DomParseErrorInfo.h"
#include "foundation/xml/dom/DomPtr.h"
#include "foundation/xml/dom/TVariant.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_set>

typedef struct _xsltTransformContext xsltTransformContext;

namespace bcb_xmldom::detail {

std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view text);
/// A libxml2 string as wide text; null gives the empty string.
std::wstring fromXml(const xmlChar* text);
/// As fromXml, then frees the string.
std::wstring takeXml(xmlChar* text);

struct XmlFreeDeleter {
    void operator()(void* pointer) const noexcept { xmlFree(pointer); }
};
struct DocDeleter {
    void operator()(xmlDoc* document) const noexcept { xmlFreeDoc(document); }
};
struct BufferDeleter {
    void operator()(xmlBuffer* buffer) const noexcept { xmlBufferFree(buffer); }
};

inline const xmlChar* asXml(const std::string& utf8) noexcept
{
    return reinterpret_cast<const xmlChar*>(utf8.c_str());
}

/// Raises the failure of a DOM call: "'call': reason @ file/line".
[[noreturn]] void fail(std::string_view call, std::wstring_view reason,
                       const std::source_location& where = std::source_location::current());

/// The node of a holder that an operation must call through; an empty holder is a failure.
template <DomInterface Kind>
xmlNode* require(const DomPtr<Kind>& holder, std::string_view call,
                 const std::source_location& where = std::source_location::current())
{
    if (!holder)
        fail(call, L"No DOM object is bound to the wrapper", where);
    return holder.node();
}

/// Per-document settings, as the document's load properties.
struct DocumentSettings {
    bool async = true;
    bool preserveWhiteSpace = false;
    bool validateOnParse = true;
    bool resolveExternals = true;
};

/// What a document carries besides its tree; kept in the document's private field.
struct DocumentState {
    DocumentSettings settings;
    std::shared_ptr<const DomParseErrorInfo> parseError = std::make_shared<const DomParseErrorInfo>();
    /// Nodes of the document that are in no tree: created and not yet inserted, or removed. They
    /// live until the document is freed, so that every holder of a node stays valid.
    std::unordered_set<xmlNode*> detached;
};

/// Initialises libxml2 and libxslt once per process, with the safe loader and security settings.
void initialiseLibraries();

/// Takes ownership of a document: attaches its state and returns the shared owner.
std::shared_ptr<xmlDoc> adoptDocument(xmlDoc* document, const DocumentSettings& settings);
DocumentState& stateOf(const xmlDoc* document) noexcept;

inline xmlNode* asNode(xmlDoc* document) noexcept
{
    return reinterpret_cast<xmlNode*>(document);
}

/// The document a node belongs to (the document itself for a document node).
xmlDoc* documentOf(xmlNode* node) noexcept;
bool isDocumentNode(const xmlNode* node) noexcept;
/// True for a text node of XML white space only.
bool isWhiteSpaceText(const xmlNode* node) noexcept;

void keepDetached(xmlNode* node);
/// Unlinks a node from its tree and keeps it as a detached node of its document.
void detachNode(xmlNode* node);

/// The name of an element or attribute with its namespace prefix.
std::string qualifiedName(const xmlNode* node);

DOMNodeType nodeTypeOf(const xmlNode* node) noexcept;
std::wstring nodeTypeString(DOMNodeType type);

/// The first child of a node kind whose children the DOM shows; null for the others.
xmlNode* firstChildOf(const xmlNode* node) noexcept;
xmlNode* lastChildOf(const xmlNode* node) noexcept;

/// Inserts child under parent before the reference node (at the end when null), after the DOM's
/// hierarchy checks; replaced, when given, is taken out of the tree afterwards. A document
/// fragment inserts its children; the processing instruction "xml" sets the document's
/// declaration. Returns the inserted holder.
IXMLDOMNodePtr insertChild(const IXMLDOMNodePtr& parent, const IXMLDOMNodePtr& child, xmlNode* before,
                           xmlNode* replaced, std::string_view call, const std::source_location& where);
/// Sets the text of a node as literal text; false when the node kind has no text to set.
bool setLiteralText(xmlNode* node, const std::wstring& text);
std::wstring nodeText(xmlNode* node);
/// The node as XML text; a document gets its declaration when it has one.
std::wstring serializeNode(xmlNode* node);
std::wstring variantText(const TVariant& value);

/// True for text that starts with a URL scheme ("http:", "file:" ...) rather than a local path.
bool isUrl(std::wstring_view text) noexcept;

/// Makes the data of an "xml" processing instruction the document's declaration.
void applyDeclaration(xmlDoc* document, const std::wstring& data, std::string_view call,
                      const std::source_location& where);
/// Replaces a string field of a document (version, encoding) by a copy of value, or null.
void replaceDocumentString(xmlDoc* document, const xmlChar*& field, const std::string* value);
/// The declaration line of a document, or empty when it has none.
std::string declarationText(const xmlDoc* document);

IXMLDOMElementPtr createElementNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& tagName,
                                    const std::source_location& where);
IXMLDOMAttributePtr createAttributeNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& name,
                                        const std::source_location& where);
IXMLDOMTextPtr createTextNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& data,
                              const std::source_location& where);
IXMLDOMCommentPtr createCommentNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& data,
                                    const std::source_location& where);
IXMLDOMCDATASectionPtr createCDATANode(const std::shared_ptr<xmlDoc>& document, const std::wstring& data,
                                       const std::source_location& where);
IXMLDOMEntityReferencePtr createEntityReferenceNode(const std::shared_ptr<xmlDoc>& document, const std::wstring& name,
                                                    const std::source_location& where);
IXMLDOMProcessingInstructionPtr createProcessingInstructionNode(const std::shared_ptr<xmlDoc>& document,
                                                                const std::wstring& target, const std::wstring& data,
                                                                const std::source_location& where);
IXMLDOMDocumentFragmentPtr createFragmentNode(const std::shared_ptr<xmlDoc>& document,
                                              const std::source_location& where);

/// Collects what libxml2 reports on this thread while it lives, instead of printing it.
class ErrorCapture {
public:
    struct Entry {
        int code = 0;
        int level = 0;
        int line = 0;
        int column = 0;
        std::string message;
        std::string file;
    };

    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    /// The first report of the highest level seen (fatal, then error, then warning); null if none.
    const Entry* worst() const noexcept;

#if LIBXML_VERSION >= 21200
    static void onStructured(void* self, const xmlError* error);
#else
    static void onStructured(void* self, xmlErrorPtr error);
#endif

private:
    std::optional<Entry> first_[3];
    xmlStructuredErrorFunc previousStructured_;
    void* previousStructuredContext_;
    xmlGenericErrorFunc previousGeneric_;
    void* previousGenericContext_;
};

/// Collects what libxslt reports while it lives: its generic output on this thread (what compiling a
/// stylesheet reports), and the messages of the transform contexts attached to it. The innermost
/// capture of a thread receives the generic output; without one it is dropped.
class XsltErrorCapture {
public:
    /// Beyond this many bytes further messages are dropped.
    static constexpr std::size_t kMaxText = 16384;

    XsltErrorCapture();
    ~XsltErrorCapture();
    XsltErrorCapture(const XsltErrorCapture&) = delete;
    XsltErrorCapture& operator=(const XsltErrorCapture&) = delete;

    /// Makes this capture the error function of the context.
    void attach(xsltTransformContext* context) noexcept;
    /// What libxslt reported, without the final line breaks.
    std::string text() const;

    /// The generic error function of the process: passes the message to the capture of the calling
    /// thread, if any.
    static void onGeneric(void* ignored, const char* format, ...);

private:
    static void onContext(void* self, const char* format, ...);
    void append(const char* format, va_list arguments) noexcept;

    std::string text_;
    XsltErrorCapture* outer_;
};

} // namespace bcb_xmldom::detail
