// The assignment copy window, one case a row on a study built through the model: two plans, two
// years, two streams with one reach each and two damage categories; each row stores the source
// and target assignments it needs, runs the window modally with its choices, and reads the
// assignments back (function name and id at each place).

#include "setup_window_fixture.h"

#include "CopyGlobalDialog.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "Plan.h"
#include "PlanList.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Stream.h"
#include "StreamList.h"
#include "UncertainPairedData.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "Year.h"
#include "YearList.h"

#include <QLabel>

#include <functional>

using namespace testsupport;

namespace {

// Drives the modal copy window from outside and judges it by what the study holds afterwards. Each
// case gets a fresh study, which populate fills before the case stores its assignments; the window
// then runs, and the recorded message boxes and the assignments are compared. The two helpers
// store and assigned mirror each other: both switch on the kind and take the same plan, year,
// reach index and category. A second test opens the window without copying and looks only at its
// starting choices. The plan "Without" is used throughout but not added by populate, so a new
// study has to bring it.
constexpr const char* kPlan = "With Levee";
// kStreams[i] and kReaches[i] belong together: the helpers take one index and use it for both, so
// index 1 means Tributary and R2. Keep the two arrays in step.
const char* const kStreams[] = {"Main Creek", "Tributary"};
const char* const kReaches[] = {"R1", "R2"};  // one on each stream
const char* const kCategories[] = {"Commercial", "Residential"};

// Holds no state of its own; the study, the main window and the recorded notices come from the
// base fixture, and the helpers reach the study through study() on each call.
class CopyAssignmentsTest : public SetUpWindowTest {
protected:
    // The base class goes first because populate needs the study it prepares. The copy test later
    // replaces that study for each case; the window test works on this one.
    void SetUp() override
    {
        SetUpWindowTest::SetUp();
        populate();
    }

    // Plans, years, streams, reaches and categories of the cases.
    void populate()
    {
        // Fetched anew on each call and not kept in the fixture, since the copy test makes another
        // study for every case.
        Study& s = study();
        Plan plan;
        ASSERT_EQ(plan.setName(kPlan), 0);
        ASSERT_EQ(s.mp_planList->append(plan), 0);
        // Appended in this order, 2020 gets index 0 and 2050 index 1, which the test of the
        // remembered choices counts on.
        for (int number : {2020, 2050}) {
            Year year(number);
            ASSERT_EQ(s.mp_yearList->append(year), 0);
        }
        // The stream is in the study before the reach refers to it by name.
        for (int i = 0; i < 2; ++i) {
            Stream stream;
            ASSERT_EQ(stream.setName(kStreams[i]), 0);
            ASSERT_EQ(s.mp_streamList->append(stream), 0);
            DamageReach reach;
            ASSERT_EQ(reach.setName(kReaches[i]), 0);
            ASSERT_EQ(reach.setStreamByName(kStreams[i]), 0);
            // Station 0 is the beginning, 1 the index location and 2 the end, so the reach runs
            // from 0 to 100 with its index at 50.
            ASSERT_EQ(reach.setStation(0, 0.0), 0);
            ASSERT_EQ(reach.setStation(1, 50.0), 0);
            ASSERT_EQ(reach.setStation(2, 100.0), 0);
            // 2 stands for both banks, the value a reach stored with the "Both" button reads back.
            reach.setBank(2);
            // Clears the mark of a record still being entered, so the reach counts as a stored
            // one.
            reach.setNewRecord(0);
            ASSERT_EQ(s.mp_damageReachList->append(reach), 0);
        }
        for (const char* name : kCategories) {
            DamageCategory category;
            ASSERT_EQ(category.setName(name), 0);
            ASSERT_EQ(s.mp_damageCategoryList->append(category), 0);
        }
    }

