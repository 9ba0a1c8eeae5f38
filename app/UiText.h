// Bridges between the core's texts and the user interface's strings.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace dbi {
class Timestamp;
}

namespace orvo::sql {
class Identifier;
}

namespace orvo::schema {
class ColumnList;
class QualMemberName;
} // namespace orvo::schema

namespace orvo::util {

QString toQString(const std::wstring& text);
/// Unquoted and unchanged.
QString toQString(const sql::Identifier& name);
/// The column name and its attribute names joined by ".", without quotes.
QString toQString(const schema::QualMemberName& name);
std::wstring toStdWString(const QString& text);
sql::Identifier toIdentifier(const QString& text);

/// owner " . " name, as in SCOTT . EMP.
QString displayName(const sql::Identifier& owner, const sql::Identifier& name);
QString displayName(const QString& owner, const QString& name);
/// The names of columns 1 to n joined by ", "; a nested column as its segments joined by ".".
QString columnNamesText(const schema::ColumnList& columns);

/// The instant at the process's standard time-zone offset, in the locale's short date-and-time
/// form; empty for a null timestamp.
QString timestampToString(const dbi::Timestamp& timestamp);

/// The number of a " [ %g seconds ]" text: milliseconds x 0.001 as "%g", whatever the locale.
QString secondsText(std::uint32_t milliseconds);

} // namespace orvo::util
