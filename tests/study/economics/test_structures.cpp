// Structures: initial state, setters with their codes and notices, the calculated reach and
// validation.

#include "structure_fixture.h"

#include <gtest/gtest.h>

namespace {

using structtest::EconomicFixture;

// Adds no members of its own: the study lists, the recording host and the add helpers come from
// EconomicFixture. Google Test builds a new fixture object for each test.
class StructureTest : public EconomicFixture {};

TEST_F(StructureTest, NewStructureDefaultsAndSetterRules)
{
    Structure s;
    EXPECT_EQ(s.getYearInPlace(), 1900);
    EXPECT_EQ(s.numberOfStructures, 1);
    for (char flag : s.autoFlags) EXPECT_EQ(flag, 1);
    s.setId(1);
    ASSERT_EQ(s.setName("House"), 0);
    // An id and a name alone do not make a complete record.
    EXPECT_EQ(s.validate(), kStatusRecordIncomplete);

    // After "1850" the year still reads 1900, the value a new structure has, while "2001" is taken
    // as given.
    s.setYearInPlaceText("1850");
    EXPECT_EQ(s.getYearInPlace(), 1900);
    s.setYearInPlaceText("2001");
    EXPECT_EQ(s.getYearInPlace(), 2001);

    // A long state is cut to two characters and still reports success, whereas an overlong street
    // or zip code is refused with a code.
    EXPECT_EQ(s.setState("Texas"), 0);
    EXPECT_EQ(s.getState(), "Te");
    EXPECT_EQ(s.setStreet(std::string(33, 'a')), kStatusInvalidArgument);
    EXPECT_EQ(s.setZipCode("12345-67890"), kStatusInvalidArgument);
    EXPECT_EQ(s.setZipCode("12345"), 0);

    // Empties the recorder, so that the exact list compared below holds only what the following
    // calls raise.
    host.clear();
    EXPECT_EQ(s.setBank(3), kStatusInvalidArgument);
    EXPECT_EQ(s.getBank(), -1);
    // An index out of range gives 27.0 and a notice here; the quiet getter gives 0.0 and adds
    // none. That is why four bad calls leave three notices, in call order.
    EXPECT_EQ(s.getValue(5), 27.0);
    EXPECT_EQ(s.getValueQuiet(5), 0.0);
    double e = 0;
    EXPECT_EQ(s.getElevation(7, e), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice),
              (std::vector<std::string>{"The bank has not been chosen properly (left bank, right bank, or both).",
                                        "A structure value is being referenced with an invalid identifier",
                                        "A structure elevation is being referenced with invalid identifier."}));
}

TEST_F(StructureTest, NamesResolveThroughTheStudyLists)
{
    const int stream = addStream("Creek");
    const int cat = addCategory("Residential");
    const int module = addModule("North");
    Structure s;
    EXPECT_EQ(s.setStreamByName("Creek"), 0);
    EXPECT_EQ(s.getStreamId(), stream);
    // A failed lookup also drops the stream set before, leaving -1, so the id has to be set again
    // before its name is read.
    EXPECT_EQ(s.setStreamByName("River"), kStatusUnknownStream);
    EXPECT_EQ(s.getStreamId(), -1);
    EXPECT_EQ(s.setStreamId(stream), 0);
    EXPECT_EQ(s.getStreamName(), "Creek");
    // The category was added as "Residential", so this match must ignore case.
    EXPECT_EQ(s.setCategoryByName("residential"), 0);
    EXPECT_EQ(s.getCategoryId(), cat);
    EXPECT_EQ(s.setCategoryId(99), kStatusUnknownCategory);
    EXPECT_EQ(s.getCategoryId(), -1);
    EXPECT_EQ(s.setModuleByName("North"), 0);
    EXPECT_EQ(s.getModuleId(), module);
    EXPECT_EQ(s.setModuleByName("South"), kStatusUnknownModule);
    EXPECT_EQ(s.setModuleId(module), 0);
    EXPECT_EQ(s.getModuleName(), "North");
    EXPECT_EQ(s.setModuleId(77), kStatusUnknownModule);
    EXPECT_EQ(s.getModuleId(), -1);
    // Before the base module is determined, id -1 answers "Base".
    EXPECT_EQ(s.getModuleName(), "Base");
}

