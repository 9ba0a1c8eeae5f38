// Registry keys with their string values, held in a map.
#pragma once

#include "app/RegistryLookup.h"

#include <map>
#include <string>

namespace orvo::test {

class FakeRegistryLookup : public RegistryLookup {
public:
    bool keyExists(const std::wstring& key) const override { return keys.count(key) != 0; }
    std::wstring readString(const std::wstring& key, const std::wstring& name) const override
    {
        const auto found = keys.find(key);
        if (found == keys.end())
            return {};
        const auto value = found->second.find(name);
        return value == found->second.end() ? std::wstring() : value->second;
    }

    /// Key to (value name to value).
    std::map<std::wstring, std::map<std::wstring, std::wstring>> keys;
};

} // namespace orvo::test
