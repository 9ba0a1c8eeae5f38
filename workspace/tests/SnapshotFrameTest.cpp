// Snapshot files opened and saved through the frame with the real loading and saving workers.
#include "WorkspaceFixture.h"

#include "workspace/DbSave.h"
#include "workspace/DbViewServiceWiring.h"

#include <QDir>

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

/// A frame whose workers are the program's own.
class RealWorkersFrame : public FrameFixture {
protected:
    // Rebuilds the base fixture's frame with the services the program wires up, and then puts the
    // fake save wizard back, so only the wizard is faked. As in the base class, host is taken
    // before the fake moves into the frame.
    RealWorkersFrame()
    {
        DbViewServices services = wiredDbViewServices(context);
        services.saveSnapshotWizard = saveWizard;
        frame.reset();
        auto fakeHost = std::make_unique<FakeHost>(events);
        host = fakeHost.get();
        frame = std::make_unique<TDbViewFrame>(context, std::move(fakeHost), services);
        frame->resize(800, 500);
    }

    std::wstring path(const QString& name) const { return folder.filePath(name).toStdWString(); }

    /// Writes the model to the path with the real saving worker.
    void write(const std::wstring& target, const schema::Database& model)
    {
        // RunThread gives its result once the worker has ended, so the file is complete when the
        // test goes on to open it.
        auto worker = std::make_unique<DbSave>(target, model, 0xFFFFFU, *context.settings);
        ASSERT_EQ(context.progressForm->RunThread(std::move(worker)), prSucceeded);
    }

    QTemporaryDir folder;
};

TEST_F(RealWorkersFrame, openingAZippedSnapshotShowsItsEntryInTheTitleAndTheNavigator)
{
    auto model = snapshotModel();
    // An empty archive name makes the title show the database and the entry name, which is what
    // the test looks at.
    model->setArchiveName(L"");
    write(path(QStringLiteral("x.zip")), *model);

    // The answer is queued first, because the frame asks for the file inside OpenSnapshotFile.
    dialogs->expect(path(QStringLiteral("x.zip")));
    ASSERT_TRUE(frame->OpenSnapshotFile());
    EXPECT_EQ(frame->GetTitle(), L"ORCL [ x.snp ]");
    EXPECT_EQ(frame->GetSnapshotFile(), path(QStringLiteral("x.zip")));
    EXPECT_EQ(frame->GetSnapshotDisplayName(), L"x.snp");
    // A prefix check: rfind starting at 0 can match at position 0 only. The elapsed time that
    // follows may vary.
    EXPECT_EQ(host->status.rfind(L"Snapshot loaded [ ", 0), 0U) << host->status;
    const QModelIndex root = navigator().rootIndex();
    EXPECT_TRUE(root.isValid());
    EXPECT_TRUE(child(root, QStringLiteral("APP")).isValid());
}

TEST_F(RealWorkersFrame, aSnapshotThatCannotBeReadLeavesTheFrameEmpty)
{
    dialogs->expect(path(QStringLiteral("missing.snp")));
    messages->expect(mbOK);
    EXPECT_FALSE(frame->OpenSnapshotFile());
    EXPECT_EQ(frame->GetDatabase(), nullptr);
    EXPECT_TRUE(frame->GetSnapshotFile().empty());
}

} // namespace
} // namespace orvo::test
