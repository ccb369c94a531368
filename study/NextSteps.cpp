#include "NextSteps.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconPyParameters.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyCurve.h"
#include "FrequencyFunction.h"
#include "LookupKey.h"
#include "NumberConversion.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyLinks.h"
#include "StudyLists.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "WithoutTargetStage.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspNameCodes.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

namespace {

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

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

// ", among them one that was ... (\"A\")" or ", among them 3 that were ... (\"A\" first)": how
// many of what a run replaces are the user's, the first by name, and how to keep one. Only that
// function's records go back in: an import of the whole export would make every function in it
// the user's own, those wspget built and those the engine computed among them, which no change of
// their inputs marks any more. The window program's export writes the tables it offers, which hold
// no stage-damage functions (`windowExport` false): the window's road to keep one of those goes
// through econload's export, which runs only while no program holds the study.
std::string amongThem(StepAudience audience, std::string_view study, std::size_t count, const std::string& first,
                      const std::string& what, bool windowExport)
{
    const bool console = audience == StepAudience::Console;
    const std::string exportCommand = commandLine({"econload", std::string(study), "0", "FILE"});
    const std::string records = " only that function's records cut from the export (its key record line, its header "
                                "line and its row lines), for an import of the whole file makes every function in it "
                                "your own";
    std::string keep;
    if (console)
        keep = "export the study with " + exportCommand + " beforehand, and afterwards import again with " +
               importCommand(study) + records;
    else if (windowExport)
        keep = "export the study with File > Export Study Data beforehand, and afterwards import again with File > "
               "Import Study Data" + records;
    else
        keep = "quit the window program (File > Quit) beforehand, run " + exportCommand +
               " (the window program's File > Export Study Data writes no stage-damage functions), start the window "
               "program again and open the study, compute, then import with File > Import Study Data" + records;
    return ", among them " + (count == 1 ? std::string("one") : std::to_string(count)) + " that " +
           (count == 1 ? "was " : "were ") + what + " (" + inQuotes(first) + (count == 1 ? "" : " first") +
           "): to keep one, " + keep;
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
    std::string kind, name, plan, year, reach;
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

// A name field of a nameCodes.txt line: quoted where it holds a separator or a quote.
std::string nameCodeField(const std::string& name)
{
    if (name.find_first_of(",|\t\"'") == std::string::npos) return name;
    return name.find('"') == std::string::npos ? "\"" + name + "\"" : "'" + name + "'";
}

// The line of nameCodes.txt that gives the name of the kind the code: "REACH,Hagg,GHY".
std::string nameCodeLine(WspNameCodes::Kind kind, const std::string& name, const std::string& code)
{
    return std::string(WspNameCodes::label(kind)) + "," + nameCodeField(name) + "," + code;
}

// What a name of the kind is to the user: "plan Alt 2".
std::string nameCodeSubject(WspNameCodes::Kind kind, const std::string& name)
{
    static const char* const words[WspNameCodes::kKindCount] = {"plan ", "year ", "reach "};
    return words[kind] + name;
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
                    firstLeft = {kind, name, std::string(plan), std::string(year), reach, std::move(others)};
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
    if (alone)
        return " to keep " + keeps + ", or a code of your own in place of " + code.kept +
               ", which gives them new names: the lines then name " + function + " to assign at " + keys;
    return "; the line " + inQuotes(code.line()) + " keeps " + keeps + ", and a code of your own in place of " +
           code.kept + " gives them new names: the lines then name " + function + " to assign at " + keys;
}

// Where nameCodes.txt lacks a code the run of the plan and year needs: the lines to add and where,
// first; where functions wspget built at keys that lack a code are used by other keys, the code
// that keeps their names and uses; empty when it lacks none.
std::string missingCodesStep(const WspgetRun& run, std::string_view plan, std::string_view year)
{
    if (run.missingCodes.empty()) return {};
    std::vector<std::string> lines, subjects;
    bool anyOwn = false;
    std::vector<const MissingCode*> kept;
    for (const MissingCode& code : run.missingCodes) {
        lines.push_back(inQuotes(code.line()));
        subjects.push_back(nameCodeSubject(code.kind, code.name));
        if (code.kept.empty())
            anyOwn = true;
        else
            kept.push_back(&code);
    }
    const bool one = lines.size() == 1;
    const std::string read = " (wspget reads it from the working folder, else from beside the study file)";
    const std::string longest = "the longest plan, year and reach codes together 32 characters at most. ";
    if (!run.codeFileFound)
        return "wspget finds no " + std::string(WspNameCodes::kFileName) +
               " and stores no function without the codes of the plan, the year and the reach: write the line" +
               (one ? " " : "s ") + listed(lines) + " into " + run.codeFile.string() + read +
               ", a code of your own in place of CODE, " + longest;
    std::string text = std::string(WspNameCodes::kFileName) + " has no code for " + listed(subjects) +
                       ", and wspget stores no function where a code is missing: add the line" + (one ? " " : "s ") +
                       listed(lines) + " to " + run.codeFile.string() + read;
    if (kept.empty()) return text + ", a code of your own in place of CODE, " + longest;
    if (anyOwn) text += ", a code of your own in place of CODE";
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
    std::string advice = nameHeldByOthersAdvice(audience, study, left.kind, left.others, left.plan, left.year,
                                                left.reach);
    if (!advice.empty()) advice.front() = 'g';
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

// The window program's editor of frequency (else stage-discharge) functions.
std::string functionEditor(bool frequency)
{
    return frequency ? "Hydrology > Exceedance Probability Functions" : "Hydrology > Stage-Discharge Functions";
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
// - PendingCode: that name waits on a code nameCodes.txt lacks for the key;
// - None: nothing wspget builds takes its place (the key holds a function of the user's own,
//   another profile set's or another reach's, or none).
struct BuiltSuccessor {
    enum Kind { None, Same, Renamed, PendingCode };
    Kind kind = None;
    // The function to assign again: its name, or the name wspget will give it.
    std::string name;
    // Whether wspget of the plan and year it was built for runs first, and why ("is out of date").
    bool runFirst = false;
    std::string why;
    // Renamed: which code changed.
    std::string cause;
    // PendingCode: what lacks a code ("reach Hagg"), the line that keeps the name where one does,
    // and the file.
    std::vector<std::string> lacking;
    std::string keepLine;
    std::filesystem::path codeFile;
    // The values wspget builds there with.
    ProfileBuildNote values;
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
    const bool byTheRun = !runPlan.empty() && AssignedFunctionManager::sameNameIgnoringCase(plan, runPlan) &&
                          AssignedFunctionManager::sameNameIgnoringCase(year, runYear);
    if (share.note.reachId < 1) {
        // An older note keeps no reach: a key of its profile set that still uses it is all that tells.
        if (!rebuiltAtItsKey(share)) return next;
        next.kind = BuiltSuccessor::Same;
        next.name = share.name;
        next.runFirst = !byTheRun && builtNamedOutOfDate(share.frequency, share.name);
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
        next.kind = same && asHeld ? BuiltSuccessor::Same : BuiltSuccessor::Renamed;
        next.runFirst = !byTheRun && (held->outOfDate || !asHeld);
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
    if (next.kind == BuiltSuccessor::Renamed) next.cause = codeChangeCause(read.codes, plan, year, reach, share.name);
    return next;
}

// builtShareAgainStep's text for the share with what stands in its place.
std::string shareAgainText(StepAudience audience, std::string_view study, const BuiltShare& share,
                           const BuiltSuccessor& next, std::string_view runPlan, std::string_view runYear, bool runDone)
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
    const auto wspgetFirst = [&](const std::string& why, std::string_view when) {
        const std::string reason = why.empty() ? std::string() : " (" + why + ")";
        if (console)
            return "run " + commandLine(command) + (when.empty() ? "" : " " + std::string(when)) + reason + ", then ";
        return "quit the window program (File > Quit), run " + commandLine(command) + reason +
               ", start the window program again and open the study, then ";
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
    const bool byTheRun = !runDone && AssignedFunctionManager::sameNameIgnoringCase(ownerPlan, runPlan) &&
                          AssignedFunctionManager::sameNameIgnoringCase(ownerYear, runYear);
    if (byTheRun)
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

// Where the user stores a function of the built one's kind of their own, or assigns another
// stored one: `record` through econload, or the kind's editor in the window program (the
// window's line names the editor alone).
std::string ownFunctionRoute(StepAudience audience, std::string_view study, bool frequency, const std::string& record)
{
    const std::string editor = functionEditor(frequency);
    if (audience == StepAudience::Window) return editor;
    return record + " through " + importCommand(study) + ", or " + editor +
           " in the window program";
}

// The wspget run of the plan and year with the values of the note, as one or two sentences: the
// lines nameCodes.txt lacks for it first, then the command, what it stores and replaces and what it
// leaves, then `then` (", then ..."). `afterAnother` where a step is named before it. The window
// program's line sends the user to the console program, which cannot open the study while the
// window program holds it.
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
// that one at the key the check met, then `stageDamage`; empty otherwise. Where the key it was built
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
    if (keyUsesIt ? next.kind != BuiltSuccessor::Renamed ||
                        (share->note.planId == share->key.getPlanId() && share->note.yearId == share->key.getYearId())
                  : next.kind == BuiltSuccessor::None)
        return {};
    return "The " + built.kind() + " " + inQuotes(built.name) + " of plan " + built.planName + ", year " +
           built.yearName + ", reach " + built.reachName + " was built by wspget for " + share->builtForText() +
           (keyUsesIt ? "" : ", which uses another function now") + ": " +
           shareAgainText(audience, study, *share, next, {}, {}, false) + ", " + stageDamage;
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

// How the user computes the stage-damage functions of the plan and year again as they were last
// computed: `first` stands where the step comes before another ("first", or empty). The console
// names stagedmg with both its switches as the study holds them; stagedmg cannot take the
// reference flood, so a computation that used it is sent to the window program's, which can.
std::string stageDamageAction(StepAudience audience, std::string_view study, std::string_view plan,
                              std::string_view year, std::string_view first)
{
    const std::string after = first.empty() ? std::string() : " " + std::string(first);
    const std::string row = "for plan " + std::string(plan) + ", year " + std::string(year);
    if (audience == StepAudience::Window)
        return "compute the stage-damage functions in Economics > Compute Stage-Damage Functions " + row + after;
    const StageDamageSwitches switches = stageDamageSwitchesOf(plan, year);
    if (switches.useReferenceFlood != 0)
        return "compute the stage-damage functions" + after +
               " in the window program, Economics > Compute Stage-Damage Functions " + row +
               ", with its Use Reference Flood box on as the study holds it (stagedmg cannot take that switch: it "
               "would compute them without the reference flood)";
    return "run " +
           commandLine({"stagedmg", std::string(study), std::string(plan), std::string(year),
                        std::to_string(switches.useRisk), std::to_string(switches.useReachNames)}) +
           after;
}

// The first reach's stored result of the plan and year, in id order, that reads: none when no
// reach has one.
std::optional<EADResult> firstStoredResult(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    EadResultAssignManager* results = study ? study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results || !reaches || plan.empty() || year.empty()) return std::nullopt;
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId)) {
        EADResult result;
        if (results->getResultByNamesDirect(result, plan, year, trimmedTrailingBlanks(reach.getStreamName()),
                                            trimmedTrailingBlanks(reach.getName()), "") == 0)
            return result;
    }
    return std::nullopt;
}

// The analysis years of the open study, in name order (so chronologically).
std::vector<std::string> everyYear()
{
    std::vector<std::string> years;
    DbfFileZbDataManager* list = studyLinks().list(StudyList::Year);
    if (!list) return years;
    for (const ZbObjectDataIndexed& entry : list->getRecordList(DbfFileZbDataManager::kOrderName))
        years.push_back(trimmedTrailingBlanks(entry.getName()));
    return years;
}

std::string withoutPlanName()
{
    Study* study = getStudy();
    return study && study->mp_studyParameters ? trimmedTrailingBlanks(study->mp_studyParameters->getWithoutPlanName())
                                              : std::string();
}

// True when some damage reach where the plan takes its target stage from the "Without" plan's
// result of the year (it has no levee there) lacks a valid and current one.
bool withoutTargetStageMissing(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches) return false;
    WithoutTargetStage stages(study);
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId))
        if (stages.measuredAgainstStaleWithout(plan, year, trimmedTrailingBlanks(reach.getStreamName()),
                                               trimmedTrailingBlanks(reach.getName())))
            return true;
    return false;
}

