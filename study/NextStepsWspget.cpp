// The lines for functions wspget built: what a wspget run will replace and leave, the codes
// nameCodes.txt lacks for it, a function it built that is out of date, and a share of one that
// another key uses (what stands in its place at the key it was built for).

#include "NextSteps.h"
#include "NextStepsShared.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "LookupKey.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"
#include "StudyLinks.h"
#include "StudyLists.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "WspNameCodes.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>

using next_steps_detail::inQuotes;
using next_steps_detail::everyReach;
using next_steps_detail::amongThem;
using next_steps_detail::functionEditor;
using next_steps_detail::ownFunctionRoute;
using next_steps_detail::wspgetStep;
using next_steps_detail::stageDamageAction;

namespace {

// What wspget builds at a reach from the profile set of the plan, year and stream: a frequency
// function, and a stage-discharge function where the profiles hold discharges.
struct WspgetBuilds {
    bool frequency = false;
    bool rating = false;
    bool builds(bool frequencyFunction) const { return frequencyFunction ? frequency : rating; }
};

// wspget stores no stage-discharge function whose row `ratingOrdinate` (the row of its global
// error) it does not have.
WspgetBuilds wspgetBuilds(std::string_view plan, std::string_view year, std::string_view stream,
                          std::string_view reach, int ratingOrdinate)
{
    WspgetBuilds builds;
    FrequencyFunction built;
    if (built.buildGraphicalFromWsp(plan, year, stream, reach) != 0) return builds;
    builds.frequency = true;
    RatingCurve curve;
    builds.rating = built.getDataType() == FrequencyFunction::kDischarge &&
                    curve.buildFromProfiles(plan, year, stream, reach) == 0 && ratingOrdinate >= 0 &&
                    ratingOrdinate < curve.getRowCount();
    return builds;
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

// A function of the user's own that a wspget run leaves at its key: it holds the name wspget gives
// the function there while other keys use it, so that wspget cannot write over it (status 8).
struct LeftFunction {
    std::string kind, name, plan, year, stream, reach;
    std::vector<LookupKey> others;
};

// The codes nameCodes.txt gives, read where wspget reads them: the working folder, else beside
// the study file; the file read, else the one beside the study file that the lines name.
struct NameCodesRead {
    WspNameCodes codes;
    std::filesystem::path file;
    bool found = false;
};

NameCodesRead readNameCodes()
{
    NameCodesRead read;
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return read;
    const std::filesystem::path folder = study->mp_studyParameters->getStyFile().getDirectory();
    read.file = read.codes.readFile(folder);
    read.found = !read.file.empty();
    if (!read.found) read.file = folder / WspNameCodes::kFileName;
    return read;
}

// A field of a nameCodes.txt line: quoted where it holds a separator or a quote, or begins or ends
// with a blank (which the file keeps only in quotes); in apostrophes, for the lines name it in
// double quotes, unless it holds one.
std::string nameCodeField(const std::string& field)
{
    const bool edgeBlank = !field.empty() && (field.front() == ' ' || field.back() == ' ');
    if (field.find_first_of(",|\t\"'") == std::string::npos && !edgeBlank) return field;
    return field.find('\'') == std::string::npos ? "'" + field + "'" : "\"" + field + "\"";
}

// The line of nameCodes.txt that gives the name of the kind the code: "REACH,Hagg,GHY".
std::string nameCodeLine(WspNameCodes::Kind kind, const std::string& name, const std::string& code)
{
    return std::string(WspNameCodes::label(kind)) + "," + nameCodeField(name) + "," + nameCodeField(code);
}

// What a name of the kind is to the user: "plan Alt 2".
std::string nameCodeSubject(WspNameCodes::Kind kind, const std::string& name)
{
    static const char* const words[WspNameCodes::kKindCount] = {"plan ", "year ", "reach "};
    return words[kind] + name;
}

// The names of the kind, in the plural: "reaches".
const char* nameCodePlural(WspNameCodes::Kind kind)
{
    static const char* const words[WspNameCodes::kKindCount] = {"plans", "years", "reaches"};
    return words[kind];
}

// A function wspget built at a key of the run (its note names the key's profile set and reach)
// that other keys use by its name: whether the run keeps that name, and so those uses, depends on
// the codes it is built with.
struct BuiltHere {
    std::string name, reach;
    std::vector<LookupKey> others;
};

// A code nameCodes.txt lacks for a run: its line to add ("PLAN,Alt 2,CODE") and what it gives a
// code ("plan Alt 2"); where functions wspget built at the run's keys with that code missing now
// are used by other keys, the code that keeps their names (`kept`, with those names and the keys
// that use them), empty where none is found.
struct MissingCode {
    WspNameCodes::Kind kind;
    std::string name;
    std::string kept;
    std::vector<std::string> keptNames;
    std::vector<LookupKey> shares;
    std::string line() const { return nameCodeLine(kind, name, kept.empty() ? "CODE" : kept); }
};

// What a wspget run of the plan and year will do to the functions there: those of the user's own
// it replaces, those it leaves, and the codes nameCodes.txt lacks for it.
struct WspgetRun {
    Replaced replaced;
    // The functions wspget built for another key that the user assigned at a key it builds.
    std::vector<BuiltShare> shares;
    std::vector<BuiltHere> builtHere;
    std::size_t leftCount = 0;
    LeftFunction firstLeft;
    std::vector<MissingCode> missingCodes;
    // The file read, else the one beside the study file that wspget's lines name.
    std::filesystem::path codeFile;
    bool codeFileFound = false;

    void missing(const WspNameCodes& codes, WspNameCodes::Kind kind, const std::string& name)
    {
        if (codes.hasCode(kind, name)) return;
        for (const MissingCode& code : missingCodes)
            if (code.kind == kind && code.name == name) return;
        missingCodes.push_back({kind, name, {}, {}, {}});
    }

    // The function of the kind at the key, where wspget stores one named `built` (empty when a code
    // is missing there: the name is not known yet).
    template <class Object, class Manager>
    void at(Manager& manager, const char* kind, const std::string& built, std::string_view plan,
            std::string_view year, const std::string& stream, const std::string& reach)
    {
        Object stored;
        if (manager.readAssignedByNames(stored, plan, year, stream, reach, "") != 0) return;
        const std::string name = trimmedTrailingBlanks(stored.getName());
        if (ProfileBuildNote::isNote(stored.getMetaData())) {
            if (std::optional<BuiltShare> share = builtShareAt(std::is_same_v<Object, FrequencyFunction>, plan, year,
                                                               stream, reach))
                shares.push_back(std::move(*share));
            else if (std::vector<LookupKey> others = otherKeysUsingName(manager, name, plan, year, stream, reach);
                     !others.empty())
                builtHere.push_back({name, reach, std::move(others)});
            return;
        }
        if (!built.empty() && AssignedFunctionManager::sameNameIgnoringCase(name, built)) {
            std::vector<LookupKey> others = otherKeysUsingName(manager, name, plan, year, stream, reach);
            if (!others.empty()) {
                if (leftCount++ == 0)
                    firstLeft = {kind, name, std::string(plan), std::string(year), stream, reach, std::move(others)};
                return;
            }
        }
        replaced.add(name);
    }

    // For each missing code, the code that keeps the names of the functions built at the keys that
    // lack it which other keys use: the first such function's, and every one it gives its name.
    void findKeptCodes(const WspNameCodes& codes, std::string_view plan, std::string_view year)
    {
        for (MissingCode& code : missingCodes) {
            for (const BuiltHere& built : builtHere) {
                if (code.kind == WspNameCodes::kReach &&
                    !AssignedFunctionManager::sameNameIgnoringCase(built.reach, code.name))
                    continue;
                const std::string kept = codes.codeComposing(code.kind, plan, year, built.reach, built.name);
                if (kept.empty() || (!code.kept.empty() && kept != code.kept)) continue;
                code.kept = kept;
                if (std::find(code.keptNames.begin(), code.keptNames.end(), built.name) == code.keptNames.end())
                    code.keptNames.push_back(built.name);
                for (const LookupKey& key : built.others)
                    if (std::none_of(code.shares.begin(), code.shares.end(),
                                     [&](const LookupKey& held) { return held.atSameReach(key); }))
                        code.shares.push_back(key);
            }
        }
    }
};

// What a wspget run of the plan and year will do: it stores at a reach only with a name code for
// the plan, the year and the reach, read where wspget reads them, and a stage-discharge function
// only where its rating ordinate is one of the curve's rows. Where a code is missing, every function
// of the user's own at the keys wspget builds at counts among what it will replace once the code is
// added.
WspgetRun wspgetRun(std::string_view plan, std::string_view year, int ratingOrdinate)
{
    WspgetRun run;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches || !study->mp_theFreqFuncAssignedManager || !study->mp_theRatingCurveAssignedManager ||
        !study->mp_studyParameters)
        return run;
    const NameCodesRead read = readNameCodes();
    const WspNameCodes& codes = read.codes;
    run.codeFile = read.file;
    run.codeFileFound = read.found;
    // Codes too long together: wspget builds nothing.
    if (codes.lengthSum() > WspNameCodes::kMaxNameLength) return run;
    run.missing(codes, WspNameCodes::kPlan, std::string(plan));
    run.missing(codes, WspNameCodes::kYear, std::string(year));
    // In wspget's order.
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderName)) {
        const std::string name = trimmedTrailingBlanks(reach.getName());
        const std::string stream = trimmedTrailingBlanks(reach.getStreamName());
        run.missing(codes, WspNameCodes::kReach, name);
        const std::string built = trimmedTrailingBlanks(codes.compose(plan, year, name));
        const WspgetBuilds builds = wspgetBuilds(plan, year, stream, name, ratingOrdinate);
        if (!builds.frequency) continue;
        run.at<FrequencyFunction>(*study->mp_theFreqFuncAssignedManager, "frequency function", built, plan, year,
                                  stream, name);
        if (!builds.rating) continue;
        run.at<RatingCurve>(*study->mp_theRatingCurveAssignedManager, "stage-discharge function", built, plan, year,
                            stream, name);
    }
    if (run.codeFileFound) run.findKeptCodes(codes, plan, year);
    return run;
}

