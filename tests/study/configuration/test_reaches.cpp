// Damage reaches: the reach object, its list with the stream filter, station lookups, the
// cache, the reaches structures count in, replacing and deleting with what depends on a reach (at
// the reach, and at the reaches whose structures it takes or gives), and reach names that repeat
// across streams.

#include "assignment_fixture.h"
#include "function_tables.h"

#include "LookupKey.h"
#include "Structure.h"

#include <functional>

using namespace assigntest;

namespace {

class ReachTest : public StudyFixture {
protected:
    DamageReach readReach(int id)
    {
        DamageReach reach;
        EXPECT_EQ(reaches->readById(id, reach), 0) << id;
        return reach;
    }
};

}  // namespace

TEST(ReachObject, DefaultsClearAndStationCodes)
{
    RecordingHost recording;
    ScopedHost scoped(recording);
    DamageReach reach;
    EXPECT_EQ(reach.getBank(), 0);
    for (int code : {0, 1, 2}) EXPECT_EQ(reach.getStation(code), -901.0);
    reach.setBank(1);
    reach.clear();
    EXPECT_EQ(reach.getBank(), 2);
    EXPECT_EQ(reach.getStreamId(), -1);

    EXPECT_EQ(reach.setStation(DamageReach::kIndex, 12.5), 0);
    EXPECT_EQ(reach.getStation(1), 12.5);
    EXPECT_EQ(reach.getStation(3), 27.0);
    EXPECT_EQ(reach.setStation(-1, 4.0), kStatusInvalidArgument);
    EXPECT_EQ(recording.texts(RecordingHost::Kind::Notice),
              (std::vector<std::string>{"Attempt to set a reach station which does not exist.",
                                        "Attempt to set a reach station which does not exist."}));
}

TEST(ReachObject, Validation)
{
    struct Case {
        double begin, index, end;
        int stream;
        int result;
        int validity;
    } cases[] = {
        {0, 5, 10, 1, 0, 1},
        {10, 5, 20, 1, kStatusStationNotInReach, 1},
        {0, 15, 10, 1, kStatusStationNotInReach, 1},
        {0, 0, 0, 1, kStatusRecordIncomplete, 1},
        {0, 5, 10, -1, kStatusRecordIncomplete, 1},
    };
    for (const Case& c : cases) {
        DamageReach reach;
        reach.setId(4);
        ASSERT_EQ(reach.setName("Lower"), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kBeginning, c.begin), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kIndex, c.index), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kEnding, c.end), 0);
        // A stream id of -1 is refused on purpose: validate() must then find the reach incomplete.
        (void)reach.setStreamId(c.stream);
        EXPECT_EQ(reach.validate(), c.result) << c.begin << " " << c.index << " " << c.end;
        EXPECT_EQ(reach.getValidity(), c.validity);
    }
    DamageReach unnamed;
    EXPECT_EQ(unnamed.validate(), kStatusRecordIncomplete);
    EXPECT_EQ(unnamed.getValidity(), 0);
}