    // A function of the kind stored and assigned at the place.
    void store(int kind, const std::string& name, const std::string& plan, const std::string& year, int reach,
               const std::string& category = "")
    {
        // Returns void because the ASSERT_ macros leave the function with a plain return. The
        // category matters for stage-damage alone; the other kinds ignore it.
        Study& s = study();
        const std::string stream = kStreams[reach];
        switch (kind) {
        case CopyGlobalDialog::kProfiles: {
            Wsp set;
            ASSERT_EQ(set.setName(name), 0);
            // The room for 2 sections and 8 profiles is allocated before any value goes in, and
            // the loops below fill exactly that many.
            ASSERT_EQ(set.allocate(1, 2, 8), 0);
            set.setNumSections(2);
            set.setNumProfiles(8);
            set.probabilities().setStandardProbabilities();
            for (int section = 0; section < 2; ++section) {
                ASSERT_EQ(set.setStation(section, 100.0 * section), 0);
                ASSERT_EQ(set.setInvert(section, 90.0), 0);
                // Stage and discharge both rise with the profile: profile 3 gets stage 95 + 0.5 *
                // 3 = 96.5 and discharge 1000 * 4 = 4000. The lowest stage, 95, stays above the
                // invert of 90.
                for (int profile = 0; profile < 8; ++profile)
                    ASSERT_EQ(set.setStageAndDischarge(section, profile, 95.0 + 0.5 * profile, 1000.0 * (profile + 1)),
                              0);
            }
            // Profiles belong to a whole stream, so the reach name is empty here, while the other
            // kinds name the reach.
            ASSERT_EQ(s.mp_theWspAssignedManager->storeAndAssignByNames(set, plan, year, stream, ""), 0);
            break;
        }
        case CopyGlobalDialog::kFrequency: {
            FrequencyFunction f;
            ASSERT_EQ(f.setName(name), 0);
            // An analytical function is given by its statistics and record length, so no table of
            // points is filled.
            ASSERT_EQ(f.setFunctionType(FrequencyFunction::kAnalytical), 0);
            ASSERT_EQ(f.setDataType(FrequencyFunction::kDischarge), 0);
            ASSERT_EQ(f.setStatistics(3.0, 0.25, 0.0), 0);
            ASSERT_EQ(f.setEquivalentRecordLength(40), 0);
            ASSERT_EQ(s.mp_theFreqFuncAssignedManager->storeAndAssignByNames(f, plan, year, stream, kReaches[reach]), 0);
            break;
        }
        case CopyGlobalDialog::kStageDischarge: {
            const double stages[] = {0, 5, 8};
            const double flows[] = {10, 500, 1000};
            RatingCurve c;
            ASSERT_EQ(c.setName(name), 0);
            // Three rows, one for each value in the two arrays above.
            ASSERT_EQ(c.allocate(3, 0), 0);
            c.setStageColumn(stages);
            c.setFlowColumn(flows);
            ASSERT_EQ(s.mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, plan, year, stream, kReaches[reach]), 0);
            break;
        }
        case CopyGlobalDialog::kLevees: {
            Levee levee;
            ASSERT_EQ(levee.setName(name), 0);
            levee.setTopOfLevee(12.0);
            ASSERT_EQ(s.mp_theLeveeAssignedManager->storeAndAssignByNames(levee, plan, year, stream, kReaches[reach]), 0);
            break;
        }
        case CopyGlobalDialog::kStageDamage: {
            const double stage[] = {0, 5, 10};
            const double damage[] = {0, 50, 100};
            const double zeros[] = {0, 0, 0};
            UncertainPairedData total;
            total.setTable(3, 0, stage, damage, zeros, zeros, zeros, zeros);
            AggregateDamageFunction f;
            ASSERT_EQ(f.setName(name), 0);
            // Components 0 and 4 both get the same table of three points.
            for (int component : {0, 4}) ASSERT_EQ(f.setComponentTable(component, total), 0);
            f.stampDate();
            f.setValidity(1);
            ASSERT_EQ(s.mp_theAggDamageAssignedManager->storeAndAssignByNames(f, plan, year, stream, kReaches[reach],
                                                                              category),
                      0);
            break;
        }
        }
    }

