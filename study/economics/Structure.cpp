/*
 * Keeps one structure in memory and ties it to the study's tables of categories, streams,
 * occupancy types, modules and reaches. Each link is an id with a cached name, and validate
 * requires all of them but the reaches. Setting a link by name needs its table open to find the
 * id; setting it by id checks the id only if the table is open and otherwise takes it as given.
 * The setters do not depend on each other's order, as validate judges the whole at the end.
 */
#include "Structure.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <cstdlib>

namespace {

constexpr const char* kBadBank = "The bank has not been chosen properly (left bank, right bank, or both).";
constexpr const char* kBadElevation = "A structure elevation is being referenced with invalid identifier.";
constexpr const char* kBadValue = "A structure value is being referenced with an invalid identifier";

// Gives null for a closed table as well as a missing one, so callers need a single test before a
// lookup.
template <class List>
List* openList(List* list)
{
    return list && list->isOpen() ? list : nullptr;
}

std::string firstChars(std::string_view text, std::size_t n) { return std::string(text.substr(0, std::min(n, text.size()))); }

}  // namespace

Structure::Structure() { resetMembers(); }

// Serves both the constructor and clear. The bank starts at -1 because 0 is a real choice, ids
// because valid ones start at 1, and elevations and values at kUnset, which validate looks for to
// find entries never made.
void Structure::resetMembers()
{
    m_yearInPlace = kDefaultYear;
    m_categoryId = -1;
    m_categoryName.clear();
    m_streamId = -1;
    m_streamName.clear();
    m_bank = -1;
    m_station = kUnset;
    m_calcReachId = -1;
    m_calcReachName.clear();
    m_userReachId = -1;
    m_userReachName.clear();
    m_moduleId = -1;
    m_moduleName.clear();
    m_firstFloorFlag = 0;
    m_elevations.fill(kUnset);
    m_occTypeId = -1;
    m_occTypeName.clear();
    m_values.fill(kUnset);
    m_street.clear();
    m_city.clear();
    m_state.clear();
    m_zip.clear();
    northing = easting = zone = kUnset;
    numberOfStructures = 1;
    m_imageFileName.clear();
    m_hasImage = false;
    autoFlags.fill(1);
    numberOfCars = 0;
    m_parcel.clear();
}

void Structure::clear()
{
    ZbObjectData::clear();
    resetMembers();
}

// Stops at the first failed test, so only one problem is answered at a time. A missing entry gives
// kStatusRecordIncomplete, while a bank above 2 gives kStatusInvalidRecord.
int Structure::validate()
{
    if (const int rc = ZbObjectData::validate()) return rc;
    if (m_categoryId < 1 || m_streamId < 1 || m_occTypeId < 1 || m_moduleId < 1) return failWith(kStatusRecordIncomplete);
    if (m_bank < 0) return failWith(kStatusRecordIncomplete);
    if (m_bank > 2) return failWith(kStatusInvalidRecord);
    if (m_station < 0.0) return failWith(kStatusRecordIncomplete);
    // With the flag set the first-floor elevation alone is enough. Without it both the ground
    // elevation and the foundation height are needed, even if a first-floor elevation was entered.
    if (m_firstFloorFlag) {
        if (m_elevations[kFirstFloor] == kUnset) return failWith(kStatusRecordIncomplete);
    } else if (m_elevations[kGround] == kUnset || m_elevations[kFoundationHeight] == kUnset) {
        return failWith(kStatusRecordIncomplete);
    }
    // Which values are required depends on the occupancy type, so these tests are skipped when its
    // table is not open.
    if (DamageFunctionList* types = openList(studyDamageFunctionList())) {
        int directDollar = 0;
        double contentRatio = kUnset;
        if (types->readValueRatiosById(m_occTypeId, directDollar, contentRatio) != 0)
            return failWith(kStatusUnknownDamageFunction);
        // A direct-dollar type needs neither value. Any other type needs the structure value, but
        // its content ratio can stand in for the content value: 100000 with no content value
        // passes at a ratio of 50 and is incomplete if the ratio is kUnset.
        if (m_values[kStructureValue] == kUnset && !directDollar) return failWith(kStatusRecordIncomplete);
        if (m_values[kContentValue] == kUnset && !directDollar && contentRatio == kUnset)
            return failWith(kStatusRecordIncomplete);
    }
    return 0;
}