TEST_F(ReachTest, StoredAndReadBack)
{
    const int stream = addStream("Main");
    DamageReach reach;
    ASSERT_EQ(reach.setName("Lower Reach"), 0);
    ASSERT_EQ(reach.setDescription("below the bridge"), 0);
    ASSERT_EQ(reach.setStreamId(stream), 0);
    reach.setBank(DamageReach::kRightBank);
    ASSERT_EQ(reach.setStation(DamageReach::kBeginning, 100.25), 0);
    ASSERT_EQ(reach.setStation(DamageReach::kIndex, 150.5), 0);
    ASSERT_EQ(reach.setStation(DamageReach::kEnding, 200.125), 0);
    reach.setNorthing(4512345.123456);
    reach.setEasting(612345.5);
    reach.setMinTableElevation(401.5);
    reach.setMaxTableElevation(420.25);
    reach.setTableElevationStep(0.5);
    ASSERT_EQ(reaches->append(reach), 0);

    for (int pass = 0; pass < 2; ++pass) {
        DamageReach read;
        if (pass == 0) {
            ASSERT_EQ(reaches->readById(reach.getId(), read), 0);
        } else {
            ASSERT_EQ(reaches->seekId(reach.getId()), 0);
            ASSERT_EQ(reaches->readCurrent(read), 0);
            EXPECT_EQ(read.getShortName(), "Lower R");
        }
        EXPECT_EQ(read.getName(), "Lower Reach");
        EXPECT_EQ(read.getDescription(), "below the bridge");
        EXPECT_EQ(read.getStreamId(), stream);
        EXPECT_EQ(read.getBank(), 1);
        EXPECT_DOUBLE_EQ(read.getStation(0), 100.25);
        EXPECT_DOUBLE_EQ(read.getStation(1), 150.5);
        EXPECT_DOUBLE_EQ(read.getStation(2), 200.125);
        EXPECT_NEAR(read.getNorthing(), 4512345.123456, 1e-6);
        EXPECT_DOUBLE_EQ(read.getEasting(), 612345.5);
        EXPECT_DOUBLE_EQ(read.getMinTableElevation(), 401.5);
        EXPECT_DOUBLE_EQ(read.getMaxTableElevation(), 420.25);
        EXPECT_DOUBLE_EQ(read.getTableElevationStep(), 0.5);
        EXPECT_EQ(read.getStreamName(), std::string("Main") + std::string(28, ' '));
    }
    DamageReach missing;
    EXPECT_EQ(reaches->readById(99, missing), kStatusNotFound);
    EXPECT_EQ(reaches->readAtRecord(99, missing), kStatusNoCurrentRecord);
}

TEST_F(ReachTest, ReachNamesRepeatAcrossStreamsOnly)
{
    const int a = addStream("Alpha");
    const int b = addStream("Beta");
    const int lowerA = addReach("Lower", a);
    const int lowerB = addReach("Lower", b);
    EXPECT_NE(lowerA, lowerB);
    EXPECT_EQ(readReach(lowerA).getStreamId(), a);
    EXPECT_EQ(readReach(lowerB).getStreamId(), b);

    DamageReach again;
    ASSERT_EQ(again.setName("lower"), 0);
    ASSERT_EQ(again.setStreamId(a), 0);
    ASSERT_EQ(again.setStation(DamageReach::kEnding, 5), 0);
    EXPECT_NE(reaches->append(again), 0);
    EXPECT_EQ(reaches->getListCount(), 2);
    EXPECT_EQ(readReach(lowerA).getStreamId(), a);

    EXPECT_EQ(reaches->findIdByNameInStream(b, "LOWER"), lowerB);
    EXPECT_EQ(reaches->findIdByNameInStream(a, "Lower"), lowerA);
    EXPECT_EQ(reaches->findIdByNameInStream(b, "Upper"), -1);
}

