/*
 * Gathers a statement's pieces in one growing block and passes it to the target stream in one
 * write. The outermost writer's StagedOutput takes the Stage and marks it busy; writers it calls
 * find it busy and write to the stream they were given, so their text joins the same block.
 * finish() hands the text over, and the destructor does so if an exception came first. Pointers
 * into the block do not survive its growth.
 */
#include "sync/Migrate_Stage.h"

#include "foundation/util/CaseWriter.h"

#include <cstring>
#include <cwchar>
#include <locale>

namespace orvo::delta::migrate {

// For 5 characters it copies 0 to 3, then 1 to 4: no loop, and nothing read or written outside the
// piece. Two runs of 8 reach 16 at most, which append's limit respects.
void TextBuffer::putShort(wchar_t* to, const wchar_t* text, std::size_t size) noexcept
{
    // Most pieces are a few characters: two overlapping fixed-size copies, without a call.
    constexpr std::size_t kUnit = sizeof(wchar_t);
    if (size >= 8) {
        std::memcpy(to, text, 8 * kUnit);
        std::memcpy(to + size - 8, text + size - 8, 8 * kUnit);
    } else if (size >= 4) {
        std::memcpy(to, text, 4 * kUnit);
        std::memcpy(to + size - 4, text + size - 4, 4 * kUnit);
    } else if (size >= 2) {
        std::memcpy(to, text, 2 * kUnit);
        std::memcpy(to + size - 2, text + size - 2, 2 * kUnit);
    } else if (size == 1) {
        *to = *text;
    }
}

std::streamsize TextBuffer::xsputn(const wchar_t* text, std::streamsize count)
{
    if (count > 0)
        append(std::wstring_view(text, static_cast<std::size_t>(count)));
    return count > 0 ? count : 0;
}

std::streamsize TextBuffer::putLong(const wchar_t* text, std::streamsize count)
{
    if (count <= 0)
        return 0;
    const auto size = static_cast<std::size_t>(count);
    if (static_cast<std::size_t>(epptr() - pptr()) < size)
        reserve(size);
    std::wmemcpy(pptr(), text, size);
    pbump(static_cast<int>(count));
    return count;
}

void TextBuffer::appendOwn(std::size_t offset, std::size_t count)
{
    // Room first: a larger block moves the text being copied.
    if (static_cast<std::size_t>(epptr() - pptr()) < count)
        reserve(count);
    std::wmemcpy(pptr(), pbase() + offset, count);
    pbump(static_cast<int>(count));
}

TextBuffer::int_type TextBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    if (pptr() == epptr())
        reserve(1);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

void TextBuffer::reserve(std::size_t more)
{
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
    // Doubles from 256: with 250 used, 10 more do not fit, so the block grows to 512.
    while (capacity - used < more)
        capacity *= 2;
    if (capacity != capacity_) {
        auto storage = std::make_unique<wchar_t[]>(capacity);
        if (used != 0)
            std::wmemcpy(storage.get(), pbase(), used);
        storage_ = std::move(storage);
        capacity_ = capacity;
    }
    // setp puts the write position back to the start, so it is moved past the kept text again.
    setp(storage_.get(), storage_.get() + capacity_);
    pbump(static_cast<int>(used));
}

namespace {

// The staged text to the target, and a failure of the stage (a refused allocation) as the target's own.
void hand(Stage& stage, std::wostream& target)
{
    util::writeText(target, stage.buffer.text());
    if (const std::ios_base::iostate failed = stage.stream.rdstate(); failed != std::ios_base::goodbit)
        target.setstate(failed);
}

} // namespace

StagedOutput::StagedOutput(Stage& stage, std::wostream& target) : target_(target)
{
    if (stage.busy)
        return;
    stage.busy = true;
    stage_ = &stage;
    stage.buffer.reset();
    stage.names.clear();
    stage.namesOf = nullptr;
    stage.keepNames = false;
    std::wostream& staged = stage.stream;
    // A failure left from an earlier statement would make the stream drop what follows.
    staged.clear();
    if (staged.getloc() != target.getloc())
        staged.imbue(target.getloc());
    staged.flags(target.flags());
    staged.fill(target.fill());
    staged.precision(target.precision());
    // A width applies to the next output only, so it moves to the stage; left on the target, it
    // could pad the text a second time.
    staged.width(target.width());
    target.width(0);
}

StagedOutput::~StagedOutput()
{
    if (stage_ == nullptr)
        return;
    // An exception ended the writer: what it wrote before reaches the target, as it would have unstaged.
    try {
        hand(*stage_, target_);
    } catch (...) {
        // the target's own exception mask; the writer's exception is on its way
    }
    release();
}

void StagedOutput::finish()
{
    if (stage_ == nullptr)
        return;
    Stage* stage = stage_;
    // Let go before the write: if the target throws, the destructor must not write the text again.
    stage_ = nullptr;
    stage->busy = false;
    hand(*stage, target_);
    stage->buffer.reset();
}

void StagedOutput::release() noexcept
{
    stage_->busy = false;
    stage_->buffer.reset();
    stage_ = nullptr;
}

} // namespace orvo::delta::migrate
