// The lines for stage-damage functions: the computation that makes them again, what it replaces
// (the user's own and the shares of computed functions) and how a share is assigned again.

#include "NextSteps.h"
#include "NextStepsShared.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "EconCalcParameters.h"
#include "EconPyParameters.h"
#include "LookupKey.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"

#include <utility>

using next_steps_detail::inQuotes;
using next_steps_detail::amongThem;
using next_steps_detail::stageDamageAction;

namespace next_steps_detail {

// Words the advice on computing the stage-damage functions of a plan and year again, and on what
// that run costs the user. stageDamageStep gives the whole line: the action from
// stageDamageAction, then stageDamageReplaces, which counts the user's own functions and adds a
// shareAgainStep for each share. shareAgainStep looks at what the share's owner key holds now and
// may call stageDamageAction again for a computation that must come first. The state comes from
// the open study at the time of the call, so the text describes the study before the advised run.
std::string stageDamageAction(StepAudience audience, std::string_view study, std::string_view plan,
                              std::string_view year, std::string_view first)
{
    // The blank travels with the word, so an empty `first` leaves no stray blank in the sentence.
    const std::string after = first.empty() ? std::string() : " " + std::string(first);
    const std::string row = "for plan " + std::string(plan) + ", year " + std::string(year);
    // The window's wording names no switches, so it returns before the stored ones are read.
    if (audience == StepAudience::Window)
        return "compute the stage-damage functions in Economics > Compute Stage-Damage Functions " + row + after;
    const StageDamageSwitches switches = stageDamageSwitchesOf(plan, year);
    if (switches.useReferenceFlood != 0)
        return "compute the stage-damage functions" + after +
               " in the window program, Economics > Compute Stage-Damage Functions " + row +
               ", with its Use Reference Flood box on as the study holds it (stagedmg cannot take that switch: it "
               "would compute them without the reference flood)";
    // stagedmg takes the risk switch before the reach-names switch, while readByNames fills them
    // in the other order. With useRisk 1 and useReachNames 0 the command ends in "1 0"; swapped,
    // it would compute with the wrong settings.
    return "run " +
           commandLine({"stagedmg", std::string(study), std::string(plan), std::string(year),
                        std::to_string(switches.useRisk), std::to_string(switches.useReachNames)}) +
           after;
}

}  // namespace next_steps_detail

namespace {

// The key with its names filled from its ids: a name the study no longer holds is left empty.
LookupKey namedFromIds(const LookupKey& key)
{
    // Works on a copy, so the caller's key keeps the names it came with.
    LookupKey named = key;
    named.fillNamesFromIds();
    return named;
}

// Whether every part of the key, named from its ids, still has a name in the study.
bool everyPartNamed(const LookupKey& named)
{
    // Meant for a key that has been through namedFromIds: names carried over from elsewhere could
    // hide a deletion. A category id below 1 means the key has no category, and then its empty
    // name does not count as a loss.
    return !trimmedTrailingBlanks(named.getPlanName()).empty() && !trimmedTrailingBlanks(named.getYearName()).empty() &&
           !trimmedTrailingBlanks(named.getStreamName()).empty() &&
           !trimmedTrailingBlanks(named.getReachName()).empty() &&
           (named.getCategoryId() < 1 || !trimmedTrailingBlanks(named.getCategoryName()).empty());
}

// Where the user assigns a stage-damage function at the share's key: an "SD_Name" record with
// ASSIGN, or Take Over where the window's chooser offers the function, that is where the share's
// key has the stream, reach and category of the key it was computed for.
std::string shareAssignRoute(StepAudience audience, std::string_view study,
                             const AggDamgFuncAssignManager::ComputedFunction& share)
{
    const LookupKey& key = share.key;
    const LookupKey& owner = share.computedFor;
    // Plan and year are left out on purpose. A function shared from one plan to another at the
    // same stream, reach and category can be taken over, while one shared from one reach to
    // another needs the SD_Name record.
    const bool takeOver = key.getStreamId() == owner.getStreamId() && key.getReachId() == owner.getReachId() &&
                          key.getCategoryId() == owner.getCategoryId();
    const std::string takeOverIn = "Take Over in Economics > Stage-Damage Functions";
    const bool console = audience == StepAudience::Console;
    if (!console && takeOver) return takeOverIn;
    // Reached by the window only when Take Over does not apply; the console gets the record in
    // both cases, with Take Over added as a second way. The stream is spelled out here, though
    // categoryKeyText leaves it out.
    return "an SD_Name record that names it with plan " + trimmedTrailingBlanks(key.getPlanName()) + ", year " +
           trimmedTrailingBlanks(key.getYearName()) + ", stream " + trimmedTrailingBlanks(key.getStreamName()) +
           ", reach " + trimmedTrailingBlanks(key.getReachName()) + ", category " +
           trimmedTrailingBlanks(key.getCategoryName()) + " and ASSIGN as its Desc, imported with " +
           (console ? importCommand(study) : std::string("File > Import Study Data")) +
           (console && takeOver ? ", or " + takeOverIn + " in the window program" : std::string());
}

// The opening of every step that shares a stage-damage function again.
constexpr const char* kShareAgain = "to share it again, ";

// " at KEY (ROUTE)": the share's key and how the user assigns the function there.
std::string assignedAt(StepAudience audience, std::string_view study,
                       const AggDamgFuncAssignManager::ComputedFunction& share)
{
    // The leading blank lets callers append this directly, and shareAfterRunStep cuts off exactly
    // that one character, so the two must change together.
    return " at " + categoryKeyText(share.key) + " (" + shareAssignRoute(audience, study, share) + ")";
}

}  // namespace

