#pragma once
// The lines that send the user on to the step that makes what a plan and year's computation needs
// current again, as eadrun, eqadrun, stagedmg, tabout and the window program's computations end
// with them. The console programs name their commands as a user types them, with the options the
// study was last computed with, so that the command computes as the last run did; the window
// program names its own windows and rows, and the console program wspget, for which it has none,
// after the window program has let go of the study. A line that sends the user to a step says what
// that step will replace, e.g.
//
//     The stage-damage functions of plan Without, year 2030 are missing or out of date: run stagedmg MillCreek Without 2030 0 0 first; it replaces the stage-damage function of every damage reach and category of plan Without, year 2030, among them 2 that were typed, imported or converted and not computed ("Heights roads" first): ...
//
// Each reads the open study. The lines are made by family, each in a file of its own beside this
// one: functions wspget built and their shares (NextStepsWspget.cpp), stage-damage functions and
// their shares, and a study of more damage categories than they are computed with
// (NextStepsStageDamage.cpp), expected and equivalent annual damage and the sets of
// computations with and without uncertainty (NextStepsResults.cpp), and the sources of a reach's
// stages (NextStepsStageSources.cpp); what they share is in NextStepsShared.h.

#include "AggDamgFuncAssignManager.h"
#include "LookupKey.h"
#include "ProfileBuildNote.h"
#include "WspNameCodes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class StepAudience { Console, Window };

// The words as one command line: a word that holds a blank, a tab or a quote, or is empty, is put
// in double quotes.
std::string commandLine(const std::vector<std::string>& words);
// The econload command that imports a keyword file into the study ("econload STUDY 1 FILE").
std::string importCommand(std::string_view study);
// The keys by their names, "plan Levee, year 2025, reach Upper", joined by "; ".
std::string keysText(const std::vector<LookupKey>& keys);
// The key by its names with its category, "plan Levee, year 2025, reach Upper, category Residential";
// several joined by "; ".
std::string categoryKeyText(const LookupKey& key);
std::string categoryKeysText(const std::vector<LookupKey>& keys);
// The keys other than that of the plan, year, stream and reach that use the stored function of the
// name, with their names: where the name is held for a store at that key.
class AssignedFunctionManager;
std::vector<LookupKey> otherKeysUsingName(AssignedFunctionManager& manager, std::string_view name,
                                          std::string_view plan, std::string_view year, std::string_view stream,
                                          std::string_view reach);
// What the user can do where wspget leaves the function of the kind at the plan, year, stream and
// reach (status 8): the name wspget gives it there is that of a function the other keys use. One
// clause as it stands within a sentence (a caller that starts a sentence with it capitalizes it),
// without its closing full stop, each way out followed by `afterEach` (", then run wspget again"
// where it is empty). Where the codes of nameCodes.txt compose that name for such a key too (two
// plans or two years with one code), their entries and the line to change (codesAlikeText; for
// one reach name on two streams, reachesOfOneNameText); for the other keys, "give ... a function of
// its own ... then run wspget again; or store ... and leave it out of wspget; or give reach ...
// another code in its line ... then run wspget again".
std::string nameHeldByOthersAdvice(StepAudience audience, std::string_view study, std::string_view kind,
                                   const std::vector<LookupKey>& others, std::string_view plan,
                                   std::string_view year, std::string_view reach, std::string_view stream,
                                   std::string_view afterEach = {});

// What a code of the user's own for a name of each kind must be, in brackets: "(it must differ, in
// more than letter case, from the codes the file gives the other reaches)".
std::string ownCodeRule(const std::vector<WspNameCodes::Kind>& kinds);
// Where the codes nameCodes.txt (the file) gives names of the kind compose alike, so that wspget
// would give the functions of them all one name: the entries as the file holds them and what to
// change, without a closing full stop: "\"REACH,Upper,Mi\" and \"REACH,Middle,Mi\" give the functions
// of both reaches one name: give one of them another code in FILE (it must differ, ...)".
std::string codesAlikeText(WspNameCodes::Kind kind, const std::vector<const WspNameCodes::CodeEntry*>& entries,
                           const std::filesystem::path& file);
// Damage reaches of one name on several streams (a name compared without regard to case) take
// one entry of nameCodes.txt, and so would give their functions one name: the reaches with their
// streams (pairs of names) and the way out, without a closing full stop: "reach Upper of stream
// Mill Creek and reach Upper of stream Fen Lode take one line of nameCodes.txt (\"REACH,Upper,UP\"),
// which gives the functions of both one name: rename one in Configure > Damage Reaches of the window
// program"; `entry` is the one they take, none where the file gives the name no code.
std::string reachesOfOneNameText(const std::vector<std::pair<std::string, std::string>>& reachesAndStreams,
                                 const WspNameCodes::CodeEntry* entry);

