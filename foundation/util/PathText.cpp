/*
 * Converts file names through the lenient UTF-8 transcoder in both directions. toPath builds on
 * pathBytes, so a wide name gives the same bytes by either route.
 */
#include "foundation/util/PathText.h"

#include "foundation/transcode/LenientUtf8.h"

namespace orvo::util {

std::string pathBytes(std::wstring_view path)
{
    return transcode::toUtf8Lenient(path);
}

std::filesystem::path toPath(std::wstring_view path)
{
    return std::filesystem::path(pathBytes(path));
}

std::wstring fromPath(const std::filesystem::path& path)
{
    return transcode::fromUtf8Lenient(path.native());
}

std::wstring fromGenericPath(const std::filesystem::path& path)
{
    return transcode::fromUtf8Lenient(path.generic_string());
}

} // namespace orvo::util
