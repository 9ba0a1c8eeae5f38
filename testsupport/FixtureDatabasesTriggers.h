// A fixture database of triggers, materialized views, dependencies and grants around the captured schema HR.
#pragma once

#include <filesystem>

namespace oraemu {
class ServerProfile;
} // namespace oraemu

namespace orvo::testsupport {

/// HR (captured) owns tables EMP and DEPT, views EMP_V and DEPT_V (with the nested-table column PHONES),
/// triggers of every kind the profile has, two materialized views, program units, dependencies and grants;
/// SCOTT is another user, APP_ROLE a role, DICT the login with dictionary access. From server type 5 on.
void buildTriggerGrantFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile);

} // namespace orvo::testsupport
