// The differences view's own rules: owning the delta, telling the main window, re-presenting.
#include "compare_ui/DeltaViewModel.h"
#include "app/TApplicationSettings.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using Events = std::vector<std::string>;

// Writes each notification into a list that the deltas of these tests also write to. The single
// list is what lets a test check the order of a notification against the deletion of a delta.
class RecordingListener : public DeltaViewListener {
public:
    explicit RecordingListener(Events& events) : events_(events) {}
    void ClearNavigator() override { events_.push_back("ClearNavigator"); }
    void BuildRootNode() override { events_.push_back("BuildRootNode"); }
    void ShowDetailPage(DetailPage page) override
    {
        // The page is noted by its number, as in "ShowDetailPage 2".
        events_.push_back("ShowDetailPage " + std::to_string(static_cast<int>(page)));
    }
    void DeltaChanged() override { events_.push_back("DeltaChanged"); }
    void DeltaClosed() override { events_.push_back("DeltaClosed"); }

private:
    Events& events_;
};

/// A delta that notes its own deletion.
class NotingDelta : public delta::DatabaseDelta {
public:
    NotingDelta(const schema::Database& model, Events& events, std::string name)
        : DatabaseDelta(&model, &model, nullptr), events_(events), name_(std::move(name))
    {
    }
    // Runs at the moment the owner lets the delta go, so the entry's place in the list shows when
    // that happened.
    ~NotingDelta() override { events_.push_back("deleted " + name_); }

private:
    Events& events_;
    std::string name_;
};

// Builds a view model on real settings in a temporary folder, with a recording listener in place
// of the view.
class DeltaViewModelTest : public testing::Test {
protected:
    std::unique_ptr<delta::DatabaseDelta> newDelta(const std::string& name)
    {
        return std::make_unique<NotingDelta>(*model, events, name);
    }

    // The order of these members matters. The settings use the folder and the log, the listener
    // uses the events, and the view model uses the listener and the settings. As members are
    // destroyed in reverse, a delta still held at the end notes its deletion while the list and
    // the database model still exist.
    QTemporaryDir folder;
    std::wostringstream log;
    TApplicationSettings settings{folder.path().toStdString(), L"/opt/orvo/", L"1.0.45", log};
    std::unique_ptr<schema::Database> model = schema::Database::create();
    Events events;
    RecordingListener listener{events};
    DeltaViewModel viewModel{listener, &settings};
};

TEST_F(DeltaViewModelTest, startsWithTheFlagsAndGroupingOfTheSettings)
{
    // With a fresh settings folder everything is shown except equivalent objects. Together these
    // four flags make the 30 that is expected below when there are no settings.
    EXPECT_EQ(viewModel.GetPresentationFlags(),
              pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects | pfShowEquivalentProperties);
    EXPECT_EQ(viewModel.GetGroupBy(), 1);
    settings.setShowEquivalentObjects(true);
    settings.setShowChangedObjects(false);
    settings.setDeltaGroupBy(0);
    // A new view model takes the changed values over in its constructor, without a call to
    // ApplyPresentation().
    DeltaViewModel other(listener, &settings);
    EXPECT_EQ(other.GetPresentationFlags(),
              pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects | pfShowEquivalentProperties);
    EXPECT_EQ(other.GetGroupBy(), 0);
    // Null settings are allowed and give the same flags as the defaults.
    EXPECT_EQ(DeltaViewModel(listener, nullptr).GetPresentationFlags(), 30);
}

TEST_F(DeltaViewModelTest, aSecondDeltaDeletesTheFirstBeforeTheTreeIsRebuilt)
{
    viewModel.SetDelta(newDelta("first"));
    // Drops what the first delta caused, so the list holds only the replacement.
    events.clear();
    viewModel.SetDelta(newDelta("second"));
    // The tree is emptied and the close announced while the first delta still exists. Only then is
    // it deleted, and the new tree is built after that, so the two deltas never share a tree.
    EXPECT_EQ(events, (Events{"ClearNavigator", "DeltaClosed", "deleted first", "BuildRootNode", "DeltaChanged"}));
    EXPECT_NE(viewModel.GetDelta(), nullptr);
}

// One way to arrive at CloseDelta(), with the events the first close must cause.
struct CloseCase {
    const char* name;
    // Whether SetDelta() is called at all. A null delta handed over still counts as a comparison,
    // so closing it sends DeltaClosed; with nothing handed over, it is not sent.
    bool handOver;
    // Read only when handOver is true: chooses between a real delta and null.
    bool withDifferences;
    Events firstClose;
};

