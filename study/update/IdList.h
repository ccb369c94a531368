#pragma once
// Id renumbering lists: carrying the records of one table of the older database layout into
// the table of the current layout.
//
// An IdList manages the OLD table, opened as its own file describes it. It names the old fields
// and tags it knows, pairs every field of the new table with the old field of the same
// description, walks the old records (records marked deleted are passed over in every read),
// gives each carried record a new id (its own when the new table does not yet hold its name,
// else the id of the record of that name, into which it merges), writes it into the new table
// with the standard columns filled in, and keeps, position by position, the old id beside the
// new id so that references from other tables can be renumbered afterwards.
//
// The family of lists (one class per kind of table) overrides the hooks; a plain IdList carries
// tables whose records are named objects without further columns (plans, streams).
//
// Typical use, for one old table:
//     IdList list;
//     list.setTarget(study.mp_planList.get());
//     list.setShortNameRule(IdList::kPlanNames);
//     list.setConversionTrace(&trace);
//     list.setPath(oldFolder + "/Plan.dbf");
//     if (list.openOldFile() == 1) {
//         list.describeOldFields();
//         list.describeOldTags();
//         list.buildListIdOld();
//         list.matchOldFields();
//     }
//     list.transferRecordsZbData(trace);
//     int newId = list.newIdOf(oldId);

#include "DbfFileZbDataManager.h"
#include "IdArray.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FileOutStream;
class ProgressStatus;
class StudySelection;

// The analysis-year table as the conversion fills it: ids come from the analysis-year counter of
// the study's next-id table; reading an object from the fields reads nothing.
class YearPort_6_0 : public DbfFileZbDataManager {
public:
    YearPort_6_0();
    ~YearPort_6_0() override;

    int setNextId(int value) override;
    int newId() override;
    [[nodiscard]] int readObjectFromFields(ZbObjectData& object) override;

private:
    std::string m_lineBuffer;
    std::string m_nameBuffer;
    int m_lineCount = 0;
    int m_nameCount = 0;
};

class IdList : public DbfFileZbDataManager {
public:
    // Which short-name rule makes the short name of a carried record.
    enum ShortNameRule : int {
        kNoShortName = -1,
        kPlanNames = 0,
        kYearNames = 1,
        kStreamNames = 2,
        kReachNames = 3,
        kCategoryNames = 4,
    };

    // One old field or tag name and the description (and memo kind) it is given.
    struct OldName {
        const char* name;
        const char* description;
        int memoKind;
    };

    static constexpr int kIdStep = 100;
    static constexpr int kInitialIds = 50;
    static constexpr int kMaxNameLength = 32;
    static constexpr int kMetaDataLimit = 511;

    IdList();
    ~IdList() override;

    // The layout of an old table comes from its file.
    void defineStructure() override {}

    // ---- Kinds of old tables ------------------------------------------------------------------
    static constexpr int kParameterTypeCount = 17;
    struct ParameterType {
        const char* name;      // "PLAN", "YEAR", ...
        const char* oldTable;  // file name in the old study folder
        const char* newTable;  // file name in the new study folder
    };
    // The row of the type (0 to 16); nullptr outside.
    static const ParameterType* parameterType(int type);

    // ---- Set-up by the family or the conversion -------------------------------------------
    // Keeps the type and takes the open study's manager of the new table (none for a type
    // outside 0 to 16, or without an open study); plans, years, streams, reaches and
    // categories also take their short-name rule.
    void setParameterType(int type);
    int getParameterType() const { return m_parameterType; }
    // The manager of the new table, of whatever kind (the list manager when it is one).
    DbfFileManager* getNewTable() const { return mp_newTable; }
    void setTarget(DbfFileZbDataManager* target)
    {
        mp_target = target;
        mp_newTable = target;
    }
    DbfFileZbDataManager* getTarget() const { return mp_target; }
    void setShortNameRule(int rule) { m_shortNameRule = rule; }
    int getShortNameRule() const { return m_shortNameRule; }
    // The conversion trace ("Zeb_TraceConversion.txt"); none: the lines are dropped.
    void setConversionTrace(FileOutStream* trace);
    FileOutStream* getConversionTrace() const { return mp_trace; }
    // The conversion's progress object; none: a local one that reports nothing upward.
    void setProgress(ProgressStatus* progress) { mp_progress = progress; }
    YearPort_6_0& getYearPort() { return *mp_yearPort; }