// The keys by their reaches where they are of the plan and year, else by plan, year and reach:
// "reach Moss and plan Storage, year 2030, reach Ghyll".
std::string keysFromRun(const std::vector<LookupKey>& keys, std::string_view plan, std::string_view year)
{
    std::vector<std::string> named;
    for (const LookupKey& key : keys) {
        const std::string reach = "reach " + trimmedTrailingBlanks(key.getReachName());
        const std::string keyPlan = trimmedTrailingBlanks(key.getPlanName());
        const std::string keyYear = trimmedTrailingBlanks(key.getYearName());
        named.push_back(AssignedFunctionManager::sameNameIgnoringCase(keyPlan, plan) &&
                                AssignedFunctionManager::sameNameIgnoringCase(keyYear, year)
                            ? reach
                            : "plan " + keyPlan + ", year " + keyYear + ", " + reach);
    }
    return listed(named);
}

// What the code of a missing line keeps where functions built with it are used by other keys:
// their names and uses; and what a code of the user's own does to them. `alone` where it is the
// only line named: the words follow it.
std::string keptCodeText(const MissingCode& code, bool alone, std::string_view plan, std::string_view year)
{
    std::vector<std::string> names;
    for (const std::string& name : code.keptNames) names.push_back(inQuotes(name));
    const std::string keys = keysFromRun(code.shares, plan, year);
    const std::string function = code.shares.size() == 1 ? "the new function" : "the new functions";
    const std::string keeps = "the names its functions have (" + listed(names) + ") and their shares";
    const std::string own = "a code of your own in place of " + code.kept + " " + ownCodeRule({code.kind});
    if (alone)
        return " to keep " + keeps + ", or " + own + ", which gives them new names: the lines then name " + function +
               " to assign at " + keys;
    return "; the line " + inQuotes(code.line()) + " keeps " + keeps + ", and " + own +
           " gives them new names: the lines then name " + function + " to assign at " + keys;
}

// Where nameCodes.txt lacks a code the run of the plan and year needs: the lines to add and where,
// first; where functions wspget built at keys that lack a code are used by other keys, the code
// that keeps their names and uses; empty when it lacks none.
std::string missingCodesStep(const WspgetRun& run, std::string_view plan, std::string_view year)
{
    if (run.missingCodes.empty()) return {};
    std::vector<std::string> lines, subjects;
    // The kinds of the lines a code of the user's own stands in (CODE), and of every line.
    std::vector<WspNameCodes::Kind> ownKinds, kinds;
    std::vector<const MissingCode*> kept;
    for (const MissingCode& code : run.missingCodes) {
        lines.push_back(inQuotes(code.line()));
        subjects.push_back(nameCodeSubject(code.kind, code.name));
        kinds.push_back(code.kind);
        if (code.kept.empty())
            ownKinds.push_back(code.kind);
        else
            kept.push_back(&code);
    }
    const bool anyOwn = !ownKinds.empty();
    const auto own = [](const std::vector<WspNameCodes::Kind>& of) {
        return ", a code of your own in place of CODE " + ownCodeRule(of);
    };
    const bool one = lines.size() == 1;
    const std::string read = " (wspget reads it from the working folder, else from beside the study file)";
    const std::string longest = "the longest plan, year and reach codes together 32 characters at most. ";
    if (!run.codeFileFound)
        return "wspget finds no " + std::string(WspNameCodes::kFileName) +
               " and stores no function without the codes of the plan, the year and the reach: write the line" +
               (one ? " " : "s ") + listed(lines) + " into " + run.codeFile.string() + read + own(kinds) + ", " +
               longest;
    std::string text = std::string(WspNameCodes::kFileName) + " has no code for " + listed(subjects) +
                       ", and wspget stores no function where a code is missing: add the line" + (one ? " " : "s ") +
                       listed(lines) + " to " + run.codeFile.string() + read;
    if (kept.empty()) return text + own(kinds) + ", " + longest;
    if (anyOwn) text += own(ownKinds);
    for (const MissingCode* code : kept) text += keptCodeText(*code, one, plan, year);
    return text + "; " + longest;
}

