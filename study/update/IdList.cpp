/*
 * Carries the records of a study table in the older layout into the matching table of the open
 * study. setParameterType picks the receiving table, openOldFile opens the old one, and fields are
 * paired by description, which describeOldFields supplies where the old file has none.
 * buildListIdOld notes the old ids by their position in the walk; transferRecordsZbData walks in
 * the same order, writes the records and puts the new ids at the same positions. newIdOf and
 * oldIdOf search that shared list, so the old ids must be listed before the transfer and
 * translated after it.
 */
#include "IdList.h"

#include "AggDamgFuncAssignManager.h"
#include "AggDamgFuncDataMgr.h"
#include "CurrentDate.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EadResultData.h"
#include "EconCalcParameters.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunctionData.h"
#include "LeveeAssignManager.h"
#include "LeveeData.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "RatingCurveData.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "WspData.h"
#include "WspProbabilities.h"
#include "YearList.h"
#include "FileOutStream.h"
#include "NextIdMgr.h"
#include "ProgressStatus.h"
#include "StatusCodes.h"
#include "StudySelection.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The old names every table of the older layout shares.
const IdList::OldName kCommonFields[] = {
    {"ZB_ID", "ID", DbfFieldValue::kMemoText},
    {"ZB_NAME", "NAME", DbfFieldValue::kMemoText},
    {"ZB_DESC", "DESC", DbfFieldValue::kMemoText},
};
// The third value is a memo kind, which describeOldTags does not read, hence 0.
const IdList::OldName kCommonTags[] = {
    {"ID_TAG", "ID", 0},
    {"NAME_TAG", "NAME", 0},
};

// A name as the old lists compare it: cut or blank-padded to 10 characters, upper case.
std::string nameKey10(std::string_view name)
{
    // dBASE field names hold at most 10 characters, so a longer listed name still matches its cut
    // form in a file. "zb_id" becomes "ZB_ID" and five blanks.
    std::string key(name.substr(0, 10));
    key.resize(10, ' ');
    // The cast is needed because toupper is undefined for the negative values a plain char can
    // hold.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The word UNKNOWN counts as no description, so such a field or tag is described from the lists;
// other text stays as the file has it.
bool isUndescribed(const std::string& description)
{
    const std::string d = trimmedBlanks(description);
    return d.empty() || d == "UNKNOWN";
}

}  // namespace

// ---- YearPort_6_0 -------------------------------------------------------------------------------

YearPort_6_0::YearPort_6_0() = default;

YearPort_6_0::~YearPort_6_0()
{
    m_lineBuffer.clear();
    m_nameBuffer.clear();
    m_lineCount = 0;
    m_nameCount = 0;
}

// This and newId() have to choose the same counter: ids drawn from the shared manager would ignore
// a value set in the table's own counter.
int YearPort_6_0::setNextId(int value)
{
    if (NextIdMgr* ids = getNextIdManager())
        return ids->setNextYearId(value);
    return DbfFileZbDataManager::setNextId(value);
}

int YearPort_6_0::newId()
{
    if (NextIdMgr* ids = getNextIdManager())
        return ids->nextYearId();
    return DbfFileZbDataManager::newId();
}

int YearPort_6_0::readObjectFromFields(ZbObjectData& /*object*/) { return 0; }

// ---- Kinds of old tables -------------------------------------------------------------------------

