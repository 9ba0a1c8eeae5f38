/*
 * Supplies the do-nothing defaults behind the archive's stream, so a derived format overrides the
 * record operations it needs and a call to one left alone has no effect.
 */
#include "sync/odx/ArchiveStream.h"

#include <locale>

namespace odx {

ArchiveStream::ArchiveStream() : std::basic_ostream<wchar_t>(nullptr)
{
    // Numbers inserted as text then stay free of digit grouping and of a decimal comma taken from
    // the global locale.
    imbue(std::locale::classic());
}

ArchiveStream::~ArchiveStream() = default;

void ArchiveStream::writeHeader() {}

void ArchiveStream::writeTrailer() {}

void ArchiveStream::connect(const std::wstring&) {}

void ArchiveStream::beginTable(const std::wstring&) {}

void ArchiveStream::beginRows(const std::wstring&, dbi::ResultSet&) {}

void ArchiveStream::writeRows(const std::wstring&, dbi::ResultSet&) {}

void ArchiveStream::endRows() {}

void ArchiveStream::reserved() {}

void ArchiveStream::endTable() {}

void ArchiveStream::remark(const wchar_t*, std::size_t) {}

void ArchiveStream::remark(const std::wstring&) {}

void ArchiveStream::setExitOnError(bool) {}

} // namespace odx