// Equivalent annual damage is discounted between the analysis years: with fewer than two (the
// future year removed since the results were computed) there is nothing to discount between. The
// step that adds the future year; empty when the study has two or more.
std::string tooFewYears(StepAudience audience, std::string_view study)
{
    const std::vector<std::string> years = everyYear();
    if (years.size() > 1) return {};
    const bool console = audience == StepAudience::Console;
    return "The study has " + std::string(years.empty() ? "no analysis year" : "one analysis year, " + years.front()) +
           ", and equivalent annual damage is discounted between a base year and a future year: add the future year " +
           (console ? "(a Year_Name record through " + importCommand(study) +
                          ", or Configure > Analysis Years in the window program), compute the expected annual "
                          "damage of each plan in it with eadrun, then run eqadrun again."
                    : "in Configure > Analysis Years, compute the expected annual damage of each plan in it in "
                      "Evaluation > Expected Annual Damage by Plan and Year, then compute again.");
}

// The first analysis year whose expected-annual-damage results of the plan are not all there
// and valid; empty when there is none.
std::string firstIncompleteYear(std::string_view plan)
{
    Study* study = getStudy();
    EadResultAssignManager* results = study ? study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results) return {};
    for (const std::string& year : everyYear())
        if (!results->checkName(plan, year)) return year;
    return {};
}