namespace {
// The row number is the type number that setParameterType switches on: row 3, REACH, goes with
// case 3, the damage reach list. A row moved without its case would pair a name with another
// kind's table.
const IdList::ParameterType kParameterTypes[IdList::kParameterTypeCount] = {
    {"PLAN", "Plan.dbf", "Plan.dbf"},
    {"YEAR", "Year.txt", "Year.dbf"},
    {"STREAM", "Stream.dbf", "Stream.dbf"},
    {"REACH", "Damreach.dbf", "ImpArea.dbf"},
    {"CATEGORY", "Damcat.dbf", "Category.dbf"},
    {"OCCTYPE", "DmgFun.dbf", "Occtype.dbf"},
    {"STRUCTGROUP", "Module.dbf", "SgrpData.dbf"},
    {"STRUCTURES", "Struct.dbf", "Struct.dbf"},
    {"WSP", "Wspdata.dbf", "WspData.dbf"},
    {"PROBFUNC", "Freqdata.dbf", "Probdata.dbf"},
    {"RATINGCURVE", "Ratdata.dbf", "Ratdata.dbf"},
    {"LEVEE", "Levdata.dbf", "Levdata.dbf"},
    {"AGDAMAGE", "Aggdfdat.dbf", "SdmgData.dbf"},
    {"EAD", "Eaddata.dbf", "Eaddata.dbf"},
    {"WSPPROB", "Wspexc.dbf", "WSPPROBS.dbf"},
    {"STUDY", "Study.dbf", "Study.dbf"},
    {"ECONPARM", "EconParm.dbf", "EconParm.dbf"},
};
}  // namespace

// The null for a number outside the table doubles as the range check of setParameterType.
const IdList::ParameterType* IdList::parameterType(int type)
{
    if (type < 0 || type >= kParameterTypeCount)
        return nullptr;
    return &kParameterTypes[type];
}

void IdList::setParameterType(int type)
{
    m_parameterType = type;
    // Cleared first, so that an unknown type or a missing study leaves no table of an earlier
    // choice to write into.
    mp_target = nullptr;
    mp_newTable = nullptr;
    Study* study = getStudy();
    if (study == nullptr || parameterType(type) == nullptr)
        return;
    DbfFileManager* table = nullptr;
    switch (type) {
    case 0: table = study->mp_planList.get(); m_shortNameRule = kPlanNames; break;
    case 1: table = study->mp_yearList.get(); m_shortNameRule = kYearNames; break;
    case 2: table = study->mp_streamList.get(); m_shortNameRule = kStreamNames; break;
    case 3: table = study->mp_damageReachList.get(); m_shortNameRule = kReachNames; break;
    case 4: table = study->mp_damageCategoryList.get(); m_shortNameRule = kCategoryNames; break;
    case 5: table = study->mp_damageFunctionList.get(); break;
    case 6:
        // This data table is reached through its assignment manager; without the manager the table
        // stays null and the transfer writes nothing.
        if (study->mp_structureModuleAssignedManager) table = study->mp_structureModuleAssignedManager->getModuleData();
        break;
    case 7: table = study->mp_structureList.get(); break;
    case 8:
        if (study->mp_theWspAssignedManager) table = study->mp_theWspAssignedManager->getWspData();
        break;
    case 9:
        if (study->mp_theFreqFuncAssignedManager) table = study->mp_theFreqFuncAssignedManager->getFunctionData();
        break;
    case 10:
        if (study->mp_theRatingCurveAssignedManager) table = study->mp_theRatingCurveAssignedManager->getCurveData();
        break;
    case 11:
        if (study->mp_theLeveeAssignedManager) table = study->mp_theLeveeAssignedManager->getLeveeData();
        break;
    case 12:
        if (study->mp_theAggDamageAssignedManager) table = study->mp_theAggDamageAssignedManager->getFunctionData();
        break;
    case 13:
        if (study->mp_theEadResultsAssignedManager) table = study->mp_theEadResultsAssignedManager->getResultData();
        break;
    case 14: table = study->mp_wspProbabilities.get(); break;
    case 15: table = study->mp_studyParameters.get(); break;
    case 16:
        if (EconCalcParameters* econ = study->getEconCalcParams()) table = econ->getEconParm();
        break;
    default: break;
    }
    mp_newTable = table;
    // A table of another class leaves mp_target null while mp_newTable is set: matchOldFields can
    // still pair its fields, but transferRecordsZbData logs that there is no table to write into
    // and stops.
    mp_target = dynamic_cast<DbfFileZbDataManager*>(table);
}

