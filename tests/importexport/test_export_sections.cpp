// The keyword text export of each record kind the export writes itself, in delimited and
// fixed-width mode, with its log.

#include "AsciiExport.h"
#include "test_export_fixture.h"

#include <algorithm>

namespace exporttest {
namespace {

// Adds one export run and its results to the study fixture. Each call of exportStudy overwrites
// the results of the call before, so a test that runs twice must check the first run before
// starting the second.
class ExportSectionsTest : public StudyTest {
protected:
    // Runs an export into the study folder's default file: the result; the file and log read.
    int exportStudy()
    {
        // A new exporter for each run, so no count or path is carried over from an earlier one.
        // The result is returned, not asserted, and the files are read whatever it is.
        AsciiExport exporter;
        const int rc = exporter.run();
        file = readAll(fs::path(folder) / "ZEB_ExportASCII.txt");
        log = readAll(fs::path(folder) / "ZEB_AsciiImportExport.txt");
        lines = linesOf(file);
        // Copied out because the exporter ends with this method.
        textWarnings = exporter.getTextWarningCount();
        closingLine = exporter.leftOutLine();
        return rc;
    }
    // Compares whole lines, so trailing separators and padding count: "2010" does not match a line
    // "2010\t".
    bool hasLine(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Gives lines.size() when the line is absent, so callers must check the index against the size
    // before using it.
    std::size_t indexOf(const std::string& line) const
    {
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }

    std::string file;
    std::string log;
    std::vector<std::string> lines;
    int textWarnings = 0;
    std::string closingLine;
};

// Checks order and content together: the plan to occupancy type sections as one unbroken block,
// the later sections from their key lines on. The frequency, rating, levee and stage-damage
// switches are on too, but fillStudy adds no such records.
TEST_F(ExportSectionsTest, DelimitedSectionsOfEveryKindInOrder)
{
    fillStudy();
    chooseAllSections();
    ASSERT_EQ(exportStudy(), 0);

    // Every line ends with CR LF.
    std::size_t lineFeeds = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n'));
    // Equal counts alone would accept a line with two CRs beside a line with none; the search for
    // a doubled CR covers the case where the two stand together.
    EXPECT_EQ(static_cast<std::size_t>(std::count(file.begin(), file.end(), '\r')), lineFeeds);
    EXPECT_EQ(file.find("\r\r"), std::string::npos);

    // The streams section is followed by an empty line, which is part of the block. In the
    // occupancy type the description and category stand in its first row alone, and each component
    // table starts with its own Stage row: structure with S and SN, content with C, CTL and CTU,
    // other with O and OL. The last row holds the distributions and the ratios 50 and 10.
    const std::vector<std::string> expected = {
        "Plan_Name\tPlan_Desc\t",
        "Without\tWithout project condition Default",
        "Levee Plan\tA levee of 2 m along reach R1",
        "Year_Name\t",
        "2010\t",
        "2030\t",
        "Strm_Nme\tStrm_Desc\t",
        "Bear Creek\tMain stem",
        "",
        "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\t",
        "R1\tLower town\tBear Creek\t100\t200\tBoth\t150\t",
        "R2\tUpper town\tBear Creek\t200\t300\tLeft\t250.5\t",
        "Cat_Name\tCat_Description\tCost_Factor\t",
        "Residential\tHomes\t1.05\t",
        "Occ_Name\tOcc_Description\tCat_Name\tParameter\tStart_Data\t",
        "RES1\tOne story, no basement\tResidential\tStage\t-1\t0\t2\t",
        "RES1\t\t\tS \t0\t10\t40\t",
        "RES1\t\t\tSN\t0\t2\t5.5\t",
        "RES1\t\t\tStage\t0\t3\t",
        "RES1\t\t\tC \t5\t50\t",
        "RES1\t\t\tCTL\t4\t45\t",
        "RES1\t\t\tCTU\t6\t55\t",
        "RES1\t\t\tStage\t0\t4\t",
        "RES1\t\t\tO \t1\t20\t",
        "RES1\t\t\tOL\t0.1\t0.2\t",
        "RES1\t\t\tStruct\tN\t\t0.5\t\tT\t\t90\t120\tL\t50\t0.25\t\t \t10\t\t\t \t-901\t\t\t",
    };
    // Anchors the block at its key line; line k of the block must then stand at at + k, so an
    // added or missing line shows from that point on.
    std::size_t at = indexOf(expected[0]);
    ASSERT_LT(at, lines.size()) << file;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_LT(at + k, lines.size());
        EXPECT_EQ(lines[at + k], expected[k]) << "line " << at + k;
    }
    // Modules in record order (the study's base module first), then their assignments.
    const std::size_t modules = indexOf("Mod_Name\tMod_Desc\t");
    ASSERT_LT(modules + 2, lines.size()) << file;
    // Compares the start of the line alone, as the description of the module that comes with a new
    // study is left open here.
    EXPECT_EQ(lines[modules + 1].rfind("Base\t", 0), 0u) << lines[modules + 1];
    EXPECT_EQ(lines[modules + 2], "North\tNorth bank");
    const std::size_t assignments = indexOf("SM_PLAN\tSM_YEAR\tSM_MODULE\t");
    ASSERT_LT(assignments, lines.size()) << file;
    EXPECT_GT(assignments, modules);
    EXPECT_TRUE(hasLine("Levee Plan\t2010\tNorth\t")) << file;

