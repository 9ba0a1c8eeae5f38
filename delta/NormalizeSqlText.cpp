/*
 * Rewrites a SQL text in one pass from left to right, so that two spellings of the same expression
 * can be compared as strings. The main loop picks a handler by the first character of a token, and
 * the handler consumes the token and appends its canonical form. The handlers share the read
 * position, the output and the glued flag, which tells whether a number or a bare name may follow
 * without a blank. Names can be replaced through a rename map on the way.
 */
#include "delta/NormalizeSqlText.h"

#include "foundation/util/CharClass.h"

#include <utility>

namespace orvo::delta {
namespace {

bool isWordChar(wchar_t ch) noexcept
{
    return util::isLower(ch) || util::isUpper(ch) || util::isDigit(ch) || ch == L'_' || ch == L'$' || ch == L'#';
}

// Works once per object: run() consumes the input and gives the output away. It keeps pointers
// into the text, so the string must outlive it.
class Normalizer {
public:
    Normalizer(const std::wstring& text, bool mapWords, const IdentMap* renames)
        : pos_(text.data()), end_(text.data() + text.size()), mapWords_(mapWords), renames_(renames)
    {
        // A first guess only: a longer mapped name can make the output outgrow the input, and the
        // string then grows by itself.
        out_.reserve(text.size());
    }

    std::wstring run()
    {
        // Each branch must advance pos_ by at least one character, or the loop would not end.
        while (pos_ != end_) {
            const wchar_t ch = *pos_;
            // The end comes from the size of the string, so a null character inside the text is
            // skipped like a blank and does not cut the text off.
            if (ch == 0 || util::isSpace(ch))
                ++pos_;
            else if (ch == L'\'')
                literal();
            else if (ch == L'"')
                quotedName();
            else if (ch == L'-' || ch == L'/')
                hyphenOrSlash(ch);
            else if (util::isLetter(ch))
                word();
            else if (util::isDigit(ch))
                number();
            else
                other(ch);
        }
        // The move is needed because out_ is a member, which a plain return would copy.
        return std::move(out_);
    }

private:
    void other(wchar_t ch)
    {
        // Punctuation, and any character that starts no token, stands as it is.
        glued_ = true;
        out_ += ch;
        ++pos_;
    }

    void literal()
    {
        glued_ = true;
        out_ += *pos_++;
        // Case and blanks inside a literal are kept, since they are part of its value. A literal
        // without a closing quote runs to the end of the text.
        while (pos_ != end_) {
            const wchar_t ch = *pos_++;
            out_ += ch;
            if (ch != L'\'')
                continue;
            // A quote followed by another quote is an escaped one. In 'it''s' the second quote
            // sees the third, both are copied and the literal goes on to the last quote.
            if (pos_ == end_ || *pos_ != L'\'')
                return;
            out_ += *pos_++;
        }
    }

    void quotedName()
    {
        const wchar_t* first = ++pos_;
        while (pos_ != end_ && *pos_ != L'"')
            ++pos_;
        const util::TextRange name(first, pos_);
        if (pos_ != end_)
            ++pos_;
        // The lookup takes the name exactly as written between the quotes, and it does not depend
        // on mapWords_, which concerns unquoted words only.
        if (renames_) {
            const auto found = renames_->find(sql::Identifier(name.begin, name.end));
            if (found != renames_->end()) {
                appendNameToken(glued_, out_, found->second);
                return;
            }
        }
        // Here "EMP" loses its quotes and so equals the word emp in upper case, while "Emp" keeps
        // them because its case matters.
        appendNameToken(glued_, out_, name);
    }

    void hyphenOrSlash(wchar_t ch)
    {
        // The last character has no successor to look at, so it is handled before pos_[1] is read.
        if (pos_ + 1 == end_) {
            out_ += ch;
            pos_ = end_;
            return;
        }
        if (ch == L'-' && pos_[1] == L'-') {
            lineComment();
            return;
        }
        if (ch == L'/' && pos_[1] == L'*') {
            pos_ += 2;
            while (pos_ != end_ && !(*pos_ == L'*' && pos_ + 1 != end_ && pos_[1] == L'/'))
                ++pos_;
            // An unclosed comment swallows the rest of the text; a closed one is left behind its
            // two end characters.
            pos_ = pos_ == end_ ? end_ : pos_ + 2;
            return;
        }
        glued_ = true;
        out_ += ch;
        ++pos_;
    }