// ---- IdList --------------------------------------------------------------------------------------

IdList::IdList()
    : mp_selection(std::make_unique<StudySelection>()), mp_yearPort(std::make_unique<YearPort_6_0>())
{
    m_ids.allocate(kInitialIds);
}

IdList::~IdList()
{
    mp_selection.reset();
    mp_yearPort.reset();
    m_ids.allocate(0);
}

void IdList::setConversionTrace(FileOutStream* trace)
{
    // The stream is borrowed, not owned, so it must stay alive as long as lines may be written to
    // it. Null turns traceLine off.
    mp_trace = trace;
    m_ids.setLog(trace);
}

void IdList::traceLine(const std::string& line)
{
    if (mp_trace != nullptr)
        mp_trace->writeLine(line);
}

void IdList::noteRefused(int code, std::string_view what)
{
    if (code != 0)
        traceLine("A value of an old " + std::string(what) + " was not taken: " + std::string(statusCodeText(code)));
}

int IdList::openOldFile()
{
    if (openAndDescribe() == nullptr) {
        // A table that was opened but could not be described is closed again before 0 is returned.
        if (isOpen())
            // The old table was only read: its close writes nothing.
            static_cast<void>(close());
        return 0;
    }
    loadTagsFromIndex();
    return isOpen() ? 1 : 0;
}

void IdList::describeOldFields()
{
    // The common names come first and the first match wins, so an own entry cannot replace a
    // common one of the same name.
    std::vector<OldName> names(std::begin(kCommonFields), std::end(kCommonFields));
    for (const OldName& own : ownOldFields())
        names.push_back(own);
    for (DbfFieldValue& field : m_fields) {
        if (field.getName().empty() || !isUndescribed(field.getDescription()))
            continue;
        const std::string key = nameKey10(field.getName());
        for (const OldName& entry : names) {
            if (nameKey10(entry.name) == key) {
                // The description is the key for later matching: ZB_NAME becomes NAME here, and
                // the transfer finds the record's name through it. The memo kind tells
                // copyMatchedFields how to read a memo.
                field.setDescription(entry.description);
                field.setMemoKind(entry.memoKind);
                break;
            }
        }
    }
}

void IdList::describeOldTags()
{
    std::vector<OldName> names(std::begin(kCommonTags), std::end(kCommonTags));
    for (const OldName& own : ownOldTags())
        names.push_back(own);
    for (DbfTagInfo& tag : m_tags) {
        if (tag.getName().empty() || !isUndescribed(tag.getDescription()))
            continue;
        const std::string key = nameKey10(tag.getName());
        for (const OldName& entry : names) {
            if (nameKey10(entry.name) == key) {
                tag.setDescription(padded(entry.description, kDescriptionWidth));
                break;
            }
        }
    }
}

bool IdList::oldFirst()
{
    DATA4* d = getTable();
    if (d == nullptr)
        return false;
    // The walk in record order from the top; it ends at the table's end either way.
    static_cast<void>(d4top(d));
    // Deleted records stay in a dBASE file with a mark until it is packed, so the walk has to step
    // over them.
    while (!d4eof(d) && d4recCountDo(d) > 0 && d4deleted(d))
        static_cast<void>(d4skip(d, 1));
    return hasCurrentRecord();
}

bool IdList::oldNext()
{
    DATA4* d = getTable();
    if (d == nullptr || d4eof(d))
        return false;
    // Moves at least once, so a caller's loop gets on from the current record, and then passes
    // over deleted ones.
    do
        static_cast<void>(d4skip(d, 1));
    while (!d4eof(d) && d4deleted(d));
    return hasCurrentRecord();
}

