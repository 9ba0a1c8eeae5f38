#include "testsupport/UiTestMain.h"

#include "testsupport/TempFolder.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace orvo::test {

namespace {

ApplicationFactory& factory()
{
    static ApplicationFactory instance;
    return instance;
}

} // namespace

bool setApplicationFactory(ApplicationFactory made)
{
    factory() = std::move(made);
    return true;
}

} // namespace orvo::test

int main(int argc, char** argv)
{
    // Test discovery runs the executable outside the test environment.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Without a runtime folder Qt makes one in the temporary folder and leaves it there: give it one of ours.
    std::optional<orvo::testsupport::TempFolder> runtime;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        runtime.emplace("orvo-runtime");
        std::filesystem::permissions(runtime->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime->path().c_str(), 1);
    }
    testing::InitGoogleMock(&argc, argv);
    std::unique_ptr<QApplication> application(orvo::test::factory() ? orvo::test::factory()(argc, argv)
                                                                    : new QApplication(argc, argv));
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
