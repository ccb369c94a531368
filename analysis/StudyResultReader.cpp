/*
 * Copies out of the open study the lists and stored results that reports are built from. The
 * constructor borrows the study's managers, so a reader must not be used after the study has gone.
 * List walks go through entriesOf; walks over reaches also set a stream filter and read each reach
 * record for its stream. Result reads clear their target first and answer a status code. The free
 * functions at the end turn a result into column values, with -901 standing for a missing one.
 */
#include "StudyResultReader.h"

#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "Plan.h"
#include "PlanList.h"
#include "RecordNavigatorDataManager.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "YearList.h"

namespace {

// Cuts blanks only, not tabs or line ends, and leaves inner ones: "  A B " gives "A B", and a text
// of blanks alone gives an empty one.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Keeps a list's navigation position (and the reach list's stream filter) while a walk
// moves them.
class KeptPosition {
public:
    // A null list is accepted; saving and restoring then do nothing.
    explicit KeptPosition(DbfFileZbDataManager* list) : mp_list(list)
    {
        if (mp_list) mp_list->savePosition();
    }
    ~KeptPosition()
    {
        // The position saved above is taken back.
        if (mp_list) static_cast<void>(mp_list->restorePosition());
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    DbfFileZbDataManager* mp_list;
};

// Unlike KeptPosition it needs a list that is there, since it reads the filter at once; both users
// test isOpenList before they create one.
class KeptStreamFilter {
public:
    explicit KeptStreamFilter(DamageReachList* reaches) : mp_reaches(reaches), m_filter(reaches->getStreamFilter()) {}
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    ~KeptStreamFilter() { static_cast<void>(mp_reaches->setStreamFilter(m_filter)); }
    KeptStreamFilter(const KeptStreamFilter&) = delete;
    KeptStreamFilter& operator=(const KeptStreamFilter&) = delete;

private:
    DamageReachList* mp_reaches;
    int m_filter;
};

bool isOpenList(const DbfFileManager* table) { return table != nullptr && table->isOpen(); }

} // namespace

StudyResultReader::StudyResultReader() : m_currency(getStudy())
{
    Study* study = getStudy();
    // Without a study every manager pointer keeps its null, and isBound answers false.
    if (!study) return;
    mp_plans = study->mp_planList.get();
    mp_years = study->mp_yearList.get();
    mp_streams = study->mp_streamList.get();
    mp_reaches = study->mp_damageReachList.get();
    mp_categories = study->mp_damageCategoryList.get();
    mp_ead = study->mp_theEadResultsAssignedManager.get();
    mp_equivalents = study->mp_equivalentResults.get();
    mp_frequency = study->mp_theFreqFuncAssignedManager.get();
    mp_levees = study->mp_theLeveeAssignedManager.get();
    mp_parameters = study->mp_studyParameters.get();
}

bool StudyResultReader::isBound() const
{
    // The frequency function and levee managers are not asked for, so true says nothing about
    // them; whoever uses those two must test them separately.
    return isOpenList(mp_plans) && isOpenList(mp_years) && isOpenList(mp_streams) && isOpenList(mp_reaches) &&
           isOpenList(mp_categories) && mp_ead != nullptr && isOpenList(mp_ead->getDataManager()) &&
           isOpenList(mp_ead->getLookupManager()) && isOpenList(mp_equivalents) && mp_parameters != nullptr;
}

std::vector<ListEntry> StudyResultReader::entriesOf(DbfFileZbDataManager* list, int order)
{
    std::vector<ListEntry> entries;
    if (!isOpenList(list) || !list->getNavigator()) return entries;
    // Saved before the order is changed, and restored on leaving the function, after the entries
    // have been copied.
    KeptPosition kept(list);
    // The table's own order, which it has.
    if (order != kCurrentOrder) static_cast<void>(list->setOrder(order));
    RecordNavigatorDataManager* navigator = list->getNavigator();
    const int count = navigator->getListCount();
    const auto& listed = navigator->getEntries();
    // Bounded by the vector's size as well as the navigator's count, so a count larger than the
    // entries held can't read past the end.
    for (int i = 0; i < count && i < static_cast<int>(listed.size()); ++i) {
        const ZbObjectDataIndexed& entry = listed[static_cast<std::size_t>(i)];
        // The blank new record of the list windows is no entry of the study.
        if (entry.getId() < 1 || trimmed(entry.getName()).empty()) continue;
        entries.push_back({entry.getId(), trimmed(entry.getName()), trimmed(entry.getDescription())});
    }
    return entries;
}

std::vector<ListEntry> StudyResultReader::plans(int order) { return entriesOf(mp_plans, order); }

std::vector<ListEntry> StudyResultReader::years() { return entriesOf(mp_years, DbfFileZbDataManager::kOrderName); }

std::vector<ListEntry> StudyResultReader::categories()
{
    return entriesOf(mp_categories, DbfFileZbDataManager::kOrderName);
}

// Lists the reaches under whatever filter and order are set at the moment. Reading the records
// happens after entriesOf has restored the position, so the caller must hold a KeptPosition of its
// own, as streamGroups and everyReach do.
std::vector<ReachEntry> StudyResultReader::reachesInList()
{
    std::vector<ReachEntry> reaches;
    for (const ListEntry& entry : entriesOf(mp_reaches, kCurrentOrder)) {
        DamageReach reach;
        // A reach whose record can't be read is left out, and the walk goes on.
        if (mp_reaches->readById(entry.id, reach) != 0) continue;
        ReachEntry found;
        // Copies the id, name and description only; the stream name is left for the caller to
        // fill.
        static_cast<ListEntry&>(found) = entry;
        found.streamId = reach.getStreamId();
        reaches.push_back(found);
    }
    return reaches;
}

std::vector<StreamGroup> StudyResultReader::streamGroups(int reachOrder)
{
    std::vector<StreamGroup> groups;
    if (!isOpenList(mp_reaches)) return groups;
    const std::vector<ListEntry> streams = entriesOf(mp_streams, kCurrentOrder);
    // The order of these two matters: the filter object, declared last, is destroyed first, so the
    // caller's filter is back before the position is restored.
    KeptPosition kept(mp_reaches);
    KeptStreamFilter filter(mp_reaches);
    // The table's own order, which it has.
    if (reachOrder != kCurrentOrder) static_cast<void>(mp_reaches->setOrder(reachOrder));
    for (const ListEntry& stream : streams) {
        StreamGroup group;
        group.stream = stream;
        // A stream whose filter is refused still gets its group, with no reaches, so the groups
        // match the streams one for one.
        if (mp_reaches->setStreamFilter(stream.id) == 0) {
            group.reaches = reachesInList();
            for (ReachEntry& reach : group.reaches) reach.streamName = stream.name;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<ReachEntry> StudyResultReader::everyReach(int reachOrder)
{
    std::vector<ReachEntry> reaches;
    if (!isOpenList(mp_reaches)) return reaches;
    KeptPosition kept(mp_reaches);
    KeptStreamFilter filter(mp_reaches);
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(mp_reaches->setStreamFilter(-1));
    // The table's own order, which it has.
    if (reachOrder != kCurrentOrder) static_cast<void>(mp_reaches->setOrder(reachOrder));
    reaches = reachesInList();
    std::vector<ListEntry> streams = entriesOf(mp_streams, kCurrentOrder);
    // Matches each reach to its stream by id. A reach whose stream id is not in the list keeps an
    // empty stream name but stays in the result.
    for (ReachEntry& reach : reaches)
        for (const ListEntry& stream : streams)
            if (stream.id == reach.streamId) reach.streamName = stream.name;
    return reaches;
}

int StudyResultReader::readEad(EADResult& result, std::string_view plan, std::string_view year,
                               std::string_view stream, std::string_view reach)
{
    result.reset();
    if (!mp_ead) return kStatusIntegrity;
    // A name that names nothing can find no result; the lookup would take it for "any".
    if (plan.empty() || year.empty() || stream.empty() || reach.empty()) return kStatusNotFound;
    return mp_ead->getResultByNames(result, plan, year, stream, reach, "");
}

int StudyResultReader::readEquivalent(EquivalentResults& result, int planId, int reachId)
{
    result.clear();
    if (!isOpenList(mp_equivalents)) return kStatusIntegrity;
    // Ids start at 1, so the -1 that planIdByName or withoutPlanId gives for no plan can be passed
    // straight in and comes out as not found without a lookup.
    if (planId < 1 || reachId < 1) return kStatusNotFound;
    return mp_equivalents->readResults(planId, reachId, result);
}

std::string StudyResultReader::withoutPlanName()
{
    if (!mp_parameters) return {};
    std::string name = mp_parameters->getWithoutPlanName();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

int StudyResultReader::withoutPlanId() { return mp_parameters ? mp_parameters->getWithoutPlanId() : -1; }

// Each failure of readPlanByName gives -1, a plan list that isn't open included; call that
// function directly where the reason matters.
int StudyResultReader::planIdByName(std::string_view name)
{
    ListEntry plan;
    return readPlanByName(name, plan) == 0 ? plan.id : -1;
}

int StudyResultReader::readPlanByName(std::string_view name, ListEntry& plan)
{
    if (!isOpenList(mp_plans)) return kStatusIntegrity;
    // Trimmed as the listed names are, so a name taken from an entry or typed with blanks around
    // it is looked up in the same form.
    const std::string wanted = trimmed(std::string(name));
    if (wanted.empty()) return kStatusNotFound;
    KeptPosition kept(mp_plans);
    Plan found;
    const int rc = mp_plans->readObjectByName(wanted, found);
    // The caller's plan is written only on success; after a failure it still holds what it held
    // before.
    if (rc != 0) return rc;
    plan = {found.getId(), trimmed(found.getName()), trimmed(found.getDescription())};
    return 0;
}

std::vector<double> eadByCategories(const EADResult& result, const std::vector<ListEntry>& categories)
{
    int count = 0;
    std::vector<int> ids;
    std::vector<double> values;
    result.getCategoryValues(count, ids, values);
    // One place more than the categories, for the total. If the result gives ids 3 and 5 with
    // values 10, 20 and 30, the categories 5, 7, 3 come out as 20, -901, 10, then 30.
    std::vector<double> placed(categories.size() + 1, -901.0);
    for (std::size_t j = 0; j < categories.size(); ++j)
        for (int k = 0; k < count; ++k)
            if (ids[static_cast<std::size_t>(k)] == categories[j].id) {
                placed[j] = values[static_cast<std::size_t>(k)];
                break;
            }
    // The total is the last of the result's values, not a sum of the columns, so it can include
    // categories that aren't shown. With no values at all it is 0, while the category columns stay
    // -901.
    placed.back() = values.empty() ? 0.0 : values.back();
    return placed;
}

// Takes the total by the same rule as the last column of eadByCategories, so the two agree for one
// result.
double eadTotal(const EADResult& result)
{
    int count = 0;
    std::vector<int> ids;
    std::vector<double> values;
    result.getCategoryValues(count, ids, values);
    return values.empty() ? 0.0 : values.back();
}

double eadDistributionPoint(const EADResult& result, int i)
{
    if (i < 0 || i >= result.getDistributionCount()) return -901.0;
    const std::vector<double>& damage = result.distributionB();
    // The count and the vector are tested separately, so a result that counts more points than it
    // holds values gives -901 for the rest.
    return static_cast<std::size_t>(i) < damage.size() ? damage[static_cast<std::size_t>(i)] : -901.0;
}

double equivalentDistributionPoint(const EquivalentResults& result, int i)
{
    // Follows the same two tests as eadDistributionPoint.
    if (i < 0 || i >= result.getDistributionCount()) return -901.0;
    const std::vector<double>& values = result.distributionValues();
    return static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : -901.0;
}

std::vector<double> equivalentByCategories(EquivalentResults& result, const std::vector<ListEntry>& categories)
{
    std::vector<double> placed(categories.size() + 1, 0.0);
    double total = 0.0;
    for (std::size_t j = 0; j < categories.size(); ++j) {
        placed[j] = result.getCategoryValue(categories[j].id);
        // Here the total is summed from the given categories only, unlike in eadByCategories.
        // Values 10, -901 and 5 take it from 10 to -901, where it stays; with no categories it is
        // 0.
        addKeepingMissing(total, placed[j]);
    }
    placed.back() = total;
    return placed;
}
