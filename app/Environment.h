// The process environment, as a seam that tests replace.
#pragma once

#include <memory>
#include <string>

namespace orvo {

class Environment {
public:
    virtual ~Environment() = default;
    /// False when the variable is not defined; a defined but empty one gives true and an empty value.
    virtual bool get(const std::wstring& name, std::wstring& value) const = 0;

    /// The environment of this process.
    static std::unique_ptr<Environment> system();
};

} // namespace orvo
