// Keys and string values of the Oracle install registry. There is no such registry here: the
// system lookup answers that no key exists; tests replace it.
#pragma once

#include <memory>
#include <string>

namespace orvo {

class RegistryLookup {
public:
    virtual ~RegistryLookup() = default;
    /// Whether the key below HKEY_LOCAL_MACHINE can be opened for reading.
    virtual bool keyExists(const std::wstring& key) const = 0;
    /// A string value of an existing key; empty when it has none.
    virtual std::wstring readString(const std::wstring& key, const std::wstring& name) const = 0;

    static std::unique_ptr<RegistryLookup> system();
};

} // namespace orvo
