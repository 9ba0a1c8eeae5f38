#include "foundation/xml/Parser.h"

#include "foundation/transcode/LenientUtf8.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltHandler.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/SAXCancel.h"
#include "foundation/xml/SAXParseException.h"

#include <expat.h>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::is_same_v<XML_Char, char>, "Expat must be built with UTF-8 XML_Char");

namespace XmlSaxParser {

namespace {

constexpr std::align_val_t kSlotAlignment{alignof(std::max_align_t)};

// A buffer goes to Expat in pieces: Expat copies what it is given into a buffer of its own. For a whole document
// that buffer would be allocated (and first touched) afresh for every parse, and freeing a block that large makes
// the C library merge every small free block there is.
constexpr unsigned kMaxPiece = 1u << 15;

std::wstring widenAscii(const char* text)
{
    std::wstring out;
    for (; text && *text; ++text)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return out;
}

// Widens the bytes up to the first one above 0x7F, eight at a time, and then hands the rest to the lenient decoder:
// the names and values of a document are nearly all ASCII.
wchar_t* widenUtf8(const unsigned char* pos, const unsigned char* end, wchar_t* out) noexcept
{
    while (end - pos >= 8) {
        std::uint64_t word;
        std::memcpy(&word, pos, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
        for (int idx = 0; idx < 8; ++idx)
            out[idx] = static_cast<wchar_t>(pos[idx]);
        pos += 8;
        out += 8;
    }
    while (pos < end && *pos < 0x80)
        *out++ = static_cast<wchar_t>(*pos++);
    return pos == end ? out : transcode::fromUtf8Lenient(pos, end, out);
}

// A long text passes through blocks of memory that are new to the process (Expat's buffer and its attribute pool,
// the decoding buffer): at 4 KiB a page, taking each page for the first time costs more than what is written to it
// (some 5 ms a megabyte on a virtual machine). Blocks this large are asked to take huge pages where the system
// gives them on request.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeBlock = 2 * kHugePage;

void* adviseHugePages(void* block, std::size_t size) noexcept
{
    if (block != nullptr && size >= kHugeBlock) {
        const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
        if (end > start)
            ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    return block;
}

void* expatMalloc(std::size_t size)
{
    return adviseHugePages(std::malloc(size), size);
}

void* expatRealloc(void* block, std::size_t size)
{
    return adviseHugePages(std::realloc(block, size), size);
}

void expatFree(void* block)
{
    std::free(block);
}

const XML_Memory_Handling_Suite kExpatMemory{&expatMalloc, &expatRealloc, &expatFree};

// The bytes of a start tag kept for its name in a message.
constexpr std::size_t kOpenTail = 128;

// A UTF-8 character is a byte that does not continue one (10xxxxxx). Counted eight bytes at a time: each byte's
// flag is summed in its own byte of an accumulator, which is added up before any byte can overflow.
std::uint64_t countCharacters(const char* data, std::size_t length) noexcept
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::uint64_t continuing = 0;
    std::size_t idx = 0;
    while (length - idx >= 8) {
        std::uint64_t sums = 0;
        for (int round = 0; round < 255 && length - idx >= 8; ++round, idx += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + idx, sizeof word);
            sums += (word & ~(word << 1) & kHighBits) >> 7;
        }
        const std::uint64_t pairs = (sums & 0x00FF00FF00FF00FFu) + ((sums >> 8) & 0x00FF00FF00FF00FFu);
        continuing += (pairs * 0x0001000100010001u) >> 48;
    }
    for (; idx < length; ++idx)
        continuing += (static_cast<unsigned char>(data[idx]) & 0xC0) == 0x80;
    return length - continuing;
}

int clampToInt(XML_Size value) noexcept
{
    return value > static_cast<XML_Size>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

} // namespace

// Expat is C: no exception may cross its frames. Each callback catches, stores the
// exception, stops the parser, and parse() rethrows once XML_Parse has returned. Expat may
// still deliver a callback or two after the stop; they are ignored.
struct Parser::Callbacks {
    template <typename Call> static void guarded(void* userData, Call&& call) noexcept
    {
        auto* self = static_cast<Parser*>(userData);
        if (self->pending_)
            return;
        try {
            call(*self);
        } catch (...) {
            self->pending_ = std::current_exception();
            XML_StopParser(self->expat_, XML_FALSE);
        }
    }

    static void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        guarded(userData, [&](Parser& self) { self.startElement(name, attributes); });
    }