// Words the key a share was computed for, even when parts of it have been deleted. If just the
// year is gone, the result reads "a key the study no longer holds (its year was deleted; plan A,
// reach R1, category C)".
std::string computedForText(const LookupKey& key)
{
    const LookupKey named = namedFromIds(key);
    // The filled copy serves only for the test; the text shows the names in the caller's key.
    if (everyPartNamed(named)) return categoryKeyText(key);
    // What is gone, and the names of the rest (the stream only where it is gone: the reach names
    // the place).
    std::vector<std::string> gone;
    std::string kept;
    // The first name kept opens with a semicolon to set it off from "deleted"; the following ones
    // take commas.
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
    // Must agree with the category test in everyPartNamed. Otherwise a key without a category
    // would be reported as having lost one.
    if (key.getCategoryId() > 0) part("category", trimmedTrailingBlanks(named.getCategoryName()), true);
    return "a key the study no longer holds (its " + listed(gone) + (gone.size() == 1 ? " was" : " were") +
           " deleted" + kept + ")";
}

// Returns a clause without a full stop. The cases are tried in order: the owner key is gone, the
// coming run computes the owner's function itself, and then whatever the owner key holds now: a
// current function, one out of date, none, or one that cannot be read.
std::string shareAgainStep(StepAudience audience, std::string_view study,
                           const AggDamgFuncAssignManager::ComputedFunction& share, bool computedByTheRun)
{
    const LookupKey& owner = share.computedFor;
    // Must come first, because the later texts name the owner key and send the user to compute or
    // assign there, which needs every part to exist.
    if (!everyPartNamed(namedFromIds(owner))) return "there is nothing to share again";
    Study* open = getStudy();
    AggDamgFuncAssignManager* functions = open ? open->mp_theAggDamageAssignedManager.get() : nullptr;
    const bool console = audience == StepAudience::Console;
    const std::string ownerText = categoryKeyText(owner);
    const std::string at = assignedAt(audience, study, share);
    // The line of a stage-damage computation that names a function.
    const auto namedIn = [console](const std::string& line) {
        // The console wording has no subject, so the callers put "it " before it; the window
        // wording brings its own.
        return console ? "names it in its line \"" + line + ", ...\""
                       : "its status window names it in the line \"" + line + ", ...\"";
    };
    const std::string text = kShareAgain;
    // The function at the owner key is not read here: the coming run replaces it, so a name read
    // now might not hold afterwards. The user is sent to the run's own output for it.
    if (computedByTheRun)
        return text + "assign the function " + ownerText + " holds after that computation (" +
               (console ? "it " : "") +
               namedIn("Replaced the stage-damage function " + inQuotes(share.name) + " of " +
                       categoryKeyText(share.key)) +
               ")" + at;

    AggDamgFuncAssignManager::FunctionMarks marks;
    // With no study open the status is set by hand, so the case falls through to the last return
    // instead of using a null pointer. The marks are used only when the status is 0.
    const int read = functions ? functions->readMarksAt(owner.getPlanId(), owner.getYearId(), owner.getStreamId(),
                                                         owner.getReachId(), owner.getCategoryId(), marks)
                               : kStatusNoStudyOpen;
    const std::string ownerPlan = trimmedTrailingBlanks(owner.getPlanName());
    const std::string ownerYear = trimmedTrailingBlanks(owner.getYearName());
    const std::string compute = stageDamageAction(audience, study, ownerPlan, ownerYear, "first");
    // Only a function that is valid and up to date can be assigned straight away; any other needs
    // the computation first.
    if (read == 0 && marks.validity != 0 && marks.outOfDate == 0)
        return text + "assign " + inQuotes(marks.name) + ", the function " + ownerText + " holds," + at;
    if (read == 0) {
        // Computed again where no other key uses it, the function keeps its name; where keys of
        // other plans and years use it too (those of the share's plan and year are computed by the
        // run that replaces the share), the key is given a new one.
        std::vector<LookupKey> others;
        for (LookupKey& key : functions->keysAssigningName(marks.name)) {
            const bool runKey = key.getPlanId() == share.key.getPlanId() && key.getYearId() == share.key.getYearId();
            // The owner key has to be skipped, as it uses the name itself and `others` would then
            // not come out empty. Say owner (plan A, 2020), the share (plan B, 2020) and (plan C,
            // 2020) use one name: the first two drop out, plan C stays, and the text announces a
            // new function.
            if (key.atSameKey(owner) || runKey) continue;
            // The comparisons above go by ids; the names are needed only for the text, so they are
            // filled just for the keys kept.
            key.fillNamesFromIds();
            others.push_back(std::move(key));
        }
        const std::string outOfDate = "the function " + inQuotes(marks.name) + " of " + ownerText + " is out of date";
        if (others.empty())
            return text + compute + " (" + outOfDate + "; computed again it keeps its name), then assign " +
                   inQuotes(marks.name) + at;
        // The user is told to look for this line in the computation's output, so its wording has
        // to follow what the computation reports: one form for a function the engine computed at
        // the owner key, another for one it did not.
        const std::string line = functions->computedByEngineAt(owner)
                                     ? "Gave " + ownerText + " a new stage-damage function"
                                     : "Replaced the stage-damage function " + inQuotes(marks.name) + " of " +
                                           ownerText;
        return text + compute + " (" + outOfDate + ", and as " + categoryKeysText(others) +
               (others.size() == 1 ? " uses" : " use") + " it too, that computation gives " + ownerText +
               " a new function: " + (console ? "it " : "") + namedIn(line) + "), then assign that new function" +
               at;
    }
    // The owner key still exists but holds no function, so there is no present name to give and
    // the user must take it from the run's output.
    if (read == kStatusNotFound)
        return text + compute + " (" + ownerText + " holds no stage-damage function: that computation gives it one, and " +
               (console ? "it " : "") + namedIn("Gave " + ownerText + " a stage-damage function") +
               "), then assign that function" + at;
    // Any other status ends here, the one for no open study included. The name in the marks is not
    // used, since the read did not succeed.
    return "the stage-damage function of " + ownerText + " could not be read (" + std::string(statusCodeText(read)) +
           "), and no step can name it";
}

