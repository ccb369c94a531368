// Equivalent annual damage of a plan: the stored expected annual damage of every analysis year
// is discounted over the project life for every damage reach and category (EQADAM), and, for
// a plan other than "Without", the distribution of the annual benefit against "Without" is
// read from the stored EAD distributions (BENFIT). One EquivalentResults record per reach.

#include "EADAnalysis.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EquivalentDamage.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "HostServices.h"
#include "ListWalk.h"
#include "NumericsFrame.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "UnwrittenFiles.h"
#include "Year.h"
#include "YearList.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kQuantiles = EquivalentResults::kQuantileCount;

// A progress line of the computation: the study's trace and standard output.
void say(Study& study, const std::string& line)
{
    study.trace(line);
    std::cout << line << '\n' << std::flush;
}

std::string number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Restores the reach list's stream filter on every way out.
class StreamFilterGuard {
public:
    explicit StreamFilterGuard(DamageReachList& reaches) : m_reaches(reaches), m_kept(reaches.getStreamFilter())
    {
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(m_reaches.setStreamFilter(-1));
    }
    ~StreamFilterGuard() { static_cast<void>(m_reaches.setStreamFilter(m_kept)); }
    StreamFilterGuard(const StreamFilterGuard&) = delete;
    StreamFilterGuard& operator=(const StreamFilterGuard&) = delete;

private:
    DamageReachList& m_reaches;
    int m_kept;
};

// The numerics refused the values of a reach and category: the line says which, and where the
// numerics told why; 6.
int numericsFailed(Study& study, const std::string& what, const std::string& reachName, const DamageCategory& category)
{
    say(study, "\nError, the " + what + " of reach " + reachName + ", category " +
                   trimmedTrailingBlanks(category.getName()) + " could not be computed: the numerics log " +
                   eadlib::numericsFileName(eadlib::NumericsFile::Log) + " tells why.");
    return failWith(kStatusNumericsError);
}

} // namespace