    // Structures: 33 fields each; unset values empty; first floor only with its flag set.
    ASSERT_TRUE(hasLine("Struc_Name\tStruc_Desc\tDate\tCat_Name\tStream_Name\tOcc_Name\tStation\tBank\tYear\tStruc_Val\t"
                        "Cont_Val\tOther_Val\tCar_Val\tUse_FF\t1F_Stage\tGrnd_Stage\tFound_Ht\tBegin_Damg\tAuto_Diff\t"
                        "Street\tCity\tState\tZip\tNorth\tEast\tZone\tNum_Struct\tNotes\tMod_Name\tSID_Rch\t"
                        "ImageFName\tNUM_CARS\tPARCEL_NUM\t"));
    // Each of the 33 fields is followed by a tab, so counting 33 tabs tells a structure line from
    // any other line that begins with the same name. An empty string means that none was found.
    auto structureLine = [&](const std::string& name) {
        for (const std::string& line : lines)
            if (line.rfind(name + "\t", 0) == 0 && std::count(line.begin(), line.end(), '\t') == 33) return line;
        return std::string();
    };
    const std::string house = structureLine("S1");
    ASSERT_FALSE(house.empty()) << file;
    // Skips the date, which is not fixed by the test. Position 3 lies just after "S1\t"; the inner
    // search finds the tab after "Corner house", the outer one the tab after the date, and the
    // comparison starts at that tab.
    const std::size_t dateEnd = house.find('\t', house.find('\t', 3) + 1);
    EXPECT_EQ(house.substr(dateEnd),
              "\tResidential\tBear Creek\tRES1\t120.5\tRight\t1975\t150\t75\t10\t20\t1\t101.5\t100\t1.5\t-0.5\t0.25\t"
              "1 Main Street\tRivertown\tOH\t45000\t1000.5\t2000.25\t3\t2\tfirst line|second line\tNorth\tR1\t"
              "house.jpg\t2\tP-17\t");
    const std::string shed = structureLine("S2");
    ASSERT_FALSE(shed.empty()) << file;
    // Between RES1 and Left the station is empty, because -901 was set. The year comes out as 1900
    // and the number of structures as 1 although neither was set, and the first floor flag as 0.
    EXPECT_NE(shed.find("\tResidential\tBear Creek\tRES1\t\tLeft\t1900\t10\t\t\t\t0\t\t\t\t\t\t\t\t\t\t\t\t\t1\t\t"),
              std::string::npos)
        << shed;
    // The end of the line holds a car count of 0, which is written and not left empty, then an
    // empty parcel number.
    EXPECT_TRUE(shed.size() >= 4 && shed.substr(shed.size() - 4) == "\t0\t\t") << "no cars, no parcel: " << shed;