// The window's target-stage entries of the options where either is not its default, between
// `open` and `close` ("event exceedance probability 0.02 and residual damage 3 percent"); empty
// where both are the defaults.
std::string windowTargetEntries(const EadRunOptions& options, std::string_view open, std::string_view between,
                                std::string_view close)
{
    if (options.event == EadRunOptions::kDefaultEvent && options.residual == EadRunOptions::kDefaultResidual)
        return {};
    return std::string(open) + "event exceedance probability " + numconv::shortest(options.event) +
           std::string(between) + "residual damage " + numconv::shortest(options.residual) + " percent" +
           std::string(close);
}

// How the stored expected-annual-damage results of a plan and year were computed: with
// uncertainty at some reach, without it at some reach.
struct UncertaintyUse {
    std::string plan;
    std::string year;
    bool with = false;
    bool without = false;
};

// For every analysis year of each plan, in the order given, how its stored results were computed;
// a plan and year without a stored result is left out.
std::vector<UncertaintyUse> uncertaintyUses(const std::vector<std::string>& plans)
{
    std::vector<UncertaintyUse> uses;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    EadResultAssignManager* results = study ? study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results || !reaches) return uses;
    std::vector<std::pair<std::string, std::string>> streamsAndReaches;
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId))
        streamsAndReaches.emplace_back(trimmedTrailingBlanks(reach.getStreamName()), trimmedTrailingBlanks(reach.getName()));
    for (const std::string& plan : plans) {
        for (const std::string& year : everyYear()) {
            UncertaintyUse use{plan, year};
            for (const auto& [stream, reach] : streamsAndReaches) {
                EADResult result;
                if (results->getResultByNamesDirect(result, plan, year, stream, reach, "") != 0) continue;
                (result.getUseUncertainty() != 0 ? use.with : use.without) = true;
            }
            if (use.with || use.without) uses.push_back(std::move(use));
        }
    }
    return uses;
}

// "plan Without, years 2020, 2040; plan Dam, year 2020": the plans and years that `chosen` picks.
std::string planYearsText(const std::vector<UncertaintyUse>& uses, bool (*chosen)(const UncertaintyUse&))
{
    std::string text;
    std::string plan;
    std::vector<std::string> years;
    const auto flush = [&]() {
        if (years.empty()) return;
        if (!text.empty()) text += "; ";
        text += "plan " + commandLine({plan}) + (years.size() == 1 ? ", year " : ", years ");
        for (std::size_t i = 0; i < years.size(); ++i) text += (i == 0 ? "" : ", ") + years[i];
        years.clear();
    };
    for (const UncertaintyUse& use : uses) {
        if (!chosen(use)) continue;
        if (use.plan != plan) flush();
        plan = use.plan;
        years.push_back(use.year);
    }
    flush();
    return text;
}

// The computations that make every plan and year of `uses` computed with uncertainty (`risk` 1) or
// without it (0), each with the event probability and residual its results keep: the eadrun
// commands, or the rows of the window's computation ("Without 2030 (event exceedance probability
// 0.02, residual damage 3 percent)").
std::vector<std::string> oneWaySteps(StepAudience audience, std::string_view study,
                                     const std::vector<UncertaintyUse>& uses, int risk)
{
    std::vector<std::string> steps;
    for (const UncertaintyUse& use : uses) {
        // Computed that way at every reach already.
        if (risk != 0 ? !use.without : !use.with) continue;
        EadRunOptions options = eadRunOptionsFor(use.plan, use.year, EadRunOptions{});
        options.risk = risk;
        if (audience == StepAudience::Console) {
            std::vector<std::string> command = {"eadrun", std::string(study), use.plan, use.year};
            for (const std::string& argument : options.arguments()) command.push_back(argument);
            steps.push_back(commandLine(command));
        } else {
            steps.push_back(use.plan + " " + use.year + windowTargetEntries(options, " (", ", ", ")"));
        }
    }
    return steps;
}

// The steps joined as the line prints them.
std::string joinedSteps(const std::vector<std::string>& steps)
{
    std::string text;
    for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
    return text;
}

// The set of computations that makes every plan and year of `uses` computed one way (oneWaySteps),
// and, after them, those of `behind`: the years of other plans, computed the other way, whose
// equivalent annual damage is measured against the "Without" plan's results the set computes
// again (`behindPlans` names them).
std::string computeAllOneWay(StepAudience audience, std::string_view study, const std::vector<UncertaintyUse>& uses,
                             int risk, const std::vector<UncertaintyUse>& behind = {},
                             const std::vector<std::string>& behindPlans = {})
{
    const std::vector<std::string> steps = oneWaySteps(audience, study, uses, risk);
    const std::vector<std::string> others = oneWaySteps(audience, study, behind, risk);
    std::string text = joinedSteps(steps);
    if (!others.empty())
        text += ", and also, for plan" + std::string(behindPlans.size() == 1 ? " " : "s ") + listed(behindPlans) +
                ", whose equivalent annual damage is measured against the results of plan " + withoutPlanName() +
                " that this set computes again, " + joinedSteps(others);
    if (audience == StepAudience::Console) return "run " + text;
    const std::size_t count = steps.size() + others.size();
    return "compute in Evaluation > Expected Annual Damage by Plan and Year " +
           std::string(count == 1 ? "the row " : "the rows ") + text + (others.empty() ? " with " : ", with ") +
           (count == 1 ? "its" : "their") + " Uncertainty box " + (risk != 0 ? "on" : "off");
}