// The functions wspget built for another key that a run of the plan and year replaces where the
// user assigned them: "; it also replaces ..." naming each with the key it was built for and how to assign it
// again (the export keeps none: it leaves out a function wspget built that is out of date, and one
// it writes would come back as the user's own); empty when there are none.
std::string builtSharesReplaced(StepAudience audience, std::string_view study, const std::vector<BuiltShare>& shares,
                                std::string_view plan, std::string_view year)
{
    if (shares.empty()) return {};
    std::string text = "; it also replaces " +
                       (shares.size() == 1 ? std::string("one") : std::to_string(shares.size())) +
                       " that wspget built for another reach and that " + (shares.size() == 1 ? "was" : "were") +
                       " assigned there by you: ";
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const BuiltShare& share = shares[i];
        text += (i == 0 ? "" : "; ") + std::string("the ") + share.kind() + " " + inQuotes(share.name) +
                " at reach " + trimmedTrailingBlanks(share.key.getReachName()) + ", built for " +
                share.builtForText() + ": " + builtShareAgainStep(audience, study, share, plan, year);
    }
    return text;
}

// What the run leaves: "; it leaves ..." with what the user can do; empty when it leaves nothing.
std::string wspgetLeaves(StepAudience audience, std::string_view study, const WspgetRun& run)
{
    if (run.leftCount == 0) return {};
    const LeftFunction& left = run.firstLeft;
    const std::string here = "plan " + left.plan + ", year " + left.year + ", reach " + left.reach;
    const std::string users = keysText(left.others) + (left.others.size() == 1 ? " also uses" : " also use");
    const std::string advice = nameHeldByOthersAdvice(audience, study, left.kind, left.others, left.plan, left.year,
                                                      left.reach, left.stream);
    const std::string function = "the " + left.kind + " " + inQuotes(left.name) + " of " + here;
    return "; it leaves " +
           (run.leftCount == 1
                ? function + ", one of your own that holds the name wspget gives it there while " + users + " it"
                : std::to_string(run.leftCount) +
                      " functions of your own that hold the name wspget gives them there while other keys use them (" +
                      function + " first, which " + users + ")") +
           ", and ends with status 8, for wspget writes over a function other keys use only where it built it "
           "there from this profile set: " +
           advice;
}

// The open study's manager of the frequency (else stage-discharge) functions; none without a study.
AssignedFunctionManager* builtFunctionManager(bool frequency)
{
    Study* study = getStudy();
    return !study       ? nullptr
           : frequency ? static_cast<AssignedFunctionManager*>(study->mp_theFreqFuncAssignedManager.get())
                       : static_cast<AssignedFunctionManager*>(study->mp_theRatingCurveAssignedManager.get());
}

// The keys that use the function of the name of a frequency (else stage-discharge) function, with
// their names.
std::vector<LookupKey> keysUsingBuilt(const OutOfDateBuiltFunction& built)
{
    std::vector<LookupKey> keys;
    if (AssignedFunctionManager* manager = builtFunctionManager(built.frequency))
        keys = manager->keysAssigningName(built.name);
    for (LookupKey& key : keys) key.fillNamesFromIds();
    return keys;
}

template <class Object, class Manager>
std::optional<BuiltShare> builtShareIn(Manager& manager, bool frequency, std::string_view plan,
                                       std::string_view year, std::string_view stream, std::string_view reach)
{
    Object stored;
    if (manager.readAssignedByNames(stored, plan, year, stream, reach, "") != 0) return std::nullopt;
    const std::optional<ProfileBuildNote> note = ProfileBuildNote::parse(stored.getMetaData());
    if (!note) return std::nullopt;
    BuiltShare share;
    share.frequency = frequency;
    share.name = trimmedTrailingBlanks(stored.getName());
    share.key.setNames(plan, year, stream, reach, "");
    // A note without its reach (an older wspget's) tells another reach of the same set apart from
    // this one by nothing.
    if (note->names(share.key.getPlanId(), share.key.getYearId(), share.key.getStreamId()) &&
        (note->reachId < 1 || note->reachId == share.key.getReachId()))
        return std::nullopt;
    share.builtFor.setIds(note->planId, note->yearId, note->streamId, note->reachId, -1);
    share.builtFor.fillNamesFromIds();
    share.note = *note;
    return share;
}

// Whether the stored function of the name is one wspget built that is out of date.
template <class Object, class Manager>
bool builtOutOfDate(Manager& manager, std::string_view name)
{
    DbfFileZbDataLookManager* data = manager.getDataManager();
    const int id = data ? data->findIdByName(name) : -1;
    Object stored;
    return id > 0 && data->readLookObjectById(id, stored) == 0 && outOfDateBuildNote(stored).has_value();
}

// Whether the stored function of the name of a frequency (else stage-discharge) function is one
// wspget built that is out of date.
bool builtNamedOutOfDate(bool frequency, std::string_view name)
{
    AssignedFunctionManager* manager = builtFunctionManager(frequency);
    if (!manager) return false;
    return frequency ? builtOutOfDate<FrequencyFunction>(*manager, name) : builtOutOfDate<RatingCurve>(*manager, name);
}

// Whether wspget of the plan and year the share was built for builds it again: a key of their
// profile set (at the reach the note keeps, where it keeps one) uses it, so that wspget writes it
// over there in place for every use. None does where the study no longer holds that reach: a
// reach's delete takes its assignments with it.
bool rebuiltAtItsKey(const BuiltShare& share)
{
    AssignedFunctionManager* manager = builtFunctionManager(share.frequency);
    if (!manager) return false;
    for (const LookupKey& key : manager->keysAssigningName(share.name))
        if (share.note.names(key.getPlanId(), key.getYearId(), key.getStreamId()) &&
            (share.note.reachId < 1 || key.getReachId() == share.note.reachId))
            return true;
    return false;
}

// The function of the kind assigned at the key of the ids: its name, its note where wspget built
// it, and whether it is one wspget built that is out of date; none where nothing is assigned.
struct AssignedAt {
    std::string name;
    std::optional<ProfileBuildNote> note;
    bool outOfDate = false;
};

