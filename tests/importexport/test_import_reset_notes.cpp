// A record that writes over an object the study holds resets what its block leaves out (unless the
// import-update option keeps it): the log says so once per block, at its key record's line, with
// the columns or rows reset and where the option is set, and the closing line counts these notes
// and names each by its line with the columns or rows it reset and on what.
// The values stored are those of before: only the words are new.

#include "heads_study.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace headstest;

class ImportResetNotes : public HeadsStudyTest {};

const std::string kOptionKeeps =
    ": it is set in the window program, File > Import Study Data, \"Update existing data\", and econload reads it "
    "from the study.";

TEST_F(ImportResetNotes, ABlockThatLeavesOutWhatAStoredObjectHoldsSaysWhatItReset)
{
    struct Case {
        const char* what;
        std::string text;
        int updateOption;
        std::vector<std::string> notes;  // whole, after "Note, line N: "
        std::string told;                // what the closing line says of them, after the log's counts
    };
    const std::string reach = "Note, line 1: the Rch_Name block of the key record on this line wrote over the damage "
                              "reach \"R1\" the study held and reset what the block leaves out: Beg_Sta, End_Sta and "
                              "Index_Sta now hold what a new one holds. The import-update option does not keep a "
                              "damage reach's values: give every column to keep them.";
    const std::string structure = line({"Struc_Name", "1F_Stage"}) + line({"S02", "58"});
    // The structure stored again whole with a SID reach of its own, then its first floor alone.
    const std::string withSidReach =
        line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Bank", "Station", "Year", "Struc_Val", "1F_Stage",
              "SID_Rch"}) +
        line({"S02", "Res", "Main Creek", "RES", "Left", "974", "1965", "180", "57.2", "R1"}) + structure;
    const std::string toldOne = " 1 of the notes tells values a block reset on objects the study held, to what a new "
                                "object holds: ";
    const Case cases[] = {
        {"a reach's description corrected alone", line({"Rch_Name", "Rch_Desc", "Stream_Nme"}) +
                                                      line({"R1", "Below the mill", "Main Creek"}),
         0, {reach},
         toldOne + "\"Note, line 1\" (the Rch_Name block reset Beg_Sta, End_Sta and Index_Sta on the damage reach "
                   "\"R1\")."},
        {"the same under the import-update option, which keeps no reach's values",
         line({"Rch_Name", "Rch_Desc", "Stream_Nme"}) + line({"R1", "Below the mill", "Main Creek"}), 1, {reach},
         toldOne + "\"Note, line 1\" (the Rch_Name block reset Beg_Sta, End_Sta and Index_Sta on the damage reach "
                   "\"R1\")."},
        {"a structure's first floor given alone", structure, 0,
         {"Note, line 1: the Struc_Name block of the key record on this line wrote over the structure \"S02\" the "
          "study held and reset what the block leaves out: Cat_Name, Stream_Name, Occ_Name, Station, Year and "
          "Struc_Val now hold what a new one holds. The study's import-update option would have kept Cat_Name, "
          "Stream_Name, Occ_Name, Station, Year and Struc_Val" + kOptionKeeps},
         toldOne + "\"Note, line 1\" (the Struc_Name block reset Cat_Name, Stream_Name, Occ_Name, Station, Year and "
                   "Struc_Val on the structure \"S02\")."},
        {"a structure with a SID reach of its own given its first floor alone", withSidReach, 0,
         {"Note, line 3: the Struc_Name block of the key record on this line wrote over the structure \"S02\" the "
          "study held and reset what the block leaves out: Cat_Name, Stream_Name, Occ_Name, Station, Year, Struc_Val "
          "and SID_Rch now hold what a new one holds. The study's import-update option would have kept Cat_Name, "
          "Stream_Name, Occ_Name, Station, Year, Struc_Val and SID_Rch" + kOptionKeeps},
         toldOne + "\"Note, line 3\" (the Struc_Name block reset Cat_Name, Stream_Name, Occ_Name, Station, Year, "
                   "Struc_Val and SID_Rch on the structure \"S02\")."},
        {"the same under the import-update option, which keeps them", structure, 1, {}, ""},
        {"a plan and a category without their descriptions",
         line({"Plan_Name"}) + line({"Levee"}) + line({"Cat_Name", "Cost_Factor"}) + line({"Res", "1.1"}), 0,
         {"Note, line 1: the Plan_Name block of the key record on this line wrote over the plan \"Levee\" the study "
          "held and reset what the block leaves out: Plan_Desc now holds what a new one holds. The study's "
          "import-update option would have kept Plan_Desc" + kOptionKeeps,
          "Note, line 3: the Cat_Name block of the key record on this line wrote over the damage category \"Res\" the "
          "study held and reset what the block leaves out: Cat_Description now holds what a new one holds. The "
          "study's import-update option would have kept Cat_Description" + kOptionKeeps},
         " 2 of the notes tell values a block reset on objects the study held, to what a new object holds: \"Note, "
         "line 1\" (the Plan_Name block reset Plan_Desc on the plan \"Levee\") and \"Note, line 3\" (the Cat_Name "
         "block reset Cat_Description on the damage category \"Res\")."},
        // The first block stores the type whole (and another after it); the second gives its structure
        // damages alone.
        {"an occupancy type given again with its depths and structure damages alone",
         line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +
             line({"RES2", "Two stories", "Res", "Stage", "0", "1", "2"}) +
             line({"RES2", "", "", "S", "0", "10", "20"}) +
             line({"RES2", "", "", "SN", "0", "2", "3"}) + line({"RES2", "", "", "C", "0", "5", "9"}) +
             line({"RES3", "One story", "Res", "Stage", "0", "1"}) + line({"RES3", "", "", "S", "0", "5"}) +
             line({"Occ_Name", "Parameter", "Start_Data"}) + line({"RES2", "Stage", "0", "1", "2"}) +
             line({"RES2", "S", "0", "12", "24"}),
         0,
         {"Note, line 8: the Occ_Name block of the key record on this line wrote over the occupancy type \"RES2\" the "
          "study held and reset what the block leaves out: Occ_Description, Cat_Name, SN rows and C rows now hold what "
          "a new one holds. The study's import-update option would have kept Occ_Description and Cat_Name" +
          kOptionKeeps + " The import-update option does not keep SN rows and C rows: give them in the block to keep "
                         "them."},
         toldOne + "\"Note, line 8\" (the Occ_Name block reset Occ_Description, Cat_Name, SN rows and C rows on the "
                   "occupancy type \"RES2\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportStudy fixture(s_base->path(), kStudy);
        ASSERT_EQ(fixture.openResult(), 0);
        fixture.options().setEconUpdateImport(c.updateOption);
        const auto run = fixture.runImport(c.text);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.failed, 0) << run.log;
        EXPECT_EQ(run.notes, static_cast<int>(c.notes.size())) << run.log;
        EXPECT_EQ(run.resetNotes, static_cast<int>(c.notes.size())) << run.log;
        for (const std::string& note : c.notes) EXPECT_TRUE(run.logHas(note + "\n")) << note << "\n" << run.log;
        if (c.notes.empty()) continue;
        // The closing line econload ends with (and the window shows): the log's counts, then the
        // notes of values reset by their lines, with what each reset and on what.
        EXPECT_TRUE(run.notice.starts_with("The log ")) << run.notice;
        EXPECT_TRUE(run.notice.ends_with(" holds 0 warning(s), " + std::to_string(c.notes.size()) +
                                         " note(s) and names 0 object(s) added to the study for the records that name "
                                         "them." + c.told))
            << run.notice;
    }
}

}  // namespace
