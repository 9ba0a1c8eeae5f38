// A context with real settings, fake messages and a temporary folder of its own (TMPDIR) for the page tests.
#pragma once

#include "app/AppContext.h"
#include "app/PrivateTempFolder.h"
#include "app/TApplicationSettings.h"
#include "testsupport/FakeMessageService.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace orvo::test {

/// The descriptors this process has open.
inline std::ptrdiff_t openDescriptorCount()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

/// Lowers the number of descriptors this process may open, as "ulimit -n" does, for as long as it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &previous_);
        struct rlimit lowered = previous_;
        lowered.rlim_cur = std::min(limit, previous_.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &previous_); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    struct rlimit previous_ {};
};

class PagesFixture : public testing::Test {
protected:
    /// The temporary folder's name holds a blank and a quote, as a user's may.
    PagesFixture()
    {
        if (const char* previous = std::getenv("TMPDIR"))
            previousTemp_ = previous;
        tempFolder = root_.path() + QStringLiteral("/temp \"q\" $x");
        QDir().mkpath(tempFolder);
        ::setenv("TMPDIR", tempFolder.toLocal8Bit().constData(), 1);
        context = std::make_unique<AppContext>();
        context->settings =
            std::make_unique<TApplicationSettings>(root_.path().toStdString(), L"/opt/orvo/", L"1.0", log);
        auto fakeMessages = std::make_unique<FakeMessageService>();
        messages = fakeMessages.get();
        context->messages = std::move(fakeMessages);
    }

    ~PagesFixture() override
    {
        context.reset();
        if (previousTemp_)
            ::setenv("TMPDIR", previousTemp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    /// The entries of the temporary folder.
    QStringList tempEntries() const
    {
        return QDir(tempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir root_;
    std::optional<std::string> previousTemp_;
    QString tempFolder;
    std::wostringstream log;
    std::unique_ptr<AppContext> context;
    FakeMessageService* messages = nullptr;
};

} // namespace orvo::test
