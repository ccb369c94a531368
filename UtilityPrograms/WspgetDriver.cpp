/*
 * Builds frequency functions from the water surface profiles of one plan and year, with a
 * stage-discharge function where the frequency function is one of discharge, and stores them
 * assigned to the study's reaches. runWspget parses the command line, opens the study, has
 * ProfileFunctionBuilder list the reaches and read the name codes, then calls buildAndStore and
 * closes the study. That order matters: buildAndStore loops over the listed reaches, composes
 * names from the codes and uses the record length, ordinate and error set before it. A failure at
 * one reach does not stop the next; the last failure's code is the one handed on.
 */
#include "WspgetDriver.h"

#include "ConsoleOptions.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "MissingStepHints.h"
#include "NextSteps.h"
#include "ProfileBuildNote.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string text(int value) { return std::to_string(value); }

// The name of the function of the kind assigned at the key when it is one wspget did not build (a
// user's, which a store replaces); empty when there is none, or wspget built it.
template <class Object, class Manager>
std::string userFunctionAt(Manager& manager, const std::string& plan, const std::string& year,
                           const std::string& stream, const std::string& reach)
{
    // Must run before the store at the same key, since afterwards the key gives the new function.
    // A failed read counts as nothing to replace, so the caller prints no message for it.
    Object stored;
    if (manager.readAssignedByNames(stored, plan, year, stream, reach, "") != 0) return {};
    if (ProfileBuildNote::isNote(stored.getMetaData())) return {};
    return trimmedTrailingBlanks(stored.getName());
}

// Uses the stream's default format of six significant digits, so 0.1234567 prints as 0.123457;
// std::to_string would always give six decimals.
std::string text(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

} // namespace

ProfileFunctionBuilder::ProfileFunctionBuilder(std::ostream& out) : m_out(&out) {}

// Flushed after each line, so progress shows at once and the lines already written survive if a
// later step ends the program.
void ProfileFunctionBuilder::line(std::string_view text)
{
    *m_out << text << '\n';
    m_out->flush();
}

// Fills m_reachNames and m_streamNames, which run in parallel: index r in both is the same reach.
// buildAndStore and checkNamesApart work from these lists, so this has to run before them; without
// an open study they stay empty and no function is built.
void ProfileFunctionBuilder::listReaches()
{
    m_reachNames.clear();
    m_streamNames.clear();
    Study* study = getStudy();
    DamageReachList* reaches = study ? study->mp_damageReachList.get() : nullptr;
    if (reaches) {
        // Every stream's reaches: the filter is lifted for the walk and put back afterwards.
        const int keptFilter = reaches->getStreamFilter();
        static_cast<void>(reaches->setStreamFilter(-1));
        const std::vector<ZbObjectDataIndexed> list = reaches->getRecordList(DbfFileZbDataManager::kOrderName);
        for (const ZbObjectDataIndexed& entry : list) {
            DamageReach reach;
            // A reach that cannot be read is left out of both lists. The printed number is the
            // position in the lists, not the record's id, so it stays without gaps.
            if (reaches->readById(entry.getId(), reach) != 0) continue;
            const int index = static_cast<int>(m_reachNames.size());
            m_reachNames.push_back(trimmedBlanks(reach.getName()));
            m_streamNames.push_back(trimmedBlanks(reach.getStreamName()));
            line("Reach number: \t" + text(index) + "\tReach Name: \t" + m_reachNames.back() + "\tStream: \t" +
                 m_streamNames.back());
        }
        static_cast<void>(reaches->setStreamFilter(keptFilter));
    }
    line(std::string(100, '='));
}

// Reading from a stream leaves m_codeFileRead as it was; while that is empty, checkNamesApart
// names the default code file in its messages.
void ProfileFunctionBuilder::readNameCodes(std::istream& in) { m_codes.read(in); }

