// The option bits of a generated CREATE or ALTER SEQUENCE statement.
#pragma once

namespace orvo::schema::seqoption {

/// CREATE with every option; without it the statement is ALTER with the options set.
inline constexpr unsigned kCreate = 0x01;
inline constexpr unsigned kMinValue = 0x02;
inline constexpr unsigned kMaxValue = 0x04;
inline constexpr unsigned kOrder = 0x08;
inline constexpr unsigned kCycle = 0x10;
inline constexpr unsigned kCache = 0x20;
inline constexpr unsigned kIncrement = 0x40;

} // namespace orvo::schema::seqoption
