#include "NextSteps.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "LookupKey.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"
#include "StudyLinks.h"
#include "TextUtil.h"

namespace {

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The current name of a list entry of the id; the one given when the list has no such entry.
std::string currentName(StudyList list, int id, const std::string& given)
{
    DbfFileZbDataManager* entries = studyLinks().list(list);
    std::string name;
    if (!entries || id < 1 || entries->findNameById(id, name) != 0) return given;
    return trimmedTrailingBlanks(name);
}

// Every damage reach of the study, every stream's, in the order given; the list's filter kept.
std::vector<DamageReach> everyReach(DamageReachList& reaches, int order)
{
    const int keptFilter = reaches.getStreamFilter();
    static_cast<void>(reaches.setStreamFilter(-1));
    const std::vector<ZbObjectDataIndexed> list = reaches.getRecordList(order);
    static_cast<void>(reaches.setStreamFilter(keptFilter));
    std::vector<DamageReach> all;
    for (const ZbObjectDataIndexed& entry : list) {
        DamageReach reach;
        if (reaches.readById(entry.getId(), reach) == 0) all.push_back(std::move(reach));
    }
    return all;
}

// What wspget builds at a reach from the profile set of the plan, year and stream: a frequency
// function, and a stage-discharge function where the profiles hold discharges.
struct WspgetBuilds {
    bool frequency = false;
    bool rating = false;
    bool builds(bool frequencyFunction) const { return frequencyFunction ? frequency : rating; }
};

WspgetBuilds wspgetBuilds(std::string_view plan, std::string_view year, std::string_view stream,
                          std::string_view reach)
{
    WspgetBuilds builds;
    FrequencyFunction built;
    if (built.buildGraphicalFromWsp(plan, year, stream, reach) != 0) return builds;
    builds.frequency = true;
    RatingCurve curve;
    builds.rating = built.getDataType() == FrequencyFunction::kDischarge &&
                    curve.buildFromProfiles(plan, year, stream, reach) == 0;
    return builds;
}

// ", among them one that was ... (\"A\")" or ", among them 3 that were ... (\"A\" first)": how
// many of what a run replaces are the user's, the first by name, and how to keep one.
std::string amongThem(std::size_t count, const std::string& first, const std::string& what)
{
    return ", among them " + (count == 1 ? std::string("one") : std::to_string(count)) + " that " +
           (count == 1 ? "was " : "were ") + what + " (" + inQuotes(first) + (count == 1 ? "" : " first") +
           "): export a function you mean to keep with econload and import it again afterwards";
}

// The functions of the plan and year a wspget run replaces that wspget did not build: how many,
// and the first by name.
struct Replaced {
    std::size_t count = 0;
    std::string first;
    void add(const std::string& name)
    {
        if (count++ == 0) first = name;
    }
};

Replaced wspgetReplaces(std::string_view plan, std::string_view year)
{
    Replaced replaced;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches || !study->mp_theFreqFuncAssignedManager || !study->mp_theRatingCurveAssignedManager)
        return replaced;
    // In wspget's order.
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderName)) {
        const std::string name = trimmedTrailingBlanks(reach.getName());
        const std::string stream = trimmedTrailingBlanks(reach.getStreamName());
        const WspgetBuilds builds = wspgetBuilds(plan, year, stream, name);
        if (!builds.frequency) continue;
        FrequencyFunction frequency;
        if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, plan, year, stream, name, "") == 0 &&
            !ProfileBuildNote::isNote(frequency.getMetaData()))
            replaced.add(trimmedTrailingBlanks(frequency.getName()));
        if (!builds.rating) continue;
        RatingCurve rating;
        if (study->mp_theRatingCurveAssignedManager->readAssignedByNames(rating, plan, year, stream, name, "") == 0 &&
            !ProfileBuildNote::isNote(rating.getMetaData()))
            replaced.add(trimmedTrailingBlanks(rating.getName()));
    }
    return replaced;
}

// The keys that use the function of the name of a frequency (else stage-discharge) function, with
// their names.
std::vector<LookupKey> keysUsingBuilt(const OutOfDateBuiltFunction& built)
{
    Study* study = getStudy();
    std::vector<LookupKey> keys;
    if (!study) return keys;
    if (built.frequency && study->mp_theFreqFuncAssignedManager)
        keys = study->mp_theFreqFuncAssignedManager->keysAssigningName(built.name);
    else if (!built.frequency && study->mp_theRatingCurveAssignedManager)
        keys = study->mp_theRatingCurveAssignedManager->keysAssigningName(built.name);
    for (LookupKey& key : keys) key.fillNamesFromIds();
    return keys;
}

// When the key wspget built the function for no longer uses it, wspget cannot build it again: its
// new function there would need the name this one holds while other keys use it. The step that
// mends the key the check met instead; empty when the key wspget built it for still uses it.
std::string builtFunctionLeftByItsKey(StepAudience audience, std::string_view study,
                                      const OutOfDateBuiltFunction& built, const std::string& stageDamage)
{
    const std::vector<LookupKey> keys = keysUsingBuilt(built);
    for (const LookupKey& key : keys)
        if (key.getPlanId() == built.note.planId && key.getYearId() == built.note.yearId &&
            key.getReachId() == built.reachId)
            return {};
    const bool console = audience == StepAudience::Console;
    const std::string here = "plan " + built.planName + ", year " + built.yearName + ", reach " + built.reachName;
    const std::string editor = built.frequency ? "Hydrology > Exceedance Probability Functions"
                                               : "Hydrology > Stage-Discharge Functions";
    return "wspget cannot build \"" + built.name + "\" again: plan " +
           currentName(StudyList::Plan, built.note.planId, built.note.planName) + ", year " +
           currentName(StudyList::Year, built.note.yearId, built.note.yearName) + ", reach " + built.reachName +
           ", which it was built for, uses another function now, and a new one would need the name " +
           inQuotes(built.name) + " that " + here + (keys.size() > 1 ? " and other keys still use" : " still uses") +
           ". Give " + here + " a " + built.kind() + " of its own (stored there under another name) or " +
           "another stored one (" +
           (console ? "a record through " + commandLine({"econload", std::string(study), "1", "FILE"}) +
                          ", or " + editor + " in the window program"
                    : editor) +
           "), " + stageDamage;
}

