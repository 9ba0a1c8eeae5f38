#include "DdlScriptFloor.h"

#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace orvo::bench {

namespace {

// Bytes appended to a fixed buffer that goes to the file whenever it fills, then the file renamed into place.
class PlainWriter {
public:
    explicit PlainWriter(const std::string& file) : file_(file), temporary_(file + ".tmp")
    {
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + temporary_);
    }
    PlainWriter(const PlainWriter&) = delete;
    PlainWriter& operator=(const PlainWriter&) = delete;
    ~PlainWriter()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temporary_.c_str());
        }
    }

    void put(std::string_view text)
    {
        if (text.size() > sizeof(buffer_) - used_)
            flush();
        if (text.size() > sizeof(buffer_)) {
            writeAll(text.data(), text.size());
            return;
        }
        std::memcpy(buffer_ + used_, text.data(), text.size());
        used_ += text.size();
    }
    template <std::size_t N> void put(const char (&text)[N]) { put(std::string_view(text, N - 1)); }
    void put(char c)
    {
        if (used_ == sizeof(buffer_))
            flush();
        buffer_[used_++] = c;
    }
    /// A name as the script writes it: lower case (the generated model's names are plain ASCII).
    void name(const sql::Identifier& name)
    {
        for (const wchar_t c : name)
            put(static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c));
    }
    /// A text as it stands, ASCII; quotes are doubled when `quoted`.
    void text(const std::wstring& text, bool quoted)
    {
        for (const wchar_t c : text) {
            put(static_cast<char>(c));
            if (quoted && c == L'\'')
                put('\'');
        }
    }
    void pad(std::size_t written, std::size_t width)
    {
        for (; written < width; ++written)
            put(' ');
    }

    void close()
    {
        flush();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || std::rename(temporary_.c_str(), file_.c_str()) != 0)
            throw std::runtime_error("cannot write " + file_);
    }

private:
    void flush()
    {
        writeAll(buffer_, used_);
        used_ = 0;
    }
    void writeAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written <= 0)
                throw std::runtime_error("cannot write " + temporary_);
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    std::string file_;
    std::string temporary_;
    int fd_ = -1;
    std::size_t used_ = 0;
    char buffer_[64 * 1024];
};

void writeTable(PlainWriter& out, const schema::Table& table)
{
    out.put("Create table ");
    out.name(table.getName());
    out.put("\r\n  (\r\n");
    for (unsigned id = 1; id <= table.getColumnCount(); ++id) {
        const sql::Identifier& column = table.getColumn(id)->getName();
        out.put("    ");
        out.name(column);
        out.pad(column.size(), 12);
        out.put("number (10)                         null");
        out.put(id < table.getColumnCount() ? ",\r\n" : "\r\n");
    }
    out.put("  )\r\n  logging;\r\n\r\n");

    out.put("Comment on table ");
    out.name(table.getName());
    out.put(" is\r\n  '");
    out.text(table.getComment(), true);
    out.put("';\r\n\r\n");

    for (const schema::CheckConstraint* check : table.getCheckConstraints()) {
        out.put("Alter table ");
        out.name(table.getName());
        out.put("\r\n  add constraint ");
        out.name(check->getName());
        out.put("\r\n  check (");
        out.text(check->getSearchCondition(), false);
        out.put(") enable;\r\n\r\n");
    }

    for (const schema::Index* index : table.getIndexes(true)) {
        out.put(index->isUnique() ? "Create unique index " : "Create index ");
        out.name(index->getName());
        out.put(" on ");
        out.name(table.getName());
        out.put("\r\n  (\r\n");
        const schema::ColumnList& columns = index->getColumns();
        for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
            out.put("    ");
            out.name(columns.getColumnName(id));
            out.put(id < columns.getColumnCount() ? ",\r\n" : "\r\n");
        }
        out.put("  )\r\n  logging;\r\n\r\n");
    }

    if (const schema::PrimaryKey* key = table.getPrimaryKey()) {
        out.put("Alter table ");
        out.name(table.getName());
        out.put("\r\n  add constraint ");
        out.name(key->getName());
        out.put("\r\n  primary key (");
        for (unsigned id = 1; id <= key->getColumnCount(); ++id) {
            out.put(id > 1 ? ", " : " ");
            out.name(key->getColumn(id)->getName());
        }
        out.put(" )\r\n  disable;\r\n\r\n");
        out.put("Alter table ");
        out.name(table.getName());
        out.put("\r\n  modify primary key\r\n  using index ");
        out.name(key->getName());
        out.put("\r\n  enable;\r\n\r\n");
    }
}

} // namespace

void writeDdlScriptFloor(const std::string& file, const schema::Database& model, const std::string& header)
{
    PlainWriter out(file);
    out.put(header);
    for (const auto& [schemaName, schema] : model.getSchemas())
        for (const auto& [tableName, table] : schema->getTables())
            writeTable(out, *table);
    out.put("\r\nREMARK  #### END OF GENERATED DDL ####\r\n");
    out.close();
}

std::string ddlScriptHeader(const std::string& script)
{
    const std::size_t first = script.find("\r\nCreate table ");
    return script.substr(0, first == std::string::npos ? script.size() : first + 2);
}

} // namespace orvo::bench