    static void XMLCALL endElement(void* userData, const XML_Char* name)
    {
        guarded(userData, [&](Parser& self) { self.endElement(name); });
    }

    static void XMLCALL characterData(void* userData, const XML_Char* text, int length)
    {
        guarded(userData, [&](Parser& self) { self.characterData(text, length); });
    }

    static void XMLCALL defaultData(void* userData, const XML_Char* text, int length)
    {
        guarded(userData, [&](Parser& self) { self.defaultData(text, length); });
    }

    static void XMLCALL notationDecl(void* userData, const XML_Char* notationName, const XML_Char* base,
                                     const XML_Char* systemId, const XML_Char* publicId)
    {
        guarded(userData, [&](Parser& self) { self.notationDecl(notationName, base, systemId, publicId); });
    }

    static void XMLCALL entityDecl(void* userData, const XML_Char* entityName, int isParameterEntity, const XML_Char*,
                                   int, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        guarded(userData, [&](Parser& self) { self.entityDecl(entityName, isParameterEntity != 0); });
    }

    static void XMLCALL unparsedEntityDecl(void* userData, const XML_Char* entityName, const XML_Char* base,
                                           const XML_Char* systemId, const XML_Char* publicId,
                                           const XML_Char* notationName)
    {
        guarded(userData,
                [&](Parser& self) { self.unparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
    }
};

void Parser::SlotDeleter::operator()(void* memory) const noexcept
{
    ::operator delete(memory, kSlotAlignment);
}

Parser::Parser(const EltTable& table)
    : table_(&table), expat_(XML_ParserCreate_MM(nullptr, &kExpatMemory, nullptr)), slotSize_(table.getMaxHandlerSize())
{
    if (!expat_)
        throw std::bad_alloc();
    XML_SetUserData(expat_, this);
}

Parser::~Parser()
{
    clearHandlers();
    XML_ParserFree(expat_);
}

void Parser::clearHandlers() noexcept
{
    while (depth_ > 0)
        popHandler();
}

void Parser::popHandler() noexcept
{
    --depth_;
    EltHandler* handler = handlers_[depth_];
    handlers_[depth_] = nullptr;
    handler->~EltHandler();
}

void Parser::pushHandler(const EltEntry& entry)
{
    if (entry.getHandlerSize() > slotSize_)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"Parser: the handler of element (" + entry.getDescription() +
                               L") is larger than the table's largest handler size.");
    if (slots_.size() <= depth_) {
        slots_.emplace_back(::operator new(slotSize_, kSlotAlignment));
        handlers_.push_back(nullptr);
    }
    EltHandler* handler = entry.getCreateFunction()(slots_[depth_].get());
    handler->parent_ = top();
    handler->eltEntry_ = &entry;
    handlers_[depth_] = handler;
    ++depth_;
}

void Parser::startParse()
{
    clearHandlers();
    slots_.clear();
    handlers_.clear();
    pending_ = nullptr;
    complete_ = false;
    fed_ = 0;
    consumed_ = 0;
    counting_ = false;
    blockEnds_.clear();
    openIndex_ = 0;
    openTail_.clear();
    if (started_) {
        XML_ParserReset(expat_, nullptr);
        XML_SetUserData(expat_, this);
    }
    started_ = true;
    XML_SetElementHandler(expat_, &Callbacks::startElement, &Callbacks::endElement);
    XML_SetCharacterDataHandler(expat_, &Callbacks::characterData);
    XML_SetDefaultHandler(expat_, &Callbacks::defaultData);
    XML_SetUnparsedEntityDeclHandler(expat_, &Callbacks::unparsedEntityDecl);
    XML_SetNotationDeclHandler(expat_, &Callbacks::notationDecl);
    // Expat reports an unparsed entity to the handler above and every other declaration here, before any
    // reference to it can be expanded.
    XML_SetEntityDeclHandler(expat_, &Callbacks::entityDecl);
    // No external entities or DTDs are ever read: there is no external entity handler and
    // parameter entities are not parsed.
    XML_SetParamEntityParsing(expat_, XML_PARAM_ENTITY_PARSING_NEVER);

    const EltEntry* document = table_->getEntry(0);
    if (!document)
        throw SAXException(SaxErrorCode::TableOrCall, 0, L"Document element handler is not defined in handler table.");
    pushHandler(*document);
}

void Parser::checkFirstBlock(const char*& data, unsigned& length)
{
    if (length == 0)
        throw SAXException(SaxErrorCode::NotXml, 0, L"input file is empty or unreadable");
    if (length < 7)
        throw SAXException(SaxErrorCode::NotXml, 0, L"input file is truncated or invalid");
    if (std::memcmp(data, "\xFF\xFE", 2) == 0 || std::memcmp(data, "\xFE\xFF", 2) == 0)
        throw SAXException(SaxErrorCode::NotXml, 0,
                           L"input file is a UTF-16 document; only UTF-8 documents can be read");
    if (std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        length -= 3;
    }
    if (data[0] != '<')
        throw SAXException(SaxErrorCode::NotXml, 0, L"input file is not a valid XML document");
}

void Parser::parseBlock(const char* data, unsigned length, bool final)
{
    do {
        const unsigned piece = length > kMaxPiece ? kMaxPiece : length;
        const bool last = piece == length;
        noteInput(data, piece);
        checkStatus(XML_Parse(expat_, data, static_cast<int>(piece), last && final));
        if (!(last && final))
            checkPendingMarkup();
        data += piece;
        length -= piece;
    } while (length > 0);
}

// Expat hands out a start tag's attributes, a comment or a processing instruction only once it has read the whole
// of it, and holds what it has read so far in its buffer, doubling it as it grows: a gigabyte attribute would be
// held whole before any handler could refuse it. The pointers into Expat's buffer that would show where the
// unfinished markup starts are cleared whenever the buffer moves, so the parser counts from the end of the last
// start tag or other markup reported. Text and end tags are not followed (that would cost the many short pieces of
// every document), so a run of text longer than the bound is refused too. Characters are counted only in the
// blocks fed while what follows that markup is over half the allowance: ordinary documents pay one search for "<"
// per block.
void Parser::noteInput(const char* data, unsigned length)
{
    if (maxText_ == 0)
        return;
    if (const void* found = ::memrchr(data, '<', length)) {
        const auto* open = static_cast<const char*>(found);
        openIndex_ = fed_ + static_cast<std::uint64_t>(open - data);
        openTail_.assign(open, std::min<std::size_t>(kOpenTail, static_cast<std::size_t>(data + length - open)));
    } else if (openTail_.size() < kOpenTail) {
        openTail_.append(data, std::min<std::size_t>(kOpenTail - openTail_.size(), length));
    }
    if (counting_)
        countedCharacters_ += countCharacters(data, length);
    fed_ += length;
}

void Parser::noteEvent() noexcept
{
    if (maxText_ == 0)
        return;
    const XML_Index index = XML_GetCurrentByteIndex(expat_);
    if (index >= 0)
        consumed_ = static_cast<std::uint64_t>(index) + static_cast<std::uint64_t>(XML_GetCurrentByteCount(expat_));
}

void Parser::checkPendingMarkup()
{
    if (maxText_ == 0)
        return;
    const std::uint64_t pending = fed_ - std::min(consumed_, fed_);
    if (pending <= kMarkupAllowance / 2) {
        counting_ = false;
        blockEnds_.clear();
        return;
    }
    if (!counting_) {
        // What came before is not counted: at most half the allowance and a block.
        counting_ = true;
        countedCharacters_ = 0;
        blockEnds_.assign(1, {fed_, 0});
        return;
    }
    blockEnds_.emplace_back(fed_, countedCharacters_);
    // The first block end at or after the last event; the last one is past it, the markup being unfinished.
    const auto first = std::lower_bound(blockEnds_.begin(), blockEnds_.end(), consumed_,
                                        [](const auto& end, std::uint64_t index) { return end.first < index; });
    if (countedCharacters_ - first->second > maxText_ + kMarkupAllowance / 2)
        throwPendingTooLong();
}

void Parser::throwPendingTooLong()
{
    // The element whose start tag it is, else the open one. The last "<" after the last markup reported begins an
    // unfinished start tag when what follows it holds no ">" (in a comment it may hold one).
    std::wstring element = top() ? std::wstring(top()->eltEntry_->getTag()) : std::wstring();
    if (openIndex_ >= consumed_ && openTail_.size() > 1 && openTail_[0] == '<' &&
        std::string_view("!?/").find(openTail_[1]) == std::string_view::npos &&
        openTail_.find('>') == std::string::npos) {
        const std::size_t nameEnd = openTail_.find_first_of(" \t\r\n/", 1);
        if (nameEnd != std::string::npos) {
            std::size_t wideLength = 0;
            element = decodeRange(openTail_.data() + 1, nameEnd - 1, wideLength);
        }
    }
    throw SAXParseException(SaxErrorCode::DocumentKind, 0,
                            L"Text longer than " + std::to_wstring(maxText_) + L" characters within element \"" +
                                element + L"\"",
                            getLocator());
}

void Parser::checkStatus(int status)
{
    if (pending_) {
        std::exception_ptr pending = pending_;
        pending_ = nullptr;
        std::rethrow_exception(pending);
    }
    if (status == XML_STATUS_ERROR)
        throwExpatError();
}

void Parser::throwExpatError()
{
    const XML_Error code = XML_GetErrorCode(expat_);
    throw SAXParseException(SaxErrorCode::Expat, static_cast<int>(code), widenAscii(XML_ErrorString(code)),
                            getLocator());
}

void Parser::finishParse()
{
    if (depth_ != 1)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"Parser::parse(): stack is in an invalid state at end of parse");
    complete_ = true;
}

void Parser::parse(const char* buffer, unsigned length)
{
    startParse();
    if (!buffer)
        length = 0;
    checkFirstBlock(buffer, length);
    parseBlock(buffer, length, true);
    finishParse();
}

void Parser::parse(ReadCallback read, void* context)
{
    if (!read)
        throw std::invalid_argument("Parser::parse(): no read callback");
    startParse();
    if (!readBuffer_)
        readBuffer_ = std::make_unique<char[]>(kReadBlockSize);
    auto readBlock = [&](char* buffer) {
        unsigned count = kReadBlockSize;
        if (!read(context, buffer, &count))
            throw SAXCancel();
        if (count > kReadBlockSize)
            throw std::length_error("Parser::parse(): the read callback returned more bytes than the buffer holds");
        return count;
    };
    unsigned count = readBlock(readBuffer_.get());
    bool final = count < kReadBlockSize;
    const char* data = readBuffer_.get();
    unsigned length = count;
    checkFirstBlock(data, length);
    parseBlock(data, length, final);
    // The later blocks are read into Expat's own buffer, which spares copying each of them there.
    while (!final) {
        void* buffer = XML_GetBuffer(expat_, static_cast<int>(kReadBlockSize));
        if (!buffer)
            throwExpatError();
        count = readBlock(static_cast<char*>(buffer));
        final = count < kReadBlockSize;
        noteInput(static_cast<const char*>(buffer), count);
        checkStatus(XML_ParseBuffer(expat_, static_cast<int>(count), final));
        if (!final)
            checkPendingMarkup();
    }
    finishParse();
}

EltHandler* Parser::getDocumentEltHandler() const
{
    if (!complete_ || depth_ != 1)
        throw SAXException(SaxErrorCode::TableOrCall, 0, L"Parser::getDocumentEltHandler(): Document not parsed.");
    return handlers_[0];
}

Locator Parser::getLocator() const
{
    // Expat counts columns in characters of the input, from 0, as it does with 16-bit
    // characters: a character outside the BMP is one column in both.
    return Locator(clampToInt(XML_GetCurrentLineNumber(expat_)), clampToInt(XML_GetCurrentColumnNumber(expat_)) + 1);
}

void Parser::reserveText(std::size_t capacity)
{
    if (capacity <= textCapacity_)
        return;
    std::size_t grown = textCapacity_ * 2;
    if (grown < capacity)
        grown = capacity;
    if (grown < 256)
        grown = 256;
    text_ = std::make_unique_for_overwrite<wchar_t[]>(grown);
    adviseHugePages(text_.get(), grown * sizeof(wchar_t));
    textCapacity_ = grown;
}

const wchar_t* const* Parser::decodeTexts(const char* const* texts, std::size_t count)
{
    std::size_t total = 0;
    textLengths_.resize(count);
    for (std::size_t idx = 0; idx < count; ++idx) {
        const std::size_t bytes = texts[idx] ? std::strlen(texts[idx]) : 0;
        textLengths_[idx] = bytes;
        total += bytes + 1;
    }
    // Sized once: the pointers into the buffer stay valid while the texts are decoded.
    reserveText(total);
    textPointers_.resize(count);
    wchar_t* out = text_.get();
    for (std::size_t idx = 0; idx < count; ++idx) {
        if (!texts[idx]) {
            textPointers_[idx] = nullptr;
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(texts[idx]);
        textPointers_[idx] = out;
        out = widenUtf8(bytes, bytes + textLengths_[idx], out);
        *out++ = L'\0';
    }
    return textPointers_.data();
}

const wchar_t* Parser::decodeRange(const char* text, std::size_t length, std::size_t& wideLength)
{
    reserveText(length + 1);
    // Expat hands out well-formed UTF-8; anything else still decodes, as U+FFFD per bad byte.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    wchar_t* end = widenUtf8(bytes, bytes + length, text_.get());
    *end = L'\0';
    wideLength = static_cast<std::size_t>(end - text_.get());
    return text_.get();
}

void Parser::startElement(const char* name, const char** attributes)
{
    noteEvent();
    EltHandler* parent = top();
    if (!parent)
        return;
    const EltEntry* parentEntry = parent->eltEntry_;
    if (!parentEntry)
        throw SAXParseException(SaxErrorCode::TableOrCall, 0, L"corrupt EltHandler [no associated element entry].",
                                getLocator());

    // One array: the tag, then the attributes' names and values, then the terminating null.
    std::size_t count = 1;
    while (attributes[count - 1])
        ++count;
    sources_.resize(count + 1);
    sources_[0] = name;
    std::memcpy(sources_.data() + 1, attributes, count * sizeof(const char*));
    const wchar_t* const* texts = decodeTexts(sources_.data(), sources_.size());
    const wchar_t* tag = texts[0];

    const EltEntry* child = parentEntry->findChild(tag);
    if (!child)
        throw SAXParseException(SaxErrorCode::ElementNotAllowed, 0,
                                L"element \"" + std::wstring(tag) + L"\" is not valid within element \"" +
                                    parentEntry->getTag() + L"\"",
                                getLocator());
    AttributeList attributeList(*this, *child, texts + 1);
    pushHandler(*child);
    top()->beginElement(*this, tag, attributeList);
}

void Parser::endElement(const char*)
{
    if (depth_ <= 1)
        return;
    // Expat matches each end tag with its start tag, whose entry holds the same name.
    EltHandler* handler = top();
    handler->endElement(*this, handler->eltEntry_->getTag());
    popHandler();
}

void Parser::characterData(const char* text, int length)
{
    // A handler whose element takes no text (most of them) needs none of the blanks that indent its children.
    EltHandler* handler = top();
    if (!handler || handler->ignoresText_)
        return;
    std::size_t wideLength = 0;
    const wchar_t* wide = decodeRange(text, static_cast<std::size_t>(length), wideLength);
    handler->characters(*this, wide, static_cast<int>(wideLength));
}

void Parser::defaultData(const char* text, int length)
{
    noteEvent();
    EltHandler* handler = top();
    if (!handler)
        return;
    std::size_t wideLength = 0;
    const wchar_t* wide = decodeRange(text, static_cast<std::size_t>(length), wideLength);
    handler->defaultText(*this, wide, static_cast<int>(wideLength));
}

void Parser::notationDecl(const char* notationName, const char* base, const char* systemId, const char* publicId)
{
    noteEvent();
    EltHandler* handler = top();
    if (!handler)
        return;
    const char* sources[] = {notationName, base, systemId, publicId};
    const wchar_t* const* texts = decodeTexts(sources, 4);
    handler->notationDecl(*this, texts[0], texts[1], texts[2], texts[3]);
}

void Parser::entityDecl(const char* entityName, bool parameter)
{
    // The program's documents declare no entities; expanding a crafted chain of them is what a parser must
    // never be asked to do.
    const char* sources[] = {entityName};
    const wchar_t* const* texts = decodeTexts(sources, 1);
    throw SAXParseException(SaxErrorCode::NotXml, 0,
                            std::wstring(parameter ? L"parameter entity " : L"entity ") + L"\"" + texts[0] +
                                L"\" is declared: documents that declare entities are not read",
                            getLocator());
}

void Parser::unparsedEntityDecl(const char* entityName, const char* base, const char* systemId, const char* publicId,
                                const char* notationName)
{
    noteEvent();
    EltHandler* handler = top();
    if (!handler)
        return;
    const char* sources[] = {entityName, base, systemId, publicId, notationName};
    const wchar_t* const* texts = decodeTexts(sources, 5);
    handler->unparsedEntityDecl(*this, texts[0], texts[1], texts[2], texts[3], texts[4]);
}

} // namespace XmlSaxParser
