#pragma once
// study/storage: the generic table managers and record navigators over the storage engine,
// field values, memo grids, the id counter, id arrays, file names, query relations and the base
// of every study object kept in a table.
//
// One study table over the storage engine: its layout from the definition arrays of the
// concrete table class, create and open, fields and tags found by their 20-character
// descriptions, the current record read and written through field objects, delete and pack,
// and moves through the records with a record navigator.
//
// Every table manager of the system derives from it, and it is the only code that creates
// table files: a table is created from the same definition arrays every later open relies on.

#include "DbfFieldValue.h"
#include "DbfTagInfo.h"
#include "FileNameManager.h"
#include "xbase.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class RecordNavigatorManager;

// One field of a table class's layout; an array of them ends with an entry whose name is empty.
struct DbfFieldDefinition {
    const char* name;         // at most 10 characters, upper case
    unsigned short type;      // 'C', 'N', 'F', 'L' or 'M'
    unsigned short length;    // width in characters (memo fields 10)
    unsigned short decimals;
    unsigned short nulls;     // 0 in every table
    const char* description;  // at most 20 characters: the key by which managers find the field
    int memoTable;            // 1 when the memo holds a table of numbers
};

// One tag of a table class's layout; an array of them ends with an entry whose name is empty.
struct DbfTagDefinition {
    const char* name;         // at most 10 characters
    const char* expression;   // key expression, e.g. "STR(ID_PLAN,10,0)"
    const char* filter;       // ".NOT. DELETED()"
    int unique;               // 20 for tags whose keys must be distinct, else 0
    int descending;           // 0
    const char* description;  // 20 characters: the key by which managers select the tag
};

// A count field of a layout and the memo grid whose rows it counts, by description: the two are
// written together, and a stored record whose grid holds another number of rows is damaged.
struct CountedGrid {
    const char* countDescription;
    const char* gridDescription;
    // Rows the grid holds beyond a count of 1 or more (a total row); a count below 1 has none.
    int totalRows = 0;
    // Whether a grid of no rows goes with any count (a table some records do not hold).
    bool mayBeEmpty = false;

    long rowsFor(long count) const { return count >= 1 ? count + totalRows : 0; }
    bool agrees(long count, int rows) const { return rows == rowsFor(count) || (mayBeEmpty && rows == 0); }
};

class DbfFileManager : public FileNameManager {
public:
    static constexpr int kDescriptionWidth = 20;
    static constexpr int kMaxIndexTags = 100;

    // The engine context every manager of the process shares; the study sets it up and
    // installs it. None: every create, open and bind answers 13.
    static void setEngineContext(CODE4* context);
    static CODE4* getEngineContext();

    DbfFileManager();
    virtual ~DbfFileManager();
    DbfFileManager(const DbfFileManager&) = delete;
    DbfFileManager& operator=(const DbfFileManager&) = delete;

    // ---- Overridable operations ----------------------------------------------------------
    [[nodiscard]] virtual int flush();
    virtual int savePosition();
    [[nodiscard]] virtual int restorePosition();
    // The concrete class passes its definition arrays (defineFields, defineTags).
    virtual void defineStructure() {}
    // The concrete class finds its fields by description.
    virtual void bindFields() {}
    // Runs after every create and open.
    virtual void bindExtraFields() {}
    [[nodiscard]] virtual int pack();
    [[nodiscard]] virtual int first(int& recordNo);
    [[nodiscard]] virtual int goFirst();
    [[nodiscard]] virtual int last(int& recordNo);
    [[nodiscard]] virtual int goLast();
    [[nodiscard]] virtual int previous(int listPosition, int& recordNo);
    [[nodiscard]] virtual int goPrevious();
    [[nodiscard]] virtual int next(int listPosition, int& recordNo);
    [[nodiscard]] virtual int goNext();

    // ---- Layout ---------------------------------------------------------------------------
    // count includes the closing empty entry of the array.
    void defineFields(int count, const DbfFieldDefinition* definitions);
    void defineTags(int count, const DbfTagDefinition* definitions);
    void defineCountedGrids(std::vector<CountedGrid> grids) { m_countedGrids = std::move(grids); }
    const std::vector<CountedGrid>& countedGrids() const { return m_countedGrids; }

