/*
 * Decides from a link's names, host and passwords whether its statement asks SQL*Plus for a
 * password, and whether another of its texts holds an "&". Both answers rest on one quoting rule,
 * so a password counts either as a placeholder or as text written as it stands, not as both.
 */
#include "sync/DbLinkSubstitution.h"

#include "foundation/util/CharClass.h"
#include "schema/DatabaseLink.h"

#include <algorithm>

namespace orvo::delta {

namespace {

/// A password the generator cannot write as a quoted identifier; it writes its placeholder instead. The
/// generator's rule: no double quote and no control character (C0, DEL and C1 alike).
bool unquotableLinkPassword(const std::wstring& password)
{
    // An empty password counts too, as there is nothing to write.
    return password.empty() ||
           std::any_of(password.begin(), password.end(), [](wchar_t ch) { return ch == L'"' || util::isCntrl(ch); });
}

bool holdsLinkAmpersand(const std::wstring& text)
{
    return text.find(L'&') != std::wstring::npos;
}

} // namespace

bool linkCarriesPasswordPlaceholder(const schema::DatabaseLink& link, bool usePasswordTemplates)
{
    const auto placeholderFor = [&](const std::wstring& password) {
        return usePasswordTemplates || unquotableLinkPassword(password);
    };
    const std::wstring user = link.getUserName().toString();
    // Without a user name a stored password is not looked at. CURRENT_USER asks for none unless a
    // password is set with it.
    const bool connectPassword =
        !user.empty() && !(user == L"CURRENT_USER" && link.getPassword().empty()) && placeholderFor(link.getPassword());
    const bool authPassword = !link.getAuthUserName().empty() && placeholderFor(link.getAuthPassword());
    return connectPassword || authPassword;
}

bool linkHoldsOtherAmpersand(const schema::DatabaseLink& link, const sql::Identifier& owner, bool usePasswordTemplates)
{
    // The exact opposite of placeholderFor() above, plus the "&" test; the two must change
    // together.
    const auto writtenAsItStands = [&](const std::wstring& password) {
        return !usePasswordTemplates && !unquotableLinkPassword(password) && holdsLinkAmpersand(password);
    };
    return holdsLinkAmpersand(owner.toString()) || holdsLinkAmpersand(link.getName().toString()) ||
           holdsLinkAmpersand(link.getHost()) || holdsLinkAmpersand(link.getUserName().toString()) ||
           holdsLinkAmpersand(link.getAuthUserName().toString()) || writtenAsItStands(link.getPassword()) ||
           writtenAsItStands(link.getAuthPassword());
}

} // namespace orvo::delta