    // "name#id" of the function of the kind assigned at the place, "" when none.
    std::string assigned(int kind, const std::string& plan, const std::string& year, int reach,
                         const std::string& category = "")
    {
        // Has no ASSERT_ macro, since it returns a string; a failed read shows up as "" instead
        // and the caller's comparison reports it.
        Study& s = study();
        const std::string stream = kStreams[reach];
        const std::string reachName = kReaches[reach];
        // Takes the common base class, so one lambda serves all five kinds. The object comes by
        // reference, so the read that yields rc has filled it before the body looks at its name
        // and id, whichever argument is evaluated first.
        auto text = [](int rc, ZbObjectData& f) {
            return rc == 0 ? f.getTrimmedName() + "#" + std::to_string(f.getId()) : std::string();
        };
        switch (kind) {
        case CopyGlobalDialog::kProfiles: {
            Wsp set;
            // Reach and category stay empty, matching the place under which store assigned the
            // profiles.
            return text(s.mp_theWspAssignedManager->readAssignedByNames(set, plan, year, stream, "", ""), set);
        }
        case CopyGlobalDialog::kFrequency: {
            FrequencyFunction f;
            return text(s.mp_theFreqFuncAssignedManager->readAssignedByNames(f, plan, year, stream, reachName, ""), f);
        }
        case CopyGlobalDialog::kStageDischarge: {
            RatingCurve c;
            return text(s.mp_theRatingCurveAssignedManager->readAssignedByNames(c, plan, year, stream, reachName, ""), c);
        }
        case CopyGlobalDialog::kLevees: {
            Levee levee;
            return text(s.mp_theLeveeAssignedManager->readAssignedByNames(levee, plan, year, stream, reachName, ""),
                        levee);
        }
        case CopyGlobalDialog::kStageDamage: {
            AggregateDamageFunction f;
            return text(
                s.mp_theAggDamageAssignedManager->readAssignedByNames(f, plan, year, stream, reachName, category), f);
        }
        }
        // A kind outside the switch gives the same answer as a place with nothing assigned.
        return {};
    }

    // Runs the window of the kind with its choices and copies once.
    void copy(int kind, const QString& fromPlan, const QString& fromYear, const QString& toPlan, const QString& toYear,
              const QString& stream)
    {
        // Set inside the callback and checked after Run, so a window that never appeared fails the
        // test instead of passing unnoticed.
        bool ran = false;
        // Registered before Run, because Run does not return until the window closes; everything
        // done to the window has to happen in this callback.
        testsupport::whenModalOf<CopyGlobalDialog>([&](CopyGlobalDialog* window) {
            ASSERT_NE(window, nullptr) << "no copy window";
            ran = true;
            // The target plan and year start out empty, so there is nothing to copy to yet; the
            // command becomes available once all five choices are made.
            EXPECT_FALSE(window->IsCommandEnabled("CopyCmd"));
            choose(window->FindItem<QComboBox>("FromPlan"), fromPlan);
            choose(window->FindItem<QComboBox>("FromYear"), fromYear);
            choose(window->FindItem<QComboBox>("ToPlan"), toPlan);
            choose(window->FindItem<QComboBox>("ToYear"), toYear);
            choose(window->FindItem<QComboBox>("Stream"), stream);
            EXPECT_TRUE(window->IsCommandEnabled("CopyCmd"));
            window->IssueCommand("CopyCmd");
            // The window stays open after a copy.
            EXPECT_TRUE(window->IsOpen());
            // Ends the modal run; without it Run below would not return.
            window->IssueCommand("CancelCmd");
        });
        CopyGlobalDialog::Run(*main, kind);
        settle();
        EXPECT_TRUE(ran);
    }
};