// The plans other than `plan` with a stored equivalent annual damage at some reach, in name order:
// each is computed from the "Without" plan's expected annual damage (a plan's damage reduced is
// measured against it), so that a computation of the latter leaves them out of date.
std::vector<std::string> plansMeasuredAgainstWithout(std::string_view plan)
{
    std::vector<std::string> plans;
    Study* study = getStudy();
    DbfFileZbDataManager* list = studyLinks().list(StudyList::Plan);
    DamageReachList* reaches = studyLinks().reachList();
    EquivalentResultsStorage* equivalents = study ? study->mp_equivalentResults.get() : nullptr;
    if (!list || !reaches || !equivalents || !equivalents->isOpen()) return plans;
    const std::vector<DamageReach> every = everyReach(*reaches, DbfFileZbDataManager::kOrderId);
    for (const ZbObjectDataIndexed& entry : list->getRecordList(DbfFileZbDataManager::kOrderName)) {
        const std::string name = trimmedTrailingBlanks(entry.getName());
        if (name == plan) continue;
        if (std::any_of(every.begin(), every.end(), [&](const DamageReach& reach) {
                return equivalents->seekPlanReach(entry.getId(), reach.getId()) == 0;
            }))
            plans.push_back(name);
    }
    return plans;
}

// What follows the sets of computations of mixedUncertaintyStep: the equivalent annual damage of
// the plan computed again, and, where a set computes results of the "Without" plan (`withSet`, the
// set with uncertainty; `withoutSet`, the set without it), that of every other plan computed
// from them.
std::string equivalentsAfterTheSets(StepAudience audience, std::string_view study, std::string_view plan,
                                    bool withSet, bool withoutSet)
{
    const bool console = audience == StepAudience::Console;
    std::string text = console ? "Then run " + commandLine({"eqadrun", std::string(study), std::string(plan)})
                               : std::string("Then compute the equivalent annual damage again");
    const std::vector<std::string> others = withSet || withoutSet ? plansMeasuredAgainstWithout(plan)
                                                                  : std::vector<std::string>{};
    if (others.empty()) return text + ".";
    // The commands each end with a comma or a semicolon, as a user reads them to type them.
    std::string named;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const std::string separator = i == 0 ? "" : console || i + 1 < others.size() ? ", " : " and ";
        named += separator + (console ? commandLine({"eqadrun", std::string(study), others[i]}) : others[i]);
    }
    const bool both = withSet && withoutSet;
    const std::string which = both ? "either set" : withSet ? "the set with uncertainty" : "the set without it";
    text += console ? (both ? ", then " : "; after " + which + ", also ") + named
                    : std::string(both ? ", then" : "; after " + which + ", also") +
                          (others.size() == 1 ? " that of plan " : " that of plans ") + named;
    return text + "; " + (others.size() == 1 ? "its" : "their") +
           " equivalent annual damage is computed from the results of plan " + withoutPlanName() + " that " +
           (both ? "either set computes" : "set computes") + " again.";
}

// After an equivalent-annual-damage computation of the plan refused because the expected annual
// damage it takes was computed with uncertainty in some plans, years or reaches and without it in
// others: the line naming the plans and years each way (the plan's and the "Without" plan's) and
// the computations that would make them all one way or all the other, the choice left to the
// user; empty when the stored results agree.
std::string mixedUncertaintyStep(StepAudience audience, std::string_view study, std::string_view plan)
{
    const std::string without = withoutPlanName();
    Study* open = getStudy();
    if (without.empty() || !open || !open->mp_studyParameters) return {};
    // The "Without" plan first: the other plans take their target stage from its results.
    std::vector<std::string> plans = {without};
    if (open->mp_studyParameters->isWithoutPlan(std::string(plan)) <= 0) plans.emplace_back(plan);
    const std::vector<UncertaintyUse> uses = uncertaintyUses(plans);
    const auto withOnly = [](const UncertaintyUse& use) { return use.with && !use.without; };
    const auto withoutOnly = [](const UncertaintyUse& use) { return use.without && !use.with; };
    const auto both = [](const UncertaintyUse& use) { return use.with && use.without; };
    const std::string withText = planYearsText(uses, withOnly);
    const std::string withoutText = planYearsText(uses, withoutOnly);
    const std::string bothText = planYearsText(uses, both);
    // Nothing differs: the refusal had another cause.
    if (bothText.empty() && (withText.empty() || withoutText.empty())) return {};

    const bool console = audience == StepAudience::Console;
    std::string line = "Computed with uncertainty (" +
                       std::string(console ? "eadrun's compWithRisk 1" : "the Uncertainty box on") + "): " +
                       (withText.empty() ? std::string("none") : withText) + ". Without it (" +
                       (console ? "compWithRisk 0" : "the box off") + "): " +
                       (withoutText.empty() ? std::string("none") : withoutText) + ".";
    if (!bothText.empty()) line += " With it at some damage reaches and without it at others: " + bothText + ".";
    // Whether each set computes a result of the "Without" plan again.
    const auto computesWithout = [&](int risk) {
        return std::any_of(uses.begin(), uses.end(), [&](const UncertaintyUse& use) {
            return use.plan == without && (risk != 0 ? use.without : use.with);
        });
    };
    // A set that computes the "Without" plan's results again leaves the equivalent annual damage of
    // every plan measured against them to be computed again: the years of those plans computed the
    // other way go with the set, so that their eqadrun takes results computed alike.
    std::vector<std::string> measured = plansMeasuredAgainstWithout(plan);
    std::erase(measured, without);
    const std::vector<UncertaintyUse> measuredUses = uncertaintyUses(measured);
    const auto set = [&](int risk) {
        if (!computesWithout(risk)) return computeAllOneWay(audience, study, uses, risk);
        std::vector<UncertaintyUse> behind;
        std::vector<std::string> behindPlans;
        for (const UncertaintyUse& use : measuredUses) {
            if (risk != 0 ? !use.without : !use.with) continue;
            if (std::find(behindPlans.begin(), behindPlans.end(), use.plan) == behindPlans.end())
                behindPlans.push_back(use.plan);
            behind.push_back(use);
        }
        return computeAllOneWay(audience, study, uses, risk, behind, behindPlans);
    };
    line += " To compute them all with uncertainty, " + set(1) + "; or, to compute them all without it, " + set(0) +
            ". " + equivalentsAfterTheSets(audience, study, plan, computesWithout(1), computesWithout(0));
    return line;
}