    // The profile set: written once in full at "Without", then assigned at the levee plan.
    const std::string setKey = "WSP_Name\tDescription\t\tPlan\t\tYear\t\tStream\t\tType\t\tNotes\t\t";
    ASSERT_TRUE(hasLine(setKey)) << file;
    const std::size_t set = indexOf(setKey);
    ASSERT_LT(set + 8, lines.size());
    EXPECT_EQ(lines[set + 1],
              "Flood profiles\tComputed 2009\t\tWithout\t\t2010\t\tBear Creek\t\tDISCHARGE_FREQ\t\trun A|run B\t\t");
    EXPECT_EQ(lines[set + 2], "WSP_Probability");
    // The eight probabilities appear twice, once above the stage columns and once above the
    // discharge columns, with an empty column between the halves.
    EXPECT_EQ(lines[set + 3], "\t\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\t\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\t");
    EXPECT_EQ(lines[set + 4], "WSP_Station\tInvert\tStage\tStage\tStage\tStage\tStage\tStage\tStage\tStage\t\tQ\tQ\tQ\tQ\tQ\tQ\tQ\tQ\t");
    EXPECT_EQ(lines[set + 5], "100\t90\t95\t95.5\t96\t96.5\t97\t97.5\t98\t98.5\t\t1000\t2000\t3000\t4000\t5000\t6000\t7000\t8000\t");
    // Twelve characters reach just before the ".5" of the second stage, 96.5: enough to check
    // station, invert and first stage of the second section.
    EXPECT_EQ(lines[set + 6].substr(0, 12), "200\t91\t96\t96");
    EXPECT_EQ(lines[set + 7], setKey);
    // The second plan gets a key line and one ASSIGN line, with an empty description and no table
    // of its own.
    EXPECT_EQ(lines[set + 8], "Flood profiles\t\t\tLevee Plan\t\t2010\t\tBear Creek\t\tASSIGN\t\t");
    ASSERT_LT(set + 9, lines.size());
    EXPECT_EQ(lines[set + 9], "");

