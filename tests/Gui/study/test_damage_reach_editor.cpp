// The damage reach editor on a study with two streams: nothing can be edited before a stream is
// chosen; the checks of "Add" in their order, each case from a new record on the first stream
// and the reach table read back; one name on two streams; Cancel on a change of stream; the
// trace lines of "Add" and "Cancel"; what a refused store says of its marks.

#include "setup_window_fixture.h"

#include "refused_writes.h"

#include "DamageReachDialog.h"
#include "RecordNavigator.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "Stream.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "TextUtil.h"

#include <QRadioButton>

using namespace testsupport;

namespace {

class DamageReachEditorTest : public SetUpWindowTest {
protected:
    void SetUp() override
    {
        SetUpWindowTest::SetUp();
        for (const char* name : {"Main Creek", "Tributary"}) {
            Stream stream;
            ASSERT_EQ(stream.setName(name), 0);
            stream.setNewRecord(0);
            ASSERT_EQ(study().mp_streamList->append(stream), 0);
        }
        reaches = open<DamageReachDialog>("DamageReach");
        ASSERT_NE(reaches, nullptr);
    }

    void chooseStream(const QString& name) { choose(reaches->GetStreamList(), name); }
    void fill(const QString& name, const QString& begin, const QString& end, const QString& index, const char* bank)
    {
        typeName(reaches, name);
        type(reaches->FindItem<QLineEdit>("Beginning"), begin);
        type(reaches->FindItem<QLineEdit>("Ending"), end);
        type(reaches->FindItem<QLineEdit>("IndexLocation"), index);
        reaches->FindItem<QRadioButton>(bank)->click();
    }
    // The stored reaches (new records left out): "stream/name begin index end bank".
    std::vector<std::string> stored()
    {
        std::vector<std::string> lines;
        DamageReachList& list = *study().mp_damageReachList;
        list.savePosition();
        for (int recordNo = 1; recordNo <= list.getRecordCount(); ++recordNo) {
            DamageReach reach;
            if (list.readAtRecord(recordNo, reach) != 0 || reach.getNewRecord()) continue;
            lines.push_back(trimmedBlanks(reach.getStreamName()) + "/" + reach.getTrimmedName() + " " +
                            QString::number(reach.getStation(0)).toStdString() + " " +
                            QString::number(reach.getStation(1)).toStdString() + " " +
                            QString::number(reach.getStation(2)).toStdString() + " " + std::to_string(reach.getBank()));
        }
        list.restorePosition();
        return lines;
    }

