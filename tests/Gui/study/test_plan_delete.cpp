// The plan editor's delete of the plan Levee on the computed demo study. Refused at the plan's own
// record (Plan.dbf takes no writes), its box names everything the delete removed, the equivalent
// annual damage results among them, and the study holds none of the plan's equivalent results, as
// it holds none of its expected annual damage. Declined at the study's question (the plan's functions and results
// are named by it), the delete changes nothing and says why, in the status code's words.

#include "computed_study_fixture.h"
#include "setup_window_fixture.h"

#include "Comboboxes.h"
#include "PlanDefinitionDialog.h"

#include "EquivalentResultsStorage.h"
#include "PlanList.h"
#include "StatusCodes.h"

#include "refused_writes.h"

using namespace testsupport;

namespace {

class PlanDeleteTest : public ComputedStudyTest {
protected:
    PlanDefinitionDialog* showLevee()
    {
        auto* plans = openFromMain<PlanDefinitionDialog>("configurationDefinition", "PlanDefinition");
        if (!plans) return nullptr;
        choose(plans->GetNameList(), "Levee");
        EXPECT_EQ(plans->GetNameList()->currentText(), "Levee");
        return plans;
    }
    // The plan's stored equivalent results: "current" or "marked" for each, in record order.
    static std::vector<std::string> equivalentsOf(const std::string& plan)
    {
        const int planId = getStudy()->mp_planList->findIdByName(plan);
        EquivalentResultsStorage& equivalents = *getStudy()->mp_equivalentResults;
        DATA4* table = equivalents.getTable();
        FIELD4* planField = d4field(table, "ID_PLAN");
        FIELD4* validity = d4field(table, "VALIDITY");
        FIELD4* outOfDate = d4field(table, "FL_OUTDATD");
        std::vector<std::string> states;
        d4tagSelect(table, nullptr);
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
            if (!d4deleted(table) && f4long(planField) == planId)
                states.push_back(f4long(validity) != 0 && f4long(outOfDate) == 0 ? "current" : "marked");
        return states;
    }
};

}  // namespace

TEST_F(PlanDeleteTest, ARefusedDeleteNamesTheEquivalentResultsItRemovedAndLeavesNoneCurrent)
{
    openDemo(DemoStudies::Computed);
    ASSERT_FALSE(equivalentsOf("Levee").empty());
    PlanDefinitionDialog* plans = showLevee();
    ASSERT_NE(plans, nullptr);
    notices.clear();
    // The editor's question, then the study's: yes to both.
    notices.queueAnswers({kit::kAnswerOk, kit::kAnswerOk});
    {
        const OpenFileWritesRefused refused(fs::path(getStudy()->getDirectory()) / "Plan.dbf");
        ASSERT_TRUE(refused.active());
        plans->IssueCommand("editDeleteRecord");
    }
    ASSERT_EQ(notices.count(), 3) << notices.texts().join("\n").toStdString();
    // The note of the table and the system's reason (the file takes no write that would put the
    // record back either, which the note goes on to say).
    const QString note = QString::fromStdString("The table " +
                                                (fs::path(getStudy()->getDirectory()) / "Plan.dbf").string() +
                                                " could not be written: Bad file descriptor");
    const QString removed = "and it removed its expected annual damage results, its equivalent annual damage results, "
                            "its stage-damage functions, its profile sets, its frequency functions, its "
                            "stage-discharge functions, its levees and its structure modules; the plan keeps none of "
                            "them";
    EXPECT_TRUE(notices.records().back().text.startsWith(messageText("PlanNotDeleted", {"Levee", removed, note})))
        << notices.records().back().text.toStdString();
    EXPECT_GT(getStudy()->mp_planList->findIdByName("Levee"), 0);
    EXPECT_EQ(equivalentsOf("Levee"), std::vector<std::string>{});
}

TEST_F(PlanDeleteTest, ADeleteDeclinedAtTheStudysQuestionChangesNothingAndSaysWhy)
{
    openDemo(DemoStudies::Computed);
    const std::vector<std::string> before = equivalentsOf("Levee");
    ASSERT_FALSE(before.empty());
    PlanDefinitionDialog* plans = showLevee();
    ASSERT_NE(plans, nullptr);
    notices.clear();
    notices.queueAnswers({kit::kAnswerOk, kit::kAnswerNo});
    plans->IssueCommand("editDeleteRecord");
    ASSERT_EQ(notices.count(), 3) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(notices.records().back().text.toStdString(),
              messageText("CannotDelete", {"Levee", QString::fromStdString(std::string(statusCodeText(kStatusReferenced)))})
                  .toStdString());
    EXPECT_GT(getStudy()->mp_planList->findIdByName("Levee"), 0);
    EXPECT_EQ(equivalentsOf("Levee"), before);
}
