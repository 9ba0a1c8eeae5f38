// Environment variables held in a map.
#pragma once

#include "app/Environment.h"

#include <map>
#include <string>

namespace orvo::test {

class FakeEnvironment : public Environment {
public:
    // An unset name answers false and leaves value untouched; a variable set to an empty string
    // answers true, so a caller can tell them apart.
    bool get(const std::wstring& name, std::wstring& value) const override
    {
        const auto found = variables.find(name);
        if (found == variables.end())
            return false;
        value = found->second;
        return true;
    }

    std::map<std::wstring, std::wstring> variables;
};

} // namespace orvo::test