int IdList::buildListIdOld()
{
    DATA4* d = getTable();
    // The table's count includes records marked deleted. With 10 records, 2 of them deleted, room
    // is made for 10, positions 0 to 7 are filled and 10 is returned.
    const int count = d ? static_cast<int>(d4recCountDo(d)) : 0;
    traceLine("Reallocate for the number of records: " + std::to_string(count));
    m_ids.allocate(std::max(count, 1));
    traceLine("Build the list from IdList::buildListIdOld.");
    m_ids.setLargestOldId(-1);
    if (d == nullptr)
        return 0;
    // transferRecordsZbData selects the same tag. If the two walks had different orders, new ids
    // would land beside the old ids of other records.
    if (TAG4* tag = d4tag(d, "ID_TAG"))
        d4tagSelect(d, tag);
    const int idField = findFieldByDescription("ID");
    int position = 0;
    for (bool on = oldFirst(); on; on = oldNext()) {
        DbfFieldValue* field = getField(idField);
        int oldId = -1;
        // A record whose id cannot be read still takes a position, with -1, so the positions after
        // it stay in step with the transfer.
        if (field != nullptr && field->getHandle() != nullptr) {
            field->readFromRecord();
            // Some old tables may hold the id as text; atoi reads "12" followed by blanks as 12,
            // and text without a leading number as 0.
            oldId = field->getType() == 'C' ? std::atoi(field->getText().c_str()) : field->getInt();
        }
        m_ids.ensureCapacity(position, kIdStep);
        m_ids.setOldId(position, oldId);
        ++position;
    }
    return count;
}

int IdList::matchOldFields()
{
    if (mp_newTable == nullptr)
        return 0;
    std::vector<DbfFieldValue>& newFields = mp_newTable->getFields();
    // Indexed by new field, holding the index of the old field with the same description, or -1
    // where there is none.
    m_oldFieldOf.assign(newFields.size(), -1);
    for (std::size_t i = 0; i < newFields.size(); ++i) {
        DbfFieldValue& target = newFields[i];
        if (target.getName().empty() || trimmedBlanks(target.getDescription()).empty())
            continue;
        const int old = findFieldByDescription(target.getDescription());
        if (old < 0)
            continue;
        m_oldFieldOf[i] = old;
        if (target.getType() == 'M') {
            // An old memo marked as described takes over the kind of its new field, since
            // copyMatchedFields chooses how to copy by the source's kind.
            if (DbfFieldValue* source = getField(old); source != nullptr && source->getType() == 'M' &&
                                                         source->getMemoKind() == DbfFieldValue::kMemoDescribed)
                source->setMemoKind(target.getMemoKind());
        }
    }
    // This is the number of fields in the new table, not the number of pairs found.
    return static_cast<int>(newFields.size());
}

int IdList::getOldFieldOf(int newFieldIndex) const
{
    if (newFieldIndex < 0 || newFieldIndex >= static_cast<int>(m_oldFieldOf.size()))
        return -1;
    return m_oldFieldOf[static_cast<std::size_t>(newFieldIndex)];
}

void IdList::bindStandardFields()
{
    // Reset before the target is tested, so that without a target no index of an earlier table
    // stays in use.
    m_newId = m_newName = m_newShortName = m_newSort = m_newClass = -1;
    m_newNew = m_newDate = m_newValidity = m_newOutOfDate = m_newMeta = -1;
    if (mp_target == nullptr)
        return;
    m_newId = mp_target->findFieldByDescription("ID");
    m_newName = mp_target->findFieldByDescription("NAME");
    m_newShortName = mp_target->findFieldByDescription("SHORT NAME");
    m_newSort = mp_target->findFieldByDescription("SORT");
    m_newClass = mp_target->findFieldByDescription("CLASS");
    m_newNew = mp_target->findFieldByDescription("NEW");
    m_newDate = mp_target->findFieldByDescription("DATE");
    m_newValidity = mp_target->findFieldByDescription("VALIDITY");
    m_newOutOfDate = mp_target->findFieldByDescription("OUT OF DATE");
    m_newMeta = mp_target->findFieldByDescription("META DATA");
}

