// The lines for a damage reach with nothing to give it its stages: what each source it reads them
// from holds, and the steps that make one.

#include "NextSteps.h"
#include "NextStepsShared.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyCurve.h"
#include "FrequencyFunction.h"
#include "NumberConversion.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyLinks.h"
#include "StudyLists.h"
#include "TextUtil.h"
#include "Wsp.h"
#include "WspAssignManager.h"

#include <algorithm>

using next_steps_detail::inQuotes;
using next_steps_detail::functionEditor;
using next_steps_detail::ownFunctionRoute;
using next_steps_detail::wspgetStep;
using next_steps_detail::stageDamageAction;

namespace {

// What a damage reach of the plan and year has of each source its stages are read from, in the
// order the stage-damage computation reads them: its frequency function (one of discharges needs
// a stage-discharge function), its stage-discharge function, and its stream's profile set at the
// reach's index station. Each is missing, present and not usable, or usable.
struct StageSources {
    // Enumerators run from least to most. stageSourcesStep treats Missing and NotUsable alike when
    // deciding whether a profile set must be assigned, and tells them apart only for the wording
    // of that sentence.
    enum State { Missing, NotUsable, Usable };
    // Both start as Missing, so a lookup that finds nothing only has to add its clause. The
    // stage-discharge function has no state of its own: what was found for it reaches the user
    // only through its clause.
    State frequency = Missing, profiles = Missing;
    // Set only once the frequency function has been computed, so it means something only together
    // with a Usable frequency.
    bool dischargeFrequency = false;
    double indexStation = 0.0;
    // One clause for each, "no frequency function is assigned", ...
    std::vector<std::string> told;
};

// Reads the sources one after another and adds exactly one clause for each, whatever was found. A
// result therefore holds either three clauses or, when the study could not be read, none, and
// stageSourcesStep relies on that difference.
StageSources stageSourcesAt(std::string_view plan, std::string_view year, std::string_view stream,
                            std::string_view reach)
{
    StageSources sources;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    // Checked up front because each manager is dereferenced below. Returning with no clause makes
    // stageSourcesStep give an empty text instead of claiming that nothing is assigned.
    if (!study || !reaches || !study->mp_theWspAssignedManager || !study->mp_theFreqFuncAssignedManager ||
        !study->mp_theRatingCurveAssignedManager)
        return sources;

    FrequencyFunction frequency;
    // Every nonzero status from the read counts as not assigned.
    if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, plan, year, stream, reach, "") != 0) {
        sources.told.push_back("no frequency function is assigned");
    } else {
        const std::string name = inQuotes(trimmedTrailingBlanks(frequency.getName()));
        // The curve is computed only from a function that validates, as the computations read it.
        int rc = frequency.validate();
        // Runs only after a clean validation, so rc keeps the first failure and describeFault
        // explains that one.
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
        // rc comes from the condition of this branch and is nonzero here, so it can be handed to
        // describeFault as the reason.
        sources.told.push_back("the stage-discharge function " + inQuotes(trimmedTrailingBlanks(rating.getName())) +
                               " is assigned but cannot be used: " + rating.describeFault(rc));
    } else {
        sources.told.push_back("the stage-discharge function " + inQuotes(trimmedTrailingBlanks(rating.getName())) +
                               " is assigned");
    }

    DamageReach at;
    // The stream's id is needed first, because the reach is looked up by name within its stream.
    const int reachId = studyReachIdByName(reach, stream, studyIdByName(StudyList::Stream, stream));
    // Must come before the profile set is examined: both the stage lookups and the clause text use
    // this station.
    if (reachId > 0 && reaches->readById(reachId, at) == 0) sources.indexStation = at.getStation(DamageReach::kIndex);
    const std::string station = "the index station " + numconv::shortest(sources.indexStation) + " of the reach";
    Wsp set;
    // The reach name is left blank because a profile set is assigned to a whole stream, and its
    // reaches share it.
    if (study->mp_theWspAssignedManager->readAssignedByNames(set, plan, year, stream, "", "") != 0) {
        sources.told.push_back("no profile set is assigned to stream " + std::string(stream));
        // profiles stays Missing here, so the later advice asks for a set without naming an index
        // station.
        return sources;
    }
    const std::string name = "the profile set " + inQuotes(trimmedTrailingBlanks(set.getName())) + " of stream " +
                             std::string(stream);
    // A profile counts where the computation takes it: with a stage at the index station.
    int profiles = 0;
    for (int p = 0; p < set.getNumProfiles(); ++p) {
        // Entries numbered 0 are passed over, so a set holding only such entries ends as
        // NotUsable.
        if (set.getProfileNumber(p) == 0) continue;
        double stage = 0.0, flow = 0.0;
        // Type 1 is read with stage and discharge together, type 0 with stage alone. A set of
        // another type gets an error status for each profile and so counts none.
        const int rc = set.getDataType() == 1   ? set.getStageAndDischargeAtStation(sources.indexStation, p, stage, flow)
                       : set.getDataType() == 0 ? set.getStageAtStation(sources.indexStation, p, stage)
                                                : kStatusBadProfile;
        // One such profile is enough to make the set usable; the count is only compared with zero.
        if (rc == 0) ++profiles;
    }
    if (profiles > 0) {
        sources.profiles = StageSources::Usable;
        // Beyond its cross-sections the computations hold the stages of the nearest one.
        const double first = set.stationAt(0), last = set.stationAt(set.getNumSections() - 1);
        // The first section may have the higher or the lower station, so the ends are sorted. With
        // first 12.5 and last 3.0, low is 3.0 and high 12.5, and an index station of 14 lies 1.5
        // above the range.
        const double low = std::min(first, last), high = std::max(first, last);
        // The tolerance keeps an index station that matches an end section, but for a tiny
        // difference, from being reported as outside.
        const bool beyond = sources.indexStation < low - Wsp::kStationTolerance ||
                            sources.indexStation > high + Wsp::kStationTolerance;
        // A station outside the range still leaves the set Usable; the clause merely warns where
        // the stages come from.
        sources.told.push_back(
            name + " gives stages at " + station +
            (beyond ? " only as those of its nearest cross-section, for its cross-sections run from station " +
                          numconv::shortest(low) + " to " + numconv::shortest(high)
                    : std::string()));
        return sources;
    }
    sources.profiles = StageSources::NotUsable;
    // The tests go from the emptiest set onward, so the first reason that applies is given. The
    // last one also covers profiles that were skipped or whose data type could not be read.
    sources.told.push_back(name + " is assigned but gives no stage at " + station + ": " +
                           (set.getNumSections() < 1   ? std::string("it holds no cross-section")
                            : set.getNumProfiles() < 1 ? std::string("it holds no profile")
                                                       : std::string("none of its profiles has a stage there")));
    return sources;
}

}  // namespace

