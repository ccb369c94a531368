// The one rule for the reach a structure counts in, on layouts of reaches given in the order they
// were added: overlapping reaches in either name order, touching ends, a name that sorts before an
// older neighbour, one-bank reaches, reaches that count nothing, and the reach a structure names
// taken first or last.

#include "CountingReaches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The stream numbers tell the two streams apart: a reach holds only structures of its own stream.
// The layouts also give one reach stream 0, and that reach counts nothing.
constexpr int kMain = 1;
constexpr int kSide = 2;
// A one-bank reach holds only structures on that bank, while a kBoth reach holds either bank. A
// structure marked kBoth, or with the unset bank -1, fits only a kBoth reach.
constexpr int kLeft = 0, kRight = 1, kBoth = 2;

// Any stream other than kMain gets the stream name "Side", even stream 0, so it is the number that
// marks a reach as having no stream.
CountingReaches::Reach reach(int id, const char* name, double begin, double end, int bank = kBoth, int stream = kMain)
{
    return {id, stream, bank, begin, end, name, stream == kMain ? "Main" : "Side"};
}

// The last two ids differ only where a structure names a usable reach other than the one at its
// station: station 50 in Lower (1) but naming Upper (2) gives 1 with named reaches last and 2 with
// them first.
struct Placed {
    const char* what;
    StructurePlace place;
    int station;  // the station reach's id, -1 none
    int sidLast;  // counted in, named reaches last (SIDREACHES 0)
    int sidFirst; // counted in, named reaches first (SIDREACHES 1)
};

struct Layout {
    const char* name;
    std::vector<CountingReaches::Reach> added;  // in the order they were added
    std::vector<const char*> order;             // the reaches that count, in their order
    std::vector<Placed> structures;
};

// The argument order differs from the field order of StructurePlace. A named value of -1 means
// that the structure names no reach.
StructurePlace at(int bank, double station, int named = -1, int stream = kMain)
{
    return {-1, stream, bank, station, named};
}

// Both ends of a reach belong to it, and the first reach in order wins where several hold the
// station: 100 lies in Lower (0 to 100) and Upper (100 to 200) and goes to Lower, but to Kupper
// once Upper has that name. A named reach is passed over when it has no name, lies on another
// stream or is not in the study.
const Layout kLayouts[] = {
    {"overlapping, the older first by name",
     {reach(1, "Lower", 0, 100), reach(2, "Upper", 50, 150)},
     {"Lower", "Upper"},
     {{"in both", at(kLeft, 75), 1, 1, 1}, {"in the younger alone", at(kRight, 120), 2, 2, 2}}},
    {"overlapping, the younger first by name",
     {reach(1, "Lower", 0, 100), reach(2, "Annex", 50, 150)},
     {"Annex", "Lower"},
     {{"in both", at(kLeft, 75), 2, 2, 2}, {"in the older alone", at(kRight, 20), 1, 1, 1}}},
    {"touching ends",
     {reach(1, "Lower", 0, 100), reach(2, "Upper", 100, 200)},
     {"Lower", "Upper"},
     {{"at the shared end", at(kBoth, 100), 1, 1, 1},
      {"at the first end", at(kLeft, 0), 1, 1, 1},
      {"at the last end", at(kLeft, 200), 2, 2, 2},
      {"past the last end", at(kLeft, 200.001), -1, -1, -1}}},
    {"touching ends, the upper renamed to come first",
     {reach(1, "Lower", 0, 100), reach(2, "Kupper", 100, 200)},
     {"Kupper", "Lower"},
     {{"at the shared end", at(kBoth, 100), 2, 2, 2}}},
    {"a name in small letters orders as in capitals",
     {reach(1, "Banner", 0, 100), reach(2, "annex", 0, 100)},
     {"annex", "Banner"},
     {{"in both", at(kLeft, 50), 2, 2, 2}}},
    {"one-bank reaches",
     {reach(1, "Left", 0, 100, kLeft), reach(2, "Right", 0, 100, kRight), reach(3, "Wide", 0, 200, kBoth)},
     {"Left", "Right", "Wide"},
     {{"left bank", at(kLeft, 50), 1, 1, 1},
      {"right bank", at(kRight, 50), 2, 2, 2},
      {"both banks: only a reach of both banks holds it", at(kBoth, 50), 3, 3, 3},
      {"an unset bank: only a reach of both banks holds it", at(-1, 50), 3, 3, 3}}},
    {"reaches that count nothing",
     {reach(1, "", 0, 100), reach(0, "New", 0, 100), reach(3, "Orphan", 0, 100, kBoth, 0), reach(4, "Kept", 0, 100)},
     {"Kept"},
     {{"in all four", at(kLeft, 50), 4, 4, 4},
      {"an unset station", at(kLeft, -901.0), -1, -1, -1},
      {"named: a reach without a name", at(kLeft, 150, 1), -1, -1, -1}}},
    {"a named reach",
     {reach(1, "Lower", 0, 100), reach(2, "Upper", 100, 200), reach(3, "Side", 0, 300, kBoth, kSide)},
     {"Lower", "Upper", "Side"},
     {{"named where its station lies", at(kLeft, 50, 1), 1, 1, 1},
      {"named elsewhere on its stream", at(kLeft, 50, 2), 1, 1, 2},
      {"named, no reach at its station", at(kLeft, 250, 2), -1, 2, 2},
      {"named, an unset station", at(kLeft, -901.0, 2), -1, 2, 2},
      {"named on another stream", at(kLeft, 50, 3), 1, 1, 1},
      {"named, a reach the study lacks", at(kLeft, 50, 9), 1, 1, 1},
      {"of the other stream", at(kRight, 50, -1, kSide), 3, 3, 3}}},
};