TEST_F(StructureTest, CalculatedReachByStreamBankAndStation)
{
    const int a = addStream("A");
    const int b = addStream("B");
    // Bank 2 serves both banks. This reach and Left share station 10.0, and OtherStream covers all
    // of the non-negative stations tried, so a search that ignored the stream would find a reach
    // at 25.0.
    const int both = addReach("Both", a, 0.0, 5.0, 10.0, 2);
    const int left = addReach("Left", a, 10.0, 15.0, 20.0, 0);
    addReach("OtherStream", b, 0.0, 5.0, 100.0, 2);
    struct Case {
        int stream, bank;
        double station;
        int expected;
    };
    const Case cases[] = {
        {a, 0, 5.0, both}, {a, 1, 0.0, both}, {a, 0, 10.0, both},  // the first reach holding the station
        {a, 0, 15.0, left}, {a, 1, 15.0, -1},  {a, 2, 15.0, -1},    // a left-bank reach serves bank 0 only
        {a, 0, -901.0, -1}, {-1, 0, 5.0, -1},  {a, 0, 25.0, -1},
    };
    for (const Case& c : cases) {
        Structure s;
        // The raw setters put in values such as stream -1 as they are, without a status to check.
        s.setStreamIdRaw(c.stream);
        s.setBankRaw(c.bank);
        ASSERT_EQ(s.setStation(c.station), 0);
        EXPECT_EQ(s.computeCalculatedReach(), c.expected) << c.stream << " " << c.bank << " " << c.station;
    }
    Structure s;
    // Reach id -901 is accepted and reads back as -1.
    EXPECT_EQ(s.setCalculatedReachId(-901), 0);
    EXPECT_EQ(s.getCalculatedReachId(), -1);
    EXPECT_EQ(s.setCalculatedReachId(left), 0);
    // Unlike a failed stream, category or module id, an unknown reach id leaves the earlier reach
    // in place.
    EXPECT_EQ(s.setCalculatedReachId(555), kStatusNotFound);
    EXPECT_EQ(s.getCalculatedReachId(), left);
    EXPECT_EQ(s.setUserReachByNames("A", "Left"), 0);
    EXPECT_EQ(s.getUserReachId(), left);
    // The reach is looked up within the named stream: Left lies on A, so the pair with B is
    // refused.
    EXPECT_EQ(s.setUserReachByNames("B", "Left"), kStatusInvalidArgument);
}

TEST_F(StructureTest, ValidationSteps)
{
    REQUIRE_OCCUPANCY_TABLE();
    const int stream = addStream("A");
    const int cat = addCategory("Residential");
    const int module = addModule("M");
    const int ordinary = addType("Ranch", cat);
    const int direct = addType("", cat, 1);
    // Has a category but no content ratio, so a structure of this type must bring its own content
    // value.
    DamageFunction noRatio;
    ASSERT_EQ(noRatio.setName("NoRatio"), 0);
    noRatio.setCategoryId(cat);
    ASSERT_EQ(types->addDamageFunction(noRatio), 0);

    // Builds a structure complete but for what the given type demands, so a case can change one
    // thing and see its effect on validate.
    auto base = [&](int type) {
        Structure s = makeStructure("S", stream, cat, type, module);
        s.setId(1);
        return s;
    };
    Structure s = base(ordinary);
    EXPECT_EQ(s.validate(), 0);
    // The setter accepts -901, but validation then counts the value as not given.
    ASSERT_EQ(s.setValue(Structure::kStructureValue, -901.0), 0);
    EXPECT_EQ(s.validate(), kStatusRecordIncomplete);
    Structure d = base(direct);
    ASSERT_EQ(d.setValue(Structure::kStructureValue, -901.0), 0);
    EXPECT_EQ(d.validate(), 0);  // a direct-dollar type needs no values
    Structure r = base(noRatio.getId());
    EXPECT_EQ(r.validate(), kStatusRecordIncomplete);  // no content value and no content ratio
    ASSERT_EQ(r.setValue(Structure::kContentValue, 10.0), 0);
    EXPECT_EQ(r.validate(), 0);

    Structure f = base(ordinary);
    // With no foundation height, a first floor elevation of 101.0 is not enough by itself; the
    // record passes only once the first floor flag is 1.
    ASSERT_EQ(f.setElevation(Structure::kFoundationHeight, -901.0), 0);
    ASSERT_EQ(f.setElevation(Structure::kFirstFloor, 101.0), 0);
    EXPECT_EQ(f.validate(), kStatusRecordIncomplete);
    f.setFirstFloorFlag(1);
    EXPECT_EQ(f.validate(), 0);

    Structure b = base(ordinary);
    // The raw setter lets in bank 3, which setBank refuses. Validation tells a wrong bank (3,
    // invalid record) from one not chosen (-1, incomplete).
    b.setBankRaw(3);
    EXPECT_EQ(b.validate(), kStatusInvalidRecord);
    b.setBankRaw(-1);
    EXPECT_EQ(b.validate(), kStatusRecordIncomplete);
    // No type was added under this id, which has its own code rather than counting as incomplete.
    Structure u = base(4711);
    EXPECT_EQ(u.validate(), kStatusUnknownDamageFunction);
}

}  // namespace
