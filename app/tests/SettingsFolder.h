// A temporary settings folder with an optional "ORVO.ini".
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orvo::test {

// The folder and its contents are deleted with this object, so paths taken from it are good only
// during its lifetime.
class SettingsFolder {
public:
    std::filesystem::path path() const { return dir_.path().toStdString(); }
    std::filesystem::path ini() const { return path() / "ORVO.ini"; }
    std::wstring programFolder() const { return L"/opt/orvo/"; }

    // Replaces the whole file. Binary mode keeps line ends and any byte order mark as given.
    void write(const std::string& text) const
    {
        std::ofstream out(ini(), std::ios::binary);
        out << text;
    }
    // Returns an empty string when the file does not exist.
    std::string read() const
    {
        std::ifstream in(ini(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    QTemporaryDir dir_;
};

} // namespace orvo::test
