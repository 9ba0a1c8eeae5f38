// The text forms of the values in the label/value lists.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace bdt {
class Boolean;
class Long;
class NInteger;
} // namespace bdt

namespace dbi {
class Number;
class Timestamp;
} // namespace dbi

namespace orvo::sql {
class Identifier;
}

namespace orvo::propertytext {

/// "Yes" or "No".
QString flag(bool value);
/// Empty when null, else "Yes" or "No".
QString boolean(const bdt::Boolean& value);
/// Empty when null, else the decimal number.
QString integer(const bdt::NInteger& value);
/// Empty when null, else the decimal number.
QString longInteger(const bdt::Long& value);
QString integer(std::int64_t value);
/// Empty when null, else the number with "." as the decimal point whatever the locale.
QString number(const dbi::Number& value);
/// As stored, unquoted.
QString ident(const sql::Identifier& value);
QString text(const std::wstring& value);
QString timestamp(const dbi::Timestamp& value);
/// The bare name when the owner is the shown object's owner, else owner " . " name.
QString ownedName(const sql::Identifier& owner, const sql::Identifier& name, const sql::Identifier& shownOwner);

} // namespace orvo::propertytext
