// The test main of user-interface tests: the offscreen platform and the one application object.
#pragma once

#include <functional>

class QApplication;

namespace orvo::test {

using ApplicationFactory = std::function<QApplication*(int& argc, char** argv)>;

/// Replaces the plain QApplication that the test main creates; call during static initialisation.
bool setApplicationFactory(ApplicationFactory factory);

} // namespace orvo::test
