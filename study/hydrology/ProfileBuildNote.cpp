#include "ProfileBuildNote.h"

#include "LookupKey.h"
#include "NumberConversion.h"
#include "StudyLists.h"
#include "TextUtil.h"
#include "ZbObjectData.h"

#include <cstdio>

namespace {

constexpr std::string_view kHead = "Built by wspget from the profile set of plan ";
constexpr std::string_view kTail = " (ids ";

// The current name of a list entry of the id; the one given when the list has no such entry.
std::string currentName(StudyList list, int id, const std::string& given)
{
    if (id < 1) return given;
    const std::string name = trimmedTrailingBlanks(studyNameById(list, id));
    return name.empty() ? given : name;
}

}  // namespace

ProfileBuildNote ProfileBuildNote::forProfileSet(std::string_view plan, std::string_view year, std::string_view stream)
{
    LookupKey key;
    key.setNames(plan, year, stream, "", "");
    ProfileBuildNote note;
    note.planId = key.getPlanId();
    note.yearId = key.getYearId();
    note.streamId = key.getStreamId();
    note.planName = plan;
    note.yearName = year;
    note.streamName = stream;
    return note;
}

std::string ProfileBuildNote::text() const
{
    return std::string(kHead) + "\"" + planName + "\", year \"" + yearName + "\", stream \"" + streamName + "\"" +
           std::string(kTail) + std::to_string(planId) + ", " + std::to_string(yearId) + ", " +
           std::to_string(streamId) + ") with EquivRecLen " + std::to_string(equivRecLen) + ", OrdRating " +
           std::to_string(ordRating) + ", ErrOrdRating " + numconv::shortest(errOrdRating) + ".";
}

std::optional<ProfileBuildNote> ProfileBuildNote::parse(std::string_view metaData)
{
    if (metaData.substr(0, kHead.size()) != kHead) return std::nullopt;
    // The names are the user's and may hold anything; the ids and values follow the last "(ids ".
    const std::size_t tail = metaData.rfind(kTail);
    if (tail == std::string_view::npos) return std::nullopt;
    const std::string numbers(metaData.substr(tail + kTail.size()));
    ProfileBuildNote note;
    char error[64] = {};
    // Whole numbers alone go through sscanf, which reads them alike in every locale.
    if (std::sscanf(numbers.c_str(), "%d, %d, %d) with EquivRecLen %d, OrdRating %d, ErrOrdRating %63s",
                    &note.planId, &note.yearId, &note.streamId, &note.equivRecLen, &note.ordRating, error) != 6)
        return std::nullopt;
    std::string value(error);
    if (value.empty() || value.back() != '.') return std::nullopt;
    value.pop_back();
    const numconv::Reading reading = numconv::readDouble(value);
    if (!reading.complete()) return std::nullopt;
    note.errOrdRating = reading.value;
    // The names as written: between the quotes of the head.
    const std::string head(metaData.substr(kHead.size(), tail - kHead.size()));
    const std::size_t year = head.find("\", year \"");
    const std::size_t stream = head.rfind("\", stream \"");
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
    if (equivRecLen == kDefaultRecordLength && ordRating == kDefaultRatingOrdinate &&
        errOrdRating == kDefaultRatingError)
        return {};
    return {std::to_string(equivRecLen), std::to_string(ordRating), numconv::shortest(errOrdRating)};
}

std::optional<ProfileBuildNote> outOfDateBuildNote(const ZbObjectData& function)
{
    if (function.getValidity() != 0 && function.getOutOfDate() == 0) return std::nullopt;
    return ProfileBuildNote::parse(function.getMetaData());
}

std::string OutOfDateBuiltFunction::kind() const
{
    return frequency ? "frequency function" : "stage-discharge function";
}

std::string OutOfDateBuiltFunction::describe() const
{
    const ProfileBuildNote::Names set = note.currentNames();
    return "The " + kind() + " \"" + name + "\" of the plan " + planName + ", year " + yearName + ", reach " +
           reachName + " is out of date: wspget built it from the profile set of plan " + set.plan + ", year " +
           set.year + ", stream " + set.stream + ", and a profile set was stored, assigned or removed there since.";
}
