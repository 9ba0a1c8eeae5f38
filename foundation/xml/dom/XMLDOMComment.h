// Wrapper of a DOM comment node.
#pragma once

#include "foundation/xml/dom/XMLDOMCharacterData.h"

namespace bcb_xmldom {

class XMLDOMComment : public XMLDOMCharacterData {
public:
    XMLDOMComment() = default;
    XMLDOMComment(const XMLDOMComment& other);
    XMLDOMComment(IXMLDOMCommentPtr comment);
    XMLDOMComment& operator=(const XMLDOMComment& other) = default;
    ~XMLDOMComment() override;

    IXMLDOMNodePtr getInterface() const override;
    void assign(const XMLDOMNode* other) override;

private:
    // The comment handle proper, kept beside characterData_ of the base class; getInterface()
    // hands out this one, and assign() changes it only when given a comment wrapper.
    IXMLDOMCommentPtr comment_;
};

} // namespace bcb_xmldom
