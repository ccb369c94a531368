/*
 * Turns the ids, names and build values of a profile set into one line of text, reads such a line
 * back, and explains from it why a function is out of date. text() writes what parse() takes
 * apart, so the two must change together. cause() compares the reach and station kept in the note
 * with what the open study holds now, and the export and check messages at the end choose their
 * wording from its answer.
 */
#include "ProfileBuildNote.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "LookupKey.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "StudyLists.h"
#include "TextUtil.h"
#include "ZbObjectData.h"

#include <cstdio>

namespace {

// parse() looks for the first three of these phrases letter by letter, blanks included, and
// repeats the station phrase in its own sscanf format. A changed phrase would make the memos
// already stored unreadable as notes, and outOfDateBuildNote() would then return none for their
// functions.
constexpr std::string_view kHead = "Built by wspget from the profile set of plan ";
constexpr std::string_view kTail = " (ids ";
constexpr std::string_view kReachPart = " Reach id ";
constexpr std::string_view kStationPart = ", index station ";

// The current name of a list entry of the id; the one given when the list has no such entry.
std::string currentName(StudyList list, int id, const std::string& given)
{
    // An id below 1, such as the -1 a fresh note starts with, names no entry, so the list is not
    // asked.
    if (id < 1) return given;
    const std::string name = trimmedTrailingBlanks(studyNameById(list, id));
    return name.empty() ? given : name;
}

// A number that ends a sentence ("0.5."): its value; none when the text is no such number.
std::optional<double> sentenceNumber(std::string value)
{
    // The last dot belongs to the sentence, not the number: "0.5." loses it and reads as 0.5,
    // while "0.5" alone is refused. Empty text is tested first because back() needs a character.
    if (value.empty() || value.back() != '.') return std::nullopt;
    value.pop_back();
    const numconv::Reading reading = numconv::readDouble(value);
    if (!reading.complete()) return std::nullopt;
    return reading.value;
}

}  // namespace

ProfileBuildNote ProfileBuildNote::forProfileSet(std::string_view plan, std::string_view year, std::string_view stream)
{
    LookupKey key;
    key.setNames(plan, year, stream, "", "");
    // The three build values keep their defaults here; a caller that built with others sets them
    // before text().
    ProfileBuildNote note;
    note.planId = key.getPlanId();
    note.yearId = key.getYearId();
    note.streamId = key.getStreamId();
    note.planName = plan;
    note.yearName = year;
    note.streamName = stream;
    return note;
}

ProfileBuildNote ProfileBuildNote::forProfileSetAt(std::string_view plan, std::string_view year,
                                                   std::string_view stream, std::string_view reach)
{
    ProfileBuildNote note = forProfileSet(plan, year, stream);
    LookupKey key;
    key.setNames(plan, year, stream, reach, "");
    DamageReachList* reaches = studyLinks().reachList();
    DamageReach built;
    // Id and station are set together or not at all. Without a reach list, an id above 0 or a good
    // read, the note stays one of the profile set alone, and text() leaves the reach sentence out.
    if (reaches && key.getReachId() > 0 && reaches->readById(key.getReachId(), built) == 0) {
        note.reachId = key.getReachId();
        note.indexStation = built.getStation(DamageReach::kIndex);
    }
    return note;
}

std::string ProfileBuildNote::text() const
{
    // The names go in as they are, which is why parse() finds them by the phrases around them.
    std::string line = std::string(kHead) + "\"" + planName + "\", year \"" + yearName + "\", stream \"" +
                       streamName + "\"" + std::string(kTail) + std::to_string(planId) + ", " +
                       std::to_string(yearId) + ", " + std::to_string(streamId) + ") with EquivRecLen " +
                       std::to_string(equivRecLen) + ", OrdRating " + std::to_string(ordRating) + ", ErrOrdRating " +
                       numconv::shortest(errOrdRating) + ".";
    // Numbers alone after the last sentence: a reader of the note without them reads it as before.
    if (reachId > 0 && indexStation)
        line += std::string(kReachPart) + std::to_string(reachId) + std::string(kStationPart) +
                numconv::shortest(*indexStation) + ".";
    return line;
}

