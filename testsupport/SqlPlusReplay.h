// Replays a script on a database as SQL*Plus would run it, as far as the database can take its statements.
#pragma once

#include "testsupport/SqlPlusScriptChecker.h"

#include <map>
#include <string>
#include <vector>

namespace dbi {
class DatabaseDriver;
}

namespace orvo::testsupport {

/// What the substitution variables of a CONNECT line stand for.
struct SqlPlusLogins {
    /// The connect identifier "&&AT_DSN." stands for, without its "@"; empty for the default database.
    std::wstring connectIdentifier;
    /// By user name as the CONNECT line writes it: the password "&&<user>_PWD." stands for.
    std::map<std::wstring, std::wstring> passwords;
};

struct SqlPlusReplayResult {
    /// One line per unit replayed: "<line> ran <first words>", "<line> not run <first words>" or
    /// "<line> failed <first words>: <message>", each ended by a line feed.
    std::wstring listing;
    /// The first line of the unit whose failure under WHENEVER SQLERROR EXIT FAILURE ended the replay; 0 when
    /// the replay ran to the end.
    unsigned exitLine = 0;
};

/// Replays the script through its units (those of checkSqlPlusScript): SET define and WHENEVER SQLERROR change
/// what they change, a CONNECT commits and logs on through the driver, every statement is executed without its
/// terminator (a statement the emulated database does not know fails there, with its ORA-00900), and an anonymous
/// PL/SQL block ended by "/" is executed as it stands (its END; kept). What SQL*Plus would not run (a buffer ended by
/// ".") and the other lines are listed as not run. A failure under EXIT FAILURE commits and ends the replay, as
/// SQL*Plus exits; so does the end of the script. Throws std::logic_error for a substitution variable the logins give
/// no value.
SqlPlusReplayResult replaySqlPlusScript(const std::wstring& script, const std::vector<SqlPlusUnit>& units,
                                        const SqlPlusLogins& logins, dbi::DatabaseDriver& driver);

} // namespace orvo::testsupport
