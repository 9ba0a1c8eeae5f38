/*
 * Reads network service names out of a text file and offers them in a combo box.
 * loadNetServiceNames calls readTnsNamesEntries, which takes the lines from readLines and keeps
 * the leading name of each line that begins with a letter. The file is not parsed further:
 * indented lines and lines that start with a bracket or a comment sign are passed over.
 */
#include "app/TnsNames.h"
#include "foundation/util/PathText.h"

#include <QComboBox>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orvo {

namespace {

bool isAsciiLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool isNameChar(char ch)
{
    return isAsciiLetter(ch) || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
}

std::vector<std::string> readLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::ifstream in(util::toPath(path), std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        // The file is opened in binary mode, so the CR of a CRLF ending is still there.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

int readTnsNamesEntries(std::wostream* log, const std::wstring& path, std::vector<std::wstring>& names)
{
    if (path.empty())
        return -1;
    const std::vector<std::string> lines = readLines(path);
    if (log)
        *log << (lines.empty() ? L"File is empty!\n" : L"Reading entries.\n");
    int count = 0;
    for (const std::string& line : lines) {
        if (line.empty() || !isAsciiLetter(line[0]))
            continue;
        // The first letter is already checked, so the scan starts at 1: "ORCL.WORLD = (" stops at
        // the space with end 10 and gives ORCL.WORLD.
        std::size_t end = 1;
        while (end < line.size() && isNameChar(line[end]))
            ++end;
        const std::wstring name(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(end));
        names.push_back(name);
        ++count;
        if (log)
            *log << L". network service name = \"" << name << L"\"\n";
    }
    if (log) {
        if (count == 0)
            *log << L"[ no entries found ]\n";
        else
            *log << L"[ " << count << L" entries found ]\n";
    }
    return count;
}

void loadNetServiceNames(std::wostream* log, const std::wstring& path, QComboBox& box)
{
    std::vector<std::wstring> names;
    readTnsNamesEntries(log, path, names);
    QStringList items;
    for (const std::wstring& name : names)
        items << QString::fromStdWString(name);
    items.sort();
    // clear() also empties the edit field of an editable box, so the typed text is saved first and
    // put back.
    const QString typed = box.currentText();
    box.setUpdatesEnabled(false);
    box.clear();
    box.addItems(items);
    box.setEditText(typed);
    box.setUpdatesEnabled(true);
}

} // namespace orvo
