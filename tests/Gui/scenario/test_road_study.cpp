// The road of a new user, setting up a study: a new study through the chooser and its
// information, then from the main window's commands a second plan, the two analysis years, a
// stream and a damage reach on it; the study status report then titles its year columns by the
// years. Every window takes its steps as a user would.

#include "setup_window_fixture.h"

#include "AnalysisYearsConfirm.h"
#include "DamageReachDialog.h"
#include "PlanDefinitionDialog.h"
#include "StudyStatusDialog.h"
#include "StudyStreamDialog.h"
#include "Table.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "PlanList.h"
#include "StreamList.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QRadioButton>

using namespace testsupport;

namespace {

class StudyRoadTest : public StudyWindowTest {
protected:
    template <class T>
    T* kept(const char* command, const char* tag)
    {
        main->IssueCommand(command);
        auto* window = dynamic_cast<T*>(main->KeptWindow(tag));
        EXPECT_NE(window, nullptr) << tag;
        if (window) {
            EXPECT_TRUE(window->IsOpen()) << tag;
        }
        return window;
    }
};

TEST_F(StudyRoadTest, PlansYearsAStreamAndAReachOnANewStudy)
{
    ASSERT_NE(newStudyThroughTheWindows(), nullptr);
    Study& study = *getStudy();

    // The plans: the new study's "Without", and "With Levee".
    auto* plans = kept<PlanDefinitionDialog>("configurationDefinition", "PlanDefinition");
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(plans->GetNameList()->currentText(), "Without");
    plans->IssueCommand("editInsertRecord");
    typeName(plans, "With Levee");
    typeDescription(plans, "A levee along the town");
    plans->IssueCommand("Add");
    plans->IssueCommand("fileClose");
    EXPECT_EQ(records(*study.mp_planList), (std::vector<std::string>{"Without", "With Levee"}));

    // The analysis years.
    auto* years = kept<AnalysisYearsConfirm>("configurationYears", "AnalysisYears");
    ASSERT_NE(years, nullptr);
    type(years->FindItem<QLineEdit>("BaseYear"), "2020");
    type(years->FindItem<QLineEdit>("FutureYear"), "2050");
    years->FindItem<QAbstractButton>("OK")->click();
    EXPECT_FALSE(years->IsOpen());
    EXPECT_EQ(records(*study.mp_yearList), (std::vector<std::string>{"2020", "2050"}));

    // The stream: the editor of a study without streams opens ready for the first.
    auto* streams = kept<StudyStreamDialog>("configurationStreams", "StudyStreams");
    ASSERT_NE(streams, nullptr);
    EXPECT_EQ(streams->IsAddMode(), 1);
    typeName(streams, "Main Creek");
    streams->IssueCommand("Add");
    streams->IssueCommand("fileClose");
    EXPECT_EQ(records(*study.mp_streamList), (std::vector<std::string>{"Main Creek"}));

    // The damage reach on the stream, on both banks.
    auto* reaches = kept<DamageReachDialog>("configurationReaches", "DamageReach");
    ASSERT_NE(reaches, nullptr);
    choose(reaches->GetStreamList(), "Main Creek");
    typeName(reaches, "R1");
    type(reaches->FindItem<QLineEdit>("Beginning"), "0");
    type(reaches->FindItem<QLineEdit>("Ending"), "1000");
    type(reaches->FindItem<QLineEdit>("IndexLocation"), "500");
    reaches->FindItem<QRadioButton>("Both")->click();
    reaches->IssueCommand("Add");
    reaches->IssueCommand("fileClose");
    EXPECT_EQ(records(*study.mp_damageReachList), (std::vector<std::string>{"R1"}));
    DamageReach reach;
    ASSERT_EQ(study.mp_damageReachList->setStreamFilter(-1), 0);
    ASSERT_EQ(study.mp_damageReachList->readByName("R1", reach), 0);
    EXPECT_EQ(reach.getStation(DamageReach::kBeginning), 0.0);
    EXPECT_EQ(reach.getStation(DamageReach::kIndex), 500.0);
    EXPECT_EQ(reach.getStation(DamageReach::kEnding), 1000.0);
    EXPECT_EQ(reach.getBank(), DamageReach::kBothBanks);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // The study status report titles its year columns by the two years.
    main->IssueCommand("fileStatus");
    settle();
    StudyStatusDialog* status = openWindowOf<StudyStatusDialog>();
    ASSERT_NE(status, nullptr);
    Table& table = *status->GetTable();
    EXPECT_EQ(table.GetColumnTitle(2), "2020");
    EXPECT_EQ(table.GetColumnTitle(3), "2050");
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetCellText(0, 0), "Without");
    EXPECT_EQ(table.GetCellText(1, 0), "With Levee");
    // Nothing is assigned yet.
    EXPECT_EQ(table.GetCellText(1, 3), " * * *");
}

} // namespace