    // The structure section's own duration and the run's duration close the log.
    EXPECT_NE(log.find("duration in calculations."), std::string::npos) << log;
    EXPECT_NE(log.find("The Export Duration is: "), std::string::npos) << log;
    EXPECT_NE(log.find("Economics Exported to ASCII file."), std::string::npos) << log;
    // The notes' line ends are told.
    EXPECT_NE(log.find("notes of the structure \"S1\" holds line ends"), std::string::npos) << log;
}

// The separator text chooses the separator: a tab anywhere in it wins, else its first character.
TEST_F(ExportSectionsTest, SeparatorTextChoosesTheSeparator)
{
    struct Case {
        const char* text;
        const char* planLine;
    };
    const Case cases[] = {
        {"\t,", "Plan_Name\tPlan_Desc\t"},
        {",\t", "Plan_Name\tPlan_Desc\t"},
        {";", "Plan_Name;Plan_Desc;"},
        {",;", "Plan_Name,Plan_Desc,"},
        {" ", "Plan_Name Plan_Desc "},
    };
    // With plans as the one section chosen, the plan key line is the first line of the file, which
    // is what the loop compares.
    options().setExportPlans(1);
    for (const Case& c : cases) {
        // The same study is exported again for each case; the option is read by the new exporter,
        // and the file is replaced, not extended.
        options().setSeparators(c.text);
        ASSERT_EQ(exportStudy(), 0);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.planLine) << "separator text \"" << c.text << "\"";
    }
}

// A text holding the separator splits its field: the log names the object and the field.
TEST_F(ExportSectionsTest, TextHoldingTheSeparatorIsToldInTheLog)
{
    // The study is not filled here, so the plan added is the one text with a semicolon that the
    // test puts in.
    Plan plan;
    ASSERT_EQ(plan.setName("Dam"), 0);
    ASSERT_EQ(plan.setDescription("Dam; spillway raised"), 0);
    ASSERT_EQ(study->mp_planList->append(plan), 0);
    options().setExportPlans(1);
    options().setSeparators(";");
    ASSERT_EQ(exportStudy(), 0);
    EXPECT_TRUE(hasLine("Dam;Dam; spillway raised")) << file;
    // One field with the separator gives one warning. The text itself is written unchanged, so the
    // line has two semicolons where the record has two fields and would otherwise show one.
    EXPECT_EQ(textWarnings, 1);
    EXPECT_NE(log.find("the description of the plan \"Dam\" holds the separator character (;)"), std::string::npos)
        << log;

    // With a tab separator the same description reads back whole: nothing told.
    options().setSeparators("\t");
    ASSERT_EQ(exportStudy(), 0);
    EXPECT_EQ(textWarnings, 0);
    EXPECT_EQ(log.find("separator character"), std::string::npos) << log;
}

// An empty separator text writes fixed-width columns and leaves the function sections out,
// which the log says.
TEST_F(ExportSectionsTest, FixedWidthColumnsAndOmittedFunctionSections)
{
    fillStudy();
    chooseAllSections();
    options().setSeparators("");
    ASSERT_EQ(exportStudy(), 0);
    // Pads with blanks and never cuts, as the width is the larger of the two: "2030" at width 34
    // gets 30 blanks.
    auto padded = [](std::string text, std::size_t width) {
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };
    EXPECT_TRUE(hasLine(padded("Plan_Name", 34) + padded("Plan_Desc", 65))) << file;
    EXPECT_TRUE(hasLine(padded("Levee Plan", 34) + padded("A levee of 2 m along reach R1", 65))) << file;
    EXPECT_TRUE(hasLine(padded("2030", 34)));
    // Fixed-width stations carry three decimals, 100.000, where the delimited form writes 100. The
    // index station again comes last, after the bank.
    EXPECT_TRUE(hasLine(padded("R1", 18) + padded("Lower town", 72) + padded("Bear Creek", 18) + padded("100.000", 18) +
                        padded("200.000", 18) + padded("Both", 18) + padded("150.000", 18)))
        << file;
    EXPECT_TRUE(hasLine(padded("Residential", 18) + padded("Homes", 72) + padded("1.05", 18))) << file;
    // Module assignments keep the delimited form with a blank.
    EXPECT_TRUE(hasLine("SM_PLAN SM_YEAR SM_MODULE ")) << file;
    EXPECT_TRUE(hasLine("Levee Plan 2010 North ")) << file;
    // The six last structure keywords are kept apart by a blank.
    EXPECT_NE(file.find("Notes Mod_Name SID_Rch ImageFName NUM_CARS PARCEL_NUM "), std::string::npos) << file;
    // The four function sections were switched on by chooseAllSections, so their absence here
    // comes from the fixed-width mode and not from the options.
    EXPECT_EQ(file.find("Freq_Name"), std::string::npos);
    for (const char* section : {"frequency-function", "rating-function", "levee", "stage-damage"})
        EXPECT_NE(log.find(std::string("Fixed-width columns: the ") + section + " section is not written"),
                  std::string::npos)
            << section << "\n"
            << log;
}

// The module of S1 and the category of both structures deleted as their editors delete them: S1,
// whose module an empty Mod_Name would turn into "Base", is left out; S2 is written with its
// category empty. The closing line (nothing else left out) and the log say so.
TEST_F(ExportSectionsTest, StructuresOfADeletedModuleAreLeftOutAndThoseOfADeletedCategoryWrittenWithNone)
{
    fillStudy();
    // A reference, so that the deletion below acts on the study's own module records.
    StructureModuleData& modules = *study->mp_structureModuleAssignedManager->getModuleData();
    int record = -1;
    // The record number comes back through the second argument, and deleteModuleAt needs it.
    ASSERT_EQ(modules.findRecordByName("North", record), 0);
    ASSERT_EQ(study->mp_structureModuleAssignedManager->deleteModuleAt(record).status, 0);
    DamageCategoryList& categories = *study->mp_damageCategoryList;
    // Moves the list's current record to the category; currentRecordNo on the next line depends on
    // that.
    ASSERT_EQ(categories.seekName("Residential"), 0);
    ASSERT_EQ(categories.deleteAtRecord(categories.currentRecordNo()), 0);
    options().setExportStructures(1);
    ASSERT_EQ(exportStudy(), 0);

    // The key record and S2's line.
    ASSERT_EQ(lines.size(), 2u) << file;
    EXPECT_EQ(lines[1].substr(0, 3), "S2\t");
    // The two tabs before "Bear Creek" enclose the empty category field: one closes the date, the
    // other the category.
    EXPECT_NE(lines[1].find("\t\tBear Creek\tRES1\t\tLeft\t"), std::string::npos) << lines[1];
    // S1 also names the deleted category, but it is counted once, under the missing module, since
    // it is not written at all. Each count is therefore 1 and not 1 and 2.
    EXPECT_EQ(closingLine,
              "The export: 1 structure names a structure module the study no longer holds and counts in no plan or "
              "year: left out; 1 structure names an occupancy type or damage category the study no longer holds: "
              "written with that name empty, and counts nowhere, as in the study; the log " +
                  (fs::path(folder) / "ZEB_AsciiImportExport.txt").string() + " names each and why.");
    EXPECT_NE(log.find("Not exported: the structure \"S1\" names a structure module the study no longer holds"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Exported with its damage category empty: the structure \"S2\" names a damage category the "
                       "study no longer holds, and counts nowhere, as in the study."),
              std::string::npos)
        << log;
}

// The study is filled first, so the empty file results from the switches and not from a lack of
// records. Choosing nothing is still a successful run with result 0.
TEST_F(ExportSectionsTest, NoSectionChosenWritesAnEmptyFileAndTheDuration)
{
    fillStudy();
    chooseAllSections(0);
    ASSERT_EQ(exportStudy(), 0);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "ZEB_ExportASCII.txt"));
    EXPECT_EQ(file, "");
    EXPECT_NE(log.find("Economics Exported to ASCII file."), std::string::npos);
    EXPECT_NE(log.find("The Export Duration is: "), std::string::npos);
    EXPECT_NE(log.find("No section is chosen for export"), std::string::npos) << log;

    // Trace level 0: the log holds only the line of the study values the file does not carry and the
    // duration line.
    options().setEconTraceLevel(0);
    // Runs again on the same study; the checks below look for texts the first run did log, so they
    // also show that the log is started anew and not appended to.
    ASSERT_EQ(exportStudy(), 0);
    EXPECT_EQ(log.find("Economics Exported"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\nThe Export Duration is: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Export File:"), std::string::npos) << log;
    EXPECT_EQ(log.find("No section"), std::string::npos) << log;
}

// Result 1 stands for the output file and 2 for the log. The setters accept both names, because a
// missing folder shows only when run opens the file.
TEST_F(ExportSectionsTest, FilesThatCannotBeOpenedEndTheRunWithTheirCodes)
{
    options().setExportPlans(1);
    {
        AsciiExport exporter;
        ASSERT_EQ(exporter.setOutputFile("no such folder/out.txt"), 0);
        EXPECT_EQ(exporter.run(), 1);
    }
    {
        AsciiExport exporter;
        ASSERT_EQ(exporter.setOutputFile("out.txt"), 0);
        ASSERT_EQ(exporter.setLogFile("no such folder/log.txt"), 0);
        EXPECT_EQ(exporter.run(), 2);
    }
    EXPECT_EQ(readAll(fs::path(folder) / "out.txt"), "") << "nothing written when the log cannot be opened";
}

// A relative name lies in the study folder, an absolute one is taken as given; an empty name is
// refused and the path kept.
TEST_F(ExportSectionsTest, FilePaths)
{
    AsciiExport exporter;
    EXPECT_EQ(exporter.getOutputPath(), (fs::path(folder) / "ZEB_ExportASCII.txt").string());
    EXPECT_EQ(exporter.getInputPath(), (fs::path(folder) / "ZEB_ImportASCII.txt").string());
    EXPECT_EQ(exporter.getLogPath(), (fs::path(folder) / "ZEB_AsciiImportExport.txt").string());
    // The setter just forms the path; the folder "sub" does not exist and need not, as no run uses
    // this name.
    ASSERT_EQ(exporter.setOutputFile("sub/out.txt"), 0);
    EXPECT_EQ(exporter.getOutputPath(), (fs::path(folder) / "sub" / "out.txt").string());
    const std::string absolute = (root / "elsewhere.txt").string();
    ASSERT_EQ(exporter.setLogFile(absolute), 0);
    EXPECT_EQ(exporter.getLogPath(), absolute);
    EXPECT_EQ(exporter.setInputFile(""), 1);
    EXPECT_EQ(exporter.getInputPath(), (fs::path(folder) / "ZEB_ImportASCII.txt").string());

    options().setExportPlans(1);
    // Replaces the "sub" path before the run. The log keeps the absolute path set above, so both
    // files land outside the study folder.
    ASSERT_EQ(exporter.setOutputFile((root / "plans.txt").string()), 0);
    ASSERT_EQ(exporter.run(), 0);
    // Compares the whole file, CR LF included. The unfilled study holds one plan, "Without", which
    // comes with its creation.
    EXPECT_EQ(readAll(root / "plans.txt"), "Plan_Name\tPlan_Desc\t\r\nWithout\tWithout project condition Default\r\n");
    EXPECT_NE(readAll(absolute).find("The Export Duration is: "), std::string::npos);
}

// Uses plain TEST because the table is reached through static members, so no study or folder is
// needed.
TEST(KeywordTable, KindsKeywordsAndBankWords)
{
    int total = 0;
    // One entry per record kind, in the order of the kind numbers; a new kind needs its entry
    // here, or the loop would read past the end. The sixteen entries add up to 107, which must
    // equal kKeywordTotal.
    const int counts[] = {2, 1, 2, 7, 3, 5, 2, 33, 7, 1, 4, 11, 12, 7, 3, 7};
    for (int kind = 0; kind < AsciiImportExport::kRecordKindCount; ++kind) {
        EXPECT_EQ(AsciiImportExport::getKeywordCount(kind), counts[kind]) << kind;
        total += AsciiImportExport::getKeywordCount(kind);
        // Looking up each kind's first keyword must lead back to that kind, so no two kinds may
        // share a first keyword.
        EXPECT_EQ(AsciiImportExport::findKindByFirstKeyword(AsciiImportExport::getKeyword(kind, 0)), kind);
    }
    EXPECT_EQ(total, AsciiImportExport::kKeywordTotal);
    EXPECT_EQ(AsciiImportExport::getKeyword(AsciiImportExport::kStageDamageFunction, 0), "SD_Name");
    // The lookup ignores case but needs the whole keyword: "Plan" alone does not find "Plan_Name"
    // and gives -1.
    EXPECT_EQ(AsciiImportExport::findKindByFirstKeyword("wsp_name"), AsciiImportExport::kProfileSet);
    EXPECT_EQ(AsciiImportExport::findKindByFirstKeyword("Plan"), -1);
    // Indexes count from 0, so the last of the 33 structure keywords is 32.
    EXPECT_EQ(AsciiImportExport::findKeyword(AsciiImportExport::kStructure, "parcel_num"), 32);
    // The plan kind has two keywords, 0 and 1; an index past the end gives an empty text, as does
    // bank number 3 below.
    EXPECT_EQ(AsciiImportExport::getKeyword(AsciiImportExport::kPlan, 2), "");
    EXPECT_EQ(AsciiImportExport::getBankWord(0), "Left");
    EXPECT_EQ(AsciiImportExport::getBankWord(1), "Right");
    EXPECT_EQ(AsciiImportExport::getBankWord(2), "Both");
    EXPECT_EQ(AsciiImportExport::getBankWord(3), "");
}

} // namespace
} // namespace exporttest
