// The application tests run under the program's own application object.
#include "app/OrvoApplication.h"
#include "testsupport/UiTestMain.h"

namespace {

const bool registered = orvo::test::setApplicationFactory(
    [](int& argc, char** argv) -> QApplication* { return new orvo::OrvoApplication(argc, argv); });

} // namespace
