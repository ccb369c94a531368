#pragma once
// What the result reports read of the open study: its plans, analysis years and damage
// categories, its streams with their damage reaches, and the stored expected-annual-damage and
// equivalent-annual-damage results found by names or by ids.
//
// Every walk over a list leaves the list's navigation position as it found it; a walk over the
// damage reaches also gives the reach list its stream filter back. Entries are copied out, so a
// report can build its rows without holding the lists' positions.

#include "EADResult.h"
#include "EquivalentResults.h"
#include "ResultCurrency.h"

#include <string>
#include <string_view>
#include <vector>

class DamageCategoryList;
class DamageReachList;
class DbfFileZbDataManager;
class EadResultAssignManager;
class EquivalentResultsStorage;
class FreqFuncAssignManager;
class LeveeAssignManager;
class PlanList;
class StreamList;
class StudyParameters;
class YearList;

// One entry of a list: its id, name and description (surrounding blanks cut).
struct ListEntry {
    int id = -1;
    std::string name;
    std::string description;
};

// A damage reach with its stream.
struct ReachEntry : ListEntry {
    int streamId = -1;
    std::string streamName;
};

// A stream with its damage reaches.
struct StreamGroup {
    ListEntry stream;
    std::vector<ReachEntry> reaches;
};

class StudyResultReader {
public:
    // Orders of a list walk: the list's current order, or one of the lists' own order numbers
    // (DbfFileZbDataManager::Order, DamageReachList::ReachOrder).
    static constexpr int kCurrentOrder = -1;

    // Takes the managers of the open study (none when no study is open), and its damage categories
    // for the currency of the results read.
    StudyResultReader();

    // True when the plan, year, stream, reach and category lists and both result managers
    // are there and open.
    bool isBound() const;

    PlanList* planList() const { return mp_plans; }
    YearList* yearList() const { return mp_years; }
    StreamList* streamList() const { return mp_streams; }
    DamageReachList* reachList() const { return mp_reaches; }
    DamageCategoryList* categoryList() const { return mp_categories; }
    EadResultAssignManager* eadResults() const { return mp_ead; }
    EquivalentResultsStorage* equivalentResults() const { return mp_equivalents; }
    FreqFuncAssignManager* frequencyFunctions() const { return mp_frequency; }
    LeveeAssignManager* levees() const { return mp_levees; }
    StudyParameters* parameters() const { return mp_parameters; }
    // Whether a result read is current, over the study's damage categories as the reader found them.
    const ResultCurrency& currency() const { return m_currency; }

    // The plans in the order given (kCurrentOrder: the list's current order).
    std::vector<ListEntry> plans(int order = kCurrentOrder);
    // The analysis years in name order (their year texts, so chronologically).
    std::vector<ListEntry> years();
    // The damage categories in name order.
    std::vector<ListEntry> categories();
    // The streams in the stream list's current order, each with its reaches in the reach order
    // given.
    std::vector<StreamGroup> streamGroups(int reachOrder);
    // Every damage reach of every stream, in the reach order given.
    std::vector<ReachEntry> everyReach(int reachOrder);

    // The stored expected-annual-damage result of the names: 0, or the lookup's code. The
    // result is cleared first, so a failed read never leaves an earlier result behind.
    int readEad(EADResult& result, std::string_view plan, std::string_view year, std::string_view stream,
                std::string_view reach);
    // The stored equivalent result of the plan and reach: 0, or 43 when there is none.
    int readEquivalent(EquivalentResults& result, int planId, int reachId);

    // The without-project plan, as the study parameters name it (trailing blanks cut; empty
    // when none is set), and its id (-1 when none).
    std::string withoutPlanName();
    int withoutPlanId();
    // The id of the plan of that name, -1 when there is none.
    int planIdByName(std::string_view name);
    // The plan of that name: 0, or the lookup's code.
    int readPlanByName(std::string_view name, ListEntry& plan);

private:
    std::vector<ListEntry> entriesOf(DbfFileZbDataManager* list, int order);
    std::vector<ReachEntry> reachesInList();

    PlanList* mp_plans = nullptr;
    YearList* mp_years = nullptr;
    StreamList* mp_streams = nullptr;
    DamageReachList* mp_reaches = nullptr;
    DamageCategoryList* mp_categories = nullptr;
    EadResultAssignManager* mp_ead = nullptr;
    EquivalentResultsStorage* mp_equivalents = nullptr;
    FreqFuncAssignManager* mp_frequency = nullptr;
    LeveeAssignManager* mp_levees = nullptr;
    StudyParameters* mp_parameters = nullptr;
    ResultCurrency m_currency;
};

// Sums of report values in which a missing value (the unset value -901) is kept: once a
// missing value is added, the sum is missing.
inline void addKeepingMissing(double& sum, double value)
{
    if (sum == -901.0 || value == -901.0)
        sum = -901.0;
    else
        sum += value;
}

// The result's expected annual damage in the columns of the categories given, placed by
// category id (-901 for a category the result does not list), then its total (the sum over
// every category it holds).
std::vector<double> eadByCategories(const EADResult& result, const std::vector<ListEntry>& categories);
// The total expected annual damage of the result (the sum over its categories).
double eadTotal(const EADResult& result);
// The damage value of distribution point i (0 to 4, exceeded with probability 0.95, 0.75,
// 0.50, 0.25, 0.05) of an expected-annual-damage result, and entry i of an equivalent
// result's distribution; -901 when the result holds no such point.
double eadDistributionPoint(const EADResult& result, int i);
double equivalentDistributionPoint(const EquivalentResults& result, int i);
// The equivalent annual damage of each category given (-901 for one the result lacks), then
// their total (-901 when any is missing).
std::vector<double> equivalentByCategories(EquivalentResults& result, const std::vector<ListEntry>& categories);
