#pragma once
// The levee windows' fixture: the hydrology windows' study (two plans, two years, the stream
// "Creek" with reaches R1 to R3), levees stored through the model, and the levee editor and its
// companions driven as a user drives them.

#include "hydrology_fixture.h"

#include "ExteriorInteriorDialog.h"
#include "GeoTechnicalDialog.h"
#include "LeveeFeaturesDialog.h"
#include "WaveOvertoppingDialog.h"

#include "Levee.h"
#include "LeveeAssignManager.h"
#include "LeveeData.h"

namespace testsupport {

class LeveeWindowTest : public HydrologyWindowTest {
protected:
    using Level = FunctionEditorDialog;

    LeveeAssignManager& levees() { return *study->mp_theLeveeAssignedManager; }
    int leveeCount() { return levees().getLeveeData()->getRecordCount(); }

    // A levee with a top, two exterior-interior rows and the wave heights of the error type.
    static Levee leveeOf(const std::string& name, double top = 101.5, int waveType = Levee::kNoError)
    {
        Levee levee;
        EXPECT_EQ(levee.setName(name), 0);
        EXPECT_EQ(levee.setDescription("along the lower reach"), 0);
        levee.setTopOfLevee(top);
        EXPECT_EQ(levee.setInteriorExteriorRowCount(2), 0);
        EXPECT_EQ(levee.setInteriorExteriorRow(0, 95.0, 90.0), 0);
        EXPECT_EQ(levee.setInteriorExteriorRow(1, 102.0, 99.0), 0);
        EXPECT_EQ(levee.setWaveHeightRowCount(3, waveType), 0);
        const double stillwater[3] = {96.0, 98.0, 100.0};
        const double heights[3] = {0.5, 0.8, 1.2};
        for (int row = 0; row < 3; ++row) {
            const double first = waveType == Levee::kNormal ? 0.1 * (row + 1)
                                 : waveType == Levee::kLogNormal ? 0.05 * (row + 1)
                                 : waveType == Levee::kTriangular ? heights[row] - 0.2 : Levee::kUnset;
            const double second = waveType == Levee::kTriangular ? heights[row] + 0.3 : Levee::kUnset;
            EXPECT_EQ(levee.setWaveHeightRowWithErrors(row, stillwater[row], heights[row], first, second), 0);
        }
        return levee;
    }
    // The levee with one geotechnical row.
    static Levee withGeotechRow(Levee levee, double elevation, double probability)
    {
        EXPECT_EQ(levee.setGeotechRowCount(1), 0);
        EXPECT_EQ(levee.setGeotechRow(0, elevation, probability), 0);
        return levee;
    }
    void storeLevee(Levee levee, const std::string& plan, const std::string& year, const std::string& reach)
    {
        ASSERT_EQ(levees().storeAndAssignByNames(levee, plan, year, "Creek", reach), 0) << levee.getName();
    }
    Levee assignedLevee(const std::string& plan, const std::string& year, const std::string& reach)
    {
        Levee levee;
        EXPECT_EQ(levees().readAssignedByNames(levee, plan, year, "Creek", reach, ""), 0);
        return levee;
    }
    int numRefs(const std::string& name)
    {
        Levee levee;
        return levees().getLeveeData()->readLeveeByName(name, levee) == 0 ? levee.getNumRefs() : -1;
    }

    LeveeFeaturesDialog* openLevees() { return openKept<LeveeFeaturesDialog>("hydrologicLevee", "LeveeFeatures"); }
    static TextItem* topOf(LeveeFeaturesDialog* editor) { return TextItem::Cast(editor->FindItem("Top")); }

    // The geotechnical failure window of the editor, opened through its command.
    GeoTechnicalDialog* openGeotechnical(LeveeFeaturesDialog* editor)
    {
        editor->IssueCommand("GeotechCmd");
        auto* window = qobject_cast<GeoTechnicalDialog*>(editor->GetGeotechnical());
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The wave-overtopping window on the editor's levee (the editor does not offer it).
    WaveOvertoppingDialog* openWave(LeveeFeaturesDialog* editor)
    {
        auto* window = dynamic_cast<WaveOvertoppingDialog*>(kit::loadWindow("WaveOvertopping"));
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        m_wave.reset(window);
        window->Prepare(editor->GetLeveeLink(), editor);
        window->Open();
        return window;
    }
    // Rows of two columns into a table from row 0, the rest emptied.
    static void fillPairs(Table& table, const std::vector<std::pair<QString, QString>>& rows)
    {
        table.SetRowCount(0);
        table.SetRowCount(50);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            table.SetCellText(static_cast<int>(r), 0, rows[r].first);
            table.SetCellText(static_cast<int>(r), 1, rows[r].second);
        }
    }

    std::unique_ptr<kit::Window> m_wave;
};

} // namespace testsupport
