// Drives Expat over one document and calls one element handler per open element.
#pragma once

#include "foundation/xml/Locator.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct XML_ParserStruct;

namespace XmlSaxParser {

class EltEntry;
class EltHandler;
class EltTable;

/// Reads up to *count bytes into buffer and sets *count to the number read (0 at the end of
/// the input); returns false to stop the parse.
using ReadCallback = bool (*)(void* context, char* buffer, unsigned* count);

class Parser {
public:
    /// The size of the reading form's input blocks.
    static constexpr unsigned kReadBlockSize = 32768;

    /// The table is not owned and must outlive the parser.
    explicit Parser(const EltTable& table);
    virtual ~Parser();

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    /// Parses a whole document held in memory.
    void parse(const char* buffer, unsigned length);
    /// Parses a document read through the callback in blocks of kReadBlockSize bytes; a block
    /// shorter than that is the last one.
    void parse(ReadCallback read, void* context);

    /// Refuses, with a SAXParseException "Text longer than N characters within element ...", a piece of markup
    /// that Expat holds whole until it ends (a start tag with its attribute values, a comment, a processing
    /// instruction), or a run of text between two pieces of markup, once it runs over N characters and half of
    /// kMarkupAllowance more, counted as written: such a text is refused before it is held whole. 0 (the
    /// default): no bound.
    void setMaxTextLength(std::size_t characters) noexcept { maxText_ = characters; }
    /// Room beside one text of the bound's length for the rest of its markup (the tag's name, its other
    /// attributes, the references that stand for one character each) and for the markup read before counting.
    static constexpr std::size_t kMarkupAllowance = std::size_t{1} << 20;

    /// The document handler after a successful parse; valid until the next parse.
    EltHandler* getDocumentEltHandler() const;
    /// The current position (line and column from 1).
    Locator getLocator() const;

private:
    struct Callbacks;
    friend struct Callbacks;

    struct SlotDeleter {
        void operator()(void* memory) const noexcept;
    };
    using Slot = std::unique_ptr<void, SlotDeleter>;

    void startParse();
    void checkFirstBlock(const char*& data, unsigned& length);
    void parseBlock(const char* data, unsigned length, bool final);
    /// Rethrows a handler's exception, else throws for an Expat status of error.
    void checkStatus(int status);
    [[noreturn]] void throwExpatError();
    void finishParse();
    /// Accounts for a block about to be handed to Expat.
    void noteInput(const char* data, unsigned length);
    /// Records where the start tag or other markup that Expat reports ends: what follows it is text, end tags or
    /// unfinished.
    void noteEvent() noexcept;
    /// Refuses the unfinished markup when it runs over the bound; called after each block but the last.
    void checkPendingMarkup();
    [[noreturn]] void throwPendingTooLong();
    void pushHandler(const EltEntry& entry);
    void popHandler() noexcept;
    void clearHandlers() noexcept;
    EltHandler* top() const noexcept { return depth_ == 0 ? nullptr : handlers_[depth_ - 1]; }

    void startElement(const char* name, const char** attributes);
    void endElement(const char* name);
    void characterData(const char* text, int length);
    void defaultData(const char* text, int length);
    void notationDecl(const char* notationName, const char* base, const char* systemId, const char* publicId);
    [[noreturn]] void entityDecl(const char* entityName, bool parameter);
    void unparsedEntityDecl(const char* entityName, const char* base, const char* systemId, const char* publicId,
                            const char* notationName);

    /// Decodes NUL-terminated UTF-8 texts into the reusable buffer and returns their
    /// wide forms (null stays null); valid until the next decode.
    const wchar_t* const* decodeTexts(const char* const* texts, std::size_t count);
    /// Decodes one range into the reusable buffer.
    const wchar_t* decodeRange(const char* text, std::size_t length, std::size_t& wideLength);
    void reserveText(std::size_t capacity);

    const EltTable* table_;
    XML_ParserStruct* expat_;
    std::vector<Slot> slots_;
    std::vector<EltHandler*> handlers_;
    unsigned depth_ = 0;
    unsigned slotSize_;
    bool started_ = false;
    bool complete_ = false;
    std::exception_ptr pending_;
    std::unique_ptr<wchar_t[]> text_;
    std::size_t textCapacity_ = 0;
    std::vector<std::size_t> textLengths_;
    std::vector<const char*> sources_;
    std::vector<const wchar_t*> textPointers_;
    std::unique_ptr<char[]> readBuffer_;

    std::size_t maxText_ = 0;
    /// Bytes handed to Expat, and the end of the last start tag or other markup it reported.
    std::uint64_t fed_ = 0;
    std::uint64_t consumed_ = 0;
    /// Whether the characters of the blocks are counted: once the unfinished markup is long.
    bool counting_ = false;
    std::uint64_t countedCharacters_ = 0;
    /// Block ends since counting began, each with the characters counted up to it.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> blockEnds_;
    /// The last "<" handed to Expat and the bytes from it on, for the name of a long start tag.
    std::uint64_t openIndex_ = 0;
    std::string openTail_;
};

} // namespace XmlSaxParser
