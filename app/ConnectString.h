// Splits the text of the connect dialog's user field into user, password and database.
#pragma once

#include <string>

namespace orvo {

struct ConnectString {
    std::wstring user;
    std::wstring password;
    std::wstring database;
};

/// user[/password][@database]; blanks around each part are dropped, inner ones kept. The password
/// may hold '/', the database '/' and '@'.
ConnectString parseConnectString(const std::wstring& text);

} // namespace orvo
