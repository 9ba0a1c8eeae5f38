/*
 * Stores copies of the message, error code and SQL text, and lets a handler keep the error beyond
 * its catch block through clone().
 */
#include "dbi/SQLException.h"

namespace dbi {

SQLException::SQLException(const std::wstring& message, int errorCode, const std::wstring& sql)
    : message_(message), errorCode_(errorCode), sql_(sql)
{
}

SQLException::SQLException(const SQLException& other) = default;

SQLException::~SQLException() = default;

const char* SQLException::what() const noexcept
{
    return "SQL Exception";
}

// Derived classes must override this, or their copies are sliced to the base.
std::unique_ptr<SQLException> SQLException::clone() const
{
    return std::make_unique<SQLException>(*this);
}

} // namespace dbi