template <class Object, class Manager>
std::optional<AssignedAt> assignedIn(Manager& manager, int plan, int year, int stream, int reach)
{
    Object stored;
    if (manager.readAssignedByIds(stored, plan, year, stream, reach, -1) != 0) return std::nullopt;
    return AssignedAt{trimmedTrailingBlanks(stored.getName()), ProfileBuildNote::parse(stored.getMetaData()),
                      outOfDateBuildNote(stored).has_value()};
}

std::optional<AssignedAt> assignedAtIds(bool frequency, int plan, int year, int stream, int reach)
{
    Study* study = getStudy();
    if (!study) return std::nullopt;
    if (frequency)
        return study->mp_theFreqFuncAssignedManager
                   ? assignedIn<FrequencyFunction>(*study->mp_theFreqFuncAssignedManager, plan, year, stream, reach)
                   : std::nullopt;
    return study->mp_theRatingCurveAssignedManager
               ? assignedIn<RatingCurve>(*study->mp_theRatingCurveAssignedManager, plan, year, stream, reach)
               : std::nullopt;
}

// Which code of the key a function wspget built there under the name `builtAs` was built with
// that nameCodes.txt now gives otherwise: "the reach's code changed"; where no one code tells
// (several changed, or a longer code of a kind pads them all otherwise), "the codes in
// nameCodes.txt changed".
std::string codeChangeCause(const WspNameCodes& codes, const std::string& plan, const std::string& year,
                            const std::string& reach, const std::string& builtAs)
{
    static const char* const causes[WspNameCodes::kKindCount] = {"the plan's code changed", "the year's code changed",
                                                                 "the reach's code changed"};
    const std::string names[WspNameCodes::kKindCount] = {plan, year, reach};
    int changed = -1, count = 0;
    for (int k = 0; k < WspNameCodes::kKindCount; ++k) {
        const auto kind = static_cast<WspNameCodes::Kind>(k);
        const std::string code = codes.codeComposing(kind, plan, year, reach, builtAs);
        if (code.empty() || code == codes.codeOf(kind, names[k])) continue;
        changed = k;
        ++count;
    }
    return count == 1 ? causes[changed] : "the codes in nameCodes.txt changed";
}

// What stands in a shared function's place at the key wspget built it for (the note's plan,
// year, stream and reach), by the one rule every line about such a share follows:
// - Same: the key still uses it, and wspget builds it there again under its name;
// - Renamed: wspget builds the key's function under another name now (a reach or plan renamed, a
//   code edited in nameCodes.txt): the function it built there from the same profile set under
//   that name, or, where that one is out of date or the key still holds the share, the name the
//   codes nameCodes.txt holds compose for it;
// - NameHeld: the name those codes compose is that of a function other keys use (a function of
//   the user's own, or one the codes compose for another key too), so that wspget builds none
//   there under it (status 8): not to be assigned;
// - PendingCode: that name waits on a code nameCodes.txt lacks for the key;
// - None: nothing wspget builds takes its place (the key holds a function of the user's own,
//   another profile set's or another reach's, or none).
struct BuiltSuccessor {
    enum Kind { None, Same, Renamed, NameHeld, PendingCode };
    Kind kind = None;
    // The function to assign again: its name, or the name wspget will give it.
    std::string name;
    // Whether wspget of the plan and year it was built for runs first, and why ("is out of date").
    bool runFirst = false;
    std::string why;
    // Renamed, NameHeld: which code changed.
    std::string cause;
    // NameHeld: the keys that use the function of that name, with their names.
    std::vector<LookupKey> holders;
    // PendingCode: what lacks a code ("reach Hagg"), the line that keeps the name where one does,
    // and the file.
    std::vector<std::string> lacking;
    std::string keepLine;
    std::filesystem::path codeFile;
    // The values wspget builds there with.
    ProfileBuildNote values;
    // Whether it is built for the plan and year wspget runs for.
    bool byTheRun = false;
};

// The rule for the share, where the plan and year wspget runs for (runPlan, runYear; empty where
// no wspget run is named) builds it at its key without a run first.
BuiltSuccessor successorOf(const BuiltShare& share, std::string_view runPlan, std::string_view runYear)
{
    BuiltSuccessor next;
    next.values = share.note;
    if (!builtFunctionManager(share.frequency) || share.note.reachGone()) return next;
    const std::string plan = trimmedTrailingBlanks(share.builtFor.getPlanName());
    const std::string year = trimmedTrailingBlanks(share.builtFor.getYearName());
    const std::string reach = trimmedTrailingBlanks(share.builtFor.getReachName());
    next.byTheRun = !runPlan.empty() && AssignedFunctionManager::sameNameIgnoringCase(plan, runPlan) &&
                    AssignedFunctionManager::sameNameIgnoringCase(year, runYear);
    if (share.note.reachId < 1) {
        // An older note keeps no reach: a key of its profile set that still uses it is all that tells.
        if (!rebuiltAtItsKey(share)) return next;
        next.kind = BuiltSuccessor::Same;
        next.name = share.name;
        next.runFirst = !next.byTheRun && builtNamedOutOfDate(share.frequency, share.name);
        next.why = "is out of date";
        return next;
    }
    const std::optional<AssignedAt> held = assignedAtIds(share.frequency, share.note.planId, share.note.yearId,
                                                         share.note.streamId, share.note.reachId);
    if (!held) return next;
    const bool same = AssignedFunctionManager::sameNameIgnoringCase(held->name, share.name);
    if (!same && !(held->note && held->note->names(share.note.planId, share.note.yearId, share.note.streamId) &&
                   held->note->reachId == share.note.reachId))
        return next;
    if (!same) next.values = *held->note;
    const NameCodesRead read = readNameCodes();
    if (!same && !held->outOfDate) {
        next.kind = BuiltSuccessor::Renamed;
        next.name = held->name;
    } else if (const std::string composed = trimmedTrailingBlanks(read.codes.compose(plan, year, reach));
               !composed.empty()) {
        next.name = composed;
        const bool asHeld = AssignedFunctionManager::sameNameIgnoringCase(composed, held->name);
        // A new name is free only where no function of another key holds it: wspget writes over no
        // such function.
        if (!asHeld)
            next.holders = otherKeysUsingName(*builtFunctionManager(share.frequency), composed, plan, year,
                                              trimmedTrailingBlanks(share.builtFor.getStreamName()), reach);
        next.kind = !next.holders.empty() ? BuiltSuccessor::NameHeld
                    : same && asHeld      ? BuiltSuccessor::Same
                                          : BuiltSuccessor::Renamed;
        next.runFirst = !next.byTheRun && (held->outOfDate || !asHeld);
        next.why = asHeld ? "is out of date" : "is not built yet";
    } else {
        // The name is not known until nameCodes.txt gives the key its codes: the code of the one
        // kind it lacks that keeps the name the key's function has.
        next.kind = BuiltSuccessor::PendingCode;
        next.name = held->name;
        next.runFirst = true;
        next.codeFile = read.file;
        const std::string names[WspNameCodes::kKindCount] = {plan, year, reach};
        std::vector<WspNameCodes::Kind> lacking;
        for (int k = 0; k < WspNameCodes::kKindCount; ++k) {
            const auto kind = static_cast<WspNameCodes::Kind>(k);
            if (read.codes.hasCode(kind, names[k])) continue;
            lacking.push_back(kind);
            next.lacking.push_back(nameCodeSubject(kind, names[k]));
        }
        if (read.found && lacking.size() == 1)
            if (const std::string code = read.codes.codeComposing(lacking.front(), plan, year, reach, held->name);
                !code.empty())
                next.keepLine = nameCodeLine(lacking.front(), names[lacking.front()], code);
    }
    if (next.kind == BuiltSuccessor::Renamed || next.kind == BuiltSuccessor::NameHeld)
        next.cause = codeChangeCause(read.codes, plan, year, reach, share.name);
    return next;
}