std::optional<ProfileBuildNote> ProfileBuildNote::parse(std::string_view metaData)
{
    // substr() of a shorter or empty memo gives just what there is, so the comparison fails
    // without a length test.
    if (metaData.substr(0, kHead.size()) != kHead) return std::nullopt;
    // The names are the user's and may hold anything; the ids and values follow the last "(ids ".
    const std::size_t tail = metaData.rfind(kTail);
    if (tail == std::string_view::npos) return std::nullopt;
    // A string of its own, since sscanf needs a terminating null and a string_view does not
    // promise one.
    const std::string numbers(metaData.substr(tail + kTail.size()));
    ProfileBuildNote note;
    // Room for 63 characters and the null; the width in %63s must stay one below this size.
    char error[64] = {};
    // %n stores the count of characters read and is not counted as a conversion, so a full match
    // returns 6. In the example of the header it stops right after "0.5.", and the rest begins
    // with the blank before "Reach".
    int read = 0;
    // Whole numbers alone go through sscanf, which reads them alike in every locale.
    if (std::sscanf(numbers.c_str(), "%d, %d, %d) with EquivRecLen %d, OrdRating %d, ErrOrdRating %63s%n",
                    &note.planId, &note.yearId, &note.streamId, &note.equivRecLen, &note.ordRating, error,
                    &read) != 6)
        return std::nullopt;
    // %63s reads up to the next blank, so the text still carries the sentence's dot.
    const std::optional<double> errorValue = sentenceNumber(error);
    if (!errorValue) return std::nullopt;
    note.errOrdRating = *errorValue;
    // The reach and its index station, where wspget kept them; a note without them reads all the same.
    const std::string rest = numbers.substr(static_cast<std::size_t>(read));
    // Locals first: sscanf may read the id and then fail on the station, and the note must hold
    // both or neither.
    int reachId = -1;
    char station[64] = {};
    if (rest.substr(0, kReachPart.size()) == kReachPart &&
        std::sscanf(rest.c_str() + kReachPart.size(), "%d, index station %63s", &reachId, station) == 2)
        if (const std::optional<double> value = sentenceNumber(station); value && reachId > 0) {
            note.reachId = reachId;
            note.indexStation = value;
        }
    // The names as written: between the quotes of the head.
    const std::string head(metaData.substr(kHead.size(), tail - kHead.size()));
    // The year phrase is 9 characters long, the stream phrase 11. In "Without", year "2030",
    // stream "Mill Creek" they start at 8 and 21, so the plan is 7 characters from 1, the year 4
    // from 17 and the stream 10 from 32. The 12 is the stream phrase and the closing quote.
    const std::size_t year = head.find("\", year \"");
    const std::size_t stream = head.rfind("\", stream \"");
    // Names that do not split this way stay empty, and the note is returned with its ids and
    // values all the same.
    if (head.size() >= 2 && head.front() == '"' && head.back() == '"' && year != std::string::npos &&
        stream != std::string::npos && stream > year) {
        note.planName = head.substr(1, year - 1);
        note.yearName = head.substr(year + 9, stream - year - 9);
        note.streamName = head.substr(stream + 11, head.size() - stream - 12);
    }
    return note;
}

ProfileBuildNote::Names ProfileBuildNote::currentNames() const
{
    return {currentName(StudyList::Plan, planId, planName), currentName(StudyList::Year, yearId, yearName),
            currentName(StudyList::Stream, streamId, streamName)};
}

std::vector<std::string> ProfileBuildNote::optionalArguments() const
{
    // One changed value brings all three along: 50, 9 and 0.5 give "50", "9", "0.5".
    if (equivRecLen == kDefaultRecordLength && ordRating == kDefaultRatingOrdinate &&
        errOrdRating == kDefaultRatingError)
        return {};
    return {std::to_string(equivRecLen), std::to_string(ordRating), numconv::shortest(errOrdRating)};
}

ProfileBuildNote::Cause ProfileBuildNote::cause() const
{
    Cause cause;
    DamageReachList* reaches = studyLinks().reachList();
    DamageReach reach;
    // The kind stays Either as long as there is nothing to compare with.
    if (!indexStation || reachId < 1 || !reaches) return cause;
    // A reach id is never given again: one the list no longer finds was deleted.
    if (const int read = reaches->readById(reachId, reach); read != 0) {
        // Only a definite "not found" counts as a deletion. Another read failure tells nothing
        // about the reach, so the cause stays Either.
        if (read == kStatusNotFound) cause.kind = Cause::ReachGone;
        return cause;
    }
    const double now = reach.getStation(DamageReach::kIndex);
    // The comparison is exact, so it needs the station to come through text() and parse()
    // unchanged.
    if (now == *indexStation) {
        cause.kind = Cause::ProfileSet;
        return cause;
    }
    cause.kind = Cause::StationMoved;
    // The name the reach has now, as the note keeps only its id.
    cause.reachName = trimmedTrailingBlanks(reach.getName());
    cause.from = *indexStation;
    cause.to = now;
    return cause;
}