// What a damage reach of the plan and year has of each source its stages are read from, in the
// order the stage-damage computation reads them: its frequency function (one of discharges needs
// a stage-discharge function), its stage-discharge function, and its stream's profile set at the
// reach's index station. Each is missing, present and not usable, or usable.
struct StageSources {
    enum State { Missing, NotUsable, Usable };
    State frequency = Missing, profiles = Missing;
    bool dischargeFrequency = false;
    double indexStation = 0.0;
    // One clause for each, "no frequency function is assigned", ...
    std::vector<std::string> told;
};

StageSources stageSourcesAt(std::string_view plan, std::string_view year, std::string_view stream,
                            std::string_view reach)
{
    StageSources sources;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches || !study->mp_theWspAssignedManager || !study->mp_theFreqFuncAssignedManager ||
        !study->mp_theRatingCurveAssignedManager)
        return sources;

    FrequencyFunction frequency;
    if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, plan, year, stream, reach, "") != 0) {
        sources.told.push_back("no frequency function is assigned");
    } else {
        const std::string name = inQuotes(trimmedTrailingBlanks(frequency.getName()));
        // The curve is computed only from a function that validates, as the computations read it.
        int rc = frequency.validate();
        if (rc == 0) rc = computeFrequencyCurve(frequency);
        if (rc != 0) {
            sources.frequency = StageSources::NotUsable;
            sources.told.push_back("the frequency function " + name + " is assigned but cannot be computed: " +
                                   frequency.describeFault(rc));
        } else {
            sources.frequency = StageSources::Usable;
            sources.dischargeFrequency = frequency.getDataType() == FrequencyFunction::kDischarge;
            sources.told.push_back("the frequency function " + name +
                                   (sources.dischargeFrequency
                                        ? " gives discharges, which need a stage-discharge function"
                                        : " gives stages"));
        }
    }

    RatingCurve rating;
    if (study->mp_theRatingCurveAssignedManager->readAssignedByNames(rating, plan, year, stream, reach, "") != 0) {
        sources.told.push_back("no stage-discharge function is assigned");
    } else if (const int rc = rating.validate()) {
        sources.told.push_back("the stage-discharge function " + inQuotes(trimmedTrailingBlanks(rating.getName())) +
                               " is assigned but cannot be used: " + rating.describeFault(rc));
    } else {
        sources.told.push_back("the stage-discharge function " + inQuotes(trimmedTrailingBlanks(rating.getName())) +
                               " is assigned");
    }

    DamageReach at;
    const int reachId = studyReachIdByName(reach, stream, studyIdByName(StudyList::Stream, stream));
    if (reachId > 0 && reaches->readById(reachId, at) == 0) sources.indexStation = at.getStation(DamageReach::kIndex);
    const std::string station = "the index station " + numconv::shortest(sources.indexStation) + " of the reach";
    Wsp set;
    if (study->mp_theWspAssignedManager->readAssignedByNames(set, plan, year, stream, "", "") != 0) {
        sources.told.push_back("no profile set is assigned to stream " + std::string(stream));
        return sources;
    }
    const std::string name = "the profile set " + inQuotes(trimmedTrailingBlanks(set.getName())) + " of stream " +
                             std::string(stream);
    // A profile counts where the computation takes it: with a stage at the index station.
    int profiles = 0;
    for (int p = 0; p < set.getNumProfiles(); ++p) {
        if (set.getProfileNumber(p) == 0) continue;
        double stage = 0.0, flow = 0.0;
        const int rc = set.getDataType() == 1   ? set.getStageAndDischargeAtStation(sources.indexStation, p, stage, flow)
                       : set.getDataType() == 0 ? set.getStageAtStation(sources.indexStation, p, stage)
                                                : kStatusBadProfile;
        if (rc == 0) ++profiles;
    }
    if (profiles > 0) {
        sources.profiles = StageSources::Usable;
        // Beyond its cross-sections the computations hold the stages of the nearest one.
        const double first = set.stationAt(0), last = set.stationAt(set.getNumSections() - 1);
        const double low = std::min(first, last), high = std::max(first, last);
        const bool beyond = sources.indexStation < low - Wsp::kStationTolerance ||
                            sources.indexStation > high + Wsp::kStationTolerance;
        sources.told.push_back(
            name + " gives stages at " + station +
            (beyond ? " only as those of its nearest cross-section, for its cross-sections run from station " +
                          numconv::shortest(low) + " to " + numconv::shortest(high)
                    : std::string()));
        return sources;
    }
    sources.profiles = StageSources::NotUsable;
    sources.told.push_back(name + " is assigned but gives no stage at " + station + ": " +
                           (set.getNumSections() < 1   ? std::string("it holds no cross-section")
                            : set.getNumProfiles() < 1 ? std::string("it holds no profile")
                                                       : std::string("none of its profiles has a stage there")));
    return sources;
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

std::string importCommand(std::string_view study) { return commandLine({"econload", std::string(study), "1", "FILE"}); }

std::string keysText(const std::vector<LookupKey>& keys)
{
    std::string text;
    for (const LookupKey& key : keys)
        text += (text.empty() ? "" : "; ") + std::string("plan ") + trimmedTrailingBlanks(key.getPlanName()) +
                ", year " + trimmedTrailingBlanks(key.getYearName()) + ", reach " +
                trimmedTrailingBlanks(key.getReachName());
    return text;
}

std::string categoryKeyText(const LookupKey& key)
{
    return "plan " + trimmedTrailingBlanks(key.getPlanName()) + ", year " + trimmedTrailingBlanks(key.getYearName()) +
           ", reach " + trimmedTrailingBlanks(key.getReachName()) + ", category " +
           trimmedTrailingBlanks(key.getCategoryName());
}

