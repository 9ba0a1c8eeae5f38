// Base of every element handler; the parser keeps one per open element.
#pragma once

namespace XmlSaxParser {

class AttributeList;
class EltEntry;
class Parser;

class EltHandler {
public:
    EltHandler() noexcept = default;
    virtual ~EltHandler() = 0;

    EltHandler(const EltHandler&) = delete;
    EltHandler& operator=(const EltHandler&) = delete;

    virtual void beginElement(Parser& parser, const wchar_t* tag, AttributeList& attributes);
    virtual void endElement(Parser& parser, const wchar_t* tag);
    /// Character data, not NUL-terminated, possibly in several pieces. The default ignores it, and once it has
    /// run the parser hands this handler no more character data (such as the blanks between its children).
    virtual void characters(Parser& parser, const wchar_t* text, int length);
    virtual void notationDecl(Parser& parser, const wchar_t* notationName, const wchar_t* base, const wchar_t* systemId,
                              const wchar_t* publicId);
    virtual void unparsedEntityDecl(Parser& parser, const wchar_t* entityName, const wchar_t* base,
                                    const wchar_t* systemId, const wchar_t* publicId, const wchar_t* notationName);
    /// Markup text that no other callback takes, not NUL-terminated.
    virtual void defaultText(Parser& parser, const wchar_t* text, int length);

    /// Null for the document handler.
    EltHandler* getParent() const noexcept { return parent_; }
    const EltEntry* getEltEntry() const noexcept { return eltEntry_; }
    /// The id of the handler's element, -1 before the parser has set its entry.
    int getEltId() const noexcept;

private:
    friend class Parser;

    EltHandler* parent_ = nullptr;
    const EltEntry* eltEntry_ = nullptr;
    bool ignoresText_ = false;
};

} // namespace XmlSaxParser