TEST_F(CopyAssignmentsTest, EachKindCopiesItsAssignments)
{
    const QString all = CopyGlobalDialog::kAll;
    // One row of the table. The choices are passed to copy by position, so their order matters.
    // The messages are those expected after the opening question, and an empty list means that the
    // copy had nothing more to say.
    struct Case {
        const char* what;
        int kind;
        std::function<void()> prepare;
        QStringList choices;  // from plan, from year, to plan, to year, stream
        QStringList messages;
        std::function<void()> check;
    };
    // The functions capture by reference and run only in the loop below, when the study of their
    // case exists; building the table stores nothing.
    const Case cases[] = {
        {"profiles: one stream to every year of the other plan", CopyGlobalDialog::kProfiles,
         [&] { store(CopyGlobalDialog::kProfiles, "Main profiles", "Without", "2020", 0); },
         {"Without", "2020", kPlan, all, kStreams[0]}, {},
         [&] {
             // The id is part of the text, so equality means that the target refers to the very
             // same stored function, not to another one of the same name.
             const std::string source = assigned(CopyGlobalDialog::kProfiles, "Without", "2020", 0);
             for (const char* year : {"2020", "2050"})
                 EXPECT_EQ(assigned(CopyGlobalDialog::kProfiles, kPlan, year, 0), source) << year;
             // Only Main Creek was chosen, so Tributary must stay without profiles.
             EXPECT_EQ(assigned(CopyGlobalDialog::kProfiles, kPlan, "2020", 1), "");
         }},
        {"profiles: a stream without a source refuses the copy and changes nothing", CopyGlobalDialog::kProfiles,
         [&] {
             // Main Creek has a source but Tributary has none, and all streams are asked for: the
             // gap on one stream stops the copy for both.
             store(CopyGlobalDialog::kProfiles, "Main profiles", "Without", "2020", 0);
             store(CopyGlobalDialog::kProfiles, "Old profiles", kPlan, "2050", 0);
         },
         {"Without", "2020", kPlan, "2050", all}, {messageText("CopyProfilesMissing")},
         [&] {
             // Thirteen characters take in the whole name and the "#", so a longer name that
             // merely starts the same would not match.
             EXPECT_EQ(assigned(CopyGlobalDialog::kProfiles, kPlan, "2050", 0).substr(0, 13), "Old profiles#");
             // Still the source and the old target assignment: nothing was added or removed.
             EXPECT_EQ(study().mp_theWspAssignedManager->getLookupManager()->refreshRecordCount(), 2);
         }},
        {"frequency: a copy onto itself keeps every function and id", CopyGlobalDialog::kFrequency,
         [&] {
             store(CopyGlobalDialog::kFrequency, "Flow 1", "Without", "2020", 0);
             store(CopyGlobalDialog::kFrequency, "Flow 2", "Without", "2020", 1);
         },
         {"Without", "2020", "Without", "2020", all}, {},
         [&] {
             EXPECT_EQ(assigned(CopyGlobalDialog::kFrequency, "Without", "2020", 0).substr(0, 7), "Flow 1#");
             EXPECT_EQ(assigned(CopyGlobalDialog::kFrequency, "Without", "2020", 1).substr(0, 7), "Flow 2#");
             // Counts the stored functions themselves, which shows that copying onto the same
             // place made no duplicates.
             EXPECT_EQ(study().mp_theFreqFuncAssignedManager->getDataManager()->refreshRecordCount(), 2);
         }},
        {"frequency: a reach without a source refuses the copy", CopyGlobalDialog::kFrequency,
         [&] { store(CopyGlobalDialog::kFrequency, "Flow 1", "Without", "2020", 0); },
         {"Without", "2020", kPlan, "2020", all}, {messageText("CopyFrequencyMissing")},
         [&] { EXPECT_EQ(assigned(CopyGlobalDialog::kFrequency, kPlan, "2020", 0), ""); }},
        {"stage-discharge: every plan (the source plan included) and every stream", CopyGlobalDialog::kStageDischarge,
         [&] {
             // Both streams need a source here, as all of them are copied.
             store(CopyGlobalDialog::kStageDischarge, "Rating 1", "Without", "2020", 0);
             store(CopyGlobalDialog::kStageDischarge, "Rating 2", "Without", "2020", 1);
         },
         {"Without", "2020", all, "2050", all}, {},
         [&] {
             // Two plans times two reaches: all four places in 2050 must match the 2020 source of
             // their own reach.
             for (const char* plan : {"Without", kPlan})
                 for (int reach : {0, 1})
                     EXPECT_EQ(assigned(CopyGlobalDialog::kStageDischarge, plan, "2050", reach),
                               assigned(CopyGlobalDialog::kStageDischarge, "Without", "2020", reach))
                         << plan << " " << reach;
             // The target year was 2050 alone, so 2020 of the other plan stays empty.
             EXPECT_EQ(assigned(CopyGlobalDialog::kStageDischarge, kPlan, "2020", 0), "");
         }},
        {"levees: a reach without a source levee loses the target's", CopyGlobalDialog::kLevees,
         [&] {
             store(CopyGlobalDialog::kLevees, "Town wall", "Without", "2020", 0);
             // R2 has a levee in the target but none in the source. Unlike profiles and frequency,
             // this does not refuse the copy: the target takes over the absence as well.
             store(CopyGlobalDialog::kLevees, "Old wall", kPlan, "2020", 1);
         },
         {"Without", "2020", kPlan, "2020", all}, {},
         [&] {
             EXPECT_EQ(assigned(CopyGlobalDialog::kLevees, kPlan, "2020", 0),
                       assigned(CopyGlobalDialog::kLevees, "Without", "2020", 0));
             EXPECT_EQ(assigned(CopyGlobalDialog::kLevees, kPlan, "2020", 1), "");
         }},
        {"stage-damage: per damage category", CopyGlobalDialog::kStageDamage,
         [&] {
             store(CopyGlobalDialog::kStageDamage, "Damage C", "Without", "2020", 0, kCategories[0]);
             store(CopyGlobalDialog::kStageDamage, "Damage R", "Without", "2020", 0, kCategories[1]);
             // Lies on R2, which has no source damage in either category, so the copy is expected
             // to clear it.
             store(CopyGlobalDialog::kStageDamage, "Old damage", kPlan, "2050", 1, kCategories[0]);
         },
         {"Without", "2020", kPlan, "2050", all}, {},
         [&] {
             for (const char* category : kCategories)
                 EXPECT_EQ(assigned(CopyGlobalDialog::kStageDamage, kPlan, "2050", 0, category),
                           assigned(CopyGlobalDialog::kStageDamage, "Without", "2020", 0, category))
                     << category;
             // Two empty answers would also compare equal in the loop above, so the name is
             // checked outright.
             EXPECT_EQ(assigned(CopyGlobalDialog::kStageDamage, kPlan, "2050", 0, kCategories[0]).substr(0, 9),
                       "Damage C#");
             EXPECT_EQ(assigned(CopyGlobalDialog::kStageDamage, kPlan, "2050", 1, kCategories[0]), "");
         }},
    };
    int made = 0;
    for (const Case& c : cases) {
        // Names the case in every failure below, including those raised inside the helpers.
        SCOPED_TRACE(c.what);
        // Each case on a study of its own.
        makeStudy("Case" + std::to_string(++made));
        // The order counts: the new study first, then its plans, years and reaches, then the
        // assignments that refer to them by name.
        populate();
        c.prepare();
        // Cleared right before the window runs, so that the first text recorded is the window's
        // own question.
        notices.clear();
        copy(c.kind, c.choices[0], c.choices[1], c.choices[2], c.choices[3], c.choices[4]);
        // The question first, then what the copy had to say.
        const QStringList shown = notices.texts();
        // Taking the front of an empty list is undefined, so a run without any box has to stop
        // here.
        ASSERT_GE(shown.size(), 1);
        // The choices go into the question as the lists show them, so the entry for all appears
        // there as its own text.
        EXPECT_EQ(shown.front(), messageText("CopyQuestion", {c.choices[0], c.choices[1], c.choices[2], c.choices[3],
                                                              c.choices[4]}));
        EXPECT_EQ(shown.mid(1), c.messages);
        c.check();
    }
}