// A frequency (else stage-discharge) function wspget built for another key (the plan, year, stream
// and reach its note names) that the user assigned at a reach: its name, the key it is assigned at
// and the key it was built for, with their names (the reach's empty where the note keeps none, or
// keeps one the study no longer holds), and its note.
struct BuiltShare {
    bool frequency = true;
    std::string name;
    LookupKey key;
    LookupKey builtFor;
    ProfileBuildNote note;
    // "frequency function" or "stage-discharge function".
    std::string kind() const;
    // "plan Without, year 2030, reach Orchard" (its stream in place of the reach where the note keeps
    // no reach; the reach by what the note keeps where the study no longer holds it).
    std::string builtForText() const;
};
// The function of the kind assigned at the plan, year, stream and reach when it is such a share;
// none otherwise.
std::optional<BuiltShare> builtShareAt(bool frequency, std::string_view plan, std::string_view year,
                                       std::string_view stream, std::string_view reach);
// How the user assigns such a share again once wspget has replaced it at the key it is assigned at,
// or the key it was built for has moved on, by one rule: where the study still holds the reach it
// was built for and that key now holds a function of the kind that wspget built there from the
// same profile set under another name (a reach or plan renamed, a code edited in nameCodes.txt),
// or wspget will build one there under the name the codes nameCodes.txt holds now compose, the
// step names it: "wspget now builds \"W30HAG\" for plan Without, year 2030, reach Hagg in its place
// (the reach's code changed): to assign it again, assign \"W30HAG\" at ..."; where that key still
// uses the share under the name wspget gives it, "to assign it again, assign \"W30GHY\" at ...".
// A name the codes compose that a function of other keys holds is never named to assign: wspget
// stores none under it, and the step names those keys and the ways out as wspget's own line does
// (nameHeldByOthersAdvice).
// wspget of the plan and year it was built for comes first where that function is out of date or
// not built yet and that is not the plan and year wspget runs for (runPlan, runYear; empty where
// no wspget run is named); where its name waits on a code nameCodes.txt lacks, the step names the
// line of that run that will name it, or (`runDone`: wspget's own line after its run) the code to
// add. The assignment is an ASSIGN record through econload, or Take Over in the kind's window where
// its chooser offers the function. Where no such function exists and none will be built (the key
// holds a function of the user's own, or none, or the study no longer holds the reach), no wspget
// run builds it again, and the step says there is nothing to assign again. Without a closing full
// stop.
std::string builtShareAgainStep(StepAudience audience, std::string_view study, const BuiltShare& share,
                                std::string_view runPlan, std::string_view runYear, bool runDone = false);

// For a study that reads this study's export, where the export's line names the wspget run of the
// plan and year: what that run replaces there beyond the functions wspget built here, the functions
// of the user's own this study holds at the keys it builds at (the file carries them, and they are
// imported again alone), as " (it replaces ...)"; empty where it replaces none.
std::string wspgetReplacesOwnAfterImport(std::string_view study, const std::string& plan, const std::string& year,
                                         int ratingOrdinate);

// The switches of the plan and year's stage-damage computation as EconPy.dbf holds them (stagedmg
// and the window's computation store them before they compute); the defaults where it holds none.
struct StageDamageSwitches {
    int useRisk = 1;
    int useReachNames = 0;
    int useReferenceFlood = 0;
};
StageDamageSwitches stageDamageSwitchesOf(std::string_view plan, std::string_view year);
// The same where EconPy.dbf holds a record of the plan and year; none where it holds none (the
// plan and year's stage-damage functions were never computed here) or cannot be read.
std::optional<StageDamageSwitches> storedStageDamageSwitches(std::string_view plan, std::string_view year);
// How a console user computes the plan and year's stage-damage functions as they were last
// computed, the study named as given: "run stagedmg STUDY PLAN YEAR RISK SIDREACHES" with the
// switches stageDamageSwitchesOf reads, or, where they used the reference flood, which stagedmg
// cannot take, the window program's computation with its box on.
std::string stageDamageRun(std::string_view study, std::string_view plan, std::string_view year);