class DeltaViewModelClose : public DeltaViewModelTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(DeltaViewModelClose, notifiesTheWindowOnceAndASecondCloseNotAtAll)
{
    const CloseCase& c = GetParam();
    if (c.handOver)
        viewModel.SetDelta(c.withDifferences ? newDelta("shown") : nullptr);
    events.clear();
    viewModel.CloseDelta();
    EXPECT_EQ(events, c.firstClose);
    EXPECT_EQ(viewModel.GetDelta(), nullptr);
    EXPECT_FALSE(viewModel.HasDelta());
    events.clear();
    viewModel.CloseDelta();
    // The second close still clears the navigator but no longer sends DeltaClosed, since the first
    // one ended the comparison.
    EXPECT_EQ(events, Events{"ClearNavigator"});
}

// The name of each case becomes the last part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaViewModelClose,
    testing::Values(CloseCase{"Differences", true, true, {"ClearNavigator", "DeltaClosed", "deleted shown"}},
                    CloseCase{"NoDifferences", true, false, {"ClearNavigator", "DeltaClosed"}},
                    CloseCase{"NothingHandedOver", false, false, {"ClearNavigator"}}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

struct PresentationCase {
    const char* name;
    /// Changes the settings before ApplyPresentation.
    void (*change)(TApplicationSettings&);
    // True when the change must lead to a new tree, false when no event at all may follow.
    bool rebuilds;
};

class DeltaViewModelPresentation : public DeltaViewModelTest, public testing::WithParamInterface<PresentationCase> {};

TEST_P(DeltaViewModelPresentation, rebuildsOnlyWhenTheFlagsOrGroupingChanged)
{
    const PresentationCase& c = GetParam();
    viewModel.SetDelta(newDelta("shown"));
    events.clear();
    // Changes the settings only; the view model learns of it in the next call, which compares them
    // with what it holds.
    c.change(settings);
    viewModel.ApplyPresentation();
    EXPECT_EQ(events, c.rebuilds ? (Events{"ClearNavigator", "BuildRootNode", "ShowDetailPage 2"}) : Events{});
    // Holds in every case, rebuilt or not: the stored flags and grouping match the settings
    // afterwards.
    EXPECT_EQ(viewModel.GetPresentationFlags(), viewModel.ReadPresentationFlags());
    EXPECT_EQ(viewModel.GetGroupBy(), settings.getDeltaGroupBy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaViewModelPresentation,
    testing::Values(PresentationCase{"Unchanged", [](TApplicationSettings&) {}, false},
                    PresentationCase{"SameValuesWrittenAgain",
                                     [](TApplicationSettings& s) {
                                         // Extra objects shown and grouping 1 are already the
                                         // defaults, so writing them again must not count as a
                                         // change.
                                         s.setShowExtraObjects(true);
                                         s.setDeltaGroupBy(1);
                                     },
                                     false},
                    PresentationCase{"EquivalentPropertiesOnly",
                                     [](TApplicationSettings& s) { s.setShowEquivalentProperties(false); }, true},
                    PresentationCase{"EquivalentObjects",
                                     [](TApplicationSettings& s) { s.setShowEquivalentObjects(true); }, true},
                    PresentationCase{"GroupByOnly", [](TApplicationSettings& s) { s.setDeltaGroupBy(0); }, true}),
    [](const testing::TestParamInfo<PresentationCase>& info) { return std::string(info.param.name); });

TEST_F(DeltaViewModelTest, optionsAppliedWithoutADeltaAreStoredForTheNext)
{
    settings.setShowAbsentObjects(false);
    viewModel.ApplyPresentation();
    // Without a delta there is no tree to rebuild, yet the new flags are taken over, as the next
    // check shows.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(viewModel.GetPresentationFlags() & pfShowAbsentObjects, 0);

    // A comparison without differences holds no delta to rebuild either.
    viewModel.SetDelta(nullptr);
    events.clear();
    settings.setShowExtraObjects(false);
    viewModel.ApplyPresentation();
    EXPECT_TRUE(events.empty());
    // Absent objects were switched off in the first half and extra ones in the second, so of the
    // four default flags only two remain.
    EXPECT_EQ(viewModel.GetPresentationFlags(), pfShowChangedObjects | pfShowEquivalentProperties);
}

TEST_F(DeltaViewModelTest, deletesTheDeltaWithItselfWithoutTellingAnyone)
{
    {
        DeltaViewModel shortLived(listener, &settings);
        shortLived.SetDelta(newDelta("held"));
        // Cleared inside the block, so that the list holds only what the destructor causes.
        events.clear();
    }
    // The delta is deleted, but neither ClearNavigator nor DeltaClosed is sent: destruction does
    // not go through the notifications of CloseDelta().
    EXPECT_EQ(events, Events{"deleted held"});
}

} // namespace
} // namespace orvo::test