    // ---- Table life -----------------------------------------------------------------------
    [[nodiscard]] int create();
    // A table whose layout this class defines opens only with the production index of its
    // definition: the index must be the table's own and hold each defined tag as defined (the
    // damaged index is noted, DamagedFiles.h). Its stored keys are not compared with the records.
    [[nodiscard]] int open();
    // 0, or 13: without a table that ever opened, or without an engine context, after the notice
    // "Failure to close the database file."; when the engine could not write the table back, with
    // no notice (the write is noted, DamagedFiles.h, for the study's close to tell).
    [[nodiscard]] int close();
    [[nodiscard]] int bind();
    bool isOpen() const { return m_table != nullptr; }
    // The last open failed on the production index: missing, unreadable, or not the one the
    // definition gives.
    bool indexDamaged() const { return m_indexDamaged; }
    DATA4* getTable() const { return m_table; }

    // ---- Fields and tags by description (case ignored, first 20 characters) ---------------
    [[nodiscard]] int findFieldByDescription(std::string_view description) const;
    [[nodiscard]] int findFieldIndexByDescription(std::string_view description) const { return findFieldByDescription(description); }
    FIELD4* getFieldHandleByDescription(std::string_view description) const;
    DbfFieldValue* getField(int index);
    std::vector<DbfFieldValue>& getFields() { return m_fields; }
    FIELD4* getFieldHandle(int index) const;
    const FIELD4INFO* getFieldInfo() const { return m_fieldInfo.empty() ? nullptr : m_fieldInfo.data(); }
    // 1-based entry of the engine field-info array; nullptr outside it.
    const FIELD4INFO* getFieldInfoEntry(int number) const;
    // Field objects, the closing entry counted.
    int getNumFields() const { return static_cast<int>(m_fields.size()); }
    // Fields of the open table as the engine counts them.
    int getNumTableFields() const { return m_numTableFields; }

    [[nodiscard]] int findTagByDescription(std::string_view description) const;
    [[nodiscard]] int findTagIndexByDescription(std::string_view description) const { return findTagByDescription(description); }
    TAG4* getTagByDescription(std::string_view description) const;
    DbfTagInfo* getTag(int index);
    TAG4* getTagHandle(int index) const;
    const TAG4INFO* getTagInfo() const { return m_tagInfo.empty() ? nullptr : m_tagInfo.data(); }
    // Tag objects, the closing entry counted.
    int getNumTags() const { return static_cast<int>(m_tags.size()); }
    [[nodiscard]] int selectTagByIndex(int index);
    [[nodiscard]] int selectTagByDescription(std::string_view description);

    // ---- Records --------------------------------------------------------------------------
    // The reads answer 13 when a memo of the record lies outside its memo file (the damaged
    // file is noted, DamagedFiles.h): the values read are not the stored ones.
    [[nodiscard]] int readRecord();
    [[nodiscard]] int readRecordWithMode(int mode);
    [[nodiscard]] int readMemoTables();
    void sizeMemoTable(int rowCountField, int memoField, int columns);
    // The writes check every value first: one that is not finite or does not fit its field is
    // refused with a notice naming the field and 27, and nothing of the record is written.
    [[nodiscard]] int writeRecord(int append);
    [[nodiscard]] int assignFieldsToRecord();
    // 0, or 27 with the notice of the first field value that cannot be stored.
    [[nodiscard]] int refuseUnstorable();
    // The notice of a value that cannot be stored in the named field of this table.
    void refuseValue(std::string_view fieldName, double value) const;
    void resetFieldValues();
    // Marks the record deleted and writes the mark (13 when that is refused: nothing deleted), then
    // packs (packAfterDelete) and goes to the first list entry (its record number into recordNo): 0
    // once the mark is written.
    [[nodiscard]] int deleteRecord(int& recordNo);
    // The pack and memo compression after a delete whose marks are written: the delete is made,
    // so a refusal fails nothing. It leaves the deleted records in the file until the next pack,
    // told as a warning in the study's trace naming the file.
    void packAfterDelete();
    [[nodiscard]] int deleteCurrent();
    [[nodiscard]] int markCurrentDeleted();
    // Writes the current record back when it was changed (a delete mark, an assigned field),
    // without bringing the table to the disk (its next flush, pack or close does): 0, or 13 with
    // the table noted by its name when the write is refused.
    [[nodiscard]] int writeBackCurrent();
    int hasRecordWithValue(int value, std::string_view description);
    // The engine's flush result, unchanged.
    [[nodiscard]] int flushTable();