// What a computation of the plan and year's stage-damage functions replaces besides the functions
// it computed itself: "; it replaces ..." naming how many the user typed or imported (or a
// converted study holds), the first of them, and how to keep one; then each function the engine
// computed for another key that the user assigned at a key of the plan and year, with that key and
// how to share it again afterwards (the export keeps no such function: one out of date is left out);
// empty when there are none of either.
std::string stageDamageReplaces(StepAudience audience, std::string_view study, std::string_view plan,
                                std::string_view year);

// The key a computed function was computed for, as categoryKeyText gives it; where the study no
// longer holds its plan, year, stream, reach or category (a record keeps the ids of the key a
// function was computed for after one of them was deleted), "a key the study no longer holds (its
// plan was deleted; year 2025, reach Middle, category Residential)".
std::string computedForText(const LookupKey& key);

// How the user shares again a stage-damage function the engine computed for another key
// (share.computedFor) once a computation has replaced it at the key they assigned it at
// (share.key): "to share it again, ..." without a closing full stop, naming the function to assign
// or the line that will name it. Where the function of the key it was computed for is out of date
// or missing, that key's stage-damage computation first (none where `computedByTheRun`: the
// computation named beside it computes that key too, and its line for the share names the
// function); then the assignment at the share's key of the function that key holds, by the name it
// holds now (a computation writes a function over in place, keeping its name, where no other key
// uses it), else by the line of that computation that names the function it gives the key: one
// that keys of other plans and years share, or no function at all. The assignment is an
// "SD_Name" record with ASSIGN, imported through econload or the window program's File > Import
// Study Data, or Take Over in the window program where the share's key has the stream, reach and
// category of the key it was computed for (Take Over offers only the functions of the window's
// stream, reach and category). "there is nothing to share again" where the study no longer holds
// the key it was computed for.
std::string shareAgainStep(StepAudience audience, std::string_view study,
                           const AggDamgFuncAssignManager::ComputedFunction& share, bool computedByTheRun);

// How the user shares again, once a stage-damage computation has given each of its keys a
// function of its own, the function one of them holds after the run (`holder`, its function named
// `name`) at the keys of the run that shared a function of the user's own with it (`at`): "to share
// it again, assign \"NAME\" (the function of KEY after this run) at KEY2 (ROUTE)", each key with
// its route as shareAgainStep gives it (Take Over only where the keys have one stream, reach and
// category, which keys of one plan and year never have). Without a closing full stop.
std::string shareAfterRunStep(StepAudience audience, std::string_view study, std::string_view name,
                              const LookupKey& holder, const std::vector<LookupKey>& at);

// The line for stage-damage functions of the plan and year that are missing or out of date. The
// study is named as the user named it (the console) or by its folder (the window).
std::string stageDamageStep(StepAudience audience, std::string_view study, std::string_view plan,
                            std::string_view year);

// The line for a study of `count` damage categories, more than the stage-damage and
// expected-annual-damage computations take (DamageCategory::kComputedLimit): the count, the limit
// and where a category is deleted (Economics > Damage Categories, of the window program for the
// console). Every store that leaves the study so tells it, and so do those computations' refusals.
// Empty while the count is within the limit.
std::string categoryLimitStep(StepAudience audience, int count);
// The same for the open study's categories; empty without an open study.
std::string categoryLimitStep(StepAudience audience);

// The options of an expected-annual-damage computation, as eadrun takes them after the year and
// as its results keep them (their uncertainty switch, event probability and residual).
struct EadRunOptions {
    static constexpr double kDefaultEvent = 0.01;
    static constexpr double kDefaultResidual = 5.0;
    int risk = 1;
    double event = kDefaultEvent;
    double residual = kDefaultResidual;

    // eadrun's arguments after the year: RISK always, then EVENT and RESIDUAL where either is not
    // its default.
    std::vector<std::string> arguments() const;
};

// The analysis years of the open study in name order (so chronologically), as the lines and the
// reports take them.
std::vector<std::string> everyYear();
// The plans of the open study with a stored equivalent annual damage at some damage reach, current
// or not, in name order.
std::vector<std::string> plansWithEquivalentResults();

// The options the stored expected-annual-damage results of the plan and year were computed with
// (those of the first reach, in id order, that has one; out of date or not); none when no reach has one.
std::optional<EadRunOptions> storedEadRunOptions(std::string_view plan, std::string_view year);
// The options to compute the plan and year with: those of its stored results; where it has none,
// those of the plan's results of another year (equivalent annual damage takes every year of a
// plan computed alike); else `otherwise`.
EadRunOptions eadRunOptionsFor(std::string_view plan, std::string_view year, const EadRunOptions& otherwise);