TEST_F(CopyAssignmentsTest, TheWindowStartsFromTheRememberedPlanYearAndStream)
{
    // The indexes count from 0 and are set before the window opens: 1 is the second plan and the
    // second year, 0 the first stream.
    lastPlanIndex = 1;
    lastYearIndex = 1;
    lastStreamIndex = 0;
    QStringList chosen;
    testsupport::whenModalOf<CopyGlobalDialog>([&](CopyGlobalDialog* window) {
        ASSERT_NE(window, nullptr);
        for (const char* list : {"FromPlan", "FromYear", "Stream", "ToPlan", "ToYear"})
            chosen << window->FindItem<QComboBox>(list)->currentText();
        EXPECT_EQ(window->FindItem<QLabel>("CopyLabel")->text(), messageText("CopyLeveesTitle"));
        // Two plans take indexes 0 and 1, so the entry for all follows them at 2.
        EXPECT_EQ(window->FindItem<QComboBox>("ToPlan")->itemText(2), CopyGlobalDialog::kAll);
        window->close();
    });
    CopyGlobalDialog::Run(*main, CopyGlobalDialog::kLevees);
    // Compared after the run, so it also fails if the window never opened and the list stayed
    // empty. The order is that of the loop above; the target plan and year come last and start
    // without a choice.
    EXPECT_EQ(chosen, (QStringList{kPlan, "2050", kStreams[0], "", ""}));
}

} // namespace
