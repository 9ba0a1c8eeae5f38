// Drives Expat over one document and calls one element handler per open element.
#pragma once

#include "foundation/xml/Locator.h"

#include <cstddef>
#include <exception>
#include <memory>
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
};

} // namespace XmlSaxParser
