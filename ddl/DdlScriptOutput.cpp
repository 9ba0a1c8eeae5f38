/*
 * Rewrites script text character by character on its way to the target stream. Text written to
 * stream() collects in a fixed buffer; a full buffer, a stream flush or the final flush() pushes
 * it through put(), which builds the rewritten text that then goes to the target in one call. The
 * match position in the token outlives each drain, so a token split across two buffers is still
 * recognised. Without escaping, or with a target that has no buffer, no filter is built and
 * stream() returns the target itself.
 */
#include "ddl/DdlScriptOutput.h"

#include <array>
#include <ostream>
#include <random>
#include <streambuf>

namespace orvo::schema {

namespace {

/// A noncharacter, then sixteen random letters A to P.
std::wstring makeLiveAmpersand()
{
    std::random_device random;
    std::wstring token(1, L'\uFDD0');
    // Four draws give four letters each, lowest nibble first: a draw ending in 0x2F adds "P", then
    // "C".
    for (int i = 0; i < 4; ++i) {
        unsigned bits = random();
        for (int nibble = 0; nibble < 4; ++nibble, bits >>= 4)
            token += static_cast<wchar_t>(L'A' + (bits & 0xF));
    }
    return token;
}

} // namespace

class DdlScriptOutput::EscapeBuf : public std::wstreambuf {
public:
    explicit EscapeBuf(std::wstreambuf* target) : target_(target), token_(liveAmpersand())
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    /// False once a write to the target failed.
    bool drain()
    {
        const wchar_t* end = pptr();
        for (const wchar_t* p = pbase(); p != end; ++p)
            put(*p);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return flushOut();
    }

    /// A partial token at the end stays literal text.
    bool finish()
    {
        const bool ok = drain();
        out_.append(token_, 0, matched_);
        matched_ = 0;
        return flushOut() && ok;
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    // A partly matched token stays held back here, since its remainder may still come; finish() is
    // what writes it out.
    int sync() override { return drain() && target_->pubsync() != -1 ? 0 : -1; }

private:
    // The token's first character occurs nowhere else in it, so a mismatch restarts the match cleanly.
    void put(wchar_t ch)
    {
        if (matched_ != 0) {
            if (ch == token_[matched_]) {
                if (++matched_ == token_.size()) {
                    out_ += L'&';
                    matched_ = 0;
                }
                return;
            }
            // The held characters were ordinary text after all, so they go out before ch is looked
            // at afresh: the token's first two characters followed by "&" give those two, then
            // "\&".
            out_.append(token_, 0, matched_);
            matched_ = 0;
        }
        if (ch == token_[0])
            matched_ = 1;
        else if (ch == L'&')
            out_ += L"\\&";
        else
            out_ += ch;
    }

    bool flushOut()
    {
        const auto size = static_cast<std::streamsize>(out_.size());
        const bool ok = target_->sputn(out_.data(), size) == size;
        out_.clear();
        return ok;
    }

    std::wstreambuf* target_;
    const std::wstring& token_;
    std::array<wchar_t, 4096> buffer_{};
    std::wstring out_;
    std::size_t matched_ = 0;
};

const std::wstring& DdlScriptOutput::liveAmpersand()
{
    static const std::wstring token = makeLiveAmpersand();
    return token;
}

DdlScriptOutput::DdlScriptOutput(std::wostream& target, bool escapeAmpersands) : target_(target)
{
    if (!escapeAmpersands || target.rdbuf() == nullptr)
        return;
    buf_ = std::make_unique<EscapeBuf>(target.rdbuf());
    filtered_ = std::make_unique<std::wostream>(buf_.get());
    filtered_->imbue(target.getloc());
    // Numbers inserted through the filter must format as they would on the target.
    filtered_->flags(target.flags());
}

DdlScriptOutput::~DdlScriptOutput()
{
    try {
        flush();
    } catch (...) {
        // The target's own exception mask; the caller checks the stream.
    }
}

std::wostream& DdlScriptOutput::stream()
{
    return filtered_ ? *filtered_ : target_;
}

void DdlScriptOutput::flush()
{
    if (!buf_)
        return;
    // bad() also catches a write that failed in an earlier overflow, which finish() alone would
    // not report.
    if (!buf_->finish() || filtered_->bad())
        target_.setstate(std::ios_base::badbit);
}

} // namespace orvo::schema
