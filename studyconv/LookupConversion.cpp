// The lookup-file pass of the conversion of version 1.602 databases: the assignment records of
// the old lookup files (which function of a kind is assigned to which plan, year, stream, reach
// and category) and the per-plan-and-year flags, carried into the new study's lookup tables with
// every id translated through the id lists of the data-file pass.
//
// The old files lie in the backup of the old study and are its only copy: they are read as they
// are, records marked deleted passed over, and never packed or written.

#include "UpdateStudyTo_1_7_00.h"

#include "AggDamgFuncAssignManager.h"
#include "DbfFileZbLookupManager.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "FileOutStream.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "LeveeAssignManager.h"
#include "LookupKey.h"
#include "RatingCurveAssignManager.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "TableHandle.h"
#include "WspAssignManager.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct LookupFileNames {
    const char* oldName;
    const char* newName;
};

// The eight files of the pass, in their order.
constexpr std::array<LookupFileNames, 8> kLookupFiles = {{
    {"EconPy.dbf", "Econpy.dbf"},
    {"EadLook.dbf", "EadLook.dbf"},
    {"LevLook.dbf", "LevLook.dbf"},
    {"FreqLook.dbf", "ProbLook.dbf"},
    {"RatLook.dbf", "RatLook.dbf"},
    {"DmgLook.dbf", "SdmgLook.dbf"},
    {"WspLook.dbf", "WspLook.dbf"},
    {"ModLook.dbf", "SgrpLook.dbf"},
}};

struct OldFieldName {
    const char* name;
    const char* description;
};

// The old lookup files carry no field descriptions: their fields are known by name.
constexpr std::array<OldFieldName, 28> kOldFieldNames = {{
    {"PLAN", "PLAN ID"},
    {"YEAR", "YEAR ID"},
    {"STREAM", "STREAM ID"},
    {"REACH", "REACH ID"},
    {"CATEGORY", "CATEGORY ID"},
    {"MODULE_ID", "FUNCTION ID"},
    {"LOOKUP_ID", "FUNCTION ID"},
    {"PLAN_ID", "PLAN ID"},
    {"REACH_ID", "REACH ID"},
    {"ID_PLAN", "PLAN ID"},
    {"ID_YEAR", "YEAR ID"},
    {"ID_STREAM", "STREAM ID"},
    {"ID_IMPAREA", "REACH ID"},
    {"ID_CATEGOR", "CATEGORY ID"},
    {"ID_SGRP", "FUNCTION ID"},
    {"ID_EADRES", "FUNCTION ID"},
    {"ID_LEVEE", "FUNCTION ID"},
    {"ID_PROBFU", "FUNCTION ID"},
    {"ID_RATING", "FUNCTION ID"},
    {"ID_STGDAMG", "FUNCTION ID"},
    {"ID_WSP", "FUNCTION ID"},
    {"USE_SID", "USE IMP AREA NAME"},
    {"SID_FLOOD", "USE REFERENCE FLOOD"},
    {"USE_RISK", "USE RISK"},
    {"FL_USR_IA", "USE IMP AREA NAME"},
    {"FL_REFFLOD", "USE REFERENCE FLOOD"},
    {"FL_RISKANL", "USE RISK"},
    {"FL_INUNDAT", "USE INNUNDATION LAYR"},
}};

constexpr const char* kUnknown = "UNKNOWN";