    // ---- Steps of one old table -------------------------------------------------------------
    // Opens the old table (its path set beforehand) with its own fields, described "UNKNOWN",
    // and the tags of its production index: 1 when open, 0 otherwise.
    [[nodiscard]] virtual int openOldFile();
    // The old ids in the order of the tag "ID_TAG" (record order without it), deleted records
    // passed over: the number of records in the file (deleted ones counted).
    virtual int buildListIdOld();
    // Once, before the record loop: the class's own old fields and their memo geometry.
    virtual void bindOldFields(FileOutStream& log);
    // Carries every old record into the new table (the table is treated as empty when it is
    // not open); the old table is closed afterwards.
    virtual void transferRecordsZbData(FileOutStream& log);
    // Per record, after the standard columns are filled and before the write.
    virtual void completeNewRecord(FileOutStream& log);
    // Per record in the classes that read whole objects: 0, or a status code.
    [[nodiscard]] virtual int readOldRecord(int position);
    // Per record, first: the new record's field values of a blank object of the table's kind.
    virtual void clearNewRecord(FileOutStream& log);
    // Per record, after the plain old fields are read: rows and columns of the raw array memos.
    virtual void sizeOldMemoFields();
    // Descriptions and memo kinds of the fields still "UNKNOWN" (or without a description), by
    // old field name (upper case, 10 characters): the common names, then the class's own.
    virtual void describeOldFields();
    // The same for the tags.
    virtual void describeOldTags();
    // For every field of the new table, the old field of the same description (first match,
    // case ignored); a matched memo takes the new field's memo kind. The number of new fields.
    int matchOldFields();

    // ---- Results -----------------------------------------------------------------------------
    const IdArray& getIdArray() const { return m_ids; }
    IdArray& getIdArray() { return m_ids; }
    // The new id of the first position holding the old id; -1 when none.
    int newIdOf(int oldId) const;
    // The old id of the first position holding the new id; -1 when none.
    int oldIdOf(int newId) const;
    // Records written by the last transfer.
    int getWrittenCount() const { return m_written; }
    // Index of the old field that feeds the new field of that index; -1 when none.
    int getOldFieldOf(int newFieldIndex) const;
    // Index of an old field by its description; -1 when none.
    [[nodiscard]] int findOldFieldByDescription(std::string_view description) const { return findFieldByDescription(description); }

    // The memo of the old field holds at least count doubles: 0, else 71 (nothing shown).
    [[nodiscard]] static int checkMemoLength(const DbfFieldValue& field, int count);

protected:
    // The class's own lists, after the common entries.
    virtual std::vector<OldName> ownOldFields() const { return {}; }
    virtual std::vector<OldName> ownOldTags() const { return {}; }

    void bindStandardFields();
    void fillStandardFields(int newId);
    // The old table at its first / next live record (deleted records passed over): false at the end.
    bool oldFirst();
    bool oldNext();
    void traceLine(const std::string& line);
    // An old value the new object did not take (a text longer than its field, a number out of its
    // range): a line of the trace; the record is carried with what was taken.
    void noteRefused(int code, std::string_view what = "record");
    // Copies the matched old values into the new record; the record's name from the name field.
    void copyMatchedFields();
    // Copies an old number field ('N', 'F' or 'n') into the new field, whole numbers as integers;
    // a field of another type copies nothing.
    static void copyNumberField(const DbfFieldValue& source, DbfFieldValue& target);
    std::string shortNameOf(const std::string& name);

    DbfFileZbDataManager* mp_target = nullptr;
    DbfFileManager* mp_newTable = nullptr;
    int m_parameterType = -1;
    IdArray m_ids;
    std::unique_ptr<StudySelection> mp_selection;
    std::unique_ptr<YearPort_6_0> mp_yearPort;
    FileOutStream* mp_trace = nullptr;
    ProgressStatus* mp_progress = nullptr;
    int m_shortNameRule = kNoShortName;

    // Positions of the new table's standard fields; -1 when it lacks one.
    int m_newId = -1, m_newName = -1, m_newShortName = -1, m_newSort = -1, m_newClass = -1;
    int m_newNew = -1, m_newDate = -1, m_newValidity = -1, m_newOutOfDate = -1, m_newMeta = -1;
    // For every new field index, the old field index that feeds it.
    std::vector<int> m_oldFieldOf;
    int m_oldNameField = -1;
    std::string m_recordName;
    int m_written = 0;
};