class CountingReachLayouts : public testing::TestWithParam<Layout> {};

}  // namespace

TEST_P(CountingReachLayouts, EachStructureCountsInTheReachTheRuleGives)
{
    const Layout& layout = GetParam();
    const CountingReaches reaches(layout.added);
    std::vector<std::string> order;
    for (const CountingReaches::Reach& r : reaches.reaches()) order.push_back(r.name);
    // Reaches that count nothing must be absent here, not just sorted last. The stream orders
    // before the name: Upper on Main precedes Side on the other stream, though S sorts before U.
    EXPECT_EQ(order, std::vector<std::string>(layout.order.begin(), layout.order.end()));
    // The same reaches added in the other order place every structure alike.
    const CountingReaches reversed(std::vector<CountingReaches::Reach>(layout.added.rbegin(), layout.added.rend()));
    for (const Placed& s : layout.structures) {
        SCOPED_TRACE(s.what);
        for (const CountingReaches* r : {&reaches, &reversed}) {
            EXPECT_EQ(r->stationReach(s.place), s.station);
            EXPECT_EQ(r->countedReach(s.place, false), s.sidLast);
            EXPECT_EQ(r->countedReach(s.place, true), s.sidFirst);
            // The expected set is built from the three expected ids, leaving out -1 and repeats:
            // 1, 1, 2 gives {1, 2}, -1, 2, 2 gives {2}, and three times -1 gives an empty set.
            std::vector<int> either;
            for (int id : {s.station, s.sidLast, s.sidFirst})
                if (id > 0 && std::find(either.begin(), either.end(), id) == either.end()) either.push_back(id);
            // Sorting both sides leaves the order of the returned ids open, but an id returned
            // twice still fails, since the expected list has no repeats.
            std::vector<int> counted = r->reachesCountedIn(s.place);
            std::sort(counted.begin(), counted.end());
            std::sort(either.begin(), either.end());
            EXPECT_EQ(counted, either);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CountingReachLayouts, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& c) {
                             // GoogleTest does not accept spaces or punctuation in a parameter's
                             // name, so only letters and digits are kept. Layout names must
                             // therefore still differ once the rest is dropped.
                             std::string name;
                             for (const char* letter = c.param.name; *letter; ++letter)
                                 if (std::isalnum(static_cast<unsigned char>(*letter))) name += *letter;
                             return name;
                         });

// A reach stored (over the one of its id, or added) or deleted: the reaches as they will count.
TEST(CountingReaches, AReachStoredOrDeletedTakesItsPlaceInTheOrder)
{
    const CountingReaches reaches({reach(1, "Lower", 0, 100), reach(2, "Upper", 100, 200)});
    const StructurePlace shared = at(kLeft, 100);
    EXPECT_EQ(reaches.stationReach(shared), 1);
    // Id 2 is already stored, so this replaces Upper; Kupper sorts before Lower and takes the
    // shared end at 100. Zupper in the next check sorts after Lower and loses it again.
    EXPECT_EQ(reaches.withReach(reach(2, "Kupper", 100, 200)).stationReach(shared), 2);
    EXPECT_EQ(reaches.withReach(reach(2, "Zupper", 100, 200)).stationReach(shared), 1);
    EXPECT_EQ(reaches.withReach(reach(3, "Annex", 90, 110)).stationReach(shared), 3);
    // Storing a blank name over Lower takes it out of the count, so the shared end falls to Upper,
    // just as when Lower is deleted.
    EXPECT_EQ(reaches.withReach(reach(1, "", 0, 100)).stationReach(shared), 2);
    EXPECT_EQ(reaches.withoutReach(1).stationReach(shared), 2);
    EXPECT_EQ(reaches.withoutReach(1).find(1), nullptr);
    // The original set must still hold Upper after the calls above, which return changed sets and
    // leave this one alone. The assertion stops the test before a null result is dereferenced.
    ASSERT_NE(reaches.find(2), nullptr);
    EXPECT_EQ(reaches.find(2)->name, "Upper");
    // The number is right-aligned in 10 characters, so that 2 sorts before 12 as text, and the
    // name is put in capitals and padded to 32.
    EXPECT_EQ(CountingReaches::orderKey(12, "abc"), "        12ABC" + std::string(29, ' '));
}
