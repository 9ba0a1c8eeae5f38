// The token line that the recording generator writes for each call; shared by its sources.
#pragma once

#include "dbi/Number.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/Identifier.h"
#include "schema/ColumnList.h"
#include "schema/DataType.h"
#include "schema/Priv.h"
#include "testsupport/RecordingDdlGenerator.h"

#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace orvo::testsupport {

/// One token line, written to the stream by end().
class RecordingDdlGenerator::TokenLine {
public:
    // Opens the line with '<' and the operation and leaves it open. Each later token brings its
    // own leading space, and out stays untouched until end().
    TokenLine(const RecordingDdlGenerator& generator, std::wostream& out, const wchar_t* operation)
        : generator_(generator), out_(out)
    {
        line_ << L'<' << operation;
    }

    // The owner goes through the generator's identifier map before it is written; the name is
    // written as it is.
    void name(const sql::Identifier& owner, const sql::Identifier& name)
    {
        line_ << L' ' << sql::mapIdentifier(owner, generator_.identMap_) << L'.' << name;
    }
    void identifier(const sql::Identifier& name) { line_ << L' ' << name; }
    void identifier(const sql::Identifier* name)
    {
        // A null pointer still leaves a token, a bare dash, so the tokens after it keep their
        // places.
        if (name == nullptr) {
            line_ << L" -";
        } else {
            identifier(*name);
        }
    }
    void text(const std::wstring& text)
    {
        // Quotes and escapes keep the text one token on one line: a tab between a and b is written
        // as "a\tb", with a backslash and a t.
        line_ << L" \"";
        for (const wchar_t c : text) {
            switch (c) {
            case L'\n':
                line_ << L"\\n";
                break;
            case L'\t':
                line_ << L"\\t";
                break;
            case L'"':
                line_ << L"\\\"";
                break;
            case L'\\':
                line_ << L"\\\\";
                break;
            default:
                line_ << c;
            }
        }
        line_ << L'"';
    }
    void text(const wchar_t* value)
    {
        if (value == nullptr) {
            line_ << L" -";
        } else {
            text(std::wstring(value));
        }
    }
    void flag(const wchar_t* name, bool value) { line_ << L' ' << name << L'=' << (value ? 1 : 0); }
    // std::hex stays set on the stream, so std::dec must follow, or a later number() would print
    // 16 as 10. A mask of 255 reads 0xff.
    void mask(const wchar_t* name, unsigned value) { line_ << L' ' << name << L"=0x" << std::hex << value << std::dec; }
    void number(const wchar_t* name, int value) { line_ << L' ' << name << L'=' << value; }
    void number(const wchar_t* name, const dbi::Number& value) { line_ << L' ' << name << L'=' << value; }

    template <class T> void object(const T* value)
    {
        if (value == nullptr) {
            line_ << L" -";
        } else {
            object(*value);
        }
    }
    // The branch is chosen at compile time, so a type needs just the getters of its own branch.
    // Classes derived from ColumnList or DataType take those branches too, while Priv and
    // DdlOptions must match exactly; any other type must offer getQualifiedName().
    template <class T> void object(const T& value)
    {
        if constexpr (std::is_base_of_v<schema::ColumnList, T>) {
            line_ << L" (" << value.getText(L", ", nullptr) << L')';
        } else if constexpr (std::is_base_of_v<schema::DataType, T>) {
            text(value.getText());
        } else if constexpr (std::is_same_v<schema::Priv, T>) {
            text(value.getPrivTypeName());
            name(value.getObjectOwner(), value.getObjectName());
            line_ << L" grantee=" << value.getGrantee();
        } else if constexpr (std::is_same_v<schema::DdlOptions, T>) {
            // Records that options were passed, not what they hold.
            line_ << L" options";
        } else {
            const sql::QualifiedName qualified = value.getQualifiedName(nullptr);
            name(qualified.getSchema(), qualified.getName());
        }
    }

    /// Writes the line; returns its length.
    int end()
    {
        // Call this once: line_ is not cleared, so a second call would write the whole line again.
        // The length returned counts the brackets and the line feed.
        line_ << L">\n";
        const std::wstring text = line_.str();
        out_ << text;
        return static_cast<int>(text.size());
    }

private:
    const RecordingDdlGenerator& generator_;
    std::wostream& out_;
    std::wostringstream line_;
};

} // namespace orvo::testsupport