// A key built from a stream and a reach name takes the reach of that stream.
TEST_F(ReachTest, AReachNameIsResolvedWithinTheStreamNamedWithIt)
{
    const int plan = addPlan("Without");
    const int year = addYear(2010);
    const int a = addStream("Alpha");
    const int b = addStream("Beta");
    const int lowerA = addReach("Lower", a);
    const int lowerB = addReach("Lower", b);
    const int onlyA = addReach("Upper", a);
    TestAssignManager& levees = addManager(AssignKind::Levee);

    struct Case {
        const char* stream;
        const char* reach;
        int streamId;
        int reachId;
    } cases[] = {
        {"Beta", "Lower", b, lowerB},
        {"Alpha", "Lower", a, lowerA},
        {"Beta", "Upper", b, -1},    // no such reach on that stream
        {"Gamma", "Lower", -1, -1},  // no such stream
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stream) + " / " + c.reach);
        LookupKey key;
        key.setStreamName(c.stream);
        EXPECT_EQ(key.setReachName(c.reach), c.reachId);
        key.clear();
        key.setNames("Without", "2010", c.stream, c.reach, "");
        EXPECT_EQ(key.getStreamId(), c.streamId);
        EXPECT_EQ(key.getReachId(), c.reachId);

        ZbObjectDataLook object;
        object.setLookupIdsFromNames("Without", "2010", c.stream, c.reach, "");
        EXPECT_EQ(object.getReachId(), c.reachId);

        levees.setKeyFromNames("Without", "2010", c.stream, c.reach, "");
        EXPECT_EQ(levees.getKeyId(DbfFileZbAssignedManager::kKeyReach), c.reachId);
    }
    // Without a stream the first reach of that name stays the answer of a name-only lookup.
    DamageReach first;
    ASSERT_EQ(reaches->readByName("Lower", first), 0);
    EXPECT_EQ(first.getId(), lowerA);
    LookupKey nameOnly;
    EXPECT_EQ(nameOnly.setReachName("Upper"), onlyA);

    // A save and a lookup by names put and find the levee on Beta's reach.
    ZbObjectDataLook levee;
    ASSERT_EQ(levee.setName("Beta levee"), 0);
    ASSERT_EQ(levees.saveByNames(levee, 1, 0, "Without", "2010", "Beta", "Lower", ""), 0);
    const auto rows = lookupRecords(levees);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], b);
    EXPECT_EQ(rows[0][3], lowerB);
    EXPECT_EQ(levees.getLookupManager()->findByNames("Without", "2010", "Beta", "Lower", ""), 1);
    EXPECT_EQ(levees.selectByNames("Without", "2010", "Beta", "Lower", ""), 0);
    EXPECT_EQ(levees.selectByNames("Without", "2010", "Alpha", "Lower", ""), kStatusNotFound);
    (void)plan;
    (void)year;
}