int Structure::setYearInPlaceText(std::string_view text)
{
    // atoi needs a terminated string, which a view does not promise. Text with no leading number
    // reads as 0, and a year below kDefaultYear is raised to it, so the call never answers a
    // failure.
    const int year = std::atoi(std::string(text).c_str());
    m_yearInPlace = year < kDefaultYear ? kDefaultYear : year;
    return 0;
}

// ---- Category and stream ---------------------------------------------------------------------

int Structure::setCategoryByName(std::string_view name)
{
    // Without an open table no id can be found, so the name counts as unknown and the earlier
    // category is dropped.
    DamageCategoryList* categories = openList(studyLinks().categoryList());
    const int id = categories ? categories->findIdByName(trimmedTrailingBlanks(std::string(name))) : -1;
    if (id < 1) {
        m_categoryId = -1;
        m_categoryName.clear();
        return failWith(kStatusUnknownCategory);
    }
    m_categoryId = id;
    m_categoryName = trimmedTrailingBlanks(std::string(name));
    return 0;
}

int Structure::setCategoryId(int id)
{
    DamageCategoryList* categories = openList(studyLinks().categoryList());
    m_categoryName.clear();
    // The id cannot be checked here, so it is kept as given and the name stays empty until
    // getCategoryName can find it.
    if (!categories) {
        m_categoryId = id;
        return 0;
    }
    std::string name;
    if (categories->findNameById(id, name) != 0) {
        m_categoryId = -1;
        return failWith(kStatusUnknownCategory);
    }
    m_categoryId = id;
    m_categoryName = trimmedTrailingBlanks(name);
    return 0;
}

// Looks the name up at each call, so a category renamed in its table shows its new name. A failed
// lookup gives an empty string but leaves the id and cached name alone.
std::string Structure::getCategoryName()
{
    DamageCategoryList* categories = openList(studyLinks().categoryList());
    std::string name;
    if (!categories || categories->findNameById(m_categoryId, name) != 0) return {};
    m_categoryName = trimmedTrailingBlanks(name);
    return m_categoryName;
}

int Structure::setStreamByName(std::string_view name)
{
    StreamList* streams = openList(studyLinks().streamList());
    const int id = streams ? streams->findIdByName(trimmedTrailingBlanks(std::string(name))) : -1;
    if (id < 1) {
        m_streamId = -1;
        m_streamName.clear();
        return failWith(kStatusUnknownStream);
    }
    m_streamId = id;
    // This is the caller's text without trailing blanks, not the name in the record; getStreamName
    // later replaces it with the record's.
    m_streamName = trimmedTrailingBlanks(std::string(name));
    return 0;
}

int Structure::setStreamId(int id)
{
    StreamList* streams = openList(studyLinks().streamList());
    m_streamName.clear();
    if (!streams) {
        m_streamId = id;
        return 0;
    }
    std::string name;
    // A failed lookup drops the earlier stream too, and validate will answer incomplete until
    // another is set.
    if (streams->findNameById(id, name) != 0) {
        m_streamId = -1;
        return failWith(kStatusUnknownStream);
    }
    m_streamId = id;
    m_streamName = trimmedTrailingBlanks(name);
    return 0;
}

std::string Structure::getStreamName()
{
    StreamList* streams = openList(studyLinks().streamList());
    std::string name;
    if (!streams || streams->findNameById(m_streamId, name) != 0) return {};
    m_streamName = trimmedTrailingBlanks(name);
    return m_streamName;
}

// A refused bank leaves the earlier one in place, unlike a failed stream or category, which falls
// back to -1.
int Structure::setBank(int bank)
{
    if (bank < 0 || bank > 2) {
        showNotice(kBadBank);
        return failWith(kStatusInvalidArgument);
    }
    m_bank = bank;
    return 0;
}

// ---- Reaches ---------------------------------------------------------------------------------

int Structure::computeCalculatedReach()
{
    // Emptied first, so that a closed reach table or a place in no reach ends with -1 and no name,
    // not an earlier result.
    m_calcReachName.clear();
    m_calcReachId = -1;
    DamageReachList* reaches = openList(studyLinks().reachList());
    if (!reaches) return m_calcReachId;
    // Held in a local so that the set of reaches outlives the Reach pointer taken from it.
    const std::shared_ptr<const CountingReaches> counting = reaches->countingReaches();
    if (const CountingReaches::Reach* reach = counting->find(counting->stationReach(place()))) {
        m_calcReachId = reach->id;
        m_calcReachName = reach->name;
    }
    return m_calcReachId;
}