// builtShareAgainStep's text for the share with what stands in its place.
std::string shareAgainText(StepAudience audience, std::string_view study, const BuiltShare& share,
                           const BuiltSuccessor& next, bool runDone)
{
    // Assigned again where no run builds it again, it would stay out of date for good once its
    // profile set changes.
    const std::string nothing = ", and there is nothing to assign again";
    if (share.note.reachGone()) return "no wspget run builds it again" + nothing;
    const std::string owner = share.builtForText();
    if (next.kind == BuiltSuccessor::None)
        return "no wspget run builds it again (" + owner + ", which it was built for, uses it no more)" + nothing;

    const bool console = audience == StepAudience::Console;
    const std::string ownerPlan = trimmedTrailingBlanks(share.builtFor.getPlanName());
    const std::string ownerYear = trimmedTrailingBlanks(share.builtFor.getYearName());
    std::vector<std::string> command = {"wspget", std::string(study), ownerPlan, ownerYear};
    for (const std::string& argument : next.values.optionalArguments()) command.push_back(argument);
    // wspget of the plan and year it was built for, the reason in brackets; the window program's
    // line lets go of the study for it.
    const auto wspgetRun = [&](const std::string& why, std::string_view when) {
        const std::string reason = why.empty() ? std::string() : " (" + why + ")";
        if (console) return "run " + commandLine(command) + (when.empty() ? "" : " " + std::string(when)) + reason;
        return "quit the window program (File > Quit), run " + commandLine(command) + reason +
               ", start the window program again and open the study";
    };
    const auto wspgetFirst = [&](const std::string& why, std::string_view when) {
        return wspgetRun(why, when) + ", then ";
    };

    // Where it is assigned again: an ASSIGN record, or Take Over where the window's chooser offers
    // the function (it lists those assigned at a reach of the window's stream).
    const std::string plan = trimmedTrailingBlanks(share.key.getPlanName());
    const std::string year = trimmedTrailingBlanks(share.key.getYearName());
    const std::string reach = trimmedTrailingBlanks(share.key.getReachName());
    const std::string stream = trimmedTrailingBlanks(share.key.getStreamName());
    const bool takeOver = share.key.getStreamId() == share.note.streamId;
    const std::string takeOverIn = "Take Over in " + functionEditor(share.frequency);
    const auto assign = [&](const std::string& what) {
        const std::string head = "assign " + what + " at plan " + plan + ", year " + year + ", reach " + reach + " (";
        if (!console && takeOver) return head + takeOverIn + ")";
        return head + (share.frequency ? "a Freq_Name record" : "a Rate_Name record") + " that names it with plan " +
               plan + ", year " + year + ", stream " + stream + ", reach " + reach + " and ASSIGN as its " +
               (share.frequency ? "Yrs" : "ErrType") + ", imported with " +
               (console ? importCommand(study) : std::string("File > Import Study Data")) +
               (console && takeOver ? ", or " + takeOverIn + " in the window program" : std::string()) + ")";
    };

    if (next.kind == BuiltSuccessor::NameHeld) {
        // Not to be assigned: what keeps wspget from building it, and the ways out, as wspget's own
        // line gives them; where the run named beside the line is the one that builds it, they come
        // before that run.
        const std::string then = runDone        ? std::string()
                                 : next.byTheRun ? std::string(" first")
                                                 : ", then " + wspgetRun("", "first");
        const std::string advice =
            nameHeldByOthersAdvice(audience, study, share.kind(), next.holders, ownerPlan, ownerYear,
                                   trimmedTrailingBlanks(share.builtFor.getReachName()),
                                   trimmedTrailingBlanks(share.builtFor.getStreamName()), then);
        return "wspget would build " + inQuotes(next.name) + " for " + owner + " in its place (" + next.cause +
               "), but the function of that name is used by " + keysText(next.holders) +
               ", and wspget writes over no function other keys use: " + advice;
    }
    const std::string text = "to assign it again, ";
    if (next.kind == BuiltSuccessor::Same)
        return text + (next.runFirst ? wspgetFirst(inQuotes(next.name) + " " + next.why, "first") : std::string()) +
               assign(inQuotes(next.name));
    if (next.kind == BuiltSuccessor::Renamed)
        return "wspget now builds " + inQuotes(next.name) + " for " + owner + " in its place (" + next.cause +
               "): " + text +
               (next.runFirst ? wspgetFirst(inQuotes(next.name) + " " + next.why, "first") : std::string()) +
               assign(inQuotes(next.name));

    // The name waits on a code nameCodes.txt lacks for the key. Where the run named beside it
    // builds there once the code is added, its line for this share names the function.
    if (!runDone && next.byTheRun)
        return text +
               assign("the function wspget then names in its line " +
                      inQuotes("Replaced the " + share.kind() + " " + inQuotes(share.name) + " of plan " + plan +
                               ", year " + year + ", reach " + reach + ", ..."));
    const std::string first = runDone ? "" : "first";
    const std::string lacks = std::string(WspNameCodes::kFileName) + " has no code for " + listed(next.lacking) +
                              ", and wspget builds it again only with " +
                              (next.lacking.size() == 1 ? "one" : "them") + ": " + text;
    if (!next.keepLine.empty())
        return lacks + "add the line " + inQuotes(next.keepLine) + " to " + next.codeFile.string() +
               ", which keeps the name " + inQuotes(next.name) + ", " + wspgetFirst("", first) +
               assign(inQuotes(next.name));
    return lacks + "give " + (next.lacking.size() == 1 ? "it a code" : "them codes") + " in " +
           next.codeFile.string() + ", " + wspgetFirst("", first) +
           assign("the function wspget then stores for " + owner + " (its line \"Replace local record, funcname: "
                  "...\" for that reach names it)");
}