TEST_F(ReachTest, ReplacingStationsOrBankInvalidatesStageDamage)
{
    addManager(AssignKind::AggDamgFunc);
    const int p1 = addPlan("Without");
    const int p2 = addPlan("Alt");
    const int y1 = addYear(2010);
    const int y2 = addYear(2030);
    const int c1 = addCategory("Residential");
    const int c2 = addCategory("Commercial");
    const int stream = addStream("Main");
    const int reachId = addReach("Lower", stream, 0, 5, 10, DamageReach::kLeftBank);

    struct Case {
        const char* change;
        std::function<void(DamageReach&)> apply;
        std::size_t invalidations;
    } cases[] = {
        {"a name keeping its place in the stream's order, and the description", [](DamageReach& r) { EXPECT_EQ(r.setName("Lower Main"), 0); EXPECT_EQ(r.setDescription("x"), 0); }, 0},
        {"bank", [](DamageReach& r) { r.setBank(DamageReach::kBothBanks); }, 8},
        {"index station", [](DamageReach& r) { EXPECT_EQ(r.setStation(DamageReach::kIndex, 6), 0); }, 8},
        {"ending station", [](DamageReach& r) { EXPECT_EQ(r.setStation(DamageReach::kEnding, 12), 0); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        links.stageDamageInvalidations.clear();
        DamageReach reach = readReach(reachId);
        c.apply(reach);
        EXPECT_EQ(reaches->replace(reach), 0);
        ASSERT_EQ(links.stageDamageInvalidations.size(), c.invalidations);
        if (c.invalidations == 0) continue;
        std::vector<std::array<int, 6>> expected;
        for (int p : {p1, p2})
            for (int y : {y1, y2})
                for (int cat : {c2, c1}) expected.push_back({0, p, y, stream, reachId, cat});
        auto sorted = links.stageDamageInvalidations;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
    EXPECT_EQ(readReach(reachId).getName(), "Lower Main");
    EXPECT_EQ(readReach(reachId).getStation(DamageReach::kEnding), 12);
    EXPECT_EQ(reaches->getListCount(), 1);
}

TEST_F(ReachTest, DeletingAReachWithItsAssignments)
{
    TestAssignManager& levees = addManager(AssignKind::Levee);
    TestAssignManager& results = addManager(AssignKind::EadResult);
    const int plan = addPlan("Without");
    const int year = addYear(2010);
    const int stream = addStream("Main");
    const int bare = addReach("Bare", stream);
    const int leveed = addReach("Leveed", stream, 20, 25, 30);
    const int kept = addReach("Kept", stream, 40, 45, 50);

    ASSERT_EQ(reaches->seekId(bare), 0);
    EXPECT_EQ(reaches->deleteCurrent(), 0);
    EXPECT_EQ(host.count(RecordingHost::Kind::Caution), 0);

    ZbObjectDataLook levee;
    ASSERT_EQ(levee.setName("Ring levee"), 0);
    ASSERT_EQ(levees.assignAtKey(levee, plan, year, stream, leveed, -1), 0);
    ZbObjectDataLook other;
    ASSERT_EQ(other.setName("Other levee"), 0);
    ASSERT_EQ(levees.assignAtKey(other, plan, year, stream, kept, -1), 0);
    ZbObjectDataLook result;
    ASSERT_EQ(results.assignAtKey(result, plan, year, stream, leveed, -1), 0);

    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        host.clear();
        host.queueAnswers({answer});
        ASSERT_EQ(reaches->seekId(leveed), 0);
        EXPECT_EQ(reaches->deleteCurrent(), answer ? 0 : kStatusReferenced);
        EXPECT_EQ(host.texts(RecordingHost::Kind::Caution),
                  (std::vector<std::string>{
                      "One or more functions are assigned to this reach.  They will also be deleted.  Continue?"}));
        int naming = 0;
        for (TestAssignManager* m : {&levees, &results})
            for (const auto& row : lookupRecords(*m)) naming += row[3] == leveed;
        EXPECT_EQ(naming, answer ? 0 : 2);
        DamageReach reach;
        EXPECT_EQ(reaches->readById(leveed, reach) == 0, answer == 0);
    }
    EXPECT_EQ(lookupRecords(levees).size(), 1u);
    EXPECT_EQ(objectOf(levees, 2), (std::pair<int, std::string>{1, "Other levee"}));
    EXPECT_EQ(readReach(kept).getName(), "Kept");
}

TEST_F(ReachTest, StationLookup)
{
    const int main = addStream("Main");
    const int other = addStream("Other");
    const int both = addReach("Both banks", main, 0, 5, 10, DamageReach::kBothBanks);
    const int left = addReach("Left only", main, 11, 15, 20, DamageReach::kLeftBank);
    addReach("Elsewhere", other, 0, 5, 10, DamageReach::kBothBanks);

    struct Case {
        int stream;
        int bank;
        double station;
        int reach;  // -1: 51
    } cases[] = {
        {main, 1, 5.0, both},    {main, 0, 0.0, both},   {main, 0, 10.0, both}, {main, 0, 15.0, left},
        {main, 1, 15.0, -1},     {main, 0, 25.0, -1},    {main, 0, -901.0, -1}, {0, 0, 5.0, -1},
        {main, -1, 5.0, both},  // a reach of both banks holds a structure of any bank, as the engine counts it
    };
    for (const Case& c : cases) {
        DamageReach found;
        const int rc = reaches->findReachAtStation(c.stream, c.bank, c.station, found);
        EXPECT_EQ(rc, c.reach < 0 ? kStatusUnknownReach : 0) << c.stream << " " << c.bank << " " << c.station;
        if (c.reach > 0) {
            EXPECT_EQ(found.getId(), c.reach);
        }
    }
}

TEST_F(ReachTest, FilterAndCache)
{
    const int main = addStream("Main");
    const int other = addStream("Other");
    addReach("Middle", main);
    addReach("Alpha", other);
    addReach("Zulu", main, 20, 25, 30);

    EXPECT_EQ(reaches->setStreamFilter(99), kStatusNotFound);
    EXPECT_EQ(reaches->setStreamFilterByName("Nowhere"), kStatusNoFilterValue);
    ASSERT_EQ(reaches->setStreamFilter(main), 0);
    EXPECT_EQ(reaches->getListCount(), 2);
    EXPECT_EQ(reaches->streamHasReaches(other), 1);
    EXPECT_EQ(reaches->getStreamFilter(), main);

    auto cache = reaches->loadAllReaches();
    ASSERT_EQ(cache->count(), 3u);
    EXPECT_EQ(cache->reaches()[0].getName(), "Alpha");
    EXPECT_EQ(cache->reaches()[1].getName(), "Middle");
    EXPECT_EQ(cache->reaches()[2].getName(), "Zulu");
    EXPECT_EQ(reaches->getStreamFilter(), main);
    EXPECT_EQ(reaches->getListCount(), 2);
    EXPECT_EQ(cache->getNameById(cache->reaches()[2].getId()), "Zulu");

    ASSERT_EQ(reaches->setStreamFilter(0), 0);
    EXPECT_EQ(reaches->getListCount(), 3);
    EXPECT_EQ(reaches->setOrder(9), kStatusBadIndex);
    EXPECT_EQ(reaches->setOrder(DamageReachList::kOrderStreamStation), 0);
}

TEST_F(ReachTest, MovingPastTheLastReachAddsABlankReachOnTheFilteredStream)
{
    const int main = addStream("Main");
    addStream("Other");
    addReach("Lower", main);
    ASSERT_EQ(reaches->setStreamFilter(main), 0);
    reaches->setAddAtEnd(1);
    int record = -1;
    ASSERT_EQ(reaches->first(record), 0);
    int position = 0;
    EXPECT_EQ(reaches->nextEntry(position), kStatusBlankRecordAdded);
    EXPECT_EQ(reaches->addNewRecord("Main"), 0);  // a blank new record exists already
    DamageReach blank;
    ASSERT_EQ(reaches->readById(0, blank), 0);
    EXPECT_EQ(blank.getNewRecord(), 1);
    EXPECT_EQ(blank.getStreamId(), main);
    EXPECT_EQ(reaches->getRecordCount(), 2);
}

namespace {

// Reaches whose stations and banks meet in some pairs and not in others, on two streams:
//   Lower       Main    0 - 100   both banks
//   Middle      Main  100 - 260   left bank   (meets Lower at 100; Upper's stations, not its bank)
//   Upper       Main  250 - 400   right bank
//   Far         Main  500 - 600   both banks  (first of the stream in name order)
//   Side Lower  Side    0 - 600   both banks  (a reach named Lower on another stream)
// with structures placed (stream, bank, station, the reach they name) so that each store moves
// some between reaches, or none:
//   a Main left 50: Lower        b Main left 100: Lower (the ends touch; Lower comes first)
//   c Main left 150: Middle      d Main left 255: Middle (Upper is on the right bank)
//   e Main right 255: Upper      f Main right 150, names Far: Far (no reach at its station)
//   g Main left 50, names Middle: Lower, or Middle taking named reaches first
//   h Main both 550: Far         k Main left 300: none
//   i Side both 300: Side Lower  j Side both 300, names Upper (another stream's): Side Lower
// with two plans and two years.
class ReachLayout : public ReachTest {
public:
    void SetUp() override
    {
        ReachTest::SetUp();
        planIds = {addPlan("Without"), addPlan("Alt")};
        yearIds = {addYear(2010), addYear(2030)};
        main = addStream("Main");
        side = addStream("Side");
        ids["Lower"] = addReach("Lower", main, 0, 50, 100, DamageReach::kBothBanks);
        ids["Middle"] = addReach("Middle", main, 100, 180, 260, DamageReach::kLeftBank);
        ids["Upper"] = addReach("Upper", main, 250, 325, 400, DamageReach::kRightBank);
        ids["Far"] = addReach("Far", main, 500, 550, 600, DamageReach::kBothBanks);
        ids["Side Lower"] = addReach("Lower", side, 0, 300, 600, DamageReach::kBothBanks);
        const int left = DamageReach::kLeftBank, right = DamageReach::kRightBank, both = DamageReach::kBothBanks;
        links.structures = {
            {1, main, left, 50, -1},  {2, main, left, 100, -1},  {3, main, left, 150, -1},
            {4, main, left, 255, -1}, {5, main, right, 255, -1}, {6, main, right, 150, ids["Far"]},
            {7, main, left, 50, ids["Middle"]}, {8, main, both, 550, -1}, {9, main, left, 300, -1},
            {10, side, both, 300, -1}, {11, side, both, 300, ids["Upper"]},
        };
        links.computedStageDamageMarks.clear();
    }

    // The reach of the name stored again after the change: the store's code.
    int changed(const char* name, const std::function<void(DamageReach&)>& change)
    {
        DamageReach reach = readReach(ids.at(name));
        change(reach);
        return reaches->replace(reach);
    }
    // A new reach appended (known by its name from then on): the append's code.
    int added(const char* name, bool onMain, double begin, double end, int bank)
    {
        DamageReach reach;
        EXPECT_EQ(reach.setName(name), 0);
        EXPECT_EQ(reach.setStreamId(onMain ? main : side), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kBeginning, begin), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kIndex, (begin + end) / 2), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kEnding, end), 0);
        reach.setBank(bank);
        const int rc = reaches->append(reach);
        ids[name] = reach.getId();
        streamOf[name] = onMain ? main : side;
        return rc;
    }
    // The reach deleted as the reach editor deletes it: the delete's code.
    int deleted(const char* name)
    {
        EXPECT_EQ(reaches->seekId(ids.at(name)), 0);
        return reaches->deleteCurrent();
    }

    std::vector<int> planIds, yearIds;
    int main = -1, side = -1;
    std::map<std::string, int> ids;
    std::map<std::string, int> streamOf;  // of an added reach

protected:
    // The marks of the computed stage-damage functions of the reaches named, each at every plan
    // and year, sorted.
    std::vector<std::array<int, 4>> marksOf(const std::vector<std::string>& names) const
    {
        std::vector<std::array<int, 4>> marks;
        for (const std::string& name : names)
            for (int planId : planIds)
                for (int yearId : yearIds) {
                    const int stream = streamOf.count(name) ? streamOf.at(name) : name == "Side Lower" ? side : main;
                    marks.push_back({planId, yearId, stream, ids.at(name)});
                }
        std::sort(marks.begin(), marks.end());
        return marks;
    }
    std::vector<std::array<int, 4>> marksMade() const
    {
        std::vector<std::array<int, 4>> marks = links.computedStageDamageMarks;
        std::sort(marks.begin(), marks.end());
        return marks;
    }
};

