// The type of a help context, the section of the help that a window or a message opens.
#pragma once

namespace orvo {

/// A help context. It is made from its number only explicitly, so that a bare number is never taken for one;
/// the default one is no help.
class HelpContext {
public:
    constexpr HelpContext() = default;
    constexpr explicit HelpContext(int number) : number_(number) {}

    /// The number that help/contexts.txt maps to a page; 0 for no help.
    constexpr int number() const { return number_; }
    constexpr bool isNone() const { return number_ == 0; }

    friend constexpr bool operator==(HelpContext, HelpContext) = default;

private:
    int number_ = 0;
};

} // namespace orvo
