// The list of changes that turns one text into another.
#pragma once

#include "delta/diff/Change.h"

namespace diff {

class ChangeScript {
public:
    ChangeScript() = default;
    ~ChangeScript();
    ChangeScript(const ChangeScript&) = delete;
    ChangeScript& operator=(const ChangeScript&) = delete;

    /// Puts a new change in front of the list.
    void addChange(std::int32_t line0, std::int32_t deleted, std::int32_t line1, std::int32_t inserted);
    /// Deletes every change.
    void clear() noexcept;
    Change* firstChange() const noexcept { return first_; }
    bool isEmpty() const noexcept { return first_ == nullptr; }

private:
    Change* first_ = nullptr;
};

} // namespace diff