// Starts from the same place() as computeCalculatedReach but changes no member. The list is also
// empty when the reach table is not open.
std::vector<int> Structure::reachesCountedIn() const
{
    DamageReachList* reaches = openList(studyLinks().reachList());
    return reaches ? reaches->countingReaches()->reachesCountedIn(place()) : std::vector<int>();
}

// Computes the reach afresh, so an id stored through setCalculatedReachId is replaced by the one
// found for the present place.
std::string Structure::getCalculatedReachName()
{
    computeCalculatedReach();
    return m_calcReachName;
}

int Structure::checkReachId(int id, int& stored, std::string* name)
{
    if (name) name->clear();
    // Both values mean no reach and are stored as -1 without a lookup: -901 goes in, -1 is kept
    // and 0 is answered.
    if (id == -1 || id == -901) {
        stored = -1;
        return 0;
    }
    DamageReachList* reaches = openList(studyLinks().reachList());
    if (!reaches) {
        stored = id;
        return 0;
    }
    DamageReach reach;
    // stored is still untouched at this point, so an id that cannot be read leaves the earlier
    // reach id in place.
    if (const int rc = reaches->readById(id, reach)) return failWith(rc);
    stored = id;
    if (name) *name = trimmedTrailingBlanks(reach.getName());
    return 0;
}

int Structure::setCalculatedReachId(int id) { return checkReachId(id, m_calcReachId, &m_calcReachName); }

int Structure::setUserReachId(int id)
{
    m_userReachName.clear();
    return checkReachId(id, m_userReachId, nullptr);
}

int Structure::setUserReachByNames(std::string_view streamName, std::string_view reachName)
{
    StreamList* streams = openList(studyLinks().streamList());
    DamageReachList* reaches = openList(studyLinks().reachList());
    const int streamId = streams ? streams->findIdByName(trimmedTrailingBlanks(std::string(streamName))) : -1;
    // The reach name is searched only within the named stream, so the stream has to be found
    // first. If either is unknown the earlier user reach stays.
    const int reachId = reaches && streamId > 0
                            ? reaches->findIdByNameInStream(streamId, trimmedTrailingBlanks(std::string(reachName)))
                            : -1;
    if (reachId < 1) return failWith(kStatusInvalidArgument);
    m_userReachId = reachId;
    return 0;
}

// ---- Module ----------------------------------------------------------------------------------

int Structure::setModuleByName(std::string_view name)
{
    StructureModuleAssignManager* modules = studyStructureModuleManager();
    // The modules sit in a data manager behind the assignment manager, so both must exist and the
    // table be open before the search.
    DbfFileZbDataManager* data = modules ? modules->getDataManager() : nullptr;
    const int id = data && data->isOpen() ? data->findIdByName(trimmedTrailingBlanks(std::string(name))) : -1;
    if (id < 1) {
        m_moduleId = -1;
        m_moduleName.clear();
        return failWith(kStatusUnknownModule);
    }
    m_moduleId = id;
    copyPadded(m_moduleName, name, kNameWidth + 1);
    return 0;
}

int Structure::setModuleId(int id)
{
    StructureModuleAssignManager* modules = studyStructureModuleManager();
    m_moduleName.clear();
    if (!modules || !modules->getDataManager()->isOpen()) {
        m_moduleId = id;
        return 0;
    }
    std::string name;
    if (modules->getModuleName(id, name) != 0) {
        m_moduleId = -1;
        return failWith(kStatusUnknownModule);
    }
    m_moduleId = id;
    m_moduleName = trimmedTrailingBlanks(name);
    return 0;
}

std::string Structure::getModuleName()
{
    StructureModuleAssignManager* modules = studyStructureModuleManager();
    std::string name;
    // The order of the tests matters: getModuleName is reached only once the manager exists and
    // its table is open.
    if (!modules || !modules->getDataManager()->isOpen() || modules->getModuleName(m_moduleId, name) != 0) return {};
    m_moduleName = trimmedTrailingBlanks(name);
    return m_moduleName;
}

// ---- Elevations, occupancy type and values ---------------------------------------------------