std::string IdList::shortNameOf(const std::string& name)
{
    switch (m_shortNameRule) {
    case kPlanNames:
        return trimmedTrailingBlanks(mp_selection->paddedPlanName(name));
    case kYearNames:
        return trimmedTrailingBlanks(mp_selection->paddedYearName(name));
    case kStreamNames:
        // Streams get an empty short name, which fillStandardFields writes; under kNoShortName it
        // leaves the field alone.
        return std::string();
    case kReachNames:
        return trimmedTrailingBlanks(mp_selection->paddedReachName(name));
    case kCategoryNames:
        return trimmedTrailingBlanks(mp_selection->paddedCategoryName(name));
    default:
        return std::string();
    }
}

void IdList::fillStandardFields(int newId)
{
    if (mp_target == nullptr)
        return;
    // The sort order follows the new id. This runs after copyMatchedFields, so it replaces a sort
    // value taken from the old record.
    if (DbfFieldValue* f = mp_target->getField(m_newSort))
        f->setInt(newId);
    if (m_shortNameRule != kNoShortName) {
        if (DbfFieldValue* f = mp_target->getField(m_newShortName))
            f->setText(shortNameOf(m_recordName));
    }
    const std::string date = getCurrentDate().substr(0, 80);
    if (DbfFieldValue* f = mp_target->getField(m_newNew))
        f->setInt(0);
    if (DbfFieldValue* f = mp_target->getField(m_newDate))
        f->setText(date);
    if (DbfFieldValue* f = mp_target->getField(m_newValidity))
        f->setInt(1);
    if (DbfFieldValue* f = mp_target->getField(m_newOutOfDate))
        f->setInt(0);
    if (DbfFieldValue* f = mp_target->getField(m_newMeta)) {
        const std::string lead = "Database Conversion from file: ";
        std::string path = getPath();
        // The lead is 31 characters long, so a path of 476 or more is replaced by the file name.
        // If that is empty, the part after the last slash is used, or the whole path when it has
        // no slash.
        if (lead.size() + path.size() >= 507)
            path = getFileName().empty() ? path.substr(path.find_last_of('/') + 1) : getFileName();
        std::string meta = lead + path;
        const std::string tail = " on " + date;
        // The date is added whole or not at all; a long path can leave it out.
        if (meta.size() + tail.size() < static_cast<std::size_t>(kMetaDataLimit))
            meta += tail;
        f->setText(meta.substr(0, kMetaDataLimit - 1));
    }
}

void IdList::copyNumberField(const DbfFieldValue& source, DbfFieldValue& target)
{
    const char type = source.getType();
    // A numeric field without decimals goes over as an integer, one with decimals, such as 12.50,
    // as a double. A type not named here leaves the target untouched.
    if (type == 'N' && source.getDecimals() == 0)
        target.setInt(source.getInt());
    else if (type == 'N' || type == 'F' || type == 'n')
        target.setDouble(source.getDouble());
}

void IdList::copyMatchedFields()
{
    std::vector<DbfFieldValue>& newFields = mp_target->getFields();
    for (std::size_t i = 0; i < newFields.size() && i < m_oldFieldOf.size(); ++i) {
        const int oldIndex = m_oldFieldOf[i];
        DbfFieldValue* source = getField(oldIndex);
        if (source == nullptr || source->getHandle() == nullptr)
            continue;
        DbfFieldValue& target = newFields[i];
        bool text = false;
        switch (source->getType()) {
        case 'C':
            // Character fields in a dBASE file are filled with blanks to their width, which are
            // not part of the value.
            target.setText(trimmedTrailingBlanks(source->getText()));
            text = true;
            break;
        case 'M':
            switch (source->getMemoKind()) {
            case DbfFieldValue::kMemoText:
                target.setText(source->getText());
                text = true;
                break;
            case DbfFieldValue::kMemoTextTable:
            case DbfFieldValue::kMemoRawDoubles: {
                int rows = 0, columns = 0;
                const std::vector<double>& grid = source->getGridWithSize(rows, columns);
                // The size test keeps setGridByColumns from reading past the values: 3 rows of 4
                // columns need 12. The cast comes before the product, so it is not worked out in
                // int.
                if (rows > 0 && columns > 0 && grid.size() >= static_cast<std::size_t>(rows) * columns)
                    target.setGridByColumns(grid.data(), rows, columns);
                break;
            }
            default:
                break;
            }
            break;
        default:
            copyNumberField(*source, target);
            break;
        }
        if (text && oldIndex == m_oldNameField) {
            // This name is what the transfer looks up for a merge and what the short name is made
            // from.
            std::string name = trimmedTrailingBlanks(target.getText());
            if (name.size() > static_cast<std::size_t>(kMaxNameLength)) {
                traceLine("Name cut to " + std::to_string(kMaxNameLength) + " characters: " + name);
                // Trimmed once more, because the cut can fall just behind a blank.
                name = trimmedTrailingBlanks(name.substr(0, kMaxNameLength));
            }
            m_recordName = name;
        }
    }
}

