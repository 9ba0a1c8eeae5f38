// A database link whose password is written as its placeholder, a SQL*Plus substitution variable, is written
// with define ON: no other text of its statement may then hold an "&".
#pragma once

#include <string>

namespace orvo::schema {
class DatabaseLink;
}

namespace orvo::sql {
class Identifier;
}

namespace orvo::delta {

/// Whether the link's statement holds a password placeholder. `usePasswordTemplates`: every password is
/// written as its placeholder; otherwise only one the model lacks or the generator cannot quote. Errs on the
/// side of yes: the SET lines around a statement without one change nothing.
bool linkCarriesPasswordPlaceholder(const schema::DatabaseLink& link, bool usePasswordTemplates);

/// Whether a text of the link's statement other than its placeholders holds an "&": its owner as written
/// (`owner`), name, host, user names, or a password written as it stands.
bool linkHoldsOtherAmpersand(const schema::DatabaseLink& link, const sql::Identifier& owner, bool usePasswordTemplates);

/// The link's statement would hold an "&" SQL*Plus substitutes: it has a placeholder and another "&".
inline bool linkNeedsUnsafeSubstitution(const schema::DatabaseLink& link, const sql::Identifier& owner,
                                        bool usePasswordTemplates)
{
    return linkCarriesPasswordPlaceholder(link, usePasswordTemplates) &&
           linkHoldsOtherAmpersand(link, owner, usePasswordTemplates);
}

/// The reason a link so placed is left out, in the words of the warnings.
inline const wchar_t* linkSubstitutionReason()
{
    return L"its statement asks for a password with substitution on, and another of its texts holds an \"&\".";
}

} // namespace orvo::delta