void ProfileFunctionBuilder::readNameCodes(const fs::path& secondFolder)
{
    // The tried paths and the path read are kept because runWspget needs them later: an empty
    // m_codeFileRead means no file was found, and the tried paths are then listed to the user.
    m_codeFilesTried.clear();
    m_codeFileRead = m_codes.readFile(secondFolder, &m_codeFilesTried);
    if (!m_codeFileRead.empty()) printCodes();
}

void ProfileFunctionBuilder::printCodes()
{
    line("\nMaximum number of characters in code names:");
    for (int kind = 0; kind < kKindCount; ++kind)
        line(std::string(WspNameCodes::label(static_cast<Kind>(kind))) + "\t" + text(m_codes.longest(static_cast<Kind>(kind))));
    line("Sum of Max chars:\t" + text(getCodeLengthSum()));
    // Indexed by Kind, so the headings have to stay in the order of its values: plan, year, reach.
    const char* headings[kKindCount] = {"\nPlan Codes", "\nYear Codes", "\nReach Codes"};
    for (int kind = 0; kind < kKindCount; ++kind) {
        line(headings[kind]);
        const std::vector<CodeEntry>& entries = m_codes.entries(static_cast<Kind>(kind));
        for (std::size_t i = 0; i < entries.size(); ++i)
            line(text(static_cast<int>(i)) + "\t" + entries[i].name + "\t" + entries[i].code);
    }
}

// An empty result means that no name can be made for the three; buildAndStore then skips the reach
// instead of storing under a blank name.
std::string ProfileFunctionBuilder::composeFunctionName(std::string_view planName, std::string_view yearName,
                                                        std::string_view reachName) const
{
    return m_codes.compose(planName, yearName, reachName);
}

// Marks a function as built by wspget and records the key and the settings it was built with.
// userFunctionAt looks for this note to tell wspget's functions from a user's, so it has to be set
// on the object before the store; a function stored without it would be reported as a user's on
// the next run.
void ProfileFunctionBuilder::noteBuilt(ZbObjectData& function, const std::string& plan, const std::string& year,
                                       const std::string& stream, const std::string& reach) const
{
    ProfileBuildNote note = ProfileBuildNote::forProfileSetAt(plan, year, stream, reach);
    note.equivRecLen = m_equivRecLen;
    note.ordRating = m_ordRating;
    note.errOrdRating = m_errOrdRating;
    function.setMetaData(note.text());
    // Current: a later change of the profile set marks it.
    function.setValidity(1);
    function.setOutOfDate(0);
}

// Called only after the store succeeded, with the name read before it, because by then the key no
// longer leads to the replaced function.
void ProfileFunctionBuilder::tellReplaced(const std::string& kind, const std::string& name, const std::string& plan,
                                          const std::string& year, const std::string& reach)
{
    line("Replaced the " + kind + " \"" + name + "\" of plan " + plan + ", year " + year + ", reach " + reach +
         ", which wspget had not built: the reach now uses the one built from the profiles.");
}

// Looks up the other users of the name at the time of the call, not at the time of the store, so
// buildAndStore calls it after its loop over the reaches.
void ProfileFunctionBuilder::tellRebuiltShared(const RebuiltShared& rebuilt)
{
    Study* study = getStudy();
    if (!study || !study->mp_theFreqFuncAssignedManager || !study->mp_theRatingCurveAssignedManager) return;
    // Only the keys that keep it: a key the run gave a function of its own after the rewrite has
    // let go of it.
    AssignedFunctionManager& manager =
        rebuilt.frequency ? static_cast<AssignedFunctionManager&>(*study->mp_theFreqFuncAssignedManager)
                          : static_cast<AssignedFunctionManager&>(*study->mp_theRatingCurveAssignedManager);
    const std::vector<LookupKey> others =
        otherKeysUsingName(manager, rebuilt.name, rebuilt.plan, rebuilt.year, rebuilt.stream, rebuilt.reach);
    if (others.empty()) return;
    const std::string kind = rebuilt.frequency ? "frequency function" : "stage-discharge function";
    line("Rebuilt the " + kind + " \"" + rebuilt.name + "\" of plan " + rebuilt.plan + ", year " + rebuilt.year +
         ", reach " + rebuilt.reach + " in place, as wspget built it there from this profile set: it is also used by " +
         keysText(others) + ", whose expected annual damage and computed stage-damage functions are now out of date.");
}

