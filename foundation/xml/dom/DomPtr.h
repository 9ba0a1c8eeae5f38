// Counted holders of DOM nodes: the shared document plus one node of it.
#pragma once

#include <memory>
#include <source_location>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace bcb_xmldom {

/// The interfaces a node can be asked for.
enum class DomInterface : int {
    Node = 0,
    Element = 1,
    Attribute = 2,
    CharacterData = 3,
    Text = 4,
    Comment = 5,
    CDATASection = 6,
    EntityReference = 7,
    ProcessingInstruction = 8,
    DocumentFragment = 9,
    DocumentType = 10,
    Document = 11,
};

namespace detail {
bool offersInterface(DomInterface kind, const xmlNode* node) noexcept;
[[noreturn]] void throwNoInterface(DomInterface kind, const std::source_location& where);
} // namespace detail

/// Holds a node by its document, which lives as long as any holder of one of its nodes. A holder
/// may be empty; converting a holder to another interface checks that the node offers it.
template <DomInterface Kind> class DomPtr {
public:
    DomPtr() noexcept = default;

    /// Binds a node of the document (the document node itself is the document cast to a node).
    DomPtr(std::shared_ptr<xmlDoc> document, xmlNode* node,
           const std::source_location& where = std::source_location::current())
    {
        if (node == nullptr)
            return;
        if (!detail::offersInterface(Kind, node))
            detail::throwNoInterface(Kind, where);
        document_ = std::move(document);
        node_ = node;
    }

    /// Asks the node of another holder for this interface; an empty source gives an empty holder.
    template <DomInterface Other>
    DomPtr(const DomPtr<Other>& other, const std::source_location& where = std::source_location::current())
        : DomPtr(other.document(), other.node(), where)
    {
    }

    explicit operator bool() const noexcept { return node_ != nullptr; }
    xmlNode* node() const noexcept { return node_; }
    const std::shared_ptr<xmlDoc>& document() const noexcept { return document_; }

    void reset() noexcept
    {
        node_ = nullptr;
        document_.reset();
    }

    /// True when both hold the same node, or both are empty.
    template <DomInterface Other> bool sameNode(const DomPtr<Other>& other) const noexcept
    {
        return node_ == other.node();
    }

    friend bool operator==(const DomPtr& lhs, const DomPtr& rhs) noexcept { return lhs.node_ == rhs.node_; }

private:
    std::shared_ptr<xmlDoc> document_;
    xmlNode* node_ = nullptr;
};

using IXMLDOMNodePtr = DomPtr<DomInterface::Node>;
using IXMLDOMElementPtr = DomPtr<DomInterface::Element>;
using IXMLDOMAttributePtr = DomPtr<DomInterface::Attribute>;
using IXMLDOMCharacterDataPtr = DomPtr<DomInterface::CharacterData>;
using IXMLDOMTextPtr = DomPtr<DomInterface::Text>;
using IXMLDOMCommentPtr = DomPtr<DomInterface::Comment>;
using IXMLDOMCDATASectionPtr = DomPtr<DomInterface::CDATASection>;
using IXMLDOMEntityReferencePtr = DomPtr<DomInterface::EntityReference>;
using IXMLDOMProcessingInstructionPtr = DomPtr<DomInterface::ProcessingInstruction>;
using IXMLDOMDocumentFragmentPtr = DomPtr<DomInterface::DocumentFragment>;
using IXMLDOMDocumentTypePtr = DomPtr<DomInterface::DocumentType>;
using IXMLDOMDocumentPtr = DomPtr<DomInterface::Document>;

class DomNodeList;
class DomAttributeMap;
class DomImplementation;
struct DomParseErrorInfo;

using IXMLDOMNodeListPtr = std::shared_ptr<DomNodeList>;
using IXMLDOMNamedNodeMapPtr = std::shared_ptr<DomAttributeMap>;
using IXMLDOMImplementationPtr = std::shared_ptr<const DomImplementation>;
using IXMLDOMParseErrorPtr = std::shared_ptr<const DomParseErrorInfo>;

} // namespace bcb_xmldom
