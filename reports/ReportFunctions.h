// The XSLT extension functions of the schema report's stylesheets: the names of the report's pages.
#pragma once

#include <string>

namespace orvo {

/// The namespace of the functions, bound in the stylesheets to the prefix "page".
inline constexpr const char* kReportFunctionsNamespace = "urn:orvo:schema-report:pages";

/// Registers, once per process and safely from any thread, page:object(prefix, owner, name) and
/// page:summary(prefix, schema). Each gives the page's file name as a relative URL, its characters
/// outside letters, digits and "-._~" percent-encoded.
void registerReportFunctions();

/// The file name as a relative URL.
std::wstring pageLink(const std::wstring& fileName);

} // namespace orvo
