// Temporary names, unique files and folders, UTF-8 text files and file sizes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace orvo {

/// The temporary folder, ending with "/"; with mustExist also false when it does not exist.
bool GetTempFolder(std::wstring& folder, bool mustExist);
/// folder + the prefix's first three characters (null: "~") + the number's low 16 bits in upper-case
/// hexadecimal + ".TMP". The number 0 picks a free name and creates the empty file (0 when none).
unsigned MakeTempFileName(const std::wstring& folder, const wchar_t* prefix, unsigned number, std::wstring& name);
/// Creates "~n" with the extension, the first n whose name is free, exclusively, mode 0600; never
/// follows a symbolic link. The open descriptor, or -1.
int CreateUniqueFileName(const std::wstring& folder, const std::wstring& extension, std::wstring& name);
/// Creates "~n.TMP", the first n whose name is free, with mode 0700, and marks it (MarkFolder).
bool CreateUniqueFolder(const std::wstring& parent, std::wstring& folder);
/// The byte order mark EF BB BF when asked, then the text.
bool WriteFileText(int fd, const std::string& utf8, bool byteOrderMark);
/// Writes the whole file through a temporary file beside it.
bool WriteTextFile(const std::wstring& fileName, const std::string& utf8, bool byteOrderMark);
bool WriteTextFile(const std::wstring& fileName, const std::wstring& text, bool byteOrderMark);
/// 0 when the file cannot be opened.
std::int64_t GetFileSizeByName(const std::wstring& fileName);
std::int32_t StreamLength(std::FILE* stream);
/// Rounded up: "1 KB" from 1024, "2 KB" from 1025; below 1024 (also negative) "<n> bytes".
std::wstring FormatByteSize(std::int64_t size);
std::wstring FormatInt64(std::int64_t value);
/// "file://" URL of a local path.
std::wstring MakeFileUrl(const std::wstring& path);
/// a to z become upper case.
void UpperCaseKey(wchar_t& key);

/// The number of entries of the open folder, all regular files (never followed through a link) whose names
/// `accept` takes and that were last changed before `changedBefore`; -1 when another entry is there or the folder
/// cannot be listed.
long CountAcceptedFiles(int folder, const std::function<bool(std::string_view)>& accept,
                        const std::timespec& changedBefore);

/// UTF-8 bytes of a wide text, as file names are handed to the system.
std::string toLocalPath(const std::wstring& path);

} // namespace orvo