// Failures go to the log, not to the caller: a record that cannot be read, numbered or stored is
// logged and the walk goes on. The old table is closed on both ways out, so a second transfer
// needs it opened again.
void IdList::transferRecordsZbData(FileOutStream& log)
{
    m_written = 0;
    DATA4* d = getTable();
    const int total = d ? static_cast<int>(d4recCountDo(d)) : 0;
    if (mp_target == nullptr || !mp_target->isOpen()) {
        log.writeLine("No table to write into for " + getPath());
        log.writeLine("\nNumber of Records Written to Database: 0");
        if (isOpen())
            // The old table was only read: its close writes nothing.
            static_cast<void>(close());
        return;
    }
    // A caller may have paired the fields already; that pairing is then kept.
    if (m_oldFieldOf.empty())
        matchOldFields();
    m_oldNameField = findFieldByDescription("NAME");
    bindStandardFields();
    bindOldFields(log);

    ProgressStatus localProgress;
    ProgressStatus& progress = mp_progress ? *mp_progress : localProgress;
    progress.setTotal(total, " Processed ");
    progress.start();

    bool on = false;
    if (d != nullptr) {
        // The order of the id list: positions follow it.
        if (TAG4* tag = d4tag(d, "ID_TAG"))
            d4tagSelect(d, tag);
        on = oldFirst();
    }
    // i counts from 1, so i - 1 is the position buildListIdOld gave this record. It also advances
    // past records left by continue, which keeps later new ids beside their own old ids.
    for (int i = 1; on; ++i, on = oldNext()) {
        log.writeLine("Process Record " + std::to_string(i - 1));
        progress.setCurrent(i - 1);
        if (mp_progress != nullptr)
            progress.reportToConversion();

        resetFieldValues();
        // Both sides are reset, so a field without a match cannot bring the previous record's
        // value into this one. The name is cleared too, or a nameless record could merge under the
        // name before it.
        mp_target->resetFieldValues();
        m_recordName.clear();
        clearNewRecord(log);

        if (readRecord() != 0) {
            log.writeLine("Record " + std::to_string(i - 1) + " could not be read and is not carried.");
            continue;
        }
        sizeOldMemoFields();
        if (readMemoTables() != 0) {
            log.writeLine("Record " + std::to_string(i - 1) + ": a table of its memo could not be read; it is not carried.");
            continue;
        }

        // Has to come before the lookup below, because it sets m_recordName.
        copyMatchedFields();

        // Merge by name: a record of that name in the new table keeps its id and takes the
        // values of this one.
        int decision = 1;
        int newId = -1;
        int foundNo = -1;
        // A record without a name is not looked up, so nameless records are added separately
        // instead of merging with each other.
        if (!m_recordName.empty() && mp_target->findRecordByName(m_recordName, foundNo) == 0) {
            decision = 0;
            DbfFieldValue* idField = mp_target->getField(m_newId);
            // The copy above may have put the old id into this field's value, so the id to keep is
            // read with f4long from the record itself. That relies on the lookup leaving the table
            // at the record it found.
            if (idField != nullptr && idField->getHandle() != nullptr) {
                newId = static_cast<int>(f4long(idField->getHandle()));
            } else {
                newId = mp_target->newId();
            }
            log.writeLine("Record " + std::to_string(i - 1) + " (old id " + std::to_string(m_ids.getOldId(i - 1)) +
                          ") \"" + m_recordName + "\" merged into the record of id " + std::to_string(newId) +
                          " of the same name.");
        } else {
            newId = mp_target->newId();
        }
        if (newId < 1) {
            log.writeLine("Record " + std::to_string(i - 1) + " \"" + m_recordName +
                          "\" could not be written: the id counter could not be written.");
            continue;
        }
        // Replaces an old id that the copy put here. It relies on the id being the first field of
        // the new table.
        if (DbfFieldValue* first = mp_target->getField(0))
            first->setInt(newId);
        // For the third record i is 3 and its new id goes to position 2, beside the old id listed
        // there.
        m_ids.ensureCapacity(i, kIdStep);
        m_ids.setNewId(i - 1, newId);

        fillStandardFields(newId);
        // Runs after the standard fields and just before the store, so a value set here is the one
        // written.
        completeNewRecord(log);
        if (mp_target->storeRecord(decision) == 0)
            ++m_written;
        else
            log.writeLine("Record " + std::to_string(i - 1) + " \"" + m_recordName + "\" could not be written.");
    }
    log.writeLine("\nNumber of Records Written to Database: " + std::to_string(m_written));
    if (mp_target->flush() != 0)
        log.writeLine("The table " + mp_target->getPath() + " could not be written to the disk.");
    if (isOpen())
        // The old table was only read: its close writes nothing.
        static_cast<void>(close());
}

