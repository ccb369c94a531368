// The note wspget writes into a function it builds: written with the damage reach and its index
// station, read back in both its forms (with them, and as an older wspget wrote it without them),
// and the cause a line gives for a marked function: the index station moved (from, to), the
// profile set, the reach it was built at gone, or either where the note cannot tell.

#include "FrequencyFunction.h"
#include "ProfileBuildNote.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace assigntest;

namespace {

constexpr const char* kOldNote = "Built by wspget from the profile set of plan \"Without\", year \"2030\", stream "
                                 "\"Main (ids 9)\" (ids 1, 2, 3) with EquivRecLen 60, OrdRating 5, ErrOrdRating 0.25.";

class ProfileBuildNoteTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        plan = addPlan("Without");
        year = addYear(2030);
        stream = addStream("Main");
        upper = addReach("Upper", stream, 0.0, 500.125, 900.0);
        side = addStream("Side");
        lane = addReach("Lane", side, 0.0, 300.0, 600.0);
    }

    // The note of the profile set built at Upper, with its index station as the study holds it.
    static ProfileBuildNote builtAtUpper()
    {
        return ProfileBuildNote::forProfileSetAt("Without", "2030", "Main", "Upper");
    }

    // The line of a frequency function with the note assigned at Upper (at Lane of stream Side,
    // where it is shared there), marked out of date.
    std::string describe(const ProfileBuildNote& note, bool atLane = false) const
    {
        OutOfDateBuiltFunction built;
        built.note = note;
        built.name = "W30U";
        built.planId = plan;
        built.yearId = year;
        built.streamId = atLane ? side : stream;
        built.reachId = atLane ? lane : upper;
        built.planName = "Without";
        built.yearName = "2030";
        built.streamName = atLane ? "Side" : "Main";
        built.reachName = atLane ? "Lane" : "Upper";
        return built.describe();
    }
    // Why the export leaves a marked function with the note out.
    static std::string leftOut(const ProfileBuildNote& note)
    {
        FrequencyFunction function;
        function.setMetaData(note.text());
        function.setValidity(0);
        function.setOutOfDate(1);
        return builtOutOfDateLeftOut(function).value_or("");
    }

    int plan = -1, year = -1, stream = -1, upper = -1, side = -1, lane = -1;
};

// Both forms read, the names with their own parentheses and quotes kept; the reach and station go
// after the sentence the older form ends with, so that it reads as before with them after it.
TEST_F(ProfileBuildNoteTest, NotesOfEitherFormRead)
{
    const std::optional<ProfileBuildNote> old = ProfileBuildNote::parse(kOldNote);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->streamName, "Main (ids 9)");
    EXPECT_EQ(old->streamId, 3);
    EXPECT_EQ(old->equivRecLen, 60);
    EXPECT_EQ(old->ordRating, 5);
    EXPECT_EQ(old->errOrdRating, 0.25);
    EXPECT_EQ(old->reachId, -1);
    EXPECT_FALSE(old->indexStation.has_value());
    // An older note written again is the same text.
    EXPECT_EQ(old->text(), kOldNote);

    const ProfileBuildNote built = builtAtUpper();
    EXPECT_EQ(built.planId, plan);
    EXPECT_EQ(built.reachId, upper);
    ASSERT_TRUE(built.indexStation.has_value());
    EXPECT_EQ(*built.indexStation, 500.125);
    const std::string text = built.text();
    EXPECT_EQ(text.substr(text.find("ErrOrdRating")),
              "ErrOrdRating 0.5. Reach id " + std::to_string(upper) + ", index station 500.125.");
    const std::optional<ProfileBuildNote> read = ProfileBuildNote::parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->reachId, upper);
    EXPECT_EQ(read->indexStation, built.indexStation);
    EXPECT_EQ(read->text(), text);
    // The older form's fields read alike with the station after them.
    const std::optional<ProfileBuildNote> both =
        ProfileBuildNote::parse(std::string(kOldNote) + " Reach id 4, index station -12.5.");
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->errOrdRating, 0.25);
    EXPECT_EQ(both->streamName, "Main (ids 9)");
    EXPECT_EQ(both->reachId, 4);
    EXPECT_EQ(both->indexStation, -12.5);

    // A tail that is no reach and station leaves the note without them.
    for (const char* tail : {" Reach id x, index station 5.", " Reach id 4, index station five.", " Notes."}) {
        SCOPED_TRACE(tail);
        const std::optional<ProfileBuildNote> other = ProfileBuildNote::parse(std::string(kOldNote) + tail);
        ASSERT_TRUE(other.has_value());
        EXPECT_EQ(other->reachId, -1);
        EXPECT_FALSE(other->indexStation.has_value());
    }
    // A reach the study does not have gives no reach to keep.
    EXPECT_EQ(ProfileBuildNote::forProfileSetAt("Without", "2030", "Main", "Nowhere").reachId, -1);
}