// Upper case, trailing blanks and NULs cut.
std::string keyText(std::string_view text)
{
    std::string key(text);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\0'))
        key.pop_back();
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// True when the name begins with the prefix over the prefix's length, case ignored.
bool beginsWith(std::string_view name, std::string_view prefix)
{
    if (name.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The integer a text begins with (after blanks); 0 when it holds none.
int integerOfText(const char* text)
{
    if (text == nullptr)
        return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value > 2147483647L || value < -2147483647L)
        return 0;
    return static_cast<int>(value);
}

}  // namespace

// One old lookup file as its own file describes it. Records are visited in record order with
// records marked deleted passed over; nothing is ever written to it.
struct UpdateStudyTo_1_7_00::OldLookupFile {
    struct Field {
        std::string name;  // as stored, trailing blanks cut
        char type = 'C';
        int decimals = 0;
        std::string description = kUnknown;
        FIELD4* handle = nullptr;
    };

    OldLookupFile() = default;
    OldLookupFile(const OldLookupFile&) = delete;
    OldLookupFile& operator=(const OldLookupFile&) = delete;
    ~OldLookupFile() { close(); }

    // A file that is not there (or does not open) is a table without fields and records.
    bool open(const std::string& filePath)
    {
        close();
        path = filePath;
        CODE4* context = DbfFileManager::getEngineContext();
        if (context == nullptr)
            return false;
        // A missing file is expected here: it is not an engine failure to keep.
        const int keptError = context->errorCode;
        table = TableHandle(d4open(context, path.c_str()));
        context->errorCode = keptError;
        if (!table)
            return false;
        const int count = d4numFields(table.get());
        for (int j = 1; j <= count; ++j) {
            FIELD4* handle = d4fieldJ(table.get(), static_cast<short>(j));
            if (handle == nullptr)
                continue;
            Field field;
            field.name = keyText(f4name(handle));
            field.type = static_cast<char>(std::toupper(f4type(handle)));
            field.decimals = f4decimals(handle);
            field.handle = handle;
            fields.push_back(field);
        }
        d4tagSelect(table.get(), nullptr);
        return true;
    }

    void close()
    {
        // Nothing was written, so closing leaves the files as they were.
        table = TableHandle();
        fields.clear();
        newToOld.clear();
    }

    // First / next live record in record order: false at the end.
    bool first()
    {
        if (!table || d4top(table.get()) != 0)
            return false;
        return settle();
    }
    bool next()
    {
        if (!table || d4eof(table.get()))
            return false;
        if (d4skip(table.get(), 1) != 0)
            return false;
        return settle();
    }
    bool settle()
    {
        while (!d4eof(table.get()) && d4deleted(table.get()))
            if (d4skip(table.get(), 1) != 0)
                return false;
        return !d4eof(table.get());
    }
    int liveRecordCount()
    {
        int count = 0;
        for (bool more = first(); more; more = next())
            ++count;
        return count;
    }

    // The first field of that description; -1 when none.
    int findByDescription(std::string_view description) const
    {
        const std::string wanted = keyText(description);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].description == wanted)
                return static_cast<int>(i);
        return -1;
    }

    // The value of the current record as an id: a number field as its integer, a text or memo
    // field (an old year held as text) from its text; -1 for no field.
    int idAt(int index) const
    {
        if (index < 0 || index >= static_cast<int>(fields.size()))
            return -1;
        const Field& field = fields[static_cast<std::size_t>(index)];
        if (field.type == 'C' || field.type == 'M')
            return integerOfText(f4str(field.handle));
        return static_cast<int>(f4long(field.handle));
    }

    TableHandle table;
    std::string path;
    std::vector<Field> fields;
    // Per field of the new table, the index of the old field of its description (-1: none).
    std::vector<int> newToOld;
};

int UpdateStudyTo_1_7_00::newLookupId(const std::string& description, const std::string& fieldName, int oldId) const
{
    const std::string kind = keyText(description);
    const std::string name = keyText(fieldName);
    if (kind == "PLAN ID")
        return newPlanId(oldId);
    if (kind == "YEAR ID")
        return newYearId(oldId);
    if (kind == "STREAM ID")
        return newStreamId(oldId);
    if (kind == "REACH ID")
        return newReachId(oldId);
    if (kind == "CATEGORY ID")
        return newCategoryId(oldId);
    if (kind == "FUNCTION ID" || name == "ID_SGRP") {
        if (name == "ID_EADRES")
            return newEadId(oldId);
        if (name == "ID_LEVEE")
            return newLeveeId(oldId);
        if (name == "ID_PROBFU")
            return newFreqFuncId(oldId);
        if (name == "ID_RATING")
            return newRatingCurveId(oldId);
        if (name == "ID_STGDAMG")
            return newAggDamgFuncId(oldId);
        if (name == "ID_WSP")
            return newWspId(oldId);
        if (name == "ID_SGRP")
            return newModuleId(oldId);
        // A function field of no known kind keeps its id.
        return oldId;
    }
    return -1;
}