int Structure::setElevation(int index, double value)
{
    // Tested while still signed, since a negative index cast to size_t would become a huge
    // position outside the array.
    if (index < 0 || index >= kElevationCount) {
        showNotice(kBadElevation);
        return failWith(kStatusInvalidArgument);
    }
    m_elevations[static_cast<std::size_t>(index)] = value;
    return 0;
}

// A bad index leaves value as the caller had it, so check the status before using it.
int Structure::getElevation(int index, double& value) const
{
    if (index < 0 || index >= kElevationCount) {
        showNotice(kBadElevation);
        return failWith(kStatusInvalidArgument);
    }
    value = m_elevations[static_cast<std::size_t>(index)];
    return 0;
}

int Structure::setOccupancyTypeByName(std::string_view name)
{
    DamageFunctionList* types = openList(studyDamageFunctionList());
    const int id = types ? types->findIdByName(trimmedTrailingBlanks(std::string(name))) : -1;
    if (id < 1) {
        m_occTypeId = -1;
        m_occTypeName.clear();
        return failWith(kStatusUnknownDamageFunction);
    }
    m_occTypeId = id;
    m_occTypeName = trimmedTrailingBlanks(std::string(name));
    return 0;
}

int Structure::setOccupancyTypeId(int id)
{
    DamageFunctionList* types = openList(studyDamageFunctionList());
    m_occTypeName.clear();
    if (!types) {
        m_occTypeId = id;
        return 0;
    }
    std::string name;
    if (types->findNameById(id, name) != 0) {
        m_occTypeId = -1;
        return failWith(kStatusUnknownDamageFunction);
    }
    m_occTypeId = id;
    m_occTypeName = trimmedTrailingBlanks(name);
    return 0;
}

std::string Structure::getOccupancyTypeName()
{
    DamageFunctionList* types = openList(studyDamageFunctionList());
    std::string name;
    if (!types || types->findNameById(m_occTypeId, name) != 0) {
        // An id that the open table cannot find is dropped, so asking for the name can change the
        // structure and make validate answer incomplete. With the table closed nothing is
        // disproved and the id is kept.
        if (types) m_occTypeId = -1;
        m_occTypeName.clear();
        return {};
    }
    m_occTypeName = trimmedTrailingBlanks(name);
    return m_occTypeName;
}

int Structure::setValue(int kind, double value)
{
    if (kind < 0 || kind >= kValueCount) {
        showNotice(kBadValue);
        return failWith(kStatusInvalidArgument);
    }
    m_values[static_cast<std::size_t>(kind)] = value;
    return 0;
}

// A bad kind shows the notice and gives the status code as a number; a valid kind not yet set
// gives kUnset.
double Structure::getValue(int kind) const
{
    if (kind < 0 || kind >= kValueCount) {
        showNotice(kBadValue);
        failWith(kStatusInvalidArgument);
        return static_cast<double>(kStatusInvalidArgument);
    }
    return m_values[static_cast<std::size_t>(kind)];
}

// Shows no notice: a bad kind gives 0.0, the same as a real zero, while an unset value still comes
// back as kUnset.
double Structure::getValueQuiet(int kind) const
{
    return kind < 0 || kind >= kValueCount ? 0.0 : m_values[static_cast<std::size_t>(kind)];
}

// ---- Address ---------------------------------------------------------------------------------

int Structure::setStreet(std::string_view text)
{
    // The shortened text is stored even though the call then fails: of 40 characters the first 32
    // are kept and kStatusInvalidArgument is answered. Exactly 32 pass.
    m_street = firstChars(text, 32);
    return text.size() > 32 ? failWith(kStatusInvalidArgument) : 0;
}

int Structure::setCity(std::string_view text)
{
    m_city = firstChars(text, 32);
    return text.size() > 32 ? failWith(kStatusInvalidArgument) : 0;
}

int Structure::setZipCode(std::string_view text)
{
    // Ten characters are enough for a ZIP+4 code with its hyphen, such as 12345-6789.
    m_zip = firstChars(text, 10);
    return text.size() > 10 ? failWith(kStatusInvalidArgument) : 0;
}

int Structure::setState(std::string_view text)
{
    // Longer text is cut without a failure, so "Ohio" is stored as "Oh" and 0 is answered.
    m_state = firstChars(text, 2);
    return 0;
}

int Structure::setParcelNumber(std::string_view text)
{
    // Cut at 32 like the street, but the answer is 0 either way, so a caller that must know of a
    // cut has to compare lengths itself.
    m_parcel = firstChars(text, 32);
    return 0;
}
