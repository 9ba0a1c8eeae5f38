// One row of the settings file's key table.
#pragma once

#include <cstddef>

namespace orvo {

enum class SettingType { Bool, Int, Str };

struct SettingDescriptor {
    static constexpr unsigned kWhenEmpty = 1;
    static constexpr unsigned kProgramRelative = 2;
    static constexpr unsigned kClamp0To2 = 4;
    static constexpr unsigned kClampAbove2 = 8;

    const char* getter;
    const wchar_t* section;
    const wchar_t* key;
    SettingType type;
    /// The text a missing key reads as; for kProgramRelative the part after the program folder.
    const wchar_t* defaultValue;
    unsigned flags;
    bool hasSetter;
};

/// Every key of the settings file, in the order of the file's sections.
const SettingDescriptor* settingDescriptors() noexcept;
std::size_t settingDescriptorCount() noexcept;

} // namespace orvo