std::string categoryKeysText(const std::vector<LookupKey>& keys)
{
    std::string text;
    for (const LookupKey& key : keys) text += (text.empty() ? "" : "; ") + categoryKeyText(key);
    return text;
}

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
                                   std::string_view year, std::string_view reach)
{
    const std::string route =
        audience == StepAudience::Console
            ? "an ASSIGN record through " + importCommand(study) + ", or Take Over in the window program"
            : "an ASSIGN record through File > Import Study Data, or Take Over in " +
                  functionEditor(kind == "frequency function");
    return "Give " + keysText(others) + " a function of its own (one stored there under another name) or another "
           "stored function (" + route + "), then run wspget again; or store a " + std::string(kind) +
           " of your own at plan " + std::string(plan) + ", year " + std::string(year) + ", reach " +
           std::string(reach) + " and leave it out of wspget";
}

namespace {

// The key with its names filled from its ids: a name the study no longer holds is left empty.
LookupKey namedFromIds(const LookupKey& key)
{
    LookupKey named = key;
    named.fillNamesFromIds();
    return named;
}

// Whether every part of the key, named from its ids, still has a name in the study.
bool everyPartNamed(const LookupKey& named)
{
    return !trimmedTrailingBlanks(named.getPlanName()).empty() && !trimmedTrailingBlanks(named.getYearName()).empty() &&
           !trimmedTrailingBlanks(named.getStreamName()).empty() &&
           !trimmedTrailingBlanks(named.getReachName()).empty() &&
           (named.getCategoryId() < 1 || !trimmedTrailingBlanks(named.getCategoryName()).empty());
}

}  // namespace

std::string computedForText(const LookupKey& key)
{
    const LookupKey named = namedFromIds(key);
    if (everyPartNamed(named)) return categoryKeyText(key);
    // What is gone, and the names of the rest (the stream only where it is gone: the reach names
    // the place).
    std::vector<std::string> gone;
    std::string kept;
    const auto part = [&](const char* what, const std::string& name, bool told) {
        if (name.empty())
            gone.push_back(what);
        else if (told)
            kept += (kept.empty() ? "; " : ", ") + std::string(what) + " " + name;
    };
    part("plan", trimmedTrailingBlanks(named.getPlanName()), true);
    part("year", trimmedTrailingBlanks(named.getYearName()), true);
    part("stream", trimmedTrailingBlanks(named.getStreamName()), false);
    part("reach", trimmedTrailingBlanks(named.getReachName()), true);
    if (key.getCategoryId() > 0) part("category", trimmedTrailingBlanks(named.getCategoryName()), true);
    return "a key the study no longer holds (its " + listed(gone) + (gone.size() == 1 ? " was" : " were") +
           " deleted" + kept + ")";
}

namespace {

// Where the user assigns a stage-damage function at the share's key: an "SD_Name" record with
// ASSIGN, or Take Over where the window's chooser offers the function, that is where the share's
// key has the stream, reach and category of the key it was computed for.
std::string shareAssignRoute(StepAudience audience, std::string_view study,
                             const AggDamgFuncAssignManager::ComputedFunction& share)
{
    const LookupKey& key = share.key;
    const LookupKey& owner = share.computedFor;
    const bool takeOver = key.getStreamId() == owner.getStreamId() && key.getReachId() == owner.getReachId() &&
                          key.getCategoryId() == owner.getCategoryId();
    const std::string takeOverIn = "Take Over in Economics > Stage-Damage Functions";
    const bool console = audience == StepAudience::Console;
    if (!console && takeOver) return takeOverIn;
    return "an SD_Name record that names it with plan " + trimmedTrailingBlanks(key.getPlanName()) + ", year " +
           trimmedTrailingBlanks(key.getYearName()) + ", stream " + trimmedTrailingBlanks(key.getStreamName()) +
           ", reach " + trimmedTrailingBlanks(key.getReachName()) + ", category " +
           trimmedTrailingBlanks(key.getCategoryName()) + " and ASSIGN as its Desc, imported with " +
           (console ? importCommand(study) : std::string("File > Import Study Data")) +
           (console && takeOver ? ", or " + takeOverIn + " in the window program" : std::string());
}

}  // namespace

std::string shareAgainStep(StepAudience audience, std::string_view study,
                           const AggDamgFuncAssignManager::ComputedFunction& share, bool computedByTheRun)
{
    const LookupKey& owner = share.computedFor;
    if (!everyPartNamed(namedFromIds(owner))) return "there is nothing to share again";
    Study* open = getStudy();
    AggDamgFuncAssignManager* functions = open ? open->mp_theAggDamageAssignedManager.get() : nullptr;
    const bool console = audience == StepAudience::Console;
    const std::string ownerText = categoryKeyText(owner);
    const std::string at = " at " + categoryKeyText(share.key) + " (" + shareAssignRoute(audience, study, share) + ")";
    // The line of a stage-damage computation that names a function.
    const auto namedIn = [console](const std::string& line) {
        return console ? "names it in its line \"" + line + ", ...\""
                       : "its status window names it in the line \"" + line + ", ...\"";
    };
    const std::string text = "to share it again, ";
    if (computedByTheRun)
        return text + "assign the function " + ownerText + " holds after that computation (" +
               (console ? "it " : "") +
               namedIn("Replaced the stage-damage function " + inQuotes(share.name) + " of " +
                       categoryKeyText(share.key)) +
               ")" + at;

    AggDamgFuncAssignManager::FunctionMarks marks;
    const int read = functions ? functions->readMarksAt(owner.getPlanId(), owner.getYearId(), owner.getStreamId(),
                                                         owner.getReachId(), owner.getCategoryId(), marks)
                               : kStatusNoStudyOpen;
    const std::string ownerPlan = trimmedTrailingBlanks(owner.getPlanName());
    const std::string ownerYear = trimmedTrailingBlanks(owner.getYearName());
    const std::string compute = stageDamageAction(audience, study, ownerPlan, ownerYear, "first");
    if (read == 0 && marks.validity != 0 && marks.outOfDate == 0)
        return text + "assign " + inQuotes(marks.name) + ", the function " + ownerText + " holds," + at;
    if (read == 0) {
        // Computed again where no other key uses it, the function keeps its name; where keys of
        // other plans and years use it too (those of the share's plan and year are computed by the
        // run that replaces the share), the key is given a new one.
        std::vector<LookupKey> others;
        for (LookupKey& key : functions->keysAssigningName(marks.name)) {
            const bool runKey = key.getPlanId() == share.key.getPlanId() && key.getYearId() == share.key.getYearId();
            if (key.atSameKey(owner) || runKey) continue;
            key.fillNamesFromIds();
            others.push_back(std::move(key));
        }
        const std::string outOfDate = "the function " + inQuotes(marks.name) + " of " + ownerText + " is out of date";
        if (others.empty())
            return text + compute + " (" + outOfDate + "; computed again it keeps its name), then assign " +
                   inQuotes(marks.name) + at;
        const std::string line = functions->computedByEngineAt(owner)
                                     ? "Gave " + ownerText + " a new stage-damage function"
                                     : "Replaced the stage-damage function " + inQuotes(marks.name) + " of " +
                                           ownerText;
        return text + compute + " (" + outOfDate + ", and as " + categoryKeysText(others) +
               (others.size() == 1 ? " uses" : " use") + " it too, that computation gives " + ownerText +
               " a new function: " + (console ? "it " : "") + namedIn(line) + "), then assign that new function" +
               at;
    }
    if (read == kStatusNotFound)
        return text + compute + " (" + ownerText + " holds no stage-damage function: that computation gives it one, and " +
               (console ? "it " : "") + namedIn("Gave " + ownerText + " a stage-damage function") +
               "), then assign that function" + at;
    return "the stage-damage function of " + ownerText + " could not be read (" + std::string(statusCodeText(read)) +
           "), and no step can name it";
}

