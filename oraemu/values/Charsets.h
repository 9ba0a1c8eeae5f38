// Oracle character set names and numbers the emulator knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oraemu {

class Charsets {
public:
    static std::optional<int> idOf(std::string_view name);
    static std::optional<std::string> nameOf(int id);
    /// Bytes one character may need: 4 for AL32UTF8, 3 for UTF8 and AL24UTFFSS, 2 for AL16UTF16, else 1.
    static int maxBytesPerChar(std::string_view name);
    /// The client character sets whose text the emulator exchanges: the UTF-8 family.
    static bool isUtf8Family(std::string_view name);
};

} // namespace oraemu