std::string stageDamageCommand(StepAudience audience, std::string_view study, std::string_view plan,
                               std::string_view year)
{
    if (audience == StepAudience::Console)
        return "run " + commandLine({"stagedmg", std::string(study), std::string(plan), std::string(year)});
    return "compute them in Economics > Compute Stage-Damage Functions for plan " + std::string(plan) + ", year " +
           std::string(year);
}

}  // namespace

std::string commandLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        const bool quote = word.empty() || word.find_first_of(" \t\"'") != std::string::npos;
        line += quote ? "\"" + word + "\"" : word;
    }
    return line;
}

std::string stageDamageReplaces(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    AggDamgFuncAssignManager* functions = study ? study->mp_theAggDamageAssignedManager.get() : nullptr;
    if (!functions) return {};
    LookupKey key;
    key.setNames(plan, year, "", "", "");
    const std::vector<AggDamgFuncAssignManager::UserFunction> typed =
        functions->userFunctionsOf(key.getPlanId(), key.getYearId());
    if (typed.empty()) return {};
    return "; it replaces the stage-damage function of every damage reach and category of plan " +
           std::string(plan) + ", year " + std::string(year) +
           amongThem(typed.size(), typed.front().name, "typed, imported or converted and not computed");
}

std::string stageDamageStep(StepAudience audience, std::string_view study, std::string_view plan,
                            std::string_view year)
{
    return "The stage-damage functions of plan " + commandLine({std::string(plan)}) + ", year " +
           std::string(year) + " are missing or out of date: " + stageDamageCommand(audience, study, plan, year) + " first" +
           stageDamageReplaces(plan, year) + ".";
}

std::optional<OutOfDateBuiltFunction> firstOutOfDateBuiltFunction(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches || !study->mp_theFreqFuncAssignedManager || !study->mp_theRatingCurveAssignedManager)
        return {};
    LookupKey key;
    key.setNames(plan, year, "", "", "");
    if (key.getPlanId() < 1 || key.getYearId() < 1) return {};
    for (const DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId)) {
        if (auto built = study->mp_theFreqFuncAssignedManager->builtOutOfDateAt(key.getPlanId(), key.getYearId(),
                                                                                reach, plan, year))
            return built;
        if (auto built = study->mp_theRatingCurveAssignedManager->builtOutOfDateAt(key.getPlanId(), key.getYearId(),
                                                                                   reach, plan, year))
            return built;
    }
    return {};
}

std::string builtFunctionStep(StepAudience audience, std::string_view study, const OutOfDateBuiltFunction& built,
                              std::string_view plan, std::string_view year)
{
    const std::string setPlan = currentName(StudyList::Plan, built.note.planId, built.note.planName);
    const std::string setYear = currentName(StudyList::Year, built.note.yearId, built.note.yearName);
    const std::string setStream = currentName(StudyList::Stream, built.note.streamId, built.note.streamName);
    const bool console = audience == StepAudience::Console;
    const std::string stageDamage =
        (console ? "then run " + commandLine({"stagedmg", std::string(study), std::string(plan), std::string(year)})
                 : "then compute the stage-damage functions of plan " + std::string(plan) + ", year " +
                       std::string(year) + " in Economics > Compute Stage-Damage Functions") +
        stageDamageReplaces(plan, year) + ".";

    if (std::string instead = builtFunctionLeftByItsKey(audience, study, built, stageDamage); !instead.empty())
        return instead;
    if (!wspgetBuilds(setPlan, setYear, built.streamName, built.reachName).builds(built.frequency)) {
        const std::string editor = built.frequency ? "Hydrology > Exceedance Probability Functions"
                                                   : "Hydrology > Stage-Discharge Functions";
        const std::string keyword = built.frequency ? "Freq_Name" : "Rate_Name";
        return "The profile set of plan " + setPlan + ", year " + setYear + ", stream " + setStream +
               " gives no " + built.kind() + " at reach " + built.reachName +
               " any more (none is assigned there, or its profiles give none at the reach): store a " +
               built.kind() + " of your own at reach " + built.reachName + " for plan " + built.planName +
               ", year " + built.yearName + " (" +
               (console ? "a " + keyword + " record through " +
                              commandLine({"econload", std::string(study), "1", "FILE"}) + ", or " + editor +
                              " in the window program"
                        : editor) +
               "), " + stageDamage;
    }

    std::vector<std::string> command = {"wspget", std::string(study), setPlan, setYear};
    for (const std::string& argument : built.note.optionalArguments()) command.push_back(argument);
    const Replaced replaced = wspgetReplaces(setPlan, setYear);
    std::string what = "it reads nameCodes.txt from the working folder or from beside the study file, and stores a "
                       "frequency function, and a stage-discharge function where the profiles hold discharges, at "
                       "every reach of plan " +
                       setPlan + ", year " + setYear + " whose stream has a profile set, in place of the one there";
    if (replaced.count > 0) what += amongThem(replaced.count, replaced.first, "not built by wspget");
    return std::string(console ? "Run " : "Run the console program wspget: ") + commandLine(command) + " first (" +
           what + "), " + stageDamage;
}