DbfFileManager* UpdateStudyTo_1_7_00::openFilesLookup(OldLookupFile& old, int index)
{
    const LookupFileNames& names = kLookupFiles[static_cast<std::size_t>(index)];
    traceLine(std::string(100, '='));
    traceLine("Entering openFilesLookup");
    traceLine("pRecNav->reset()");
    old.close();

    const std::string oldPath = (std::filesystem::path(m_oldFolder) / names.oldName).string();
    traceLine("getExistingDbfFields");
    if (!old.open(oldPath) && !noteUnreadableOldFile(oldPath))
        traceLine("The old file " + oldPath + " is not there: nothing is carried from it.");
    traceLine("getExistingTagFields");
    traceLine("resetDbfFieldInfoData");

    traceLine("assignFileLookupNew");
    DbfFileManager* table = nullptr;
    const std::string_view newName = names.newName;
    auto lookupOf = [](const auto& manager) -> DbfFileManager* {
        return manager ? manager->getLookupManager() : nullptr;
    };
    if (beginsWith(newName, "Ead"))
        table = lookupOf(m_study.mp_theEadResultsAssignedManager);
    else if (beginsWith(newName, "Lev"))
        table = lookupOf(m_study.mp_theLeveeAssignedManager);
    else if (beginsWith(newName, "Prob"))
        table = lookupOf(m_study.mp_theFreqFuncAssignedManager);
    else if (beginsWith(newName, "Rat"))
        table = lookupOf(m_study.mp_theRatingCurveAssignedManager);
    else if (beginsWith(newName, "Sdmg"))
        table = lookupOf(m_study.mp_theAggDamageAssignedManager);
    else if (beginsWith(newName, "Wsp"))
        table = lookupOf(m_study.mp_theWspAssignedManager);
    else if (beginsWith(newName, "Sgrp"))
        table = lookupOf(m_study.mp_structureModuleAssignedManager);
    else if (beginsWith(newName, "EconPy") && m_study.getEconCalcParams() != nullptr)
        table = m_study.getEconCalcParams()->getEconPy();

    traceLine("determineParamTypeDesc");
    for (OldLookupFile::Field& field : old.fields) {
        if (!field.description.empty() && field.description != kUnknown)
            continue;
        const std::string name = keyText(std::string_view(field.name).substr(0, 10));
        for (const OldFieldName& row : kOldFieldNames) {
            if (name == row.name) {
                field.description = row.description;
                break;
            }
        }
    }

    traceLine("computeFieldIndices");
    traceLine("setPointersToOld");
    if (table != nullptr) {
        const std::vector<DbfFieldValue>& fields = table->getFields();
        old.newToOld.assign(fields.size(), -1);
        for (std::size_t j = 0; j < fields.size(); ++j) {
            if (fields[j].getName().empty())
                continue;
            old.newToOld[j] = old.findByDescription(fields[j].getDescription().substr(0, 20));
        }
    }

    // The old file is the only copy of the old study: it is not packed.
    traceLine("Old file is read as it is; deleted records are passed over.");
    return table;
}