// The station the note keeps against the reach's now: moved gives from and to; the same gives the
// profile set; a note whose reach is gone names that reach by its stream and station, and no wspget
// run for it; a note without them gives either, named both in the line of a computation and in the
// export's, the reach met named only where the function may have been built there.
TEST_F(ProfileBuildNoteTest, TheLinesNameTheCauseTheNoteAndTheReachTell)
{
    const std::string head = "The frequency function \"W30U\" of the plan Without, year 2030, reach Upper is out of "
                             "date: wspget built it ";
    const std::string fromTheSet = "from the profile set of plan Without, year 2030, stream Main, and ";
    const std::string readBack = ", and read back it would be a function of your own that wspget no longer builds "
                                 "again; run wspget for its plan and year to build it from the profiles as they are";
    ProfileBuildNote moved = builtAtUpper();
    moved.indexStation = 400.0;
    ProfileBuildNote gone = builtAtUpper();
    gone.reachId = lane + 10;
    // As an older wspget wrote it.
    ProfileBuildNote old = builtAtUpper();
    old.reachId = -1;
    old.indexStation.reset();
    ASSERT_EQ(old.text().find("Reach id"), std::string::npos);
    struct Case {
        const char* what;
        ProfileBuildNote note;
        ProfileBuildNote::Cause::Kind kind;
        std::string line, export_;
        bool atLane = false;
    };
    const std::string setChanged = "a profile set was stored, assigned or removed there since";
    const std::string eitherExport =
        "it is out of date: wspget built it from a profile set that was stored, assigned or removed since, or at an "
        "index station of its reach that moved since (its note, from an older wspget, does not tell which)" +
        readBack;
    const Case cases[] = {
        {"the station as the reach holds it", builtAtUpper(), ProfileBuildNote::Cause::ProfileSet,
         head + fromTheSet + setChanged + ".",
         "it is out of date: wspget built it from a profile set that was stored, assigned or removed since" +
             readBack},
        {"the station moved", moved, ProfileBuildNote::Cause::StationMoved,
         head + fromTheSet + "the index station of reach Upper moved from 400 to 500.125 since.",
         "it is out of date: wspget built it at the index station 400 of reach Upper, which moved to 500.125 since" +
             readBack},
        {"a note without the station", old, ProfileBuildNote::Cause::Either,
         head + fromTheSet + setChanged +
             ", or the index station of reach Upper moved (the function's note, from an older wspget, does not tell "
             "which).",
         eitherExport},
        {"a note without the station met at a reach of another stream", old, ProfileBuildNote::Cause::Either,
         "The frequency function \"W30U\" of the plan Without, year 2030, reach Lane is out of date: wspget built it " +
             fromTheSet + setChanged + ".",
         eitherExport, true},
        {"the reach gone", gone, ProfileBuildNote::Cause::ReachGone,
         head + "for a reach the study no longer holds (the reach of stream Main at index station 500.125 was "
                "deleted) from the profile set of plan Without, year 2030, stream Main, and " + setChanged + ".",
         "it is out of date: wspget built it for a reach the study no longer holds (the reach of stream Main at index "
         "station 500.125 was deleted) from a profile set that was stored, assigned or removed since, and read back it "
         "would be a function of your own built from the old profiles; no wspget run builds it again: give each key "
         "that uses it another function (the one wspget of that key's plan and year builds there, where it builds "
         "one, else one of your own)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.note.cause().kind, c.kind);
        EXPECT_EQ(c.note.reachGone(), c.kind == ProfileBuildNote::Cause::ReachGone);
        EXPECT_EQ(describe(c.note, c.atLane), c.line);
        EXPECT_EQ(leftOut(c.note), c.export_);
    }
}

}  // namespace