// The reach a function wspget built was built for: the note's; the key's where the note keeps
// none (an older wspget's). Its name and its stream's; the key's where the note's cannot be read.
struct BuiltAt {
    int reachId = -1;
    std::string reach, stream;
};

BuiltAt builtAtOf(const OutOfDateBuiltFunction& built)
{
    BuiltAt at{built.reachId, built.reachName, built.streamName};
    DamageReachList* reaches = studyLinks().reachList();
    DamageReach reach;
    if (built.note.reachId > 0 && reaches && reaches->readById(built.note.reachId, reach) == 0)
        at = {built.note.reachId, trimmedTrailingBlanks(reach.getName()), trimmedTrailingBlanks(reach.getStreamName())};
    return at;
}

// Where the function the check met is a share of a function wspget built for another key that
// wspget now builds there under another name (builtShareAgainStep's rule): the step that assigns
// that one at the key the check met (or, where that name is held by a function of other keys, the
// ways out), then `stageDamage`; empty otherwise. Where the key it was built
// for still uses it (`keyUsesIt`), only a share at another plan or year than that key's: the wspget
// run of that plan and year names a share among its own keys itself. (A note without its reach,
// an older wspget's, names no key.)
std::string builtShareRenamedStep(StepAudience audience, std::string_view study, const OutOfDateBuiltFunction& built,
                                  bool keyUsesIt, const std::string& stageDamage)
{
    const std::optional<BuiltShare> share =
        builtShareAt(built.frequency, built.planName, built.yearName, built.streamName, built.reachName);
    if (!share || share->note.reachId < 1) return {};
    const BuiltSuccessor next = successorOf(*share, {}, {});
    if (keyUsesIt ? (next.kind != BuiltSuccessor::Renamed && next.kind != BuiltSuccessor::NameHeld) ||
                        (share->note.planId == share->key.getPlanId() && share->note.yearId == share->key.getYearId())
                  : next.kind == BuiltSuccessor::None)
        return {};
    return "The " + built.kind() + " " + inQuotes(built.name) + " of plan " + built.planName + ", year " +
           built.yearName + ", reach " + built.reachName + " was built by wspget for " + share->builtForText() +
           (keyUsesIt ? "" : ", which uses another function now") + ": " +
           shareAgainText(audience, study, *share, next, false) + ", " + stageDamage;
}

// When the key wspget built the function for no longer uses it: where that key holds a function
// wspget built there from the same profile set under another name, or will hold one
// (builtShareAgainStep's rule), the step that assigns that one at the key the check met; else
// wspget cannot build it again, for its new function there would need the name this one holds
// while other keys use it, and the step mends the key the check met instead. Empty when the key
// wspget built it for still uses it.
std::string builtFunctionLeftByItsKey(StepAudience audience, std::string_view study,
                                      const OutOfDateBuiltFunction& built, const BuiltAt& at,
                                      const std::string& stageDamage)
{
    const std::vector<LookupKey> keys = keysUsingBuilt(built);
    // No key uses it by that name: there is no share to speak of.
    if (keys.empty()) return {};
    for (const LookupKey& key : keys)
        if (key.getPlanId() == built.note.planId && key.getYearId() == built.note.yearId &&
            key.getReachId() == at.reachId)
            return {};
    // The key it was built for holds a function wspget built there under another name, or will:
    // that is the one to assign again.
    if (std::string renamed = builtShareRenamedStep(audience, study, built, false, stageDamage); !renamed.empty())
        return renamed;
    const ProfileBuildNote::Names set = built.note.currentNames();
    const std::string here = "plan " + built.planName + ", year " + built.yearName + ", reach " + built.reachName;
    return "wspget cannot build \"" + built.name + "\" again: plan " + set.plan + ", year " + set.year + ", reach " +
           at.reach + ", which it was built for, uses another function now, and a new one would need the name " +
           inQuotes(built.name) + " that " + here + (keys.size() > 1 ? " and other keys still use" : " still uses") +
           ". Give " + here + " a " + built.kind() + " of its own (stored there under another name) or " +
           "another stored one (" + ownFunctionRoute(audience, study, built.frequency, "a record") + "), " + stageDamage;
}

// The values wspget of the plan and year last built with: the note's where it is of that plan and
// year; else those of the first frequency function wspget built from a profile set of the plan and
// year that is assigned there, reach by reach in id order; else the defaults.
ProfileBuildNote wspgetValuesOf(std::string_view plan, std::string_view year, const ProfileBuildNote& note)
{
    LookupKey key;
    key.setNames(plan, year, "", "", "");
    if (note.planId == key.getPlanId() && note.yearId == key.getYearId()) return note;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches || !study->mp_theFreqFuncAssignedManager || key.getPlanId() < 1 || key.getYearId() < 1)
        return {};
    for (const DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId)) {
        FrequencyFunction stored;
        if (study->mp_theFreqFuncAssignedManager->readAssignedByIds(stored, key.getPlanId(), key.getYearId(),
                                                                     reach.getStreamId(), reach.getId(), -1) != 0)
            continue;
        if (std::optional<ProfileBuildNote> built = ProfileBuildNote::parse(stored.getMetaData());
            built && built->planId == key.getPlanId() && built->yearId == key.getYearId())
            return *built;
    }
    return {};
}

// Whether the window's Take Over at a reach of the stream offers a function of the kind other than
// the one of the name: its chooser lists every function assigned at a reach of the stream, of
// every plan and year.
bool takeOverOffersAnother(bool frequency, int streamId, std::string_view name)
{
    AssignedFunctionManager* manager = builtFunctionManager(frequency);
    DbfFileZbDataManager* plans = studyLinks().list(StudyList::Plan);
    DbfFileZbDataManager* years = studyLinks().list(StudyList::Year);
    if (!manager || !manager->getLookupManager() || !manager->getDataManager() || !plans || !years || streamId < 1)
        return false;
    const int except = manager->getDataManager()->findIdByName(name);
    for (const ZbObjectDataIndexed& plan : plans->getRecordList(DbfFileZbDataManager::kOrderId))
        for (const ZbObjectDataIndexed& year : years->getRecordList(DbfFileZbDataManager::kOrderId))
            for (const LookupKey& key :
                 manager->getLookupManager()->keysBeginningWith(plan.getId(), year.getId(), streamId, -1))
                if (key.getFunctionId() > 0 && key.getFunctionId() != except) return true;
    return false;
}