void UpdateStudyTo_1_7_00::transferLookupRecords(OldLookupFile& old, DbfFileManager& table)
{
    auto* lookup = dynamic_cast<DbfFileZbLookupManager*>(&table);
    if (lookup == nullptr || !lookup->isOpen()) {
        if (old.liveRecordCount() > 0)
            noteUnwritableNewTable(old.path);
        return;
    }
    // The lookup table's own tag, which it has.
    static_cast<void>(lookup->selectTagByDescription("LOOKUP ID"));

    const int oldPlan = old.findByDescription("PLAN ID");
    const int oldYear = old.findByDescription("YEAR ID");
    const int oldStream = old.findByDescription("STREAM ID");
    const int oldReach = old.findByDescription("REACH ID");
    const int oldCategory = old.findByDescription("CATEGORY ID");
    const int oldFunction = old.findByDescription("FUNCTION ID");
    const int newFunctionField = lookup->findFieldByDescription("FUNCTION ID");
    const DbfFieldValue* functionField = lookup->getField(newFunctionField);
    const std::string functionName = functionField != nullptr ? functionField->getName() : std::string();
    const char level = static_cast<char>(std::toupper(static_cast<unsigned char>(lookup->getLevel())));

    const int total = old.liveRecordCount();
    m_progress.setInterval(10);
    m_progress.setTotal(total, " Processed ");
    m_progress.start();

    auto newId = [&](int oldField, const char* description) {
        return oldField < 0 ? -1 : newLookupId(description, functionName, old.idAt(oldField));
    };

    int counter = 0;
    int written = 0;
    for (bool more = old.first(); more; more = old.next()) {
        ++counter;
        m_progress.setCurrent(counter);
        m_progress.reportToConversion();

        const int plan = newId(oldPlan, "PLAN ID");
        const int year = newId(oldYear, "YEAR ID");
        const int stream = newId(oldStream, "STREAM ID");
        const int reach = newId(oldReach, "REACH ID");
        const int category = newId(oldCategory, "CATEGORY ID");
        const int function = oldFunction < 0 ? -1 : newLookupId("FUNCTION ID", functionName, old.idAt(oldFunction));

        const char* missing = nullptr;
        switch (level) {
        case 'C':
            if (category <= 0)
                missing = "category";
            [[fallthrough]];
        case 'R':
            if (reach <= 0)
                missing = "reach";
            [[fallthrough]];
        case 'S':
            if (stream <= 0)
                missing = "stream";
            [[fallthrough]];
        case 'Y':
            if (year <= 0)
                missing = "analysis year";
            [[fallthrough]];
        case 'P':
            if (plan <= 0)
                missing = "plan";
            break;
        default:
            break;
        }
        const std::string record = "Lookup record " + std::to_string(counter) + " of " + old.path;
        if (missing != nullptr) {
            traceLine(record + " left out: its " + missing + " has no new id.");
            continue;
        }
        // An assignment of a function that was not converted would name no function.
        if (function < 0) {
            traceLine(record + " left out: its function has no new id.");
            continue;
        }
        LookupKey key;
        key.clearIds();
        key.setIds(plan, year, stream, reach, category);
        key.setFunctionId(function);
        if (const int rc = lookup->appendKey(key); rc != 0) {
            traceLine(record + " could not be written (code " + std::to_string(rc) +
                      "): the new table refused it (an assignment of the same key may be there already).");
            continue;
        }
        ++written;
    }
    if (lookup->flush() != 0) traceLine("The new table " + lookup->getPath() + " could not be written to the disk.");
    traceLine("Lookup records written: " + std::to_string(written) + " of " + std::to_string(total));
}