    DamageReachDialog* reaches = nullptr;
};

TEST_F(DamageReachEditorTest, NothingIsEditedBeforeAStreamIsChosen)
{
    for (const char* command : {"editFirst", "editLast", "editNext", "editPrevious", "editInsertRecord"})
        EXPECT_FALSE(reaches->IsCommandEnabled(command)) << command;
    EXPECT_FALSE(reaches->FindItem("Container")->isEnabled());
    chooseStream("Main Creek");
    EXPECT_TRUE(reaches->IsCommandEnabled("editInsertRecord"));
    EXPECT_TRUE(reaches->FindItem("Container")->isEnabled());
    // A stream without reaches: add mode, an empty form with both banks.
    EXPECT_EQ(reaches->IsAddMode(), 1);
    EXPECT_TRUE(reaches->FindItem<QRadioButton>("Both")->isChecked());
}

TEST_F(DamageReachEditorTest, AddChecksTheFormInItsOrder)
{
    chooseStream("Main Creek");
    struct Case {
        const char* name;
        const char* begin;
        const char* end;
        const char* index;
        const char* message;  // empty: stored
    } cases[] = {
        {"R10", "10", "10", "10", ""},
        {"R11", "0", "10", "10.0001", "IndexLocationStationCheck"},
        {"R12", "20", "10", "15", "EndingStationLessThanBeginningStation"},
        {"", "", "", "", "BlankDamageReachName"},
        {"R13", "", "", "", "BlankBeginningStation"},
        {"R13", "0", "", "", "BlankEndingStation"},
        {"R13", "0", "10", "", "BlankIndexLocationStation"},
        {"r10", "0", "10", "5", "Duplicate"},
        {"R13", "0.5", "100.25", "50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.message);
        reaches->IssueCommand("editInsertRecord");
        fill(c.name, c.begin, c.end, c.index, "Left");
        notices.clear();
        kit::resetBeepCount();
        reaches->IssueCommand("Add");
        const QString expected = QString(c.message) == "Duplicate" ? messageText("Duplicate", {c.name})
                                 : *c.message                      ? messageText(c.message)
                                                                   : QString();
        EXPECT_EQ(notices.texts(), expected.isEmpty() ? QStringList{} : QStringList{expected});
        if (*c.message && QString(c.message) != "Duplicate") {
            EXPECT_EQ(kit::beepCount(), 1);
        }
        reaches->IssueCommand("CancelCmd");
    }
    EXPECT_EQ(stored(), (std::vector<std::string>{"Main Creek/R10 10 10 10 0", "Main Creek/R13 0.5 50 100.25 0"}));
    // The shown reach's stations with four decimals.
    reaches->IssueCommand("editLast");
    EXPECT_EQ(reaches->FindItem<QLineEdit>("Ending")->text(), "100.2500");

    // Another window filtering the shared reach list to the other stream changes nothing here.
    ASSERT_EQ(study().mp_damageReachList->setStreamFilterByName("Tributary"), 0);
    reaches->IssueCommand("editFirst");
    EXPECT_EQ(reaches->GetNameList()->currentText(), "R10");
    EXPECT_EQ(reaches->GetNavigator()->GetCount(), 2);

    // The same name on the other stream is a reach of its own; a new reach starts from the
    // fields of the reach shown before.
    chooseStream("Tributary");
    EXPECT_EQ(reaches->IsAddMode(), 1);
    reaches->IssueCommand("editInsertRecord");
    typeName(reaches, "R10");
    type(reaches->FindItem<QLineEdit>("Beginning"), "0");
    type(reaches->FindItem<QLineEdit>("Ending"), "5");
    type(reaches->FindItem<QLineEdit>("IndexLocation"), "1");
    reaches->IssueCommand("Add");
    reaches->IssueCommand("CancelCmd");
    EXPECT_EQ(stored().size(), 3u);
    reaches->IssueCommand("editInsertRecord");
    EXPECT_EQ(reaches->GetNameList()->currentText(), "");
    EXPECT_EQ(reaches->FindItem<QLineEdit>("Ending")->text(), "5.0000");
    reaches->Close();
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(records(*study().mp_damageReachList).size(), 3u) << "a record marked new stayed";
}

TEST_F(DamageReachEditorTest, CancelOnAChangeOfStreamKeepsTheStreamAndItsReaches)
{
    chooseStream("Main Creek");
    reaches->IssueCommand("editInsertRecord");
    fill("Upper", "0", "100", "50", "Right");
    reaches->IssueCommand("Add");
    reaches->IssueCommand("CancelCmd");
    ASSERT_EQ(reaches->GetNameList()->currentText(), "Upper");
    const int mainCreek = reaches->GetSelectedStream();

    typeDescription(reaches, "changed, not stored");
    notices.queueAnswers({"Cancel"});
    chooseStream("Tributary");
    EXPECT_EQ(notices.texts(), QStringList{messageText("ChangesLost")});
    EXPECT_EQ(reaches->GetStreamList()->currentText(), "Main Creek");
    EXPECT_EQ(reaches->GetSelectedStream(), mainCreek);
    EXPECT_EQ(reaches->GetDescriptionItem()->text(), "changed, not stored");
    // The name list still lists the stream's reaches after a refill.
    reaches->GetNameList()->SetStale(1);
    EXPECT_EQ(reaches->GetNameList()->GetValueCount(), 1);
    EXPECT_TRUE(reaches->IsCommandEnabled("editInsertRecord"));

    notices.queueAnswers({"Ok"});
    chooseStream("Tributary");
    EXPECT_NE(reaches->GetSelectedStream(), mainCreek);
    EXPECT_EQ(reaches->GetNameList()->GetValueCount(), 0);
}

TEST_F(DamageReachEditorTest, AddAndCancelWriteTheirStepsIntoTheTrace)
{
    chooseStream("Main Creek");
    const std::filesystem::path tracePath = std::filesystem::path(study().getDirectory()) / "Zeb_Trace.txt";
    reaches->IssueCommand("editInsertRecord");
    fill("Lower", "0", "10", "5", "Both");
    const std::size_t before = testsupport::readAll(tracePath).size();
    reaches->IssueCommand("Add");
    reaches->IssueCommand("CancelCmd");
    std::string written = testsupport::readAll(tracePath).substr(before);
    // The queries of the command states and the reach table write their own lines in between.
    std::string steps;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Q") == std::string::npos && line.rfind("Pack ", 0) != 0) steps += line + "\n";
    EXPECT_EQ(steps, "Entering DamageReachDialog::Add\n"
                     "Retrieve the damage reach\n"
                     "Get ready to write the record\n"
                     "Reach Record Appended\n"
                     "Leaving DamageReachDialog::Add\n"
                     "Entering DamageReachDialog::Cancel\n"
                     "Leaving DamageReachDialog::Cancel\n");
    EXPECT_NE(written.find("Entering DamageReachDialog::AddQ\nLeaving DamageReachDialog::AddQ\n"), std::string::npos);
}

// A structure of the first stream at the station and bank, naming the reach (none: -1), appended
// to the inventory as an import appends it.
void addStructure(const char* name, double station, int bank, int namedReach = -1)
{
    Structure structure;
    ASSERT_EQ(structure.setName(name), 0);
    structure.setStreamIdRaw(getStudy()->mp_streamList->findIdByName("Main Creek"));
    structure.setBankRaw(bank);
    ASSERT_EQ(structure.setStation(station), 0);
    structure.setUserReachIdRaw(namedReach);
    ASSERT_EQ(getStudy()->mp_structureList->appendRecord(structure), 0);
}

// A new reach the disk refuses: the box says what the study holds, and, where the reach takes a
// structure from another reach of its stream (it comes first in the stream's name order where its
// stations and bank hold the structure), that what was computed there may have been marked out of
// date before the write; a reach that takes none says nothing of marks.
TEST_F(DamageReachEditorTest, ARefusedNewReachSaysWhetherItMayHaveMarkedTheReachesItTakesStructuresFrom)
{
    chooseStream("Main Creek");
    reaches->IssueCommand("editInsertRecord");
    fill("Lower", "0", "10", "5", "Both");
    reaches->IssueCommand("Add");
    ASSERT_EQ(stored(), (std::vector<std::string>{"Main Creek/Lower 0 5 10 2"}));
    ASSERT_NO_FATAL_FAILURE(addStructure("S1", 9, DamageReach::kLeftBank));
    const struct {
        const char* name;
        const char* begin;
        const char* end;
        const char* index;
        const char* bank;
        bool takes;
    } cases[] = {
        {"Annex", "8", "20", "15", "Left", true},
        {"Far", "11", "20", "15", "Both", false},
        {"Mill", "8", "20", "15", "Left", false},  // after Lower in name order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reaches->IssueCommand("editInsertRecord");
        fill(c.name, c.begin, c.end, c.index, c.bank);
        notices.clear();
        {
            // No file may grow: the reach's record is refused.
            const FileSizeLimit limit(0);
            ASSERT_TRUE(limit.active());
            reaches->IssueCommand("Add");
        }
        ASSERT_EQ(notices.count(), 1);
        const QString text = notices.texts()[0];
        EXPECT_TRUE(text.startsWith("The damage reach \"" + QString(c.name) +
                                    "\" was not stored: the study holds no damage reach of that name"))
            << text.toStdString();
        EXPECT_EQ(text.contains("; what was computed at the damage reaches whose structures it takes may have been "
                                "marked out of date before the write, and anything so marked is to be computed again. "),
                  c.takes)
            << text.toStdString();
        EXPECT_TRUE(text.contains("File too large")) << text.toStdString();
        EXPECT_EQ(stored(), (std::vector<std::string>{"Main Creek/Lower 0 5 10 2"}));
        reaches->IssueCommand("CancelCmd");
    }
}

// A change of Upper the disk refuses: the box says that what was computed over its earlier stations
// may have been marked where its stations or bank changed, and at the reaches whose structures the
// change moves where it moves some: a new name that puts it first in the stream's order (S1, at
// the end it shares with Lower, goes to it), or new stations that leave out S2, which then counts
// in Lower, the reach it names. A new name that keeps its place, or new stations where no
// structure stands, move none.
TEST_F(DamageReachEditorTest, ARefusedChangeSaysWhetherItMayHaveMarkedTheReachesWhoseStructuresItMoves)
{
    chooseStream("Main Creek");
    for (const char* name : {"Lower", "Upper"}) {
        reaches->IssueCommand("editInsertRecord");
        if (std::string(name) == "Lower") fill(name, "0", "10", "5", "Both");
        else fill(name, "10", "20", "15", "Both");
        reaches->IssueCommand("Add");
        reaches->IssueCommand("CancelCmd");
    }
    const std::vector<std::string> held = {"Main Creek/Lower 0 5 10 2", "Main Creek/Upper 10 15 20 2"};
    ASSERT_EQ(stored(), held);
    const int lower = study().mp_damageReachList->findIdByNameInStream(reaches->GetSelectedStream(), "Lower");
    ASSERT_NO_FATAL_FAILURE(addStructure("S1", 10, DamageReach::kLeftBank));
    ASSERT_NO_FATAL_FAILURE(addStructure("S2", 15, DamageReach::kLeftBank, lower));

    const char* const stations = "; what was computed over its earlier stations may have been marked out of date";
    const char* const moves = "; what was computed at the damage reaches whose structures the change moves may have "
                              "been marked out of date";
    const char* const both = "; what was computed over its earlier stations, and at the damage reaches whose "
                             "structures the change moves, may have been marked out of date";
    const struct {
        const char* what;
        const char* name;
        const char* end;  // empty: as stored
        const char* note; // none: no note of marks
    } cases[] = {
        {"renamed to come first in the stream's order", "Kupper", "", moves},
        {"renamed keeping its place", "Zupper", "", nullptr},
        {"its end moved off the structure that names Lower", "Upper", "12", both},
        {"its end moved where no structure stands", "Upper", "30", stations},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reaches->IssueCommand("editLast");
        ASSERT_EQ(reaches->GetNameList()->currentText(), "Upper");
        typeName(reaches, c.name);
        if (*c.end) {
            type(reaches->FindItem<QLineEdit>("Ending"), c.end);
            type(reaches->FindItem<QLineEdit>("IndexLocation"), "11");
        }
        notices.clear();
        {
            const EngineWritesRefusedFrom failing(1);
            reaches->IssueCommand("Add");
        }
        ASSERT_EQ(notices.count(), 1);
        const QString text = notices.texts()[0];
        EXPECT_TRUE(text.startsWith("Your changes to the damage reach \"Upper\" were not stored")) << text.toStdString();
        EXPECT_EQ(text.contains("marked out of date"), c.note != nullptr) << text.toStdString();
        if (c.note) {
            EXPECT_TRUE(text.contains(c.note)) << text.toStdString();
        }
        EXPECT_EQ(stored(), held);
        reaches->IssueCommand("CancelCmd");
    }
}

} // namespace