std::string stageDamageReplaces(StepAudience audience, std::string_view study, std::string_view plan,
                                std::string_view year)
{
    Study* open = getStudy();
    AggDamgFuncAssignManager* functions = open ? open->mp_theAggDamageAssignedManager.get() : nullptr;
    if (!functions) return {};
    LookupKey key;
    key.setNames(plan, year, "", "", "");
    const std::vector<AggDamgFuncAssignManager::UserFunction> typed =
        functions->userFunctionsOf(key.getPlanId(), key.getYearId());
    std::vector<AggDamgFuncAssignManager::ComputedFunction> shares;
    for (AggDamgFuncAssignManager::ComputedFunction& computed :
         functions->computedFunctionsOf(key.getPlanId(), key.getYearId()))
        if (computed.sharedFromAnotherKey()) shares.push_back(std::move(computed));
    if (typed.empty() && shares.empty()) return {};
    std::string text = "; it replaces the stage-damage function of every damage reach and category of plan " +
                       std::string(plan) + ", year " + std::string(year);
    if (!typed.empty())
        text += amongThem(audience, study, typed.size(), typed.front().name,
                          "typed, imported or converted and not computed", false);
    if (shares.empty()) return text;
    // A share is not kept by the export: a computed function out of date is left out of it.
    text += std::string(typed.empty() ? ", among them " : "; and among them ") +
            (shares.size() == 1 ? std::string("one") : std::to_string(shares.size())) +
            " that the engine computed for another key and that " + (shares.size() == 1 ? "was" : "were") +
            " assigned there by you: ";
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const AggDamgFuncAssignManager::ComputedFunction& share = shares[i];
        const bool computedByTheRun = share.computedFor.getPlanId() == share.key.getPlanId() &&
                                      share.computedFor.getYearId() == share.key.getYearId();
        text += (i == 0 ? "" : "; ") + inQuotes(share.name) + " at reach " +
                trimmedTrailingBlanks(share.key.getReachName()) + ", category " +
                trimmedTrailingBlanks(share.key.getCategoryName()) + ", computed for " +
                computedForText(share.computedFor) + ": " + shareAgainStep(audience, study, share, computedByTheRun);
    }
    return text;
}

std::string stageDamageStep(StepAudience audience, std::string_view study, std::string_view plan,
                            std::string_view year)
{
    return "The stage-damage functions of plan " + commandLine({std::string(plan)}) + ", year " +
           std::string(year) + " are missing or out of date: " + stageDamageAction(audience, study, plan, year, "first") +
           stageDamageReplaces(audience, study, plan, year) + ".";
}

StageDamageSwitches stageDamageSwitchesOf(std::string_view plan, std::string_view year)
{
    StageDamageSwitches switches;
    Study* study = getStudy();
    EconCalcParameters* parameters = study ? study->getEconCalcParams() : nullptr;
    EconPyParameters* flags = parameters ? parameters->getEconPy() : nullptr;
    StageDamageSwitches read;
    // Without a record the table answers the defaults; a table that cannot be read, the same.
    if (flags && flags->readByNames(plan, year, read.useReachNames, read.useReferenceFlood, read.useRisk) == 0)
        switches = read;
    return switches;
}

std::vector<std::string> EadRunOptions::arguments() const
{
    std::vector<std::string> words = {std::to_string(risk)};
    if (event != kDefaultEvent || residual != kDefaultResidual) {
        words.push_back(numconv::shortest(event));
        words.push_back(numconv::shortest(residual));
    }
    return words;
}

std::optional<EadRunOptions> storedEadRunOptions(std::string_view plan, std::string_view year)
{
    const std::optional<EADResult> result = firstStoredResult(plan, year);
    if (!result) return std::nullopt;
    EadRunOptions options;
    result->getRunParameters(options.risk, options.event, options.residual);
    return options;
}

EadRunOptions eadRunOptionsFor(std::string_view plan, std::string_view year, const EadRunOptions& otherwise)
{
    if (const std::optional<EadRunOptions> stored = storedEadRunOptions(plan, year)) return *stored;
    for (const std::string& other : everyYear())
        if (const std::optional<EadRunOptions> stored = storedEadRunOptions(plan, other)) return *stored;
    return otherwise;
}

std::string eadStep(StepAudience audience, std::string_view study, std::string_view plan, std::string_view year,
                    std::string_view state, const EadRunOptions& options)
{
    const std::string head = "The expected annual damage of plan " + commandLine({std::string(plan)}) + ", year " +
                             std::string(year) + " is " + std::string(state) + ": ";
    if (audience == StepAudience::Console) {
        std::vector<std::string> command = {"eadrun", std::string(study), std::string(plan), std::string(year)};
        for (const std::string& argument : options.arguments()) command.push_back(argument);
        return head + "run " + commandLine(command) + " first.";
    }
    std::string line = head + "compute it first in Evaluation > Expected Annual Damage by Plan and Year, row " +
                       std::string(plan) + " " + std::string(year) + ", with its Uncertainty box " +
                       (options.risk != 0 ? "on" : "off");
    return line + windowTargetEntries(options, ", the ", " and the ", "") + ".";
}