void UpdateStudyTo_1_7_00::transferFlagRecords(OldLookupFile& old, DbfFileManager& table)
{
    DATA4* target = table.getTable();
    if (target == nullptr) {
        if (old.liveRecordCount() > 0)
            noteUnwritableNewTable(old.path);
        return;
    }
    const std::vector<DbfFieldValue>& fields = table.getFields();
    const int total = old.liveRecordCount();
    m_progress.setTotal(total, " Processed ");
    m_progress.start();

    int index = 0;
    int written = 0;
    for (bool more = old.first(); more; more = old.next(), ++index) {
        traceLine("Process Record " + std::to_string(index) + " of " + std::to_string(total));
        m_progress.setCurrent(index);
        m_progress.reportToConversion();

        if (d4appendStart(target, 0) != 0) {
            traceLine("The new table " + table.getPath() + " takes no further record.");
            break;
        }
        // A value the new field does not take leaves the record unwritten.
        int assigned = d4blank(target);
        for (std::size_t j = 0; assigned == 0 && j < fields.size() && j < old.newToOld.size(); ++j) {
            const int k = old.newToOld[j];
            FIELD4* field = table.getFieldHandle(static_cast<int>(j));
            if (k < 0 || field == nullptr)
                continue;
            const OldLookupFile::Field& source = old.fields[static_cast<std::size_t>(k)];
            const std::string description = keyText(fields[j].getDescription());
            const std::string name = keyText(fields[j].getName());
            const bool isId = description == "PLAN ID" || description == "YEAR ID" || description == "STREAM ID" ||
                              description == "REACH ID" || description == "CATEGORY ID" ||
                              description == "FUNCTION ID" || name == "ID_SGRP";
            if (isId) {
                // An id without a new id leaves the field empty.
                const int id = newLookupId(description, name, old.idAt(k));
                if (id != -1)
                    assigned = f4assignLong(field, id);
                continue;
            }
            switch (source.type) {
            case 'C':
            case 'M':
                assigned = f4assign(field, f4str(source.handle));
                break;
            case 'N':
                if (source.decimals == 0)
                    assigned = f4assignLong(field, f4long(source.handle));
                else
                    assigned = f4assignDouble(field, f4double(source.handle));
                break;
            case 'F':
                assigned = f4assignDouble(field, f4double(source.handle));
                break;
            case 'L':
                // A switch kept as a logical: 1 for T or Y, else 0.
                assigned = f4assignLong(field, f4long(source.handle));
                break;
            default:
                break;
            }
        }
        if (assigned != 0) {
            traceLine("Flags record " + std::to_string(index) + " of " + old.path +
                      " could not be written: a value does not fit its field of the new table.");
            // The record begun is dropped by the next append's start.
            continue;
        }
        if (d4append(target) != 0) {
            traceLine("Flags record " + std::to_string(index) + " of " + old.path +
                      " could not be written: the new table refused it (the plan and year may have a record already).");
            continue;
        }
        ++written;
    }
    table.refreshRecordCount();
    if (table.flush() != 0) traceLine("The new table " + table.getPath() + " could not be written to the disk.");
    traceLine("Flags records written: " + std::to_string(written) + " of " + std::to_string(total));
}

void UpdateStudyTo_1_7_00::updateZbLookFiles()
{
    traceLine(std::string(132, '='));
    traceLine("updateZbLookFiles");
    traceLine("\nProcess the Lookup Records");
    std::cout << "\nProcess the Lookup Records" << std::endl;

    OldLookupFile old;
    for (int i = 0; i < static_cast<int>(kLookupFiles.size()); ++i) {
        const LookupFileNames& names = kLookupFiles[static_cast<std::size_t>(i)];
        DbfFileManager* table = openFilesLookup(old, i);

        traceLine("\tFile: " + old.path);
        // The lookup table's own tag, which it has.
        if (table != nullptr)
            static_cast<void>(table->selectTagByDescription("LOOKUP ID"));
        traceLine("\tProcess the lookup files:");
        traceLine("\t\tOld:\t" + old.path);
        traceLine("\t\tNew:\t" + (table != nullptr ? table->getPath() : std::string()));

        traceLine("Prepare to transfer records.");
        traceDuration();
        conversionStatusMessage(std::string("\nProcess File: ") + names.oldName + ".  " + elapsedText());

        if (table != nullptr && old.table) {
            if (!beginsWith(names.oldName, "Econpy.dbf"))
                transferLookupRecords(old, *table);
            else
                transferFlagRecords(old, *table);
        } else if (old.table && old.liveRecordCount() > 0) {
            noteUnwritableNewTable(old.path);
        }

        traceLine("Transfer completed.");
        traceDuration();
        conversionStatusMessage("Transfer completed.  " + elapsedText());
        if (mp_trace != nullptr)
            mp_trace->flush();
    }
    old.close();
}
