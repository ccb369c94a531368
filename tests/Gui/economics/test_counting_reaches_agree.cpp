// The reach a structure counts in, on layouts of the README's first study (Mill Creek): the study's
// one rule (CountingReaches), the reach stagedmg counts each structure in (its structure details,
// taking the reaches structures name last and first), the calculated reach stored with each
// structure (whatever order or filter another caller left the reach list in) and the inventory
// window's calculated-reach column all agree.

#include "computed_study_fixture.h"

#include "StructureInventoryDialog.h"

#include "Table.h"

#include "DamageReachList.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"

#include <map>
#include <sstream>

using namespace testsupport;

namespace {

const char* const kStructureHeader =
    "Struc_Name\tStruc_Desc\tCat_Name\tStream_Name\tOcc_Name\tStation\tBank\tStruc_Val\t1F_Stage\tSID_Rch\t\n";

// A structure of the layout: its station, bank and the reach it names (empty: none).
struct Placed {
    const char* name;
    const char* station;
    const char* bank;
    const char* named;
};

struct Layout {
    const char* name;
    // The two reach records' lines in place of the first study's, as "name, beginning, ending, bank,
    // index station"; the second reach takes the place of Upper (its name in every record).
    const char* lower;
    const char* upper;
    std::vector<Placed> structures;
};

const Layout kLayouts[] = {
    {"OverlappingTheOlderFirstByName", "Lower\t0\t5000\tBoth\t2000", "Upper\t3000\t8000\tBoth\t6000",
     {{"A", "3500", "Left", ""}, {"B", "6000", "Right", ""}, {"C", "2000", "Both", ""}}},
    {"OverlappingAYoungerReachNamedFirst", "Lower\t0\t5000\tBoth\t2000", "Annex\t3000\t8000\tBoth\t6000",
     {{"A", "3500", "Left", ""}, {"B", "6000", "Right", ""}, {"C", "2000", "Both", ""}}},
    {"TouchingEnds", "Lower\t0\t4000\tBoth\t2000", "Upper\t4000\t8000\tBoth\t6000",
     {{"A", "4000", "Left", ""}, {"B", "0", "Right", ""}, {"C", "8000", "Both", ""}}},
    {"TouchingEndsTheUpperNamedFirst", "Lower\t0\t4000\tBoth\t2000", "Kupper\t4000\t8000\tBoth\t6000",
     {{"A", "4000", "Left", ""}, {"B", "0", "Right", ""}}},
    {"OneBankReaches", "Lower\t0\t8000\tLeft\t2000", "Upper\t0\t8000\tRight\t6000",
     {{"A", "3000", "Left", ""}, {"B", "3000", "Right", ""}, {"C", "3000", "Both", ""}}},
    {"NamedReaches", "Lower\t0\t3000\tBoth\t2000", "Upper\t5000\t8000\tBoth\t6000",
     {{"A", "1000", "Left", "Upper"},
      {"B", "7000", "Right", "Lower"},
      {"C", "4000", "Left", "Upper"},
      {"D", "4000", "Left", ""},
      {"E", "2000", "Right", "Lower"}}},
};

// The first study with the layout's reaches and structures.
std::string layoutText(const Layout& layout)
{
    std::string text = readAll(fs::path(ZEB_DEMO_FILE).parent_path().parent_path().parent_path() / "docs" /
                               "first-study.txt");
    const std::string upperName = std::string(layout.upper).substr(0, std::string(layout.upper).find('\t'));
    auto replaceLine = [&text](const std::string& starting, const std::string& line) {
        const std::size_t at = text.find("\n" + starting);
        if (at == std::string::npos) return false;
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
        return true;
    };
    auto fields = [](const char* reach) {
        std::string line = reach;
        // name, description, stream, then the stations and the bank.
        const std::size_t tab = line.find('\t');
        return line.substr(0, tab) + "\tA reach of the layout\tMill Creek" + line.substr(tab);
    };
    if (!replaceLine("Lower\tBelow the mill", fields(layout.lower)) ||
        !replaceLine("Upper\tAbove the mill", fields(layout.upper)))
        return {};
    // The second reach's name wherever a record names Upper.
    for (std::size_t at = text.find("\tUpper\t"); at != std::string::npos; at = text.find("\tUpper\t", at + 1))
        text.replace(at + 1, 5, upperName);
    // The layout's structures in place of the study's.
    const std::size_t from = text.find("Struc_Name\t");
    const std::size_t to = text.find("WSP_Name\t");
    if (from == std::string::npos || to == std::string::npos) return {};
    std::string structures = kStructureHeader;
    for (const Placed& s : layout.structures)
        structures += std::string(s.name) + "\tA building\tResidential\tMill Creek\tRES\t" + s.station + "\t" + s.bank +
                      "\t150\t106\t" + s.named + "\t\n";
    return text.replace(from, to - from, structures);
}

// The reach stagedmg counted each structure in, from its structure details; empty when none.
std::map<std::string, std::string> countedByTheEngine(const fs::path& study)
{
    std::map<std::string, std::string> counted;
    std::istringstream lines(readAll(study / "ZEB_StrucDetail.txt"));
    std::string line;
    // Three heading lines.
    for (int i = 0; i < 3 && std::getline(lines, line); ++i) {
    }
    while (std::getline(lines, line)) {
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        const std::size_t third = line.find('\t', second + 1);
        if (third == std::string::npos) continue;
        counted[line.substr(0, first)] = line.substr(second + 1, third - second - 1);
    }
    return counted;
}

class CountingReachesAgree : public ComputedStudyTest, public testing::WithParamInterface<Layout> {};

}  // namespace

