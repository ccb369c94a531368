#pragma once
// The hydrology windows' fixture: the set-up windows' study (made the way the programs make one:
// every table, the base module and the "Without" plan, the main window open over it) given through
// the model a name, English units, a second plan, two analysis years and a stream with three damage
// reaches. Helpers store frequency functions through the model and drive the frequency function
// editor's lists as a user would.

#include "setup_window_fixture.h"

#include "FreqFuncDialog.h"

#include "Comboboxes.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "NumericsFrame.h"
#include "Plan.h"
#include "PlanList.h"
#include "Stream.h"
#include "StreamList.h"
#include "Study.h"
#include "StudyParameters.h"
#include "Year.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class HydrologyWindowTest : public SetUpWindowTest {
protected:
    void SetUp() override
    {
        SetUpWindowTest::SetUp();
        study = getStudy();
        ASSERT_NE(study, nullptr);
        eadlib::setNumericsFolder(studies.path());
        ASSERT_EQ(study->mp_studyParameters->setStudyName("Creek Study"), 0);
        ASSERT_EQ(study->mp_studyParameters->setSystemUnits(1), 0);
        addPlan("With Levee");
        addYear(2025);
        addYear(2075);
        const int creek = addStream("Creek");
        addReach("R1", creek, "Lower reach");
        addReach("R2", creek, "Middle reach");
        addReach("R3", creek, "Upper reach");
        notices.clear();
    }

    void addPlan(const std::string& name)
    {
        Plan plan;
        ASSERT_EQ(plan.setName(name), 0);
        EXPECT_EQ(study->mp_planList->append(plan), 0) << name;
    }
    void addYear(int number)
    {
        Year year;
        ASSERT_EQ(year.setName(std::to_string(number)), 0);
        EXPECT_EQ(study->mp_yearList->append(year), 0) << number;
    }
    int addStream(const std::string& name)
    {
        Stream stream;
        EXPECT_EQ(stream.setName(name), 0);
        EXPECT_EQ(study->mp_streamList->append(stream), 0) << name;
        return stream.getId();
    }
    void addReach(const std::string& name, int streamId, const std::string& description)
    {
        DamageReach reach;
        ASSERT_EQ(reach.setName(name), 0);
        ASSERT_EQ(reach.setDescription(description), 0);
        ASSERT_EQ(reach.setStreamId(streamId), 0);
        ASSERT_EQ(reach.setStation(0, 0.0), 0);
        ASSERT_EQ(reach.setStation(1, 5.0), 0);
        ASSERT_EQ(reach.setStation(2, 10.0), 0);
        reach.setBank(2);
        EXPECT_EQ(study->mp_damageReachList->append(reach), 0) << name;
    }

    FreqFuncAssignManager& frequencies() { return *study->mp_theFreqFuncAssignedManager; }

    static FrequencyFunction statisticsFunction(const std::string& name, double mean = 3.0, double sd = 0.2,
                                                double skew = 0.0, int years = 50)
    {
        FrequencyFunction f;
        EXPECT_EQ(f.setName(name), 0);
        EXPECT_EQ(f.setDescription("from the gauge record"), 0);
        EXPECT_EQ(f.setFunctionType(FrequencyFunction::kAnalytical), 0);
        EXPECT_EQ(f.setStatistics(mean, sd, skew), 0);
        EXPECT_EQ(f.setEquivalentRecordLength(years), 0);
        return f;
    }
    static FrequencyFunction syntheticFunction(const std::string& name)
    {
        FrequencyFunction f;
        EXPECT_EQ(f.setName(name), 0);
        EXPECT_EQ(f.setFunctionType(FrequencyFunction::kAnalytical), 0);
        EXPECT_EQ(f.setDataType(FrequencyFunction::kDischarge), 0);
        EXPECT_EQ(f.setEquivalentRecordLength(40), 0);
        const double flows[3] = {1000.0, 2500.0, 5200.0};
        EXPECT_EQ(f.computeAnalytical(flows), 0);
        return f;
    }
    static FrequencyFunction graphicalFunction(const std::string& name, int dataType = FrequencyFunction::kDischarge)
    {
        FrequencyFunction f;
        EXPECT_EQ(f.setName(name), 0);
        EXPECT_EQ(f.allocateGraph(dataType, 5), 0);
        const double p[5] = {0.9, 0.5, 0.1, 0.02, 0.005};
        const double q[5] = {300, 900, 2100, 3500, 4800};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.setGraphRow(i, p[i], dataType == 1 ? q[i] : 100 + q[i] / 1000), 0);
        EXPECT_EQ(f.setEquivalentRecordLength(30), 0);
        return f;
    }
    // Stores the function for plan, year, stream "Creek" and the reach.
    void store(FrequencyFunction f, const std::string& plan, const std::string& year, const std::string& reach)
    {
        ASSERT_EQ(frequencies().storeAndAssignByNames(f, plan, year, "Creek", reach), 0) << f.getName();
    }
    FrequencyFunction assigned(const std::string& plan, const std::string& year, const std::string& reach)
    {
        FrequencyFunction f;
        EXPECT_EQ(frequencies().readAssignedByNames(f, plan, year, "Creek", reach, ""), 0);
        return f;
    }
    int numRefs(const std::string& name)
    {
        FrequencyFunction f;
        if (frequencies().getFunctionData()->readFrequencyFunctionByName(name, f) != 0) return -1;
        return f.getNumRefs();
    }

    // The editor through the main window's command.
    FreqFuncDialog* openEditor()
    {
        main->IssueCommand("FreqFuncCmd");
        auto* editor = dynamic_cast<FreqFuncDialog*>(main->KeptWindow("FreqFunc"));
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // Chooses the entry of a list as a user does (the list reports a selection change).
    static void choose(FreqFuncDialog* editor, FunctionEditorDialog::Level level, int index)
    {
        editor->GetList(level)->SelectIndex(index);
    }
    // Plan, year and reach by their list positions, and the stream "Creek".
    static void chooseAll(FreqFuncDialog* editor, int plan, int year, int reach)
    {
        choose(editor, FunctionEditorDialog::kPlanLevel, plan);
        choose(editor, FunctionEditorDialog::kYearLevel, year);
        editor->GetList(FunctionEditorDialog::kStreamLevel)->SelectValueByText("Creek");
        choose(editor, FunctionEditorDialog::kReachLevel, reach);
    }
    // The kept editor of the main window's command, as its class.
    template <class Editor>
    Editor* openKept(const char* command, const char* resourceTag)
    {
        main->IssueCommand(command);
        auto* editor = dynamic_cast<Editor*>(main->KeptWindow(resourceTag));
        EXPECT_NE(editor, nullptr) << resourceTag;
        return editor;
    }
    // Plan and year by their list positions, the stream "Creek", and the reach by its position
    // (none: an editor without reaches).
    static void chooseSelection(FunctionEditorDialog* editor, int plan, int year, int reach = -1)
    {
        editor->GetList(FunctionEditorDialog::kPlanLevel)->SelectIndex(plan);
        editor->GetList(FunctionEditorDialog::kYearLevel)->SelectIndex(year);
        editor->GetList(FunctionEditorDialog::kStreamLevel)->SelectValueByText("Creek");
        if (reach >= 0) editor->GetList(FunctionEditorDialog::kReachLevel)->SelectIndex(reach);
    }
    static QString shownText(FreqFuncDialog* editor, FunctionEditorDialog::Level level)
    {
        return editor->GetList(level)->currentText();
    }
    Study* study = nullptr;
};

} // namespace testsupport
