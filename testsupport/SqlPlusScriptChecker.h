// Reads a script by SQL*Plus's own line rules and reports every line that would make SQL*Plus do anything
// but run the script's statements in order.
#pragma once

#include <string>
#include <vector>

namespace orvo::testsupport {

struct SqlPlusCheckOptions {
    /// The owner-prefix template the script was written with ("&&%OWNER%_UID."); empty for none. While
    /// define is ON an "&" may stand where the template puts it.
    std::wstring substitutionTemplate;
    /// The frame rules of the synchronisation script: no two WHENEVER SQLERROR lines in a row of one mode;
    /// every CONNECT line between "SET define ON" and "SET define OFF" and an empty line, with the password
    /// and connect identifier as substitution variables; the last line of a PL/SQL block ends with ";"
    /// and an empty line follows its "/".
    bool frameRules = false;
    /// With frameRules, for a script whose substitution stays on from its SET block to its end (an archive
    /// script with substitution variables for schema names): no "SET define OFF", and a CONNECT block is the
    /// CONNECT line and an empty line; a CREATE DATABASE LINK may hold its password variables anywhere.
    bool defineStaysOn = false;
    /// A whole script: its first WHENEVER SQLERROR line is EXIT FAILURE and its last CONTINUE.
    bool wholeScript = false;
};

struct SqlPlusProblem {
    /// 1-based.
    unsigned line = 0;
    std::string message;
};

enum class SqlPlusUnitKind { Set, Whenever, Connect, Comment, Sql, PlSql, Token };

struct SqlPlusUnit {
    /// 1-based.
    unsigned firstLine = 0;
    /// 1-based: the line that ends the unit (the ";" or "/" line of a statement or block, the "*/" line of a
    /// comment); the script's last line for a unit never terminated.
    unsigned lastLine = 0;
    /// The user name of the last CONNECT line before the unit, as written; empty before the first.
    std::wstring schema;
    SqlPlusUnitKind kind = SqlPlusUnitKind::Token;
    /// Up to four words of the first line, in upper case.
    std::vector<std::wstring> firstWords;
};

struct SqlPlusCheckResult {
    std::vector<SqlPlusProblem> problems;
    std::vector<SqlPlusUnit> units;
};

/// Reads the script as SQL*Plus does with its defaults (define ON with "&", escape OFF, sqlblanklines
/// OFF) until the script's SET lines change them.
SqlPlusCheckResult checkSqlPlusScript(const std::wstring& text, const SqlPlusCheckOptions& options = {});

/// The problems as "line N: message" lines, for test failure output.
std::string describeProblems(const SqlPlusCheckResult& result);

} // namespace orvo::testsupport