// A change that gives the reach the station of the code.
std::function<void(DamageReach&)> withStation(int code, double value)
{
    return [code, value](DamageReach& r) { EXPECT_EQ(r.setStation(code, value), 0); };
}

// A change that gives the reach the name.
std::function<void(DamageReach&)> named(const char* name)
{
    return [name](DamageReach& r) { EXPECT_EQ(r.setName(name), 0); };
}

// A store of the layout, and the reaches whose computed functions it marks.
struct SharedStructureCase {
    const char* name;
    std::function<int(ReachLayout&)> store;
    std::vector<std::string> marked;
};

const SharedStructureCase kSharedStructureCases[] = {
    // c, d, e and k go to Lower, first in name order; f too while named reaches come last.
    {"EndMovedIntoOtherReaches", [](ReachLayout& t) { return t.changed("Lower", withStation(DamageReach::kEnding, 300)); },
     {"Lower", "Middle", "Upper", "Far"}},
    // e is left out of Upper.
    {"BeginningMovedPastAStructure",
     [](ReachLayout& t) { return t.changed("Upper", withStation(DamageReach::kBeginning, 300)); }, {"Upper"}},
    {"BeginningMovedWhereNoStructureStands",
     [](ReachLayout& t) { return t.changed("Upper", withStation(DamageReach::kBeginning, 252)); }, {}},
    // k joins Upper; d stays in Middle, which comes first.
    {"BankMadeBoth", [](ReachLayout& t) { return t.changed("Upper", [](DamageReach& r) { r.setBank(DamageReach::kBothBanks); }); },
     {"Upper"}},
    // e leaves Upper, k joins it.
    {"BankMadeTheOther",
     [](ReachLayout& t) { return t.changed("Upper", [](DamageReach& r) { r.setBank(DamageReach::kLeftBank); }); },
     {"Upper"}},
    {"IndexStationAlone", [](ReachLayout& t) { return t.changed("Middle", withStation(DamageReach::kIndex, 200)); }, {}},
    {"DescriptionAlone",
     [](ReachLayout& t) {
         return t.changed("Middle", [](DamageReach& r) { EXPECT_EQ(r.setDescription("Mill race"), 0); });
     },
     {}},
    // b goes to Middle, now first of the stream with a station it holds.
    {"RenamedFirstInTheStreamsOrder", [](ReachLayout& t) { return t.changed("Middle", named("Annex")); },
     {"Lower", "Middle"}},
    {"RenamedKeepingItsPlaceInTheStreamsOrder", [](ReachLayout& t) { return t.changed("Middle", named("Mill")); }, {}},
    {"RenamedInTheCaseOfItsLettersAlone", [](ReachLayout& t) { return t.changed("Middle", named("MIDDLE")); }, {}},
    // c and d leave Middle for none; g, which names it, counts in Lower when named reaches come first.
    {"MovedToAnotherStream",
     [](ReachLayout& t) {
         return t.changed("Middle", [side = t.side](DamageReach& r) { EXPECT_EQ(r.setStreamId(side), 0); });
     },
     {"Lower", "Middle"}},
    // f, at no reach's station, goes to Annex while named reaches come last.
    {"AddedOnOneBankOverTwoReaches", [](ReachLayout& t) { return t.added("Annex", true, 50, 150, DamageReach::kRightBank); },
     {"Annex", "Far"}},
    {"AddedOverEveryReachOfTheStream",
     [](ReachLayout& t) { return t.added("Annex", true, 90, 520, DamageReach::kBothBanks); },
     {"Annex", "Lower", "Middle", "Upper", "Far"}},
    {"AddedOnTheOtherStream", [](ReachLayout& t) { return t.added("Annex", false, 0, 600, DamageReach::kBothBanks); },
     {"Annex", "Side Lower"}},
    {"AddedBeyondEveryOther", [](ReachLayout& t) { return t.added("Annex", true, 700, 800, DamageReach::kBothBanks); },
     {}},
    // c and d go to none; g, which names Middle, to Lower when named reaches come first.
    {"DeletedThatAStructureNames", [](ReachLayout& t) { return t.deleted("Middle"); }, {"Lower", "Middle"}},
    // h and f, which names Far, go to none.
    {"DeletedBeyondEveryOther", [](ReachLayout& t) { return t.deleted("Far"); }, {"Far"}},
};

