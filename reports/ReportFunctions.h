// The XSLT extension functions of the schema report's stylesheets: the names of the report's pages.
#pragma once

#include <string>

namespace orvo {

/// The namespace of the functions, bound in the stylesheets to the prefix "page".
inline constexpr const char* kReportFunctionsNamespace = "urn:orvo:schema-report:pages";

/// Registers, once per process and safely from any thread, page:object(prefix, owner, name) and
/// page:summary(prefix, schema), each the page's file name as a relative URL, its characters outside
/// letters, digits and "-._~" percent-encoded; and, from the thread's SchemaReportIndex (none: false,
/// empty), page:reported(prefix, owner, name), whether the object has a page, page:comment(prefix, owner,
/// name), the comment of a table or view, page:triggers(owner, name), the "trigger" elements of the
/// triggers on a table or view, and page:lines(text), one "line" element per line of the text.
void registerReportFunctions();

/// The file name as a relative URL.
std::wstring pageLink(const std::wstring& fileName);

} // namespace orvo