// A function wspget built for a reach the study no longer holds: no wspget run builds it again.
// What the key the check met it at can have in its place: the function wspget of the key's plan
// and year builds there, where it builds one (that run replaces this one there), else one of the
// user's own, or another taken over where the window's Take Over offers one.
std::string builtForGoneReachStep(StepAudience audience, std::string_view study, const OutOfDateBuiltFunction& built,
                                  std::string_view plan, std::string_view year, const std::string& stageDamage)
{
    const std::string planYear = "plan " + std::string(plan) + ", year " + std::string(year);
    const std::string head = "No wspget run builds " + inQuotes(built.name) + " again: it was built for " +
                             built.note.goneReachText() + ". ";
    const ProfileBuildNote values = wspgetValuesOf(plan, year, built.note);
    if (wspgetBuilds(plan, year, built.streamName, built.reachName, values.ordRating).builds(built.frequency))
        return head + "wspget of " + planYear + " builds a " + built.kind() + " of its own at reach " +
               built.reachName + " in its place. " +
               wspgetStep(audience, study, std::string(plan), std::string(year), values, false, stageDamage);
    const bool console = audience == StepAudience::Console;
    const std::string editor = functionEditor(built.frequency);
    const std::string record = built.frequency ? "a Freq_Name record" : "a Rate_Name record";
    std::string line = head + "wspget of " + planYear + " builds no " + built.kind() + " at reach " + built.reachName +
                       " (stream " +
                       built.streamName + " has no profile set of " + planYear +
                       ", or its profiles give none at the reach): store a " + built.kind() + " of your own at reach " +
                       built.reachName + " for " + planYear + " (" +
                       (console ? record + " with its own rows through " + importCommand(study) + ", or " + editor +
                                      " in the window program"
                                : editor) +
                       ")";
    if (takeOverOffersAnother(built.frequency, built.streamId, built.name))
        line += " or take over another function of stream " + built.streamName + " there (Take Over in " + editor +
                (console ? " in the window program)" : ")");
    return line + ", " + stageDamage;
}

}  // namespace

namespace next_steps_detail {

std::string wspgetStep(StepAudience audience, std::string_view study, const std::string& plan,
                       const std::string& year, const ProfileBuildNote& values, bool afterAnother,
                       const std::string& then)
{
    std::vector<std::string> command = {"wspget", std::string(study), plan, year};
    for (const std::string& argument : values.optionalArguments()) command.push_back(argument);
    const WspgetRun run = wspgetRun(plan, year, values.ordRating);
    std::string what = "it reads nameCodes.txt from the working folder or from beside the study file, and stores a "
                       "frequency function, and a stage-discharge function where the profiles hold discharges, at "
                       "every reach of plan " +
                       plan + ", year " + year + " whose stream has a profile set, in place of the one there";
    if (run.replaced.count > 0)
        what += amongThem(audience, study, run.replaced.count, run.replaced.first, "not built by wspget", true);
    what += builtSharesReplaced(audience, study, run.shares, plan, year);
    what += wspgetLeaves(audience, study, run);
    const std::string codes = missingCodesStep(run, plan, year);
    if (audience == StepAudience::Console)
        return codes + (codes.empty() && !afterAnother ? "Run " + commandLine(command) + " first ("
                                                       : "Then run " + commandLine(command) + " (") +
               what + "), " + then;
    return codes +
           "The console program wspget runs only while no program holds the study: quit the window program (File > "
           "Quit), run " +
           commandLine(command) + " (" + what + "), start the window program again and open the study, " + then;
}

}  // namespace next_steps_detail

std::vector<LookupKey> otherKeysUsingName(AssignedFunctionManager& manager, std::string_view name,
                                          std::string_view plan, std::string_view year, std::string_view stream,
                                          std::string_view reach)
{
    LookupKey here;
    here.setNames(plan, year, stream, reach, "");
    std::vector<LookupKey> others;
    for (LookupKey& key : manager.keysAssigningName(name)) {
        if (key.atSameReach(here)) continue;
        key.fillNamesFromIds();
        others.push_back(std::move(key));
    }
    return others;
}

std::string nameHeldByOthersAdvice(StepAudience audience, std::string_view study, std::string_view kind,
                                   const std::vector<LookupKey>& others, std::string_view plan,
                                   std::string_view year, std::string_view reach, std::string_view stream,
                                   std::string_view afterEach)
{
    const std::string then = afterEach.empty() ? std::string(", then run wspget again") : std::string(afterEach);
    const NameCodesRead read = readNameCodes();
    const WspNameCodes& codes = read.codes;
    const std::string here = trimmedTrailingBlanks(codes.compose(plan, year, reach));
    const std::string_view mine[WspNameCodes::kKindCount] = {plan, year, reach};
    // What makes the codes compose the name for a key too, each told once; the keys whose own
    // function merely bears it.
    std::vector<std::string> alike;
    std::vector<LookupKey> rest;
    const auto tell = [&alike](std::string text) {
        if (std::find(alike.begin(), alike.end(), text) == alike.end()) alike.push_back(std::move(text));
    };
    for (const LookupKey& key : others) {
        const std::string names[WspNameCodes::kKindCount] = {trimmedTrailingBlanks(key.getPlanName()),
                                                             trimmedTrailingBlanks(key.getYearName()),
                                                             trimmedTrailingBlanks(key.getReachName())};
        if (here.empty() || !AssignedFunctionManager::sameNameIgnoringCase(
                                trimmedTrailingBlanks(codes.compose(names[0], names[1], names[2])), here)) {
            rest.push_back(key);
            continue;
        }
        for (int k = 0; k < WspNameCodes::kKindCount; ++k) {
            const auto codeKind = static_cast<WspNameCodes::Kind>(k);
            if (!AssignedFunctionManager::sameNameIgnoringCase(names[k], mine[k]))
                tell(codesAlikeText(codeKind, {codes.entryOf(codeKind, mine[k]), codes.entryOf(codeKind, names[k])},
                                    read.file));
        }
        const std::string keyStream = trimmedTrailingBlanks(key.getStreamName());
        if (AssignedFunctionManager::sameNameIgnoringCase(names[2], reach) &&
            !AssignedFunctionManager::sameNameIgnoringCase(keyStream, stream))
            tell(reachesOfOneNameText({{std::string(reach), std::string(stream)}, {names[2], keyStream}},
                                      codes.entryOf(WspNameCodes::kReach, reach)));
    }
    std::string text;
    for (const std::string& part : alike) text += (text.empty() ? "" : "; ") + part;
    if (!rest.empty()) {
        const std::string route =
            audience == StepAudience::Console
                ? "an ASSIGN record through " + importCommand(study) + ", or Take Over in the window program"
                : "an ASSIGN record through File > Import Study Data, or Take Over in " +
                      functionEditor(kind == "frequency function");
        std::string own = "give " + keysText(rest) + " a function of its own (one stored there under another name) or "
                          "another stored function (" + route + ")" + then + "; or store a " + std::string(kind) +
                          " of your own at plan " + std::string(plan) + ", year " + std::string(year) + ", reach " +
                          std::string(reach) + " and leave it out of wspget";
        // The name comes from the codes: another code of the reach gives its function another.
        if (const WspNameCodes::CodeEntry* entry = codes.entryOf(WspNameCodes::kReach, reach))
            own += "; or give reach " + std::string(reach) + " another code in its line " +
                   inQuotes(nameCodeLine(WspNameCodes::kReach, entry->name, entry->code)) + " of " +
                   read.file.string() + " " + ownCodeRule({WspNameCodes::kReach}) + then;
        text += (text.empty() ? "" : "; and ") + own;
    } else {
        text += then;
    }
    return text;
}