std::string shareAfterRunStep(StepAudience audience, std::string_view study, std::string_view name,
                              const LookupKey& holder, const std::vector<LookupKey>& at)
{
    std::vector<std::string> places;
    for (const LookupKey& key : at) {
        // A share that does not exist yet, put together so that assignedAt can word its route.
        // With the holder as computedFor, Take Over is offered just for places with the holder's
        // stream, reach and category.
        AggDamgFuncAssignManager::ComputedFunction share;
        share.name.assign(name);
        share.key = key;
        share.computedFor = holder;
        places.push_back(assignedAt(audience, study, share).substr(1));
    }
    // The inner parentheses make a std::string first; without them two plain character pointers
    // would be added, which does not compile.
    return kShareAgain + ("assign " + inQuotes(name)) + " (the function of " + categoryKeyText(holder) +
           " after this run) " + listed(places);
}

// Returns nothing when there is no open study to ask, or when neither the user's own functions nor
// shares are at stake. Otherwise the text opens with a semicolon and has no full stop, because
// stageDamageStep sets it between the action and its closing point.
std::string stageDamageReplaces(StepAudience audience, std::string_view study, std::string_view plan,
                                std::string_view year)
{
    Study* open = getStudy();
    AggDamgFuncAssignManager* functions = open ? open->mp_theAggDamageAssignedManager.get() : nullptr;
    if (!functions) return {};
    LookupKey key;
    // The key serves to turn the plan and year names into the ids that both queries below take;
    // the other parts stay blank.
    key.setNames(plan, year, "", "", "");
    const std::vector<AggDamgFuncAssignManager::UserFunction> typed =
        functions->userFunctionsOf(key.getPlanId(), key.getYearId());
    std::vector<AggDamgFuncAssignManager::ComputedFunction> shares;
    // Functions computed for the very key they stand at are passed over, since the run makes those
    // again and the user loses nothing.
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
        // A share within one plan and year, say from reach 1 to reach 2, has its source computed
        // by the same run. A share from another plan or year does not, so shareAgainStep must
        // check the state of its source.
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
    // commandLine is used here just to quote a plan name that has blanks: Base stays bare, With
    // Levee gets quotes.
    return "The stage-damage functions of plan " + commandLine({std::string(plan)}) + ", year " +
           std::string(year) + " are missing or out of date: " + stageDamageAction(audience, study, plan, year, "first") +
           stageDamageReplaces(audience, study, plan, year) + ".";
}

