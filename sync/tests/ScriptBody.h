// The body of a synchronisation script: what its sections wrote between the settings block (with the
// forced EXIT FAILURE after it) and the closing box.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orvo::sync::testing {

inline std::wstring scriptBody(const std::wstring& script)
{
    static const std::wstring settingsEnd = L"SET linesize 160\n\n\nWHENEVER SQLERROR EXIT FAILURE\n\n";
    static const std::wstring closing =
        L"/* ---------------------------------------------------------------------------*\\\n"
        L"                    End of database synchronization script\n";
    const std::size_t start = script.find(settingsEnd);
    const std::size_t end = script.rfind(closing);
    if (start == std::wstring::npos || end == std::wstring::npos || end < start + settingsEnd.size()) {
        ADD_FAILURE() << "not a whole synchronisation script";
        return script;
    }
    const std::size_t from = start + settingsEnd.size();
    return script.substr(from, end - from);
}

} // namespace orvo::sync::testing