std::string ownCodeRule(const std::vector<WspNameCodes::Kind>& kinds)
{
    const bool oneKind = !kinds.empty() && std::all_of(kinds.begin(), kinds.end(),
                                                       [&](WspNameCodes::Kind kind) { return kind == kinds.front(); });
    return std::string(kinds.size() > 1 ? "(each must differ" : "(it must differ") +
           ", in more than letter case, from the codes the file gives the other " +
           (oneKind ? nameCodePlural(kinds.front()) : "names of its kind") + ")";
}

std::string codesAlikeText(WspNameCodes::Kind kind, const std::vector<const WspNameCodes::CodeEntry*>& entries,
                           const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    for (const WspNameCodes::CodeEntry* entry : entries)
        if (entry) lines.push_back(inQuotes(nameCodeLine(kind, entry->name, entry->code)));
    const bool two = lines.size() <= 2;
    return listed(lines) + " give the functions of " + (two ? "both " : "these ") + nameCodePlural(kind) +
           " one name: give " + (two ? "one of them" : "all but one of them") + " another code in " + file.string() +
           " " + ownCodeRule(std::vector<WspNameCodes::Kind>(two ? 1 : lines.size() - 1, kind));
}

std::string reachesOfOneNameText(const std::vector<std::pair<std::string, std::string>>& reachesAndStreams,
                                 const WspNameCodes::CodeEntry* entry)
{
    std::vector<std::string> reaches;
    for (const auto& [reach, stream] : reachesAndStreams) reaches.push_back("reach " + reach + " of stream " + stream);
    const bool two = reaches.size() <= 2;
    const std::string line =
        entry ? " (" + inQuotes(nameCodeLine(WspNameCodes::kReach, entry->name, entry->code)) + ")" : std::string();
    return listed(reaches) + (entry ? " take" : " would take") + " one line of " +
           std::string(WspNameCodes::kFileName) + line + ", which " + (entry ? "gives" : "would give") +
           " the functions of " + (two ? "both" : "all of them") +
           " one name: rename " + (two ? "one" : "all but one") +
           " in Configure > Damage Reaches of the window program";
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
    const ProfileBuildNote::Names set = built.note.currentNames();
    const std::string stageDamage =
        "then " + stageDamageAction(audience, study, plan, year, "") + stageDamageReplaces(audience, study, plan, year) +
        ".";

    if (built.note.reachGone()) return builtForGoneReachStep(audience, study, built, plan, year, stageDamage);
    const BuiltAt at = builtAtOf(built);
    if (std::string instead = builtFunctionLeftByItsKey(audience, study, built, at, stageDamage); !instead.empty())
        return instead;
    if (!wspgetBuilds(set.plan, set.year, at.stream, at.reach, built.note.ordRating).builds(built.frequency)) {
        const std::string record = built.frequency ? "a Freq_Name record" : "a Rate_Name record";
        return "The profile set of plan " + set.plan + ", year " + set.year + ", stream " + set.stream +
               " gives no " + built.kind() + " at reach " + at.reach +
               " any more (none is assigned there, or its profiles give none at the reach): store a " +
               built.kind() + " of your own at reach " + built.reachName + " for plan " + built.planName +
               ", year " + built.yearName + " (" +
               ownFunctionRoute(audience, study, built.frequency, record) + "), " + stageDamage;
    }
    if (std::string renamed = builtShareRenamedStep(audience, study, built, true, stageDamage); !renamed.empty())
        return renamed;

    return wspgetStep(audience, study, set.plan, set.year, built.note, false, stageDamage);
}

std::string BuiltShare::kind() const { return frequency ? "frequency function" : "stage-discharge function"; }

std::string BuiltShare::builtForText() const
{
    const std::string reach = trimmedTrailingBlanks(builtFor.getReachName());
    const std::string planYear =
        "plan " + trimmedTrailingBlanks(builtFor.getPlanName()) + ", year " + trimmedTrailingBlanks(builtFor.getYearName());
    if (reach.empty() && note.reachGone()) return planYear + ", " + note.goneReachText();
    return planYear + (reach.empty() ? ", stream " + trimmedTrailingBlanks(builtFor.getStreamName()) : ", reach " + reach);
}

std::optional<BuiltShare> builtShareAt(bool frequency, std::string_view plan, std::string_view year,
                                       std::string_view stream, std::string_view reach)
{
    Study* study = getStudy();
    if (!study) return std::nullopt;
    if (frequency)
        return study->mp_theFreqFuncAssignedManager
                   ? builtShareIn<FrequencyFunction>(*study->mp_theFreqFuncAssignedManager, true, plan, year, stream,
                                                     reach)
                   : std::nullopt;
    return study->mp_theRatingCurveAssignedManager
               ? builtShareIn<RatingCurve>(*study->mp_theRatingCurveAssignedManager, false, plan, year, stream, reach)
               : std::nullopt;
}

std::string builtShareAgainStep(StepAudience audience, std::string_view study, const BuiltShare& share,
                                std::string_view runPlan, std::string_view runYear, bool runDone)
{
    return shareAgainText(audience, study, share, successorOf(share, runPlan, runYear), runDone);
}

std::string wspgetReplacesOwnAfterImport(std::string_view study, const std::string& plan, const std::string& year,
                                         int ratingOrdinate)
{
    const WspgetRun run = wspgetRun(plan, year, ratingOrdinate);
    if (run.replaced.count == 0) return {};
    const bool one = run.replaced.count == 1;
    return " (it replaces " + (one ? std::string("a function") : std::to_string(run.replaced.count) + " functions") +
           " of your own that this study holds there as well (" + inQuotes(run.replaced.first) + (one ? "" : " first") +
           "), which the file carries: to keep " + (one ? "it" : "one") + ", afterwards import again with " +
           importCommand(study) + " only that function's records cut from the file (its key record line, its header " +
           "line and its row lines), for an import of the whole file makes every function in it your own)";
}