// Tells that a function built for another key, which had been assigned here, has given way to this
// reach's own, and ends with the step that shares it again. The share has to be captured before
// the store changes the assignment.
void ProfileFunctionBuilder::tellSharedReplaced(const BuiltShare& share, std::string_view plan, std::string_view year)
{
    line("Replaced the " + share.kind() + " \"" + share.name + "\" of plan " + std::string(plan) + ", year " +
         std::string(year) + ", reach " + trimmedTrailingBlanks(share.key.getReachName()) + ", which wspget built for " +
         share.builtForText() +
         " and which was assigned here by you: the reach now uses the one built from its own profiles; " +
         builtShareAgainStep(StepAudience::Console, m_studyName, share, plan, year, true) + ".");
}

// Explains a store that ended with kStatusDuplicateName. If no other key is found to use the name,
// nothing is printed here, and the code shows only in the summary line that buildAndStore prints
// for the reach.
template <class Manager>
void ProfileFunctionBuilder::tellNameHeld(Manager& manager, const std::string& kind, const std::string& name,
                                          const std::string& plan, const std::string& year, const std::string& stream,
                                          const std::string& reach)
{
    const std::vector<LookupKey> users = otherKeysUsingName(manager, name, plan, year, stream, reach);
    if (users.empty()) return;
    // The advice starts a sentence of its own here.
    std::string advice =
        nameHeldByOthersAdvice(StepAudience::Console, m_studyName, kind, users, plan, year, reach, stream);
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // and front needs a text that is not empty.
    advice.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(advice.front())));
    line("The " + kind + " \"" + name + "\" is not stored at plan " + plan + ", year " + year + ", reach " + reach +
         ": the function of that name is used by " + keysText(users) +
         ", and wspget writes over a function other keys use only where this key uses it as wspget built it from "
         "this profile set. " + advice + ".");
}

// Runs before anything is stored and returns 0 when no two reaches would take the same function
// name. It goes through both checks to the end even after a clash, so one run reports the clashes
// together.
int ProfileFunctionBuilder::checkNamesApart()
{
    const fs::path file = m_codeFileRead.empty() ? fs::path(kNameCodeFileName) : m_codeFileRead;
    const std::string stop = ", then run wspget again; no function is stored.";
    int result = 0;
    // Reaches of one name on two streams take one entry, whatever its code.
    std::vector<bool> told(m_reachNames.size(), false);
    for (std::size_t r = 0; r < m_reachNames.size(); ++r) {
        if (told[r]) continue;
        // Gathers the later reaches whose name matches this one apart from case. With Upper, UPPER
        // and Lower, the first pass collects two entries and marks index 1 as told, index 1 is
        // then skipped, and Lower stays alone and raises no error.
        std::vector<std::pair<std::string, std::string>> same = {{m_reachNames[r], m_streamNames[r]}};
        for (std::size_t other = r + 1; other < m_reachNames.size(); ++other)
            if (AssignedFunctionManager::sameNameIgnoringCase(m_reachNames[other], m_reachNames[r])) {
                same.emplace_back(m_reachNames[other], m_streamNames[other]);
                told[other] = true;
            }
        if (same.size() < 2) continue;
        line("Error, " + reachesOfOneNameText(same, m_codes.entryOf(kReach, m_reachNames[r])) + stop);
        result = failWith(kStatusDuplicateName);
    }
    // The second check covers reaches with different names whose codes still compose to the same
    // function name; here changing the codes is enough to separate them.
    for (const std::vector<const CodeEntry*>& alike : m_codes.entriesComposingAlike(kReach, m_reachNames)) {
        line("Error, " + codesAlikeText(kReach, alike, file) + stop);
        result = failWith(kStatusDuplicateName);
    }
    return result;
}

