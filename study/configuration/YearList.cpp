#include "YearList.h"

#include "ListTables.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"

namespace {

const DbfFieldDefinition kFields[] = {
    {"ID_YEAR", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_YEAR", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_YEAR", 'C', 64, 0, 0, "DESC                ", 0},
    {"SN_YEAR", 'C', 4, 0, 0, "SHORT NAME          ", 0},
    {"ORDR_YEAR", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

const StandardTags kTags("ID_YEAR", "NM_YEAR", "ORDR_YEAR");

}  // namespace

YearList::YearList() : NamedListTable(kTableName, kFields, static_cast<int>(std::size(kFields)), kTags) {}

int YearList::append(Year& year)
{
    // The short name is cut to its field by the setter.
    if (year.getShortName().empty()) static_cast<void>(year.setShortName(year.getName(), -1));
    // A year built from its number keeps the new-record mark of a blank entry; stored so, it
    // would be taken for the list's blank new record and deleted by the next append.
    if (year.getId() != 0 && !year.getName().empty() && year.getName() != " ") year.setNewRecord(0);
    if (const int rc = markBeforeChange(-1)) return rc;
    // The study's own list: the year is stored with its module at every plan, or not at all.
    if (studyLinks().yearList() == this) {
        const int rc = appendWithBaseModule(*this, year, studyLinks().planList(), false);
        return rc == 0 ? 0 : failWith(rc);
    }
    // A list another run fills (a database update's): the record, then the assignments.
    if (const int rc = appendObject(year)) return failWith(rc);
    if (studyLinks().assignManager(AssignKind::StructureModule)) {
        // A study without a base module has none to assign.
        const int moduleId = studyLinks().baseModuleId();
        if (moduleId > 0)
            for (int planId : listedIds(studyLinks().planList()))
                if (const int rc = studyLinks().assignModuleByIds(moduleId, planId, year.getId())) return rc;
    }
    return 0;
}

int YearList::deleteCurrent()
{
    const int recordNo = currentRecordNo();
    if (const int rc = markBeforeChange(-1)) return rc;
    return deleteRecordAt(recordNo);
}

int YearList::takeBackAppended(int yearId)
{
    if (studyLinks().yearList() == this && studyLinks().assignManager(AssignKind::StructureModule)) {
        const int moduleId = studyLinks().baseModuleId();
        if (moduleId > 0) {
            std::vector<std::pair<int, int>> made;
            for (int planId : listedIds(studyLinks().planList())) made.emplace_back(planId, yearId);
            if (const int rc = studyLinks().takeBackModuleAssignments(moduleId, made)) return failWith(rc);
        }
    }
    if (seekId(yearId) != 0) return failWith(kStatusNoCurrentRecord);
    return deleteCurrent();
}

int YearList::replaceObjectAt(int recordNo, ZbObjectData& object)
{
    // The year's value is its name: a rewrite that keeps it (a description) marks nothing.
    Year stored;
    if (readAtRecord(recordNo, stored) == 0 && stored.getId() > 0 &&
        trimmedBlanks(stored.getName()) != trimmedBlanks(object.getName()))
        if (const int rc = markBeforeChange(stored.getId())) return rc;
    return NamedListTable::replaceObjectAt(recordNo, object);
}

int YearList::markBeforeChange(int changedYearId)
{
    // The study's own list alone: a list a database update fills is not the open study's.
    if (studyLinks().yearList() != this) return 0;
    const int rc = studyLinks().markBeforeYearsChange(changedYearId);
    return rc == 0 ? 0 : failWith(rc);
}