    void lineComment()
    {
        while (pos_ != end_ && *pos_ != L'\n')
            ++pos_;
        if (pos_ != end_)
            ++pos_;
    }

    void word()
    {
        // An index and not a pointer, because appending may move the buffer of out_.
        const std::size_t start = out_.size();
        out_ += util::isLower(*pos_) ? util::toUpper(*pos_) : *pos_;
        for (++pos_; pos_ != end_ && isWordChar(*pos_); ++pos_)
            out_ += util::isLower(*pos_) ? util::toUpper(*pos_) : *pos_;
        if (!renames_ || !mapWords_)
            return;
        // The lookup uses the upper-cased word just written, so emp finds a map entry for EMP. If
        // that entry is Staff, the word is cut off again and "Staff" is appended in quotes.
        const auto found = renames_->find(sql::Identifier(out_.data() + start, out_.data() + out_.size()));
        if (found == renames_->end())
            return;
        // The mapped name goes in as if it had been written in the text: a simple name as a
        // word (no blank, glued unchanged), any other as a quoted name. A word the map does not
        // hold is left exactly as without a map, so both sides of a comparison agree.
        out_.resize(start);
        const sql::Identifier& mapped = found->second;
        if (isSimpleName(util::TextRange(mapped.begin(), mapped.end())))
            out_.append(mapped.begin(), mapped.end());
        else
            appendNameToken(glued_, out_, mapped);
    }

    void number()
    {
        // Keeps neighbouring numbers apart: 1 2 gives "1", which clears glued_, and then " 2".
        // After an operator glued_ is true, so + 1 gives "+1".
        if (!glued_)
            out_ += L' ';
        glued_ = false;
        digits();
        // Only a dot after digits is taken here. In .5 the dot goes through other(), which sets
        // glued_, and the 5 follows directly.
        if (pos_ != end_ && *pos_ == L'.') {
            out_ += *pos_++;
            digits();
        }
        if (pos_ == end_ || (*pos_ != L'e' && *pos_ != L'E'))
            return;
        // The exponent letter is written in upper case, so 1e3 and 1E3 become the same text.
        out_ += L'E';
        ++pos_;
        if (pos_ != end_ && *pos_ == L'+') {
            out_ += *pos_++;
        } else if (pos_ != end_ && *pos_ == L'-') {
            // Two hyphens end the number and start a line comment.
            if (pos_ + 1 != end_ && pos_[1] == L'-')
                return;
            out_ += *pos_++;
        }
        digits();
    }

    void digits()
    {
        for (; pos_ != end_ && util::isDigit(*pos_); ++pos_)
            out_ += util::toAsciiDigit(*pos_);
    }

    const wchar_t* pos_;
    const wchar_t* end_;
    bool mapWords_;
    const IdentMap* renames_;
    std::wstring out_;
    // True at the start, so the output never begins with a separating blank.
    bool glued_ = true;
};

} // namespace

std::wstring normalizeSqlText(const std::wstring& text, bool mapWords, const IdentMap* renames)
{
    return Normalizer(text, mapWords, renames).run();
}

bool isSimpleName(util::TextRange name) noexcept
{
    // The empty test must come first, as the next one reads the first character.
    if (name.empty() || !util::isUpper(*name.begin))
        return false;
    for (const wchar_t* pos = name.begin + 1; pos != name.end; ++pos)
        if (!(util::isUpper(*pos) || util::isDigit(*pos) || *pos == L'_' || *pos == L'$' || *pos == L'#'))
            return false;
    return true;
}

void appendNameToken(bool& glued, std::wstring& out, util::TextRange name)
{
    if (isSimpleName(name)) {
        if (!glued)
            out += L' ';
        out.append(name.begin, name.end);
        glued = false;
        return;
    }
    // The quotes mark both ends of the token, so it needs no blank before it and the next one
    // needs none after it.
    out += L'"';
    out.append(name.begin, name.end);
    out += L'"';
    glued = true;
}

void appendNameToken(bool& glued, std::wstring& out, const sql::Identifier& name)
{
    appendNameToken(glued, out, util::TextRange(name.begin(), name.end()));
}

} // namespace orvo::delta