// Builds and stores the functions of each listed reach in turn. Returns 0, or the code of the last
// failure: if reach 1 fails and reach 2 succeeds, the code of reach 1 is still returned, since
// success never resets it.
int ProfileFunctionBuilder::buildAndStore(std::string_view planName, std::string_view yearName)
{
    Study* study = getStudy();
    if (!study || !study->mp_theFreqFuncAssignedManager || !study->mp_theRatingCurveAssignedManager)
        return failWith(kStatusNoStudyOpen);
    // Two reaches whose functions would take one name: nothing is stored.
    if (const int apart = checkNamesApart()) return apart;
    FreqFuncAssignManager& frequencies = *study->mp_theFreqFuncAssignedManager;
    RatingCurveAssignManager& ratings = *study->mp_theRatingCurveAssignedManager;
    const std::string P(planName);
    const std::string Y(yearName);
    int result = 0;
    // Told once every reach is built: what each share ends as is known only then (a function
    // rewritten for every use at one reach may be replaced at a later one).
    std::vector<RebuiltShared> rebuiltShared;
    std::vector<BuiltShare> sharesReplaced;

    for (std::size_t r = 0; r < m_reachNames.size(); ++r) {
        const std::string& R = m_reachNames[r];
        const std::string& S = m_streamNames[r];
        const std::string N = composeFunctionName(P, Y, R);
        if (N.empty()) {
            // Without a name the functions would be stored under a blank name, and the next
            // reach's would collide with it: the reach is left out and said so.
            line("Error, no code name for plan " + P + ", year " + Y + " or reach " + R + " in " + kNameCodeFileName +
                 ";  no function is stored for this reach.");
            result = failWith(kStatusNotFound);
            continue;
        }

        FrequencyFunction function;
        const int genFf = function.buildGraphicalFromWsp(P, Y, S, R);
        // Starts as the build's code, so a failed build skips the store yet still reaches the
        // summary line and the result as a failure.
        int storeFf = genFf;
        if (genFf == 0) {
            // The record length was checked with the arguments (2 or more) and the name built to
            // at most 32 characters: the setters take them.
            static_cast<void>(function.setEquivalentRecordLength(m_equivRecLen));
            static_cast<void>(function.setName(N));
            noteBuilt(function, P, Y, S, R);
            // What the key holds now is read before the store overwrites the assignment: the name
            // of a user's function, and a function wspget built for another key. Both are told
            // only if the store succeeds.
            const std::string replaced = userFunctionAt<FrequencyFunction>(frequencies, P, Y, S, R);
            std::optional<BuiltShare> share = builtShareAt(true, P, Y, S, R);
            std::vector<LookupKey> shared;
            storeFf = frequencies.storeAndAssignBuiltFromProfiles(function, P, Y, S, R, &shared);
            line("\nReplace local record, funcname: " + N + "\tplan,year, reach: " + P + "\t" + Y + "\t" + R);
            if (storeFf == 0 && !replaced.empty()) tellReplaced("frequency function", replaced, P, Y, R);
            if (storeFf == 0 && share) sharesReplaced.push_back(std::move(*share));
            if (!shared.empty()) rebuiltShared.push_back({true, N, P, Y, S, R});
            if (storeFf == kStatusDuplicateName) tellNameHeld(frequencies, "frequency function", N, P, Y, S, R);
        }
        line("Store Frequency Function " + N + "\tPlan: " + P + "\tYear: " + Y + "\tReach: " + R + "\tFunc Name: " + N);
        line("\tException exGenFf: " + text(genFf) + "\tException storeFF: " + text(storeFf));
        if (storeFf != 0) result = storeFf;
        // A rating curve is built only to go with a discharge-frequency function. The test is on
        // genFf, not storeFf, so a frequency function that was built but refused by the store does
        // not keep the reach's rating curve from being tried.
        if (genFf != 0 || function.getDataType() != FrequencyFunction::kDischarge) continue;

        RatingCurve curve;
        const int genRc = curve.buildFromProfiles(P, Y, S, R);
        int storeRc = genRc;
        line("\n\nGenerate rating curve for plan " + P + "   year " + Y + "  reach " + R);
        if (genRc == 0) {
            double stage = RatingCurve::kUnset, flow = RatingCurve::kUnset;
            // The range is tested before getRow is called, and getRow also supplies the stage used
            // for the global error. A curve of 8 rows takes ordinates 0 to 7; ordinate 8 is
            // refused, as is a negative one.
            if (m_ordRating < 0 || m_ordRating >= curve.getRowCount() || curve.getRow(m_ordRating, stage, flow) != 0) {
                // The stage of the global error would be undefined: the curve is not stored.
                line("Error, ordinate " + text(m_ordRating) + " of the rating curve is outside its rows 0 to " +
                     text(curve.getRowCount() - 1) + ";  the rating curve of reach " + R + " is not stored.");
                storeRc = failWith(kStatusInvalidArgument);
            } else {
                // The error given for the chosen ordinate is tied to that row's stage first and
                // applied to the curve afterwards. Each step runs only if the one before returned
                // 0, so a curve whose error could not be set is neither named nor stored.
                storeRc = curve.setGlobalError(RatingCurve::kNormal, stage, m_errOrdRating, RatingCurve::kUnset);
                if (storeRc == 0) storeRc = curve.applyGlobalError();
                if (storeRc == 0) {
                    // The name was built to at most 32 characters.
                    static_cast<void>(curve.setName(N));
                    noteBuilt(curve, P, Y, S, R);
                    const std::string replaced = userFunctionAt<RatingCurve>(ratings, P, Y, S, R);
                    // As with the frequency function, the share is read before the store; false
                    // asks for the stage-discharge kind.
                    std::optional<BuiltShare> share = builtShareAt(false, P, Y, S, R);
                    std::vector<LookupKey> shared;
                    storeRc = ratings.storeAndAssignBuiltFromProfiles(curve, P, Y, S, R, &shared);
                    line("\nReplace local record, funcname: " + N + "\tplan,year, reach: " + P + "\t" + Y + "\t" + R);
                    if (storeRc == 0 && !replaced.empty()) tellReplaced("stage-discharge function", replaced, P, Y, R);
                    if (storeRc == 0 && share) sharesReplaced.push_back(std::move(*share));
                    if (!shared.empty()) rebuiltShared.push_back({false, N, P, Y, S, R});
                    if (storeRc == kStatusDuplicateName)
                        tellNameHeld(ratings, "stage-discharge function", N, P, Y, S, R);
                }
            }
        }
        line("");
        line("Store Rating Curve " + N + "\tPlan: " + P + "\tYear: " + Y + "\tReach: " + R + "\tFunc Name: " + N);
        line("\tException exGenRc: " + text(genRc) + "\tException storeRc: " + text(storeRc));
        // Also replaces a code left by this reach's frequency function, so when both fail the
        // rating curve's code is the one returned.
        if (storeRc != 0) result = storeRc;
    }
    for (const RebuiltShared& rebuilt : rebuiltShared) tellRebuiltShared(rebuilt);
    for (const BuiltShare& share : sharesReplaced) tellSharedReplaced(share, P, Y);
    return result;
}