bool ProfileBuildNote::reachGone() const { return cause().kind == Cause::ReachGone; }

std::string ProfileBuildNote::goneReachText() const
{
    // With no reach name in the note, stream and station have to describe the reach. value_or()
    // matters only for a direct call, since cause() reports ReachGone only for a note that has a
    // station.
    return "a reach the study no longer holds (the reach of stream " + currentNames().stream + " at index station " +
           numconv::shortest(indexStation.value_or(0.0)) + " was deleted)";
}

std::optional<ProfileBuildNote> outOfDateBuildNote(const ZbObjectData& function)
{
    // Either flag is enough: a function that is not valid is looked at even when it is not marked
    // out of date.
    if (function.getValidity() != 0 && function.getOutOfDate() == 0) return std::nullopt;
    return ProfileBuildNote::parse(function.getMetaData());
}

std::optional<std::string> builtOutOfDateLeftOut(const ZbObjectData& function)
{
    const std::optional<ProfileBuildNote> note = outOfDateBuildNote(function);
    if (!note) return std::nullopt;
    const ProfileBuildNote::Cause cause = note->cause();
    // No wspget run builds it again: what each key that uses it can have in its place.
    if (cause.kind == ProfileBuildNote::Cause::ReachGone)
        return "it is out of date: wspget built it for " + note->goneReachText() +
               " from a profile set that was stored, assigned or removed since, and read back it would be a function "
               "of your own built from the old profiles; no wspget run builds it again: give each key that uses it "
               "another function (the one wspget of that key's plan and year builds there, where it builds one, else "
               "one of your own)";
    const std::string why =
        cause.kind == ProfileBuildNote::Cause::StationMoved
            ? "wspget built it at the index station " + numconv::shortest(cause.from) + " of reach " +
                  cause.reachName + ", which moved to " + numconv::shortest(cause.to) + " since"
        : cause.kind == ProfileBuildNote::Cause::ProfileSet
            ? "wspget built it from a profile set that was stored, assigned or removed since"
            : "wspget built it from a profile set that was stored, assigned or removed since, or at an index "
              "station of its reach that moved since (its note, from an older wspget, does not tell which)";
    // The text ends without a full stop, so that it can stand inside a longer sentence.
    return "it is out of date: " + why +
           ", and read back it would be a function of your own that wspget no longer builds again; run wspget for "
           "its plan and year to build it from the profiles as they are";
}

std::string OutOfDateBuiltFunction::kind() const
{
    return frequency ? "frequency function" : "stage-discharge function";
}

std::string OutOfDateBuiltFunction::describe() const
{
    // These names are of the profile set; planName, yearName and reachName are of the key the
    // function was met at, which may belong to another plan.
    const ProfileBuildNote::Names set = note.currentNames();
    const ProfileBuildNote::Cause cause = note.cause();
    const std::string head = "The " + kind() + " \"" + name + "\" of the plan " + planName + ", year " + yearName +
                             ", reach " + reachName + " is out of date: wspget built it ";
    const std::string from = "from the profile set of plan " + set.plan + ", year " + set.year + ", stream " + set.stream;
    const std::string setChanged = "a profile set was stored, assigned or removed there since";
    if (cause.kind == ProfileBuildNote::Cause::ReachGone)
        return head + "for " + note.goneReachText() + " " + from + ", and " + setChanged + ".";
    // A note without its reach (an older wspget's) may have been built at this reach only where
    // the key is of its profile set's plan, year and stream; elsewhere the function is shared, and
    // this reach's index station is not what it was built from.
    const bool builtHereMaybe = note.names(planId, yearId, streamId);
    // A moved station is told with cause.reachName, the reach of the note, which may differ from
    // the reach of the key. The doubtful wording is kept for an undecided cause at a key of the
    // set's own plan, year and stream.
    const std::string why =
        cause.kind == ProfileBuildNote::Cause::StationMoved
            ? "the index station of reach " + cause.reachName + " moved from " + numconv::shortest(cause.from) +
                  " to " + numconv::shortest(cause.to) + " since"
        : cause.kind == ProfileBuildNote::Cause::ProfileSet || !builtHereMaybe
            ? setChanged
            : setChanged + ", or the index station of reach " + reachName +
                  " moved (the function's note, from an older wspget, does not tell which)";
    return head + from + ", and " + why + ".";
}