int EADAnalysis::calculateEquivalents(std::string_view planName)
{
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return failWith(kStatusNoStudyOpen);
    StudyParameters& parameters = *study->mp_studyParameters;
    EadResultAssignManager& results = *study->mp_theEadResultsAssignedManager;
    const std::string plan(planName);

    say(*study, "\nCompute Equivalent Annual Damage, EADAnalysis::calculateEquivalents.");
    say(*study, "     Plan: " + plan);

    const int life = parameters.getProjectLife();
    const double discountRate = parameters.getDiscountRate();
    const std::string withoutName = trimmedTrailingBlanks(parameters.getWithoutPlanName());

    const int planId = study->mp_planList->findIdByName(plan);
    if (planId < 0) return failWith(kStatusUnknownPlan);

    const int yearCount = study->mp_yearList->getRecordCount();
    if (yearCount == 1) {
        say(*study, "\nError, Only one year, no future year to discount.");
        showNotice("There are no future years.  Equivalent damage equals expected damage.");
        return failWith(kStatusFunctionSetIncomplete);
    }
    if (yearCount < 1) {
        say(*study, "\nError, Less than one year, ZEB cannot compute equivalent annual damage.");
        showNotice("There are no future years.  Equivalent damage equals expected damage.");
        return failWith(kStatusFunctionSetIncomplete);
    }
    if (study->mp_damageReachList->getRecordCount() < 1) {
        say(*study, "\nError, There are no reaches in this study.");
        return failWith(kStatusFunctionSetIncomplete);
    }
    if (study->mp_damageCategoryList->getRecordCount() < 1) {
        say(*study, "\nError, There are no damage categories in this study.");
        return failWith(kStatusFunctionSetIncomplete);
    }

    // The table's own order, which it has.
    static_cast<void>(study->mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
    std::vector<Year> years = readAllEntries<Year>(*study->mp_yearList);
    for (Year& year : years) {
        const std::string yearText = trimmedTrailingBlanks(year.getYearText());
        say(*study, "          Year: " + yearText);
        if (!results.checkName(withoutName, yearText)) {
            say(*study, "\nError, The without plan data set is not complete.\n\tPlan: " + withoutName);
            return failWith(kStatusWithoutPlanIncomplete);
        }
        if (!results.checkName(plan, yearText)) {
            say(*study, "\nError, The current plan data set is not complete.\n\tPlan: " + plan);
            return failWith(kStatusPlanIncomplete);
        }
        say(*study, "");
    }

    const int withoutUncertainty = results.checkPlanResults(withoutName);
    const int planUncertainty = results.checkPlanResults(plan);
    if (withoutUncertainty < 0 || planUncertainty < 0 || withoutUncertainty != planUncertainty)
        return failWith(kStatusMixedUncertainty);

    EconGlobalParameters* econ = study->getEconCalcParams() ? study->getEconCalcParams()->getEconParm() : nullptr;
    int traceLevel = econ ? econ->getEadTraceLevel() : 0;

    DamageReachList& reachList = *study->mp_damageReachList;
    // The table's own order, which it has.
    static_cast<void>(reachList.setOrder(DbfFileZbDataManager::kOrderName));
    static_cast<void>(study->mp_damageCategoryList->setOrder(DbfFileZbDataManager::kOrderName));
    const StreamFilterGuard filter(reachList);
    const std::vector<DamageReach> reaches = readAllEntries<DamageReach>(reachList);
    const std::vector<DamageCategory> categories = readAllEntries<DamageCategory>(*study->mp_damageCategoryList);
    const bool isWithout = parameters.isWithoutPlan(trimmedTrailingBlanks(plan)) > 0;

    const int n = static_cast<int>(years.size());
    std::vector<int> yearNumbers(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) yearNumbers[static_cast<std::size_t>(i)] = years[static_cast<std::size_t>(i)].getYear();

    EquivalentResults equivalent;
    // A result that could not be stored fails the run; the other reaches are still computed.
    int notStored = 0;
    const long notesAtStart = zebos::unwrittenFileNotes();
    for (DamageReach reach : reaches) {
        const long notesBefore = zebos::unwrittenFileNotes();
        const std::string reachName = trimmedTrailingBlanks(reach.getName());
        const std::string streamName = trimmedTrailingBlanks(reach.getStreamName());
        say(*study, "          Reach: " + reachName);
        equivalent.clear();
        const int categoryCount = static_cast<int>(categories.size());
        equivalent.setCategoryCount(categoryCount);
        equivalent.allocateCategories(categoryCount);
        equivalent.setPlanId(planId);
        equivalent.setReachId(reach.getId());

        for (int p = 0; p < categoryCount; ++p) {
            const DamageCategory& category = categories[static_cast<std::size_t>(p)];
            say(*study, "               Category: " + trimmedTrailingBlanks(category.getName()));

            std::vector<double> ead(static_cast<std::size_t>(n), 0.0);
            for (int i = 0; i < n; ++i) {
                say(*study, "                    " + std::to_string(yearNumbers[static_cast<std::size_t>(i)]));
                EADResult stored;
                if (results.getResultByNamesDirect(stored, plan, years[static_cast<std::size_t>(i)].getYearText(),
                                                   streamName, reachName, "") != 0) {
                    showNotice("Error, Failure to get EAD Results.");
                    return failWith(kStatusNumericsError);
                }
                int storedCount = 0;
                std::vector<int> ids;
                std::vector<double> values;
                stored.getCategoryValues(storedCount, ids, values);
                // The category's value is the one stored under its id: a category added or
                // removed since the result was computed must not shift the others' values.
                int at = -1;
                for (int k = 0; k < storedCount && static_cast<std::size_t>(k) < std::min(ids.size(), values.size());
                     ++k) {
                    if (ids[static_cast<std::size_t>(k)] == category.getId()) {
                        at = k;
                        break;
                    }
                }
                if (at < 0) {
                    showNotice("Error, Failure to get ead from EAD Results.");
                    return failWith(kStatusNumericsError);
                }
                ead[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(at)];
                say(*study, "                         Ead " + number(ead[static_cast<std::size_t>(i)]));
            }

            int ierr = 0;
            double equivalentDamage = 0.0;
            EQADAM(traceLevel, ierr, n, life, n, yearNumbers.data(), discountRate, equivalentDamage, ead.data());
            say(*study, "                        " + number(equivalentDamage));
            if (ierr != 0) return numericsFailed(*study, "equivalent annual damage", reachName, category);
            if (const int rc = equivalent.setCategoryValue(p, category.getId(), equivalentDamage)) return failWith(rc);

            if (isWithout) {
                const double zeros[kQuantiles] = {0.0, 0.0, 0.0, 0.0, 0.0};
                // The result answers how many quantiles it keeps, not a status.
                static_cast<void>(equivalent.setQuantiles(kQuantiles, zeros));
                continue;
            }

            // Both plans with every analysis year, plan after plan: the "Without" plan first,
            // then the plan, each year with the five values of its stored EAD distribution.
            traceLevel = 1;
            ierr = 0;
            const int plans = 2;
            const int ordinates = kQuantiles;
            const int yearsPerPlan[2] = {n, n};
            std::vector<int> benefitYears;
            std::vector<double> benefitEad;
            for (const std::string& name : {withoutName, plan}) {
                for (int i = 0; i < n; ++i) {
                    Year& year = years[static_cast<std::size_t>(i)];
                    benefitYears.push_back(year.parseYear());
                    EADResult stored;
                    // A result that cannot be read would hand zeros over as its distribution.
                    if (results.getResultByNames(stored, name, year.getYearText(), streamName, reachName, "") !=
                        0) {
                        showNotice("Error, Failure to get EAD Results.");
                        return failWith(kStatusNumericsError);
                    }
                    int storedCount = 0, calcCount = 0, distributionCount = 0;
                    std::vector<int> ids;
                    std::vector<double> values, cumulative, distributionA, distributionB;
                    stored.getCategoryTables(storedCount, ids, values, calcCount, cumulative, distributionCount,
                                             distributionA, distributionB);
                    distributionB.resize(kQuantiles, 0.0);
                    benefitEad.insert(benefitEad.end(), distributionB.begin(), distributionB.begin() + kQuantiles);
                }
            }
            const int yearsLength = static_cast<int>(benefitYears.size());
            const int eadLength = static_cast<int>(benefitEad.size());
            double quantiles[kQuantiles] = {0.0, 0.0, 0.0, 0.0, 0.0};
            BENFIT(traceLevel, ierr, plans, ordinates, life, yearsPerPlan, benefitYears.data(), plans, yearsLength,
                   eadLength, discountRate, benefitEad.data(), quantiles);
            if (ierr != 0) return numericsFailed(*study, "benefit distribution", reachName, category);
            // The result answers how many quantiles it keeps, not a status.
            static_cast<void>(equivalent.setQuantiles(kQuantiles, quantiles));
        }

        // A numerics file of the reach that is not all there is a file error: its result is not
        // stored, as one the numerics refused is not.
        eadlib::flushAllChannels();
        if (const std::string files = zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notesBefore));
            !files.empty()) {
            say(*study, "\nError, " + files + " could not be written in full; no result is stored for reach " +
                            reachName + ".");
            notStored = kStatusFileError;
            continue;
        }

        equivalent.stampDate();
        equivalent.setValidity(1);
        equivalent.setOutOfDate(0);
        EquivalentResultsStorage& storage = *study->mp_equivalentResults;
        const int written = storage.locate(planId, reach.getId()) == 0 ? storage.replaceResults(equivalent)
                                                                      : storage.appendResults(equivalent);
        say(*study, written == 0 ? "               Record written to database"
                                 : "               Failure to write record to database");
        if (written != 0) notStored = written;
    }
    // A file the run could not write (a numerics file, a log) fails it, whatever else failed.
    eadlib::flushAllChannels();
    if (zebos::unwrittenFileNotes() != notesAtStart) notStored = kStatusFileError;
    return notStored == 0 ? 0 : failWith(notStored);
}
