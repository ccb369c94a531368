#pragma once
// The note wspget writes into the "META DATA" memo of each frequency and stage-discharge function
// it builds from a profile set: the plan, year and stream of the set and the three values it built
// with. A profile set stored, assigned or unassigned at that plan, year and stream marks every
// function whose note names them out of date, wherever it is assigned; every other store of such a
// function (an editor's, the import's, a copy) clears the note, for the function is then the
// user's own. wspget also keeps the damage reach it built at and that reach's index station then,
// by number alone after the sentence a note without them ends with, so that a reader of either form
// reads both. One line, e.g.
//
//     Built by wspget from the profile set of plan "Without", year "2030", stream "Mill Creek" (ids 1, 2, 3) with EquivRecLen 50, OrdRating 7, ErrOrdRating 0.5. Reach id 4, index station 1250.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProfileBuildNote {
    static constexpr int kDefaultRecordLength = 50;
    static constexpr int kDefaultRatingOrdinate = 7;
    static constexpr double kDefaultRatingError = 0.5;

    int planId = -1;
    int yearId = -1;
    int streamId = -1;
    std::string planName;
    std::string yearName;
    std::string streamName;
    int equivRecLen = kDefaultRecordLength;
    int ordRating = kDefaultRatingOrdinate;
    double errOrdRating = kDefaultRatingError;
    // The damage reach it was built at and the reach's index station then; none in a note wspget
    // wrote before it kept them.
    int reachId = -1;
    std::optional<double> indexStation;

    // The note of the profile set of the plan, year and stream of the open study (their ids and
    // names), with the default values.
    static ProfileBuildNote forProfileSet(std::string_view plan, std::string_view year, std::string_view stream);
    // The same built at the damage reach of the stream: with the reach's id and its index station
    // as the open study holds them.
    static ProfileBuildNote forProfileSetAt(std::string_view plan, std::string_view year, std::string_view stream,
                                            std::string_view reach);

    std::string text() const;
    // The note a memo holds; none when it holds another text (a user's, or nothing).
    static std::optional<ProfileBuildNote> parse(std::string_view metaData);
    static bool isNote(std::string_view metaData) { return parse(metaData).has_value(); }
    bool names(int plan, int year, int stream) const
    {
        return planId == plan && yearId == year && streamId == stream;
    }
    // The plan, year and stream of the profile set as the open study names them now, read by the
    // ids the note holds (a plan or stream renamed since); the note's names where an id names
    // nothing any more.
    struct Names {
        std::string plan, year, stream;
    };
    Names currentNames() const;
    // The optional arguments of the wspget command that builds the functions again: none when all
    // three are the defaults, else the three.
    std::vector<std::string> optionalArguments() const;

    // What made it out of date, as the open study tells: the index station of the reach it was
    // built at moved (from, to), where the reach's index station now differs from the note's;
    // else a change of its profile set; the reach it was built at is gone, where the open study
    // no longer holds the reach the note keeps (no wspget run builds it again); either, where
    // the note keeps no station (one an older wspget wrote).
    struct Cause {
        enum Kind { ProfileSet, StationMoved, ReachGone, Either };
        Kind kind = Either;
        std::string reachName;  // of the moved station
        double from = 0.0, to = 0.0;
    };
    Cause cause() const;
    // Whether the note keeps the reach it was built at and the open study no longer holds it.
    bool reachGone() const;
    // That reach named by what the note keeps: "a reach the study no longer holds (the reach of
    // stream Mill Creek at index station 1250 was deleted)".
    std::string goneReachText() const;
};

class ZbObjectData;

// The note of a function just read, with its flags as stored, when wspget built it and a change
// of its profile set has marked it out of date since (not valid, or out of date); none otherwise.
std::optional<ProfileBuildNote> outOfDateBuildNote(const ZbObjectData& function);

// Why the ASCII export leaves a function just read out: wspget built it and it is out of date, so
// that a study made from the file would take it as the user's own and never build it again; none
// when it is not such a function.
std::optional<std::string> builtOutOfDateLeftOut(const ZbObjectData& function);

// A frequency or stage-discharge function wspget built that is out of date, with the key a check
// met it at.
struct OutOfDateBuiltFunction {
    ProfileBuildNote note;
    bool frequency = true;  // else a stage-discharge function
    std::string name;
    int planId = -1, yearId = -1, streamId = -1, reachId = -1;
    std::string planName, yearName, streamName, reachName;

    // "frequency function" or "stage-discharge function".
    std::string kind() const;
    // The line of a check that met it: what it is, where, and why it is out of date.
    std::string describe() const;
};