class ReachesSharingStructures : public ReachLayout, public testing::WithParamInterface<SharedStructureCase> {};

}  // namespace

// A reach stored with other stations, bank, stream or name, added or deleted: the stage-damage
// functions computed for every reach whose set of structures it changes (taking the reaches
// structures name first or last), itself included, are marked at every plan and year; no other
// reach's are, and none for a store that moves no structure. The structures of the streams it
// touches are read once at most.
TEST_P(ReachesSharingStructures, AReachStoreMarksTheComputedFunctionsOfEveryReachWhoseStructuresItMoves)
{
    links.structurePlaceReads = 0;
    EXPECT_EQ(GetParam().store(*this), 0);
    EXPECT_EQ(marksMade(), marksOf(GetParam().marked));
    EXPECT_LE(links.structurePlaceReads, 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReachesSharingStructures, testing::ValuesIn(kSharedStructureCases),
                         [](const testing::TestParamInfo<SharedStructureCase>& c) {
                             return std::string(c.param.name);
                         });

// The reaches structures count in are the table's, in its STREAM REACH order, whatever order and
// filter another caller left the list in; the structures' calculated reach follows them. A reach
// stored is in them at once, in its new place.
TEST_F(ReachLayout, TheCountingReachesAreTheTablesWhateverOrderTheListIsLeftIn)
{
    const std::vector<int> inOrder = {ids["Far"], ids["Lower"], ids["Middle"], ids["Upper"], ids["Side Lower"]};
    for (int order = 0; order <= DamageReachList::kOrderStreamStation; ++order)
        for (int filter : {0, main, side}) {
            SCOPED_TRACE("order " + std::to_string(order) + ", filter " + std::to_string(filter));
            ASSERT_EQ(reaches->setOrder(order), 0);
            ASSERT_EQ(reaches->setStreamFilter(filter), 0);
            std::vector<int> counted;
            const std::shared_ptr<const CountingReaches> rule = reaches->countingReaches();
            for (const CountingReaches::Reach& r : rule->reaches()) counted.push_back(r.id);
            EXPECT_EQ(counted, inOrder);
            for (const StructurePlace& place : links.structures) {
                Structure s;
                s.setStreamIdRaw(place.streamId);
                s.setBankRaw(place.bank);
                ASSERT_EQ(s.setStation(place.station), 0);
                EXPECT_EQ(s.computeCalculatedReach(), reaches->countingReaches()->stationReach(place));
            }
            DamageReach found;
            EXPECT_EQ(reaches->findReachAtStation(main, DamageReach::kLeftBank, 100, found), 0);
            EXPECT_EQ(found.getId(), ids["Lower"]);
        }
    ASSERT_EQ(changed("Upper", named("Annex")), 0);
    EXPECT_EQ(reaches->countingReaches()->reaches().front().name, "Annex");
    EXPECT_EQ(reaches->countingReaches()->stationReach(main, DamageReach::kRightBank, 255), ids["Upper"]);
}

// A mark refused stops the store, the reach table left as it was; a delete the user answers no to
// marks nothing.
TEST_F(ReachLayout, AMarkRefusedStopsTheReachStoreWithNothingChanged)
{
    TestAssignManager& levees = addManager(AssignKind::Levee);
    ZbObjectDataLook levee;
    ASSERT_EQ(levee.setName("Ring levee"), 0);
    ASSERT_EQ(levees.assignAtKey(levee, planIds[0], yearIds[0], main, ids.at("Middle"), -1), 0);
    const std::vector<testsupport::WholeRecord> before = testsupport::readWholeRecords(*reaches);
    const int counter = nextIds->getCounter(NextIdCounter::Reach);

    host.queueAnswers({0});
    EXPECT_EQ(deleted("Middle"), kStatusReferenced);
    EXPECT_TRUE(links.computedStageDamageMarks.empty());

    links.computedStageDamageMarkFailure = kStatusFileError;
    const struct {
        const char* what;
        std::function<int()> store;
    } cases[] = {
        {"Lower's end moved into Upper",
         [&] { return changed("Lower", withStation(DamageReach::kEnding, 300)); }},
        {"Middle renamed", [&] { return changed("Middle", [](DamageReach& r) { EXPECT_EQ(r.setName("Annex"), 0); }); }},
        {"a reach added", [&] { return added("Annex", true, 90, 520, DamageReach::kBothBanks); }},
        {"Middle deleted, the question answered yes",
         [&] {
             host.queueAnswers({1});
             return deleted("Middle");
         }},
        {"Lower deleted, at which nothing is assigned", [&] { return deleted("Lower"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        links.computedStageDamageMarks.clear();
        EXPECT_EQ(c.store(), kStatusFileError);
        // The first refused mark is the last.
        EXPECT_EQ(links.computedStageDamageMarks.size(), 1u);
        EXPECT_EQ(testsupport::readWholeRecords(*reaches), before);
        EXPECT_EQ(lookupRecords(levees).size(), 1u);
        EXPECT_EQ(nextIds->getCounter(NextIdCounter::Reach), counter);
    }
}
