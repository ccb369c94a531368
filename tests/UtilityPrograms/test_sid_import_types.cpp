// The occupancy types the structure inventory import (Economics > Import Structure Inventory, run in
// this process as the window program runs it) gives the structures of its files and leaves in the
// computed demo study: the demo's own COM1 named by a direct-dollar structure of other codes, the
// type DA a file's OC record makes named so, a type an earlier import made named again with other
// codes or with its own, and random files of those records. Each structure's type and each type's
// record are those of the reading of the rule this test holds (RuleReading, written from the file's
// page, not from the import); a structure the import does not store changes no type: the type
// records are those of the files imported without it. For the files of the demo's COM1 and of DA,
// every figure tabout shows current after the import, and every figure after its lines are followed
// as printed, reads as in the study the files give without the structures not stored.

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "ImportTables.h"
#include "StatusCodes.h"
#include "Structure.h"
#include "StructureList.h"
#include "Study.h"
#include "TextUtil.h"

#include "computed_studies.h"
#include "dbf_records.h"
#include "fixed_columns.h"
#include "printed_roads.h"
#include "sid_import_runs.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;
using testsupport::Columns;

using Codes = std::array<std::string, 3>;

// A record of a structure inventory file as this test writes it: a damage category, an occupancy
// code combination, a depth-damage function (of three points, percentages or amounts), or a
// structure of reach Lower (its "SL", "SD" and "SO" records).
struct Record {
    enum class Kind { Category, Combination, Function, Structure };
    Kind kind = Kind::Category;
    std::string name;      // the category's, the combination's type's, the function's code, the structure's
    std::string dataName;  // the structure's "SD" name
    std::string category;
    Codes codes;
    bool direct = false;  // the combination's switch, the function's
};
using Inventory = std::vector<Record>;

Record category(const std::string& name) { return {Record::Kind::Category, name, {}, {}, {}, false}; }
Record combination(bool direct, const std::string& name, const std::string& category, const Codes& codes)
{
    return {Record::Kind::Combination, name, {}, category, codes, direct};
}
Record function(const std::string& code, bool direct = false) { return {Record::Kind::Function, code, {}, {}, {}, direct}; }
Record structure(const std::string& name, const std::string& dataName, const std::string& category, const Codes& codes)
{
    return {Record::Kind::Structure, name, dataName, category, codes, false};
}

const Codes kD01 = {"D01", "C01", "O01"};
const Codes kD02 = {"D02", "C01", "O01"};
const Codes kS01 = {"S01", "C01", "O01"};
const Codes kS02 = {"S02", "C01", "O01"};

// The categories RES and COM, and the percentage functions S01, S02, C01 and O01 and the direct-dollar
// D01 and D02.
Inventory categoriesAndFunctions()
{
    return {category("RES"), category("COM"), function("S01"), function("S02"), function("C01"), function("O01"), function("D01", true),
            function("D02", true)};
}