std::string categoryLimitStep(StepAudience audience, int count)
{
    const int limit = DamageCategory::kComputedLimit;
    // A study exactly at the limit gets no line, so `over` is at least 1 below; two above the
    // limit gives "delete 2 of them".
    if (count <= limit) return {};
    const int over = count - limit;
    const bool console = audience == StepAudience::Console;
    return "The study has " + std::to_string(count) + " damage categories, and " +
           (console ? std::string("stagedmg and eadrun compute")
                    : std::string("the stage-damage and expected annual damage computations (stagedmg and eadrun "
                                  "too) compute")) +
           " with at most " + std::to_string(limit) + ": delete " +
           (over == 1 ? std::string("one of them") : std::to_string(over) + " of them") + " in " +
           (console ? "the window program's Economics > Damage Categories" : "Economics > Damage Categories") +
           " before computing.";
}

std::string categoryLimitStep(StepAudience audience)
{
    Study* study = getStudy();
    // Without an open study or its category list there is no count to judge, so no line is given.
    if (!study || !study->mp_damageCategoryList) return {};
    return categoryLimitStep(audience, study->mp_damageCategoryList->getRecordCount());
}

StageDamageSwitches stageDamageSwitchesOf(std::string_view plan, std::string_view year)
{
    // Without a record the table answers the defaults; a table that cannot be read, the same.
    return storedStageDamageSwitches(plan, year).value_or(StageDamageSwitches{});
}

// An empty result means that no study is open, the table is not there or the read failed, which
// lets a caller tell this from switches really read. stageDamageSwitchesOf drops that difference.
std::optional<StageDamageSwitches> storedStageDamageSwitches(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    EconCalcParameters* parameters = study ? study->getEconCalcParams() : nullptr;
    EconPyParameters* flags = parameters ? parameters->getEconPy() : nullptr;
    StageDamageSwitches read;
    // The arguments go by position: reach names, reference flood, risk. The values are handed on
    // only when the read returns 0, so a half-filled set does not get out.
    if (flags && flags->readByNames(plan, year, read.useReachNames, read.useReferenceFlood, read.useRisk) == 0)
        return read;
    return std::nullopt;
}

std::string stageDamageRun(std::string_view study, std::string_view plan, std::string_view year)
{
    // Uses the console wording whoever asks. With the reference flood switched on the result is a
    // sentence that points to the window program, not a stagedmg command, so it is text to show
    // and not one to execute.
    return stageDamageAction(StepAudience::Console, study, plan, year, {});
}