// The line for expected annual damage of the plan and year that is `state` ("missing", "missing
// or out of date"): the eadrun command with the options, or the row of the window's computation
// with its Uncertainty box and target-stage entries.
std::string eadStep(StepAudience audience, std::string_view study, std::string_view plan, std::string_view year,
                    std::string_view state, const EadRunOptions& options);

// After a computation of the plan and year that found nothing to give the damage reach of the
// stream its stages (the stage-damage computation's 45), or no frequency or stage-discharge
// function assigned there (the expected-annual-damage computation's 87, 88): the line naming the
// reach and, for each source its stages are read from (its frequency function, its
// stage-discharge function, its stream's profile set at its index station), whether it is missing
// or present and not usable (and why); then the step that makes one: a profile set assigned to the
// stream and the wspget command, or functions of the user's own stored at the reach; then the
// stage-damage computation. Empty without an open study.
std::string stageSourcesStep(StepAudience audience, std::string_view study, std::string_view plan,
                             std::string_view year, std::string_view stream, std::string_view reach);

// After a computation of the plan and year's expected annual damage that failed with the code, the
// line naming the step that makes its inputs complete and current again, where one does: the
// stage-damage computation for a stage-damage function missing or out of date (89), wspget for a
// function it built that is out of date (87, 88), the sources of a reach's stages where its
// function of that kind is not assigned (87, 88, as stageSourcesStep), the "Without" plan's
// computation (43, as withoutTargetStageStep), the categories to delete in a study of more than
// the computation takes (23, as categoryLimitStep); empty for any other failure.
std::string eadFailureStep(StepAudience audience, std::string_view study, std::string_view plan,
                           std::string_view year, int code, const EadRunOptions& run);

// After a computation of the plan and year's expected annual damage that found no target stage
// (status 43) for a plan other than the "Without" plan: when a damage reach where the plan has no
// levee lacks a valid and current result of the "Without" plan of the year, the line naming that
// computation, with the options its stored results hold, else those of the run (`run`); empty
// otherwise.
std::string withoutTargetStageStep(StepAudience audience, std::string_view study, std::string_view plan,
                                   std::string_view year, const EadRunOptions& run);

// After an equivalent-annual-damage computation of the plan that failed with the code: for an
// incomplete plan (or "Without" plan), the line naming the first analysis year whose expected
// annual damage is missing or out of date; for expected annual damage computed with uncertainty
// in some of the plan's and the "Without" plan's years or reaches and without it in others (26),
// the line naming the plans and years each way and the computations that would make them all
// one way or all the other, with the options their results keep (a set that computes results of
// the "Without" plan again also computes, that way, the years of the other plans whose equivalent
// annual damage is measured against them that were computed the other way, so that each eqadrun
// the line names after it ends 0); empty for any other code.
std::string equivalentStep(StepAudience audience, std::string_view study, std::string_view plan, int code);

// The first frequency or stage-discharge function assigned at the plan and year, reach by reach
// in id order (a reach's frequency function before its stage-discharge function), that wspget
// built and that is out of date; none when there is none.
std::optional<OutOfDateBuiltFunction> firstOutOfDateBuiltFunction(std::string_view plan, std::string_view year);

// The line for such a function met by a computation of the plan and year: wspget for the plan and
// year of its profile set, with the values it was built with, and what that run replaces and what
// it leaves (a function of the user's own that holds the name wspget gives it while other keys use
// it), then the stage-damage computation; first, where nameCodes.txt lacks the code of the plan,
// the year or a reach, the lines to add to it; or, when the profiles give no such function at the
// reach it was built for any more, a function of the user's own stored at the key the check met it
// at; or, when the key wspget built it for uses another function now, the one wspget built there
// under another name (a reach or plan renamed, a code edited: builtShareAgainStep's rule) to assign
// at the key the check met it at, else (wspget cannot store it again under its name) another
// function for that key. The reach it was
// built for is the note's (the key's where the note keeps none). Where the study no longer holds
// that reach, no wspget run builds it again: the line says so and names, for the key the check met
// it at, the wspget run of the plan and year that builds a function there in its place, else a
// function of the user's own stored there (or another taken over, where the window's Take Over
// offers one).
std::string builtFunctionStep(StepAudience audience, std::string_view study, const OutOfDateBuiltFunction& built,
                              std::string_view plan, std::string_view year);
