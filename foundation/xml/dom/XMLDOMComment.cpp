/*
 * Adds a third typed handle to the two that XMLDOMCharacterData and XMLDOMNode keep for a comment
 * node; the constructors fill them from the base upwards, and assign() rebinds the base levels
 * first and comment_ only for another comment wrapper.
 */
#include "foundation/xml/dom/XMLDOMComment.h"

namespace bcb_xmldom {

XMLDOMComment::XMLDOMComment(const XMLDOMComment& other)
    : XMLDOMCharacterData(IXMLDOMCharacterDataPtr(other.comment_)), comment_(other.comment_)
{
}

XMLDOMComment::XMLDOMComment(IXMLDOMCommentPtr comment)
    : XMLDOMCharacterData(IXMLDOMCharacterDataPtr(comment)), comment_(std::move(comment))
{
}

XMLDOMComment::~XMLDOMComment() = default;

IXMLDOMNodePtr XMLDOMComment::getInterface() const
{
    return comment_;
}

void XMLDOMComment::assign(const XMLDOMNode* other)
{
    XMLDOMCharacterData::assign(other);
    if (dynamic_cast<const XMLDOMComment*>(other) != nullptr) {
        comment_.reset();
        comment_ = IXMLDOMCommentPtr(other->getInterface());
    }
}

} // namespace bcb_xmldom