// Runs the whole command and returns the exit status. Once the study is open, failures are kept in
// result instead of returning at once, so that control always reaches the close at the end.
int runWspget(int argc, const char* const* argv, std::ostream& out)
{
    auto print = [&out](std::string_view text) {
        out << text << '\n';
        out.flush();
    };

    ProfileFunctionBuilder builder(out);
    ConsoleOptions options(out);
    options.printBanner(ConsoleProgram::Wspget);
    TextUtilRef textUtil;
    print("Begin Retrieving Data From the Water Surface Profiles.");
    print("\nShort names for plan/year/reach are stored in the file nameCodes.txt located ");
    print("in the same directory as the .sty file.");

    const int parsed = options.parseStudyPlanYearArgs(argc, argv, "wspget");
    // A command line that was not taken ends the run before any study is opened, so there is
    // nothing to close.
    if (parsed != ConsoleOptions::kTaken) {
        options.printStopLine(ConsoleProgram::Wspget);
        return options.exitStatus(0);
    }

    int rc = options.composeStudyPaths();
    if (rc == 0) rc = options.openStudy();
    if (rc != 0) {
        print("Error opening database. Exception : " + std::to_string(rc));
        print(options.studyName);
        return options.exitStatus(rc);
    }
    // Valid only from here on, after openStudy returned 0.
    Study& study = *options.study;

    int result = 0;
    // The remaining arguments are parsed after the study is open. A refusal takes its own code if
    // it has one, else kStatusInvalidArgument, and the steps below are skipped because result is
    // no longer 0.
    if (options.parseProfileFunctionArgs(argc, argv) != ConsoleOptions::kTaken) {
        result = options.refusalCode ? options.refusalCode : kStatusInvalidArgument;
    } else {
        print("Study Name        :" + options.studyName);
        print("Plan of data      :" + options.planName);
        print("Year of data      :" + options.year);
        print("Equiv Rec Len(yrs):" + std::to_string(options.EquivRecLen));
        print("Ord of Rating Curv:" + std::to_string(options.OrdRating));
        print("Err at Ord in RC  :" + text(options.ErrOrdRating));
        builder.setStudyName(options.studyName);
        builder.setEquivalentRecordLength(options.EquivRecLen);
        builder.setRatingOrdinate(options.OrdRating);
        builder.setRatingError(options.ErrOrdRating);
    }
    // No function can be built for a plan or year the study does not have: said first, by name.
    const UnknownName unknown =
        result == 0 ? unknownPlanOrYear(options.studyName, options.planName, options.year) : UnknownName{};
    if (unknown.code != 0) {
        print(unknown.line);
        result = failWith(unknown.code);
    } else if (result == 0) {
        builder.listReaches();
        builder.readNameCodes(fs::path(options.studyFile).parent_path());

        // The sum of the longest plan, year and reach codes is an upper bound for a composed name,
        // so one test here covers the reaches without composing their names. With a limit of 32,
        // longest codes of 10, 6 and 16 characters just pass, and one more character in any of
        // them stops the run.
        const int sum = builder.getCodeLengthSum();
        if (sum < 1) {
            print("Error, there are no code names in the file NameCodes.txt");
            print("       This file must be located in the same subdirectory as the .sty file.");
            // Tells two causes of a zero sum apart: no code file was found, so the places tried
            // are listed, or a file was read but gave no codes, so its path is shown.
            if (builder.nameCodeFileRead().empty()) {
                for (const fs::path& tried : builder.nameCodeFilesTried())
                    print("       Not found: " + tried.string());
                result = failWith(kStatusMissingFile);
            } else {
                print("       Read: " + builder.nameCodeFileRead().string());
                result = failWith(kStatusMissingData);
            }
        } else if (sum > ProfileFunctionBuilder::kMaxNameLength) {
            print("Error, sum of characters in plan/year/reach code names " + std::to_string(sum) +
                  " exceeds the maximum allowed of " + std::to_string(ProfileFunctionBuilder::kMaxNameLength));
            result = failWith(kStatusTextTooLong);
        } else {
            result = builder.buildAndStore(options.planName, options.year);
        }
    }

    // The study is closed after failures too. The code of the close counts only when nothing
    // failed earlier, so it cannot hide the first cause.
    const int closeRc = study.close();
    if (result == 0) result = closeRc;
    return options.exitStatus(result);
}