TEST_P(CountingReachesAgree, TheRuleTheEngineTheStoredReachAndTheInventoryColumnPlaceEachStructureAlike)
{
    const Layout& layout = GetParam();
    const std::string text = layoutText(layout);
    ASSERT_FALSE(text.empty());
    const fs::path study = makeStudyFrom("MillCreek", text);
    // The engine's count, taking the reaches structures name last, then first.
    std::map<std::string, std::string> engine[2];
    for (int namedFirst : {0, 1}) {
        ASSERT_EQ(runConsole(studies.path(), "stagedmg",
                             {study.string(), "Without", "2030", "1", std::to_string(namedFirst)}),
                  0);
        engine[namedFirst] = countedByTheEngine(study);
    }

    openStudy(study);
    Study& opened = *getStudy();
    DamageReachList& reaches = *opened.mp_damageReachList;
    StructureList& structures = *opened.mp_structureList;
    const int stream = opened.mp_streamList->findIdByName("Mill Creek");
    auto nameOf = [&](int id) {
        const std::shared_ptr<const CountingReaches> rule = reaches.countingReaches();
        const CountingReaches::Reach* reach = rule->find(id);
        return reach ? reach->name : std::string();
    };
    std::map<std::string, StructurePlace> places;
    for (const Placed& s : layout.structures) {
        Structure structure;
        ASSERT_EQ(structures.seekName(s.name), 0) << s.name;
        ASSERT_EQ(structures.readStructureAt(structures.currentRecordNo(), structure), 0);
        places[s.name] = structure.place();
    }
    for (const Placed& s : layout.structures) {
        SCOPED_TRACE(s.name);
        const StructurePlace& place = places.at(s.name);
        const std::shared_ptr<const CountingReaches> rule = reaches.countingReaches();
        EXPECT_EQ(engine[0].at(s.name), nameOf(rule->countedReach(place, false)));
        EXPECT_EQ(engine[1].at(s.name), nameOf(rule->countedReach(place, true)));
    }

    // The calculated reach each structure is stored with, the reach list left in each order and
    // filter by another caller.
    for (int order = 0; order <= DamageReachList::kOrderStreamStation; ++order)
        for (int filter : {0, stream}) {
            SCOPED_TRACE("order " + std::to_string(order) + ", filter " + std::to_string(filter));
            ASSERT_EQ(reaches.setOrder(order), 0);
            ASSERT_EQ(reaches.setStreamFilter(filter), 0);
            for (const Placed& s : layout.structures) {
                Structure structure;
                ASSERT_EQ(structures.seekName(s.name), 0);
                ASSERT_EQ(structures.readStructureAt(structures.currentRecordNo(), structure), 0);
                ASSERT_EQ(structures.replaceStructure(structure), 0);
                ASSERT_EQ(structures.seekName(s.name), 0);
                ASSERT_EQ(structures.readStructureAt(structures.currentRecordNo(), structure), 0);
                EXPECT_EQ(structure.getCalculatedReachId(), reaches.countingReaches()->stationReach(places.at(s.name)))
                    << s.name;
            }
        }

    // The inventory's column, the reach list left in the last of those.
    StructureInventoryDialog* editor = openFromMain<StructureInventoryDialog>("economicInventory", "StructureInventory");
    ASSERT_NE(editor, nullptr);
    editor->IssueCommand("TableCmd");
    Table& grid = *editor->GetTable();
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(layout.structures.size()));
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        const std::string name = editor->RowName(row).toStdString();
        SCOPED_TRACE(name);
        ASSERT_EQ(places.count(name), 1u);
        EXPECT_EQ(grid.FindCellText(row, StructureInventoryDialog::Column::kCalculatedReach).toStdString(),
                  nameOf(reaches.countingReaches()->stationReach(places.at(name))));
    }
    editor->Close();
}

INSTANTIATE_TEST_SUITE_P(Layouts, CountingReachesAgree, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& c) { return std::string(c.param.name); });