Inventory joined(std::initializer_list<Inventory> parts)
{
    Inventory all;
    for (const Inventory& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The file's text, its structures at stations 1200, 1210, ... of Lower.
std::string text(const Inventory& inventory)
{
    std::string text;
    int structures = 0;
    for (const Record& r : inventory) {
        switch (r.kind) {
        case Record::Kind::Category:
            text += Columns("DC").put(9, r.name).put(33, r.name + " from the inventory").line();
            break;
        case Record::Kind::Combination:
            text += Columns("OC").put(8, r.direct ? "1" : "0").put(9, r.name).put(25, r.category).put(33, r.codes[0])
                        .put(41, r.codes[1]).put(49, r.codes[2]).line();
            break;
        case Record::Kind::Function:
            text += (r.direct ? Columns("DF").put(6, r.name).put(16, "3").put(24, "1") : Columns("DF").put(6, r.name).put(16, "3"))
                        .line() +
                    Columns("DP").put(3, "-1").put(9, "0").put(17, "2").line() +
                    (r.direct ? Columns("DD").put(3, "0").put(9, "50").put(17, "200")
                              : Columns("PC").put(3, "0").put(9, "10").put(17, "40"))
                        .line();
            break;
        case Record::Kind::Structure: {
            const int station = 1200 + 10 * structures++;
            text += Columns("SL").put(3, "Lower").put(9, r.name).put(43, "100.5").line() +
                    Columns("SD").put(9, r.dataName).put(17, r.category).put(25, r.codes[0]).put(28, "80000")
                        .put(33, r.codes[1]).put(36, "-50").put(41, r.codes[2]).put(49, "1 Rd").line() +
                    Columns("SO").put(65, std::to_string(station)).line();
            break;
        }
        }
    }
    return text;
}

// The file without the structures named.
Inventory without(const Inventory& inventory, const std::vector<std::string>& structures)
{
    Inventory kept;
    for (const Record& r : inventory)
        if (r.kind != Record::Kind::Structure ||
            std::find(structures.begin(), structures.end(), r.name) == structures.end())
            kept.push_back(r);
    return kept;
}

// An occupancy type as this test compares it: name, category, direct-dollar switch and the codes
// its description carries.
struct Type {
    std::string name;
    std::string category;
    int direct = 0;
    Codes codes;
    bool operator==(const Type& o) const
    {
        return name == o.name && category == o.category && direct == o.direct && codes == o.codes;
    }
};

void PrintTo(const Type& t, std::ostream* out)
{
    *out << t.name << " (" << t.category << ", " << t.direct << ", " << t.codes[0] << "/" << t.codes[1] << "/"
         << t.codes[2] << ")";
}

// The rule as the page of the file format tells it, read file by file on the types the study holds
// (in id order: a new type comes last):
// - "OC": the first type of its codes that is not direct-dollar, or that bears its name, takes its
//   name and category; none: a type of the record is added.
// - "SD", first reading: a structure is direct-dollar when one of its codes is that of a
//   direct-dollar function above the record. Direct-dollar: the first type of its codes that is not
//   direct-dollar or bears the record's name; where it bears the name it takes the category (unless
//   equal but for letter case) and becomes direct-dollar; where there is none and no type bears the
//   name, a direct-dollar type of the name is added; else nothing. Any other: the first type of its
//   codes takes the category (as above) and becomes a percentage type; none: one named after the
//   codes is added.
// - "SD", second reading: the first type of the codes that is not direct-dollar or bears the name (the
//   record's for a direct-dollar structure, the structure's for another); none, or a direct-dollar
//   structure's that is not direct-dollar: the structure is not stored (one stored before keeps what
//   it had); else it is stored with that type.
class RuleReading {
public:
    explicit RuleReading(std::vector<Type> study) : types(std::move(study)) {}

    void read(const Inventory& inventory)
    {
        refused.clear();
        std::set<std::string> directCodes;
        struct Pending {
            std::string name;
            std::string lookedUp;
            Codes codes;
            bool direct;
        };
        std::vector<Pending> structures;
        for (const Record& r : inventory) {
            if (r.kind == Record::Kind::Combination) {
                if (Type* found = first(r.codes, r.name)) {
                    found->name = r.name;
                    found->category = r.category;
                } else {
                    types.push_back({r.name, r.category, r.direct ? 1 : 0, r.codes});
                }
            } else if (r.kind == Record::Kind::Function) {
                if (r.direct) directCodes.insert(r.name);
            } else if (r.kind == Record::Kind::Structure) {
                bool direct = false;
                for (const std::string& code : r.codes) direct = direct || directCodes.count(code) != 0;
                structures.push_back({r.name, direct ? r.dataName : r.name, r.codes, direct});
                Type* found = direct ? first(r.codes, r.dataName) : first(r.codes);
                if (direct && found && found->name != r.dataName) continue;
                if (found) {
                    if (!sameIgnoringCase(found->category, r.category)) found->category = r.category;
                    found->direct = direct ? 1 : 0;
                    continue;
                }
                if (direct) {
                    bool held = false;
                    for (const Type& t : types) held = held || t.name == r.dataName;
                    if (!held) types.push_back({r.dataName, r.category, 1, r.codes});
                } else {
                    types.push_back({r.codes[0] + "_" + r.codes[1] + "_" + r.codes[2], r.category, 0, r.codes});
                }
            }
        }
        for (const Pending& s : structures) {
            Type* found = first(s.codes, s.lookedUp);
            if (!found || (s.direct && found->direct == 0)) {
                refused.push_back(s.name);
            } else {
                stored[s.name] = static_cast<std::size_t>(found - types.data());
            }
        }
    }

    std::vector<Type> types;
    // The stored structures, each with its type's index; the structures of the last file not stored.
    std::map<std::string, std::size_t> stored;
    std::vector<std::string> refused;

private:
    // The first type of the codes, passing over a direct-dollar one whose name is not the one given.
    Type* first(const Codes& codes, const std::optional<std::string>& name = std::nullopt)
    {
        for (Type& t : types)
            if (t.codes == codes && (!name || t.direct == 0 || t.name == *name)) return &t;
        return nullptr;
    }
};

// The files of a case: the random ones, two imported one after the other into the demo. Each file
// gives the categories and the functions; OC records make DA and DB (of codes of their own
// and either switch) at the head of the first file, and the second gives them again; each structure
// names its own name, DA, DB, DD1, COM1 or S2X in its SD record, or that of the structure before it,
// with a category and codes of its own (D02 is direct-dollar from halfway through the file on, in one
// file of two: the structures above it are not).
std::vector<Inventory> randomFiles(std::mt19937& random, int n)
{
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    const std::vector<std::string> names = {"DA", "DB", "DD1", "COM1", "S2X"};
    const std::vector<std::string> categories = {"RES", "COM"};
    const std::vector<std::string> structureCodes = {"S01", "S02", "D01", "D02"};
    // DA and DB of codes apart (an OC record of a type's codes renames it).
    Inventory combinations;
    const std::size_t daCode = random() % structureCodes.size();
    const std::size_t dbCode = (daCode + 1 + random() % (structureCodes.size() - 1)) % structureCodes.size();
    for (const auto& [name, code] : {std::pair{"DA", daCode}, std::pair{"DB", dbCode}})
        if (random() % 2 == 0)
            combinations.push_back(combination(random() % 3 == 0, name, "", {structureCodes[code], "C01", "O01"}));
    std::vector<Inventory> files;
    for (int part = 0; part < 2; ++part) {
        Inventory inventory;
        for (Record oc : combinations) {
            oc.category = pick(categories);
            inventory.push_back(oc);
        }
        const bool lateD02 = random() % 2 == 0;
        for (const Record& f : categoriesAndFunctions())
            if (!(lateD02 && f.name == "D02")) inventory.push_back(f);
        const int count = 3 + static_cast<int>(random() % 4);
        Record last;
        for (int i = 0; i < count; ++i) {
            if (lateD02 && i == count / 2) inventory.push_back(function("D02", true));
            const std::string name = "Q" + std::to_string(n) + std::to_string(part) + std::to_string(i);
            Record s = structure(name, random() % 2 == 0 ? name : pick(names), pick(categories),
                                 {pick(structureCodes), "C01", "O01"});
            if (i > 0 && random() % 4 == 0) {
                s = last;
                s.name = name;
            }
            inventory.push_back(s);
            last = s;
        }
        files.push_back(inventory);
    }
    return files;
}

class SidImportTypes : public SidImportRuns {
public:
    void SetUp() override
    {
        SidImportRuns::SetUp();
        demo = testsupport::readAll(demoFile());
    }

    // A fresh copy of the computed demo.
    void freshDemo() { computedStudy(demo); }

    // The occupancy types of the study in id order.
    std::vector<Type> studyTypes()
    {
        std::vector<Type> types;
        withOpenStudy(m_study, [&](Study& study) {
            DamageFunctionList& list = *study.mp_damageFunctionList;
            EXPECT_EQ(list.setWantedCategory(-1), 0);
            EXPECT_EQ(list.setOrder(DbfFileZbDataManager::kOrderId), 0);
            DamageFunction type;
            for (int rc = list.goFirst(); rc == 0; rc = list.goNext()) {
                EXPECT_EQ(list.readCurrentDamageFunction(type), 0);
                ImportNameRecord marker;
                static_cast<void>(marker.parseMarker(type.getDescription()));
                types.push_back({type.getName(), type.getCategoryName(), type.getDirectDollar(),
                                 {marker.getText(0), marker.getText(1), marker.getText(2)}});
            }
        });
        return types;
    }

    // The occupancy type of the study's structure of that name; none when the study has no such
    // structure.
    std::optional<std::string> structureType(const std::string& name)
    {
        std::optional<std::string> type;
        withOpenStudy(m_study, [&](Study& study) {
            StructureList& list = *study.mp_structureList;
            list.clearFilters();
            int recordNo = -1;
            Structure structure;
            if (list.findRecordByName(name, recordNo) == 0 && list.readStructureAt(recordNo, structure) == 0)
                type = structure.getOccupancyTypeName();
        });
        return type;
    }

    std::vector<testsupport::DbfRecord> typeRecords() { return records(m_study, DamageFunctionList::kTableName); }

    // The files imported into a fresh copy of the demo, each structure's type and each type's record
    // compared with the rule's reading, and the type records with those of the files imported without
    // the structures the reading does not store (the study entered right, whose reports computed from
    // scratch go into `right` when given): the reading.
    RuleReading importAndCompare(const std::vector<Inventory>& files,
                                 std::map<std::string, std::string>* right = nullptr)
    {
        freshDemo();
        RuleReading reading(studyTypes());
        std::vector<std::vector<std::string>> refused;
        for (const Inventory& file : files) {
            reading.read(file);
            refused.push_back(reading.refused);
        }
        for (std::size_t f = 0; f < files.size(); ++f)
            EXPECT_EQ(importInventory(m_study, text(without(files[f], refused[f]))), 0) << importOutput;
        const std::vector<testsupport::DbfRecord> typesRight = typeRecords();
        if (right) *right = reportsComputedAgain();

        freshDemo();
        for (std::size_t f = 0; f < files.size(); ++f) {
            SCOPED_TRACE("file " + std::to_string(f + 1) + "\n" + text(files[f]));
            EXPECT_EQ(importInventory(m_study, text(files[f])), refused[f].empty() ? 0 : kStatusRecordIncomplete)
                << importOutput;
            const std::string count = std::to_string(refused[f].size()) +
                                      (refused[f].size() == 1 ? " record was" : " records were") +
                                      " not stored in the data base.\n";
            if (!refused[f].empty()) {
                EXPECT_NE(importOutput.find("\nThe SID data were imported in part: " + count), std::string::npos)
                    << importOutput;
            }
        }
        const std::vector<Type> types = studyTypes();
        EXPECT_EQ(types, reading.types);
        for (const auto& [name, index] : reading.stored)
            EXPECT_EQ(structureType(name), reading.types[index].name) << name;
        for (const std::vector<std::string>& names : refused)
            for (const std::string& name : names)
                if (!reading.stored.count(name)) {
                    EXPECT_EQ(structureType(name), std::nullopt) << name;
                }
        EXPECT_EQ(testsupport::recordsDiffering(typeRecords(), typesRight, {"DATE"}), std::vector<std::string>{});
        return reading;
    }

    std::string demo;
};

}  // namespace

TEST_F(SidImportTypes, EachStructureTakesTheTypeOfTheRuleAndOneNotStoredChangesNone)
{
    const Inventory head = categoriesAndFunctions();
    const Inventory earlierDirect = joined({head, {structure("Q6", "DD1", "RES", kD01)}});
    const struct {
        const char* name;
        std::vector<Inventory> files;  // imported in turn
        std::vector<std::string> refused;  // of the last file
        std::map<std::string, std::string> types;  // of structures stored
        const char* told;
        bool lines;  // tabout's figures and lines compared with the study entered right
    } cases[] = {
        {"the demo's COM1 named by a direct-dollar structure of other codes",
         {joined({head, {structure("COM1", "COM1", "RES", kD01)}})},
         {"COM1"},
         {},
         "Structure COM1 was not stored: it is direct-dollar, and the occupancy type COM1 its SD record names "
         "stands for other codes than its D01, C01 and O01.\n",
         true},
        {"the file's type DA named by a direct-dollar structure of other codes",
         {joined({head,
                  {combination(false, "DA", "RES", kS02), structure("Q1", "Q1", "RES", kS01),
                   structure("Q2", "Q2", "RES", kS02), structure("Q3", "DA", "RES", kD01)}})},
         {"Q3"},
         {{"Q1", "S01_C01_O01"}, {"Q2", "DA"}},
         "Structure Q3 was not stored: it is direct-dollar, and the occupancy type DA its SD record names stands "
         "for other codes than its D01, C01 and O01.\n",
         true},
        {"a percentage type of the file's OC record, of another category, named by a direct-dollar structure",
         {joined({head,
                  {combination(false, "DB", "COM", kS01), structure("Q4", "Q4", "COM", kS01),
                   structure("Q5", "DB", "RES", kD01)}})},
         {"Q5"},
         {{"Q4", "DB"}},
         "Structure Q5 was not stored: it is direct-dollar, and the occupancy type DB its SD record names stands "
         "for other codes than its D01, C01 and O01.\n",
         false},
        {"an earlier import's direct-dollar type named with other codes",
         {earlierDirect,
          joined({head, {structure("Q6", "DD1", "RES", kD01), structure("Q7", "DD1", "COM", kD02)}})},
         {"Q7"},
         {{"Q6", "DD1"}},
         "Structure Q7 was not stored: it is direct-dollar, and the occupancy type DD1 its SD record names stands "
         "for other codes than its D02, C01 and O01.\n",
         false},
        {"an earlier import's direct-dollar type imported again with its own codes",
         {earlierDirect, joined({head, {structure("Q8", "DD1", "COM", kD01)}})},
         {},
         {{"Q6", "DD1"}, {"Q8", "DD1"}},
         "Structure Q8 Appended to file.\n",
         false},
        {"a direct-dollar type S2X whose codes the file's DOLLARLS stands for, then S2X again",
         {joined({head, {combination(false, "DOLLARLS", "RES", kD01), structure("S2", "S2X", "RES", kD01)}}),
          joined({head, {structure("S5", "S2X", "COM", kD01)}})},
         {"S5"},
         {},
         "Structure S5 was not stored: it is direct-dollar, and its codes D01, C01 and O01 stand for the occupancy "
         "type DOLLARLS, which is not direct-dollar, in place of the type S2X its SD record names.\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> right;
        const RuleReading reading = importAndCompare(c.files, c.lines ? &right : nullptr);
        if (HasFatalFailure()) return;
        EXPECT_EQ(reading.refused, c.refused);
        for (const auto& [name, type] : c.types) {
            const auto found = reading.stored.find(name);
            ASSERT_NE(found, reading.stored.end()) << name;
            EXPECT_EQ(reading.types[found->second].name, type) << name;
        }
        EXPECT_NE(importOutput.find(c.told), std::string::npos) << importOutput;
        if (!c.lines) continue;
        EXPECT_NE(program({"tabout", m_study}), 0) << printed;
        EXPECT_EQ(figuresShownCurrentDiffering(resultReports(m_study), right), std::vector<std::string>{});
        std::string followed;
        EXPECT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                m_study, {"tabout", m_study}, followed),
                  0)
            << followed << printed;
        EXPECT_EQ(reportsDiffering(resultReports(m_study), right), std::vector<std::string>{}) << followed;
    }
}

TEST_F(SidImportTypes, RandomFilesGiveTheTypesOfTheRule)
{
    std::mt19937 random(119);
    int refused = 0;
    for (int n = 0; n < 24; ++n) {
        const std::vector<Inventory> files = randomFiles(random, n);
        SCOPED_TRACE("case " + std::to_string(n));
        const RuleReading reading = importAndCompare(files);
        if (HasFatalFailure()) return;
        refused += static_cast<int>(reading.refused.size());
    }
    // The files hold structures the import does not store.
    EXPECT_GT(refused, 0);
}