// Called once for a table, before the walk, unlike clearNewRecord and completeNewRecord, which run
// for the records.
void IdList::bindOldFields(FileOutStream& /*log*/) {}

void IdList::completeNewRecord(FileOutStream& /*log*/) {}

int IdList::readOldRecord(int /*position*/) { return 0; }

void IdList::clearNewRecord(FileOutStream& /*log*/)
{
    if (mp_target == nullptr)
        return;
    // The blank object has id -1, sort order -1 and sort class 1; copied and standard values are
    // set after it and replace these.
    ZbObjectData blank;
    // A blank object only clears the common fields; its validation has nothing to tell here.
    static_cast<void>(mp_target->objectToRecord(blank));
}

void IdList::sizeOldMemoFields() {}

// The first position with that id wins, and -1 means the id is not in the list. The search is
// linear over the used positions.
int IdList::newIdOf(int oldId) const
{
    for (int p = 0; p < m_ids.getUsedCount(); ++p)
        if (m_ids.getOldId(p) == oldId)
            return m_ids.getNewId(p);
    return -1;
}

// After a merge several old ids share one new id. If old ids 4 and 9 both became 12, newIdOf gives
// 12 for either, while oldIdOf(12) gives the one listed first.
int IdList::oldIdOf(int newId) const
{
    for (int p = 0; p < m_ids.getUsedCount(); ++p)
        if (m_ids.getNewId(p) == newId)
            return m_ids.getOldId(p);
    return -1;
}

int IdList::checkMemoLength(const DbfFieldValue& field, int count)
{
    if (count <= 0)
        return 0;
    const FIELD4* handle = field.getHandle();
    long stored = 0;
    if (handle != nullptr)
        stored = static_cast<long>(f4memoLen(const_cast<FIELD4*>(handle)));
    // Values take 8 bytes each: 10 of them need 80, so a memo of 79 bytes is refused and a longer
    // one passes. A field without a handle counts as 0 bytes and is refused for a positive count.
    if (stored < static_cast<long>(count) * 8)
        return kStatusCopyTooLong;
    return 0;
}