std::string withoutTargetStageStep(StepAudience audience, std::string_view study, std::string_view plan,
                                   std::string_view year, const EadRunOptions& run)
{
    Study* open = getStudy();
    const std::string without = withoutPlanName();
    if (without.empty() || !open || !open->mp_studyParameters ||
        open->mp_studyParameters->isWithoutPlan(std::string(plan)) > 0 ||
        !withoutTargetStageMissing(plan, year))
        return {};
    return eadStep(audience, study, without, year, "missing or out of date",
                   storedEadRunOptions(without, year).value_or(run));
}

std::string eadFailureStep(StepAudience audience, std::string_view study, std::string_view plan,
                           std::string_view year, int code, const EadRunOptions& run)
{
    Study* open = getStudy();
    if (!open) return {};
    // A function whose rows cannot be used is mended by the user, not by a computation.
    if (code == kStatusStageDamageErrors)
        return open->mp_theAggDamageAssignedManager && open->mp_theAggDamageAssignedManager->failedCheckWantsComputation()
                   ? stageDamageStep(audience, study, plan, year)
                   : std::string();
    // A frequency or stage-discharge function wspget built, out of date since its profile set changed.
    const std::optional<OutOfDateBuiltFunction>* built = nullptr;
    if (code == kStatusProbabilityFunctionErrors && open->mp_theFreqFuncAssignedManager)
        built = &open->mp_theFreqFuncAssignedManager->failedBuiltFunction();
    if (code == kStatusRatingCurveErrors && open->mp_theRatingCurveAssignedManager)
        built = &open->mp_theRatingCurveAssignedManager->failedBuiltFunction();
    if (built && *built) return builtFunctionStep(audience, study, **built, plan, year);
    // A reach without a function of the kind: what it has to give its stages, and what makes one.
    int unassigned = -1;
    if (code == kStatusProbabilityFunctionErrors && open->mp_theFreqFuncAssignedManager)
        unassigned = open->mp_theFreqFuncAssignedManager->failedUnassignedReachId();
    if (code == kStatusRatingCurveErrors && open->mp_theRatingCurveAssignedManager)
        unassigned = open->mp_theRatingCurveAssignedManager->failedUnassignedReachId();
    DamageReach reach;
    if (DamageReachList* reaches = studyLinks().reachList();
        unassigned > 0 && reaches && reaches->readById(unassigned, reach) == 0)
        return stageSourcesStep(audience, study, plan, year, trimmedTrailingBlanks(reach.getStreamName()),
                                trimmedTrailingBlanks(reach.getName()));
    if (code == kStatusNotFound) return withoutTargetStageStep(audience, study, plan, year, run);
    return {};
}

std::string equivalentStep(StepAudience audience, std::string_view study, std::string_view plan, int code)
{
    if (code == kStatusFunctionSetIncomplete) return tooFewYears(audience, study);
    if (code == kStatusMixedUncertainty) return mixedUncertaintyStep(audience, study, plan);
    const std::string without = withoutPlanName();
    const std::string lacking = code == kStatusWithoutPlanIncomplete ? without
                                : code == kStatusPlanIncomplete     ? std::string(plan)
                                                                    : std::string();
    if (lacking.empty()) return {};
    const std::string year = firstIncompleteYear(lacking);
    if (year.empty()) return {};
    // A plan's years are computed as the "Without" plan's were: equivalent annual damage takes
    // both computed alike.
    const EadRunOptions options = eadRunOptionsFor(lacking, year, eadRunOptionsFor(without, year, EadRunOptions{}));
    return eadStep(audience, study, lacking, year, "missing or out of date", options);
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

std::string stageSourcesStep(StepAudience audience, std::string_view study, std::string_view plan,
                             std::string_view year, std::string_view stream, std::string_view reach)
{
    const StageSources sources = stageSourcesAt(plan, year, stream, reach);
    if (sources.told.empty()) return {};
    const bool console = audience == StepAudience::Console;
    const std::string planYear = "plan " + std::string(plan) + ", year " + std::string(year);
    std::string line = "Reach " + std::string(reach) + " of stream " + std::string(stream) + ", " + planYear + ": ";
    for (std::size_t i = 0; i < sources.told.size(); ++i) line += (i == 0 ? "" : "; ") + sources.told[i];
    line += ". ";

    const std::string stageDamage = "then " + stageDamageAction(audience, study, plan, year, "") +
                                    stageDamageReplaces(audience, study, plan, year) + ".";
    // The profile set, then wspget, which builds the reach's functions from it.
    if (sources.profiles != StageSources::Usable) {
        const std::string route =
            console ? "the set's WSP_Name, WSP_Probability and WSP_Station records, or a WSP_Name record with ASSIGN "
                      "in its Type for a set the study holds, through " +
                          importCommand(study) + "; or Hydrology > Water Surface Profiles in the window program"
                    : std::string("Hydrology > Water Surface Profiles");
        line += "Assign a profile set to stream " + std::string(stream) + " for " + planYear +
                (sources.profiles == StageSources::NotUsable
                     ? " whose profiles give stages at the index station " + numconv::shortest(sources.indexStation)
                     : std::string()) +
                " (" + route + "). ";
    }
    ProfileBuildNote values;
    line += wspgetStep(audience, study, std::string(plan), std::string(year), values,
                       sources.profiles != StageSources::Usable, stageDamage);

    // Or functions of the user's own at the reach.
    const std::string where = " at reach " + std::string(reach) + " for " + planYear;
    if (sources.frequency == StageSources::Usable && sources.dischargeFrequency)
        return line + " Or, in place of wspget, store a stage-discharge function" + where + " (" +
               ownFunctionRoute(audience, study, false, "a Rate_Name record") + "), " + stageDamage;
    const std::string editors = functionEditor(true) + " and " + functionEditor(false);
    return line + " Or, in place of wspget, store a frequency function of stages, or one of discharges with a "
                  "stage-discharge function," +
           where + " (" +
           (console ? "Freq_Name and Rate_Name records through " + importCommand(study) + ", or " + editors +
                          " in the window program"
                    : editors) +
           "), " + stageDamage;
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
    return shareAgainText(audience, study, share, successorOf(share, runPlan, runYear), runPlan, runYear, runDone);
}