    // ---- Navigation -----------------------------------------------------------------------
    [[nodiscard]] int positionAt(int recordNo);
    int refreshCurrentRecordNo();
    int refreshRecordCount();
    [[nodiscard]] int countRecords();
    int buildNavigatorList(int force);
    RecordNavigatorManager* getRecordNavigator() const { return mp_navigator; }
    void setRecordNavigator(RecordNavigatorManager* navigator) { mp_navigator = navigator; }

    // ---- Tables whose layout no class defines ---------------------------------------------
    const FIELD4INFO* openAndDescribe();
    const TAG4INFO* loadTagsFromIndex();

    // ---- Plain members --------------------------------------------------------------------
    const std::string& getAlias() const { return m_alias; }
    int getRecordWidth() const { return m_recordWidth; }
    int getAppendFlag() const { return m_appendFlag; }
    void setAppendFlag(int flag) { m_appendFlag = flag; }
    char getLevel() const { return m_level; }
    void setLevel(char level) { m_level = level; }
    int getReadMode() const { return m_readMode; }
    void setReadMode(int mode) { m_readMode = mode; }
    int getNumIndexTags() const { return m_numIndexTags; }

protected:
    // Notes the damaged memo file of the field's value in the current record: 13.
    [[nodiscard]] int memoNotReadable(const DbfFieldValue& field);
    // An append started and not completed: back to the current record.
    void abandonAppend();
    void resetMembers();
    void buildFieldInfo();
    void buildTagInfo();
    // False (the open table closed, the damage noted) when its index is not the definition's.
    bool indexMatchesDefinition();
    // Pads or cuts a description to 20 characters and upper-cases it, for comparisons.
    static std::string descriptionKey(std::string_view description);
    // True while the table has a current record (not before the first or after the last).
    bool hasCurrentRecord() const;
    // Back to the order and the record a walk that only read the table began on. The walk's first
    // move wrote back what the record held, so nothing is left to write; a record no longer there
    // leaves the table where the walk ended, and the next move positions it anew.
    static void returnTo(DATA4* table, TAG4* tag, long recordNo);
    // A line of the study's trace log.
    static void trace(const std::string& line);
    // Packs the open table and compresses its memo file, then unlocks it and lets its list be built
    // anew: 0, or the engine's code of the refused step (packRefused: the pack's), the system's
    // reason for it in systemError.
    int compact(bool& packRefused, int& systemError);

    DATA4* m_table = nullptr;
    std::vector<CountedGrid> m_countedGrids;
    FIELD4INFO* m_describedFields = nullptr;
    TAG4INFO* m_indexTagInfo = nullptr;
    RecordNavigatorManager* mp_navigator = nullptr;
    std::string m_alias;
    int m_recordWidth = 0;
    int m_appendFlag = 1;
    char m_level = 'U';
    int m_numTableFields = 0;
    int m_numIndexTags = 0;
    std::vector<FIELD4INFO> m_fieldInfo;
    std::vector<TAG4INFO> m_tagInfo;
    std::vector<DbfFieldValue> m_fields;
    std::vector<DbfTagInfo> m_tags;
    int m_readMode = 0;
    bool m_everOpened = false;
    // The layout comes from the class's definition arrays, not from the table's own file.
    bool m_layoutDefined = false;
    bool m_indexDamaged = false;
};