// Builds one paragraph: what was found, then a profile set to assign if none is usable, then the
// wspget run, and last a way to do without wspget. Both routes end in the same stage-damage step.
std::string stageSourcesStep(StepAudience audience, std::string_view study, std::string_view plan,
                             std::string_view year, std::string_view stream, std::string_view reach)
{
    const StageSources sources = stageSourcesAt(plan, year, stream, reach);
    if (sources.told.empty()) return {};
    const bool console = audience == StepAudience::Console;
    const std::string planYear = "plan " + std::string(plan) + ", year " + std::string(year);
    std::string line = "Reach " + std::string(reach) + " of stream " + std::string(stream) + ", " + planYear + ": ";
    // Joins the clauses with semicolons, as in "no frequency function is assigned; no
    // stage-discharge function is assigned; no profile set is assigned to stream Beck".
    for (std::size_t i = 0; i < sources.told.size(); ++i) line += (i == 0 ? "" : "; ") + sources.told[i];
    line += ". ";

    // Begins with "then" and carries its own full stop, so text placed before it must end in a
    // comma and a blank. It closes the wspget sentence as well as the alternative.
    const std::string stageDamage = "then " + stageDamageAction(audience, study, plan, year, "") +
                                    stageDamageReplaces(audience, study, plan, year) + ".";
    // The profile set, then wspget, which builds the reach's functions from it.
    if (sources.profiles != StageSources::Usable) {
        const std::string route =
            console ? "the set's WSP_Name, WSP_Probability and WSP_Station records, or a WSP_Name record with ASSIGN "
                      "in its Type for a set the study holds, through " +
                          importCommand(study) + "; or Hydrology > Water Surface Profiles in the window program"
                    : std::string("Hydrology > Water Surface Profiles");
        // The index station is named only when a set is already assigned but fails there, since a
        // replacement has to cover that station.
        line += "Assign a profile set to stream " + std::string(stream) + " for " + planYear +
                (sources.profiles == StageSources::NotUsable
                     ? " whose profiles give stages at the index station " + numconv::shortest(sources.indexStation)
                     : std::string()) +
                " (" + route + "). ";
    }
    // Left at its defaults, as no earlier wspget build is consulted here for its values.
    ProfileBuildNote values;
    // The flag says an assignment step comes before. For the console it turns "Run ... first" into
    // "Then run ...", so the order of the steps reads correctly.
    line += wspgetStep(audience, study, std::string(plan), std::string(year), values,
                       sources.profiles != StageSources::Usable, stageDamage);

    // Or functions of the user's own at the reach.
    const std::string where = " at reach " + std::string(reach) + " for " + planYear;
    // A computable frequency function of discharges can stay as it is, so only its stage-discharge
    // partner is asked for.
    if (sources.frequency == StageSources::Usable && sources.dischargeFrequency)
        return line + " Or, in place of wspget, store a stage-discharge function" + where + " (" +
               ownFunctionRoute(audience, study, false, "a Rate_Name record") + "), " + stageDamage;
    const std::string editors = functionEditor(true) + " and " + functionEditor(false);
    // Reached when the frequency function is missing, cannot be computed or gives stages, so both
    // ways of getting stages at the reach are offered.
    return line + " Or, in place of wspget, store a frequency function of stages, or one of discharges with a "
                  "stage-discharge function," +
           where + " (" +
           (console ? "Freq_Name and Rate_Name records through " + importCommand(study) + ", or " + editors +
                          " in the window program"
                    : editors) +
           "), " + stageDamage;
}
