/*
 * Keeps one database table together with the field objects, tag objects and engine arrays that
 * describe it. A definition is stored first, then create or open obtains the engine's table
 * handle, and bind connects the field and tag objects to it; the record methods work through those
 * connections until close clears them. Reads fill the field objects from the current record, and
 * writes check all of them before touching the record. Moves go to an attached record navigator
 * where there is one, and its list is marked invalid whenever records are deleted or packed or the
 * table is closed. The engine context is shared by every instance and has to be installed before a
 * table is created or opened.
 */
#include "DbfFileManager.h"

#include "DamagedFiles.h"
#include "HostServices.h"
#include "RecordNavigatorManager.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "NumberConversion.h"


#include <cctype>
#include <cerrno>
#include <cstdio>

namespace {

// Null until setEngineContext is called. It is only borrowed: nothing here closes or frees it, so
// whoever installs it must keep it alive while tables are open.
CODE4* g_engineContext = nullptr;

constexpr const char* kNoDatabase = "There is no database available.";
constexpr const char* kCloseFailure = "Failure to close the database file.";

// The engine and the definition arrays use null for absent text, and building a std::string from
// null is undefined.
std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

// The position of the first named entry (field or tag) whose description gives the key, or -1.
template <class Entry, class KeyOf>
int indexByDescription(const std::vector<Entry>& entries, const std::string& key, KeyOf keyOf)
{
    // Entries without a name are skipped, so the closing entry is not found even by a blank
    // description. When two entries share a description, the first one wins.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].getName().empty() && keyOf(entries[i].getDescription()) == key)
            return static_cast<int>(i);
    }
    return -1;
}

// The entry at a 0-based position, or nullptr outside the list.
template <class Entry>
Entry* entryAt(std::vector<Entry>& entries, int index)
{
    // The -1 of a failed search lands here as nullptr, which is why the lookups by description can
    // pass a search result straight on without testing it.
    return index < 0 || index >= static_cast<int>(entries.size()) ? nullptr : &entries[static_cast<std::size_t>(index)];
}

template <class Entry>
const Entry* entryAt(const std::vector<Entry>& entries, int index)
{
    return index < 0 || index >= static_cast<int>(entries.size()) ? nullptr : &entries[static_cast<std::size_t>(index)];
}

} // namespace

void DbfFileManager::setEngineContext(CODE4* context) { g_engineContext = context; }

CODE4* DbfFileManager::getEngineContext() { return g_engineContext; }

DbfFileManager::DbfFileManager() { resetMembers(); }

DbfFileManager::~DbfFileManager()
{
    // Both arrays were allocated by the engine (d4fieldInfo and i4tagInfo), so they go back
    // through the engine's own release call and not through delete.
    if (m_describedFields != nullptr)
        u4freeDefault(m_describedFields);
    if (m_indexTagInfo != nullptr)
        u4freeDefault(m_indexTagInfo);
}

void DbfFileManager::resetMembers()
{
    // The table and navigator pointers are dropped without a close or any other call on them, so
    // this suits only an object that holds no open table, as in the constructor.
    FileNameManager::clear();
    m_table = nullptr;
    mp_navigator = nullptr;
    m_alias.clear();
    m_recordWidth = 0;
    m_appendFlag = 1;
    m_level = 'U';
    m_numTableFields = 0;
    m_numIndexTags = 0;
    m_fieldInfo.clear();
    m_tagInfo.clear();
    m_fields.clear();
    m_tags.clear();
    m_readMode = 0;
}

void DbfFileManager::trace(const std::string& line) { studyLinks().trace(line); }

std::string DbfFileManager::descriptionKey(std::string_view description)
{
    // Both sides of a comparison pass through here, so blanks at the end and letter case do not
    // matter. "Plan id" becomes "PLAN ID" followed by 13 blanks; a text of 25 characters loses its
    // last 5, so descriptions must differ within the first 20.
    std::string key(description.substr(0, kDescriptionWidth));
    key.resize(kDescriptionWidth, ' ');
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

bool DbfFileManager::hasCurrentRecord() const
{
    if (m_table == nullptr)
        return false;
    // The number is checked against the count as well as the two end flags: in a table of 5
    // records, number 6 or 0 is no current record, and an empty table has none at all.
    long count = d4recCountDo(m_table);
    long recNo = d4recNo(m_table);
    return count > 0 && recNo >= 1 && recNo <= count && !d4eof(m_table) && !d4bof(m_table);
}

// ---- Layout ------------------------------------------------------------------------------

void DbfFileManager::defineFields(int count, const DbfFieldDefinition* definitions)
{
    m_fields.clear();
    // From here on open compares the production index with this definition. The flag is set even
    // when the array passed is empty.
    m_layoutDefined = true;
    // A negative count or a missing array gives an empty layout; resize must not see a negative
    // number, which would turn into a huge unsigned one.
    if (count < 0 || definitions == nullptr)
        count = 0;
    m_fields.resize(count);
    for (int i = 0; i < count; ++i) {
        const DbfFieldDefinition& def = definitions[i];
        std::string name = textOf(def.name);
        if (name.empty()) {
            // The object stays in the list although it is blank, so positions in m_fields remain
            // equal to positions in the definition array.
            m_fields[i].resetFields();
            continue;
        }
        m_fields[i].define(name, static_cast<char>(def.type), def.length, def.decimals, textOf(def.description),
                           def.memoTable == 1 ? DbfFieldValue::kMemoTextTable : DbfFieldValue::kMemoText);
    }
    buildFieldInfo();
}

void DbfFileManager::buildFieldInfo()
{
    m_fieldInfo.clear();
    // The list ends at the first field without a name, and named fields after it would not reach
    // the engine. Two named fields and a closing one give three entries: the two fields and the
    // null entry added below.
    for (DbfFieldValue& field : m_fields) {
        if (field.getName().empty())
            break;
        m_fieldInfo.push_back(field.fillFieldInfo());
    }
    // The closing entry, also when the array was passed without one.
    m_fieldInfo.push_back(FIELD4INFO{nullptr, 0, 0, 0, 0});
}

void DbfFileManager::defineTags(int count, const DbfTagDefinition* definitions)
{
    // The tag objects are replaced as a whole, so any engine handles they held are gone; on an
    // open table, bind has to run again before a tag can be selected.
    m_tags.clear();
    m_layoutDefined = true;
    if (count < 0 || definitions == nullptr)
        count = 0;
    for (int i = 0; i < count; ++i) {
        const DbfTagDefinition& def = definitions[i];
        DbfTagInfo tag;
        if (def.name != nullptr && def.name[0] != '\0') {
            tag.setName(def.name);
            tag.setExpression(textOf(def.expression));
            tag.setFilter(textOf(def.filter));
            tag.setUnique(def.unique);
            tag.setDescending(def.descending);
            tag.setDescription(textOf(def.description));
        }
        m_tags.push_back(std::move(tag));
    }
    // The list must end with a blank tag, because its length is counted with that entry. Two named
    // tags passed without a closing one become three objects, and an empty definition becomes one.
    if (m_tags.empty() || !m_tags.back().getName().empty())
        m_tags.emplace_back();
    buildTagInfo();
}

void DbfFileManager::buildTagInfo()
{
    // The engine's entries carry bare text pointers and not copies, so this array is rebuilt each
    // time the tag objects are refilled and once more before a create.
    m_tagInfo.clear();
    for (const DbfTagInfo& tag : m_tags) {
        if (tag.getName().empty())
            break;
        m_tagInfo.push_back(TAG4INFO{tag.getName().c_str(), tag.getExpression().c_str(), tag.getFilter().c_str(),
                                     static_cast<short>(tag.getUnique()),
                                     static_cast<unsigned short>(tag.getDescending())});
    }
    m_tagInfo.push_back(TAG4INFO{nullptr, nullptr, nullptr, 0, 0});
}

// ---- Table life --------------------------------------------------------------------------

int DbfFileManager::create()
{
    CODE4* context = getEngineContext();
    if (context == nullptr) {
        showNotice(kNoDatabase);
        return failWith(kStatusFileError);
    }
    // A table still open is closed first: a close that fails is passed on.
    if (m_table != nullptr)
        if (const int rc = close())
            return rc;
    // Field and tag objects can be changed through getField and getTag after the definition, so
    // the engine arrays are made afresh from their present state.
    buildFieldInfo();
    buildTagInfo();
    // One entry is just the closing one, meaning no tags; the engine then gets nullptr in place of
    // an empty list.
    const TAG4INFO* tags = m_tagInfo.size() > 1 ? m_tagInfo.data() : nullptr;
    m_indexDamaged = false;
    m_table = nullptr;
    static_cast<void>(writeChecked(getPath(), [&]() {
        // Cleared so that a code left by an earlier operation is not taken for the reason this
        // create failed.
        context->errorCode = 0;
        m_table = d4create(context, getPath().c_str(), m_fieldInfo.data(), tags);
        return m_table ? 0 : context->errorCode;
    }));
    // The result of the checked write was dropped above because a failed create leaves m_table
    // null, and bind turns that into the notice and the error status.
    int rc = bind();
    bindExtraFields();
    if (rc == 0 && mp_navigator != nullptr) {
        mp_navigator->setListValid(0);
        // The navigator starts on the first record; an empty table has none.
        static_cast<void>(mp_navigator->top());
    }
    return rc;
}

int DbfFileManager::open()
{
    CODE4* context = getEngineContext();
    if (context == nullptr) {
        showNotice(kNoDatabase);
        m_table = nullptr;
        return failWith(kStatusFileError);
    }
    // A table still open is closed first: a close that fails is passed on.
    if (m_table != nullptr)
        if (const int rc = close())
            return rc;
    // The engine's code of a failed open tells an index that is missing or unreadable.
    const int earlierCode = context->errorCode;
    // The code must be zero before the call, or an index error left from earlier would mark this
    // table's index as damaged.
    context->errorCode = 0;
    m_table = d4open(context, getPath().c_str());
    m_indexDamaged = m_table == nullptr && context->errorCode == e4index;
    // After a successful open the earlier code is put back, so an error still pending in the
    // shared context is not lost. After a failure the new code stays for the caller to see.
    if (m_table != nullptr)
        context->errorCode = earlierCode;
    // The answer can be ignored because a mismatch closes the table and leaves m_table null, which
    // bind then reports as a failed open. Layouts read from a file have no definition to compare
    // with.
    if (m_table != nullptr && m_layoutDefined)
        static_cast<void>(indexMatchesDefinition());
    int rc = bind();
    bindExtraFields();
    if (rc == 0 && mp_navigator != nullptr) {
        mp_navigator->setListValid(0);
        // The navigator starts on the first record; an empty table has none.
        static_cast<void>(mp_navigator->top());
    }
    return rc;
}

bool DbfFileManager::indexMatchesDefinition()
{
    // An index of another table, or one whose tags are not the definition's, would order, seek
    // and refuse duplicates by keys this table does not have: the table is not used with it.
    const TAG4INFO* differs = nullptr;
    if (d4indexMatches(m_table, getTagInfo(), &differs) == 0)
        return true;
    // The name of the differing tag is noted when the engine supplies one; otherwise the note
    // carries an empty name.
    noteIndexDamaged(getPath(), differs != nullptr ? textOf(differs->name) : std::string());
    trace("The production index of the table does not match its definition: " + getPath());
    // Only read: the close writes nothing.
    static_cast<void>(d4close(m_table));
    m_table = nullptr;
    m_indexDamaged = true;
    return false;
}

int DbfFileManager::close()
{
    if (m_table == nullptr) {
        // A second close of a closed table is quiet; a table that never opened is a failure.
        if (m_everOpened)
            return 0;
        showNotice(kCloseFailure);
        return failWith(kStatusFileError);
    }
    if (getEngineContext() == nullptr) {
        showNotice(kCloseFailure);
        return failWith(kStatusFileError);
    }
    DATA4* table = m_table;
    int rc = writeChecked(getPath(), [table]() { return d4close(table); });
    // Forgotten even when the engine reported a failure, so the handle is not used again. The
    // failure is therefore returned once: the next close finds no table and answers 0.
    m_table = nullptr;
    // The handles belong to the table just closed. Setting them to null makes the reads skip these
    // fields and lets getFieldHandle answer nullptr until the next bind.
    for (DbfFieldValue& field : m_fields)
        field.setHandle(nullptr);
    for (DbfTagInfo& tag : m_tags)
        tag.setTag(nullptr);
    if (mp_navigator != nullptr)
        mp_navigator->setListValid(0);
    // A refused write is noted by the table's name with the system's reason (writeChecked); who
    // closes the study tells it, once for every table.
    if (rc != 0)
        return failWith(kStatusFileError);
    return 0;
}

int DbfFileManager::bind()
{
    if (m_table == nullptr || getEngineContext() == nullptr) {
        showNotice(kNoDatabase);
        return failWith(kStatusFileError);
    }
    // From now on a close without an open table counts as a harmless second close and answers 0.
    m_everOpened = true;
    const char* alias = d4alias(m_table);
    // The alias is cut to at most 511 characters.
    m_alias = textOf(alias).substr(0, 511);
    m_recordWidth = static_cast<int>(d4recWidth(m_table));
    // Fields and tags are tied to the table by name, and the closing entries are passed over.
    // Without this step their handles stay those of the previous close, namely null.
    for (DbfFieldValue& field : m_fields) {
        if (!field.getName().empty())
            field.bind(m_table);
    }
    for (DbfTagInfo& tag : m_tags) {
        if (!tag.getName().empty())
            tag.bindTag(m_table);
    }
    m_numTableFields = d4numFields(m_table);
    return 0;
}

// ---- Fields and tags ---------------------------------------------------------------------

int DbfFileManager::findFieldByDescription(std::string_view description) const
{
    return indexByDescription(m_fields, descriptionKey(description), &DbfFileManager::descriptionKey);
}

FIELD4* DbfFileManager::getFieldHandleByDescription(std::string_view description) const
{
    return getFieldHandle(findFieldByDescription(description));
}

DbfFieldValue* DbfFileManager::getField(int index) { return entryAt(m_fields, index); }

FIELD4* DbfFileManager::getFieldHandle(int index) const
{
    const DbfFieldValue* field = entryAt(m_fields, index);
    return field ? field->getHandle() : nullptr;
}

const FIELD4INFO* DbfFileManager::getFieldInfoEntry(int number) const
{
    // The closing entry counts as inside the array: with two fields, numbers 1 and 2 give the
    // fields, 3 gives the entry with a null name, and 4 gives nullptr.
    if (number < 1 || number > static_cast<int>(m_fieldInfo.size()))
        return nullptr;
    return &m_fieldInfo[number - 1];
}

int DbfFileManager::findTagByDescription(std::string_view description) const
{
    return indexByDescription(m_tags, descriptionKey(description), &DbfFileManager::descriptionKey);
}

TAG4* DbfFileManager::getTagByDescription(std::string_view description) const
{
    return getTagHandle(findTagByDescription(description));
}

DbfTagInfo* DbfFileManager::getTag(int index) { return entryAt(m_tags, index); }

TAG4* DbfFileManager::getTagHandle(int index) const
{
    const DbfTagInfo* tag = entryAt(m_tags, index);
    return tag ? tag->getTag() : nullptr;
}

int DbfFileManager::selectTagByIndex(int index)
{
    // The three refusals are kept apart by status: a position outside the list, a closed table,
    // and a tag without a handle. The closing tag passes the first test but is never bound, so it
    // has to be caught by the last.
    if (index < 0 || index >= getNumTags())
        return failWith(kStatusBadIndex);
    if (m_table == nullptr)
        return failWith(kStatusFileError);
    TAG4* tag = m_tags[index].getTag();
    if (tag == nullptr)
        return failWith(kStatusTagNotOpen);
    // The engine's order is changed first and the navigator follows with the same position. The
    // navigator's answer does not alter the result, since the table is already in the requested
    // order.
    d4tagSelect(m_table, tag);
    // The navigator takes the same tag, checked above.
    if (mp_navigator != nullptr)
        static_cast<void>(mp_navigator->selectTag(index));
    return 0;
}

int DbfFileManager::selectTagByDescription(std::string_view description)
{
    int index = findTagByDescription(description);
    if (index < 0)
        return failWith(kStatusBadIndex);
    return selectTagByIndex(index);
}

// ---- Records -----------------------------------------------------------------------------

int DbfFileManager::readRecord()
{
    // A read that has nothing to read must not hand back the field values of another record.
    if (m_table == nullptr)
        return failWith(kStatusFileError);
    if (!hasCurrentRecord())
        return failWith(kStatusNoCurrentRecord);
    if (mp_navigator != nullptr)
        mp_navigator->currentRecordNo();
    // A memo that cannot be read sets the failure but does not end the loop, so the remaining
    // fields are still filled and each unreadable memo gets its own note.
    int rc = 0;
    for (DbfFieldValue& field : m_fields) {
        if (field.getName().empty() || field.getHandle() == nullptr)
            continue;
        int kind = field.getMemoKind();
        // Memos of raw numbers are left out here and fetched by readMemoTables, so after this call
        // their field objects do not yet hold this record's grids. Fields of other types are read
        // whatever their memo kind is.
        if (field.getType() != 'M' || kind == DbfFieldValue::kMemoText || kind == DbfFieldValue::kMemoTextTable) {
            field.readFromRecord();
            if (field.readFailed())
                rc = memoNotReadable(field);
        }
    }
    return rc;
}

int DbfFileManager::memoNotReadable(const DbfFieldValue& field)
{
    noteMemoNotReadable(getPath(), field.getName(), d4recNo(m_table));
    return failWith(kStatusFileError);
}

int DbfFileManager::readRecordWithMode(int mode)
{
    // The mode applies to this one read; the former one is put back whether the read succeeded or
    // failed.
    int saved = m_readMode;
    m_readMode = mode;
    int rc = readRecord();
    m_readMode = saved;
    return rc;
}

int DbfFileManager::readMemoTables()
{
    // This is the second half of a full read and takes only the raw number memos. It does not look
    // for a current record itself, so the table must already be positioned, normally by a
    // successful readRecord.
    int rc = 0;
    for (DbfFieldValue& field : m_fields) {
        if (field.getName().empty() || field.getHandle() == nullptr || field.getType() != 'M')
            continue;
        int kind = field.getMemoKind();
        if (kind == DbfFieldValue::kMemoRawDoubles || kind == DbfFieldValue::kMemoRawSingles ||
            kind == DbfFieldValue::kMemoRawInts) {
            field.readFromRecord();
            if (field.readFailed())
                rc = memoNotReadable(field);
        }
    }
    return rc;
}

int DbfFileManager::refuseUnstorable()
{
    for (const DbfFieldValue& field : m_fields) {
        // Filled by isStorable with the value it rejects, for use in the notice. The search stops
        // at the first such field, so one notice is shown for each refused record.
        double offending = 0.0;
        if (field.getName().empty() || field.isStorable(offending))
            continue;
        refuseValue(field.getName(), offending);
        return failWith(kStatusInvalidArgument);
    }
    return 0;
}

void DbfFileManager::refuseValue(std::string_view fieldName, double value) const
{
    std::string name(fieldName);
    // Blanks that pad the name at its end would otherwise stand inside the sentence of the notice.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    showNotice("Your program has given the value " + numconv::general(value, 15) + " for the field " + name + " of " +
               tableFilePath(getPath()) + ", which is not finite or does not fit the field; the record was not written.");
}

void DbfFileManager::sizeMemoTable(int rowCountField, int memoField, int columns)
{
    DbfFieldValue* count = getField(rowCountField);
    DbfFieldValue* memo = getField(memoField);
    if (count == nullptr || memo == nullptr)
        return;
    // The count comes from the field object and not from the stored record, so it must be set or
    // read before this call. Position lookups that fail leave the memo as it was.
    int rows = count->getInt();
    // A grid with rows needs at least one column. With 12 rows and 3 columns the size becomes 12 *
    // 3 * 8 = 288; with 12 rows and 0 columns it becomes 96; a count of 0 or less gives size 0 and
    // leaves the columns as passed.
    if (rows > 0 && columns < 1)
        columns = 1;
    if (rows < 0)
        rows = 0;
    memo->setRows(rows);
    memo->setColumns(columns);
    memo->setByteSize(rows * columns * 8);
}

int DbfFileManager::writeRecord(int append)
{
    if (m_table == nullptr)
        return failWith(kStatusFileError);
    // Every value is checked before the first is written: a refused one leaves the record whole.
    if (const int rc = refuseUnstorable())
        return rc;
    // A rewrite needs a record to land on, so a call with append 0 still adds a record when there
    // is no current one, as in an empty table.
    bool appending = append != 0 || !hasCurrentRecord();
    if (appending && writeChecked(getPath(), [this]() { return d4appendStart(m_table, 0); }) != r4success)
        return failWith(kStatusFileError);
    // The first error is the one returned. Later fields are still written to the record buffer,
    // but an append is completed only when every field succeeded.
    int rc = 0;
    for (DbfFieldValue& field : m_fields) {
        if (field.getName().empty())
            continue;
        int fieldRc = field.writeToRecord();
        if (fieldRc != 0 && rc == 0)
            rc = fieldRc;
    }
    if (appending) {
        if (rc == 0 && writeChecked(getPath(), [this]() { return d4append(m_table); }) != r4success)
            rc = kStatusFileError;
        // This covers a field that failed as well as an append the engine refused, for example
        // over a duplicate key; in both cases the started record must be left before returning.
        if (rc != 0) {
            abandonAppend();
            return failWith(rc);
        }
        // The navigator follows the engine onto the record just added; the record is added
        // whether or not the navigator can show it.
        if (mp_navigator != nullptr) {
            int recNo = static_cast<int>(d4recNo(m_table));
            static_cast<void>(mp_navigator->positionAt(recNo));
        }
    } else if (rc == 0 && writeChecked(getPath(), [this]() { return d4flush(m_table); }) != r4success) {
        // The rewrite is written back at once, so that a refusal (a key a unique tag already
        // holds) reaches the caller; the engine has kept the stored record.
        rc = kStatusFileError;
    }
    refreshRecordCount();
    return rc == 0 ? 0 : failWith(rc);
}

void DbfFileManager::returnTo(DATA4* table, TAG4* tag, long recordNo)
{
    // The order is restored before the record. A remembered number outside the table, such as 0,
    // or 6 in a table of 5, is not gone to, since the engine would treat that as an error.
    d4tagSelect(table, tag);
    if (recordNo >= 1 && recordNo <= d4recCountDo(table))
        static_cast<void>(d4go(table, recordNo));
}

void DbfFileManager::abandonAppend()
{
    // Nothing was added: go back to a real record so that no later write lands on the
    // abandoned buffer.
    if (mp_navigator != nullptr)
        mp_navigator->goToRecord(mp_navigator->getCurrentRecord());
    refreshRecordCount();
}

int DbfFileManager::assignFieldsToRecord()
{
    if (m_table == nullptr)
        return failWith(kStatusFileError);
    // Checked up front for the same reason as in writeRecord: no field of the record is changed
    // when one value has to be refused.
    if (const int refused = refuseUnstorable())
        return refused;
    // The values go only into the engine's buffer for the current record. Nothing is appended or
    // flushed here, so the caller follows with writeBackCurrent, flush or an append of its own.
    int rc = 0;
    for (DbfFieldValue& field : m_fields) {
        FIELD4* handle = field.getHandle();
        if (field.getName().empty() || handle == nullptr)
            continue;
        int fieldRc = 0;
        switch (field.getType()) {
        case 'N':
            // A numeric field without decimals is assigned as a whole number, any other one as a
            // double.
            fieldRc = field.getDecimals() == 0 ? f4assignLong(handle, field.getInt())
                                               : f4assignDouble(handle, field.getDouble());
            break;
        case 'L':
            fieldRc = f4assignChar(handle, field.getLogical());
            break;
        case 'F':
        case 'D':
            fieldRc = f4assignDouble(handle, field.getDouble());
            break;
        case 'M':
        case 'C':
            // Character and memo fields share the one call. Because the text is passed as a C
            // string, it ends at its first null character.
            fieldRc = f4memoAssign(handle, field.getText().c_str());
            break;
        default:
            break;
        }
        // Only negative engine codes count as failures. A type not listed above keeps 0 and is
        // passed over without an error.
        if (fieldRc < 0 && rc == 0)
            rc = kStatusFileError;
    }
    return rc == 0 ? 0 : failWith(rc);
}

void DbfFileManager::resetFieldValues()
{
    for (DbfFieldValue& field : m_fields)
        field.resetValue();
}

int DbfFileManager::deleteRecord(int& recordNo)
{
    if (m_table == nullptr)
        return failWith(kStatusFileError);
    // The navigator's own status is handed on as it is; without a navigator every failed move
    // becomes 1. Nothing has been marked yet, so a record that cannot be reached leaves the table
    // unchanged.
    int rc = mp_navigator ? mp_navigator->positionAt(recordNo) : (d4go(m_table, recordNo) == 0 ? 0 : 1);
    if (rc != 0)
        return failWith(rc);
    d4delete(m_table);
    if (mp_navigator != nullptr)
        mp_navigator->setListValid(0);
    // The mark is the delete: written here, where a refusal is told (and the engine takes the
    // mark back), not inside the pack.
    if (const int written = writeBackCurrent())
        return written;
    // Packing renumbers the records: once record 3 of 5 is gone, the former record 4 is number 3.
    // Numbers remembered from before the delete no longer hold, and the position is taken anew
    // below.
    packAfterDelete();
    int first = -1;
    // An empty table has no first record to go to: recordNo is then -1.
    static_cast<void>(this->first(first));
    recordNo = first;
    refreshRecordCount();
    return 0;
}

void DbfFileManager::packAfterDelete()
{
    if (m_table == nullptr)
        return;
    // Which of the two steps was refused makes no difference here; either way the delete stands
    // and the same warning is traced.
    bool packRefused = false;
    int systemError = 0;
    if (compact(packRefused, systemError) != 0)
        trace("Warning: " + tableFilePath(getPath()) + " was not compacted after a delete (" +
              systemReason(systemError) + "): the records deleted stay in the file, marked deleted, until its "
              "next pack.");
}

int DbfFileManager::deleteCurrent()
{
    // The number is a local copy, so the caller does not learn which record became current and has
    // to ask for it.
    int recordNo = refreshCurrentRecordNo();
    return deleteRecord(recordNo);
}

int DbfFileManager::markCurrentDeleted()
{
    if (!hasCurrentRecord())
        return failWith(kStatusNoCurrentRecord);
    // Only the mark is set. Neither the write nor the pack happens here, so a caller can mark
    // several records, write each back with writeBackCurrent, and pack once at the end.
    d4delete(m_table);
    if (mp_navigator != nullptr)
        mp_navigator->setListValid(0);
    return 0;
}

int DbfFileManager::writeBackCurrent()
{
    if (m_table == nullptr || d4recNo(m_table) < 1)
        return failWith(kStatusFileError);
    // Going to the record it is on writes the record back first.
    const long recordNo = d4recNo(m_table);
    if (writeChecked(getPath(), [&]() { return d4go(m_table, recordNo); }) != 0)
        return failWith(kStatusFileError);
    return 0;
}

// The answer is 1 or -1 and never 0, so it must be compared and not tested as a truth value. A
// closed table or an unknown description also gives -1.
int DbfFileManager::hasRecordWithValue(int value, std::string_view description)
{
    FIELD4* handle = getFieldHandleByDescription(description);
    if (m_table == nullptr || handle == nullptr)
        return -1;
    // The walk moves the table's current record, so its number is kept and restored afterwards;
    // the selected tag does not change during the walk.
    int remembered = static_cast<int>(d4recNo(m_table));
    int found = -1;
    int rc = d4top(m_table);
    while (rc == r4success && !d4eof(m_table)) {
        // Records marked deleted stay in the file until a pack and must not count as matches. The
        // handle reads from whichever record the table stands on, so it needs no refresh after
        // each skip.
        if (!d4deleted(m_table) && f4long(handle) == value) {
            found = 1;
            break;
        }
        rc = d4skip(m_table, 1);
    }
    returnTo(m_table, d4tagSelected(m_table), remembered);
    return found;
}

int DbfFileManager::pack()
{
    // A closed table has nothing to pack and counts as success, unlike in flush, which fails
    // without a table.
    if (m_table == nullptr)
        return 0;
    bool packRefused = false;
    int systemError = 0;
    const int rc = compact(packRefused, systemError);
    // A refused memo compression brings the same error status as a refused pack but not this line
    // in the trace.
    if (packRefused)
        trace("\nError, failure to pack the database. rcPack = " + std::to_string(rc));
    return rc == 0 ? 0 : failWith(kStatusFileError);
}

int DbfFileManager::compact(bool& packRefused, int& systemError)
{
    trace("Pack the database, file: " + getPath());
    // errno keeps its old value until something sets it, so it is cleared to make the reason
    // reported below belong to these steps.
    errno = 0;
    int rc = writeChecked(getPath(), [this]() { return d4pack(m_table); });
    packRefused = rc != 0;
    // The memo file is compressed only after a successful pack; otherwise the pack's own code is
    // returned.
    if (rc == 0)
        rc = writeChecked(getPath(), [this]() { return d4memoCompress(m_table); });
    // Taken before the unlock, which may itself change errno.
    systemError = errno;
    d4unlock(m_table);
    // The list is invalidated after a refusal too, since a pack that succeeded before a failed
    // memo compression has already renumbered the records.
    if (mp_navigator != nullptr)
        mp_navigator->setListValid(0);
    return rc;
}

int DbfFileManager::flush()
{
    // A closed table and a refused write give the same status here. flushTable below hands on the
    // engine's own code instead, with e4parm for a closed table.
    if (m_table == nullptr || writeChecked(getPath(), [this]() { return d4flush(m_table); }) != 0)
        return failWith(kStatusFileError);
    return 0;
}

int DbfFileManager::flushTable()
{
    return m_table ? writeChecked(getPath(), [this]() { return d4flush(m_table); }) : e4parm;
}

// ---- Navigation --------------------------------------------------------------------------

int DbfFileManager::savePosition() { return mp_navigator != nullptr ? mp_navigator->savePosition() : 0; }

int DbfFileManager::restorePosition() { return mp_navigator != nullptr ? mp_navigator->restorePosition() : 0; }

int DbfFileManager::first(int& recordNo)
{
    // Set before the move so that a call without a navigator does not leave the caller with the
    // number of some earlier record.
    recordNo = -1;
    return mp_navigator ? mp_navigator->first(recordNo) : 1;
}

int DbfFileManager::goFirst()
{
    // The call goes through the virtual first, so a derived class that overrides it changes this
    // method as well. goLast, goNext and goPrevious work the same way.
    int recordNo = -1;
    return first(recordNo);
}

int DbfFileManager::last(int& recordNo)
{
    recordNo = -1;
    return mp_navigator ? mp_navigator->last(recordNo) : 1;
}

int DbfFileManager::goLast()
{
    int recordNo = -1;
    return last(recordNo);
}

int DbfFileManager::next(int /*listPosition*/, int& recordNo)
{
    recordNo = -1;
    // The list position passed in is ignored, as in previous. Without a navigator this answers the
    // status for an empty navigation, while the other three moves answer 1, so a loop has to stop
    // on any nonzero result.
    return mp_navigator ? mp_navigator->next(recordNo) : kStatusNavigationEmpty;
}

int DbfFileManager::goNext()
{
    int recordNo = -1;
    return next(0, recordNo);
}

int DbfFileManager::previous(int /*listPosition*/, int& recordNo)
{
    recordNo = -1;
    return mp_navigator ? mp_navigator->previous(recordNo) : 1;
}

int DbfFileManager::goPrevious()
{
    int recordNo = -1;
    return previous(0, recordNo);
}

int DbfFileManager::positionAt(int recordNo)
{
    if (mp_navigator != nullptr)
        return mp_navigator->positionAt(recordNo);
    if (m_table == nullptr)
        return 1;
    // The number is compared after the move as well, so success means the table really stands on
    // the requested record.
    return d4go(m_table, recordNo) == r4success && d4recNo(m_table) == recordNo ? 0 : 1;
}

int DbfFileManager::refreshCurrentRecordNo()
{
    if (mp_navigator != nullptr)
        return mp_navigator->currentRecordNo();
    // Here -1 stands for no table, while the count below answers 0 for one.
    return m_table ? static_cast<int>(d4recNo(m_table)) : -1;
}

int DbfFileManager::refreshRecordCount()
{
    if (mp_navigator != nullptr)
        return mp_navigator->recordCount();
    // The engine counts the records in the file, including those marked deleted and not yet packed
    // away.
    return m_table ? static_cast<int>(d4recCountDo(m_table)) : 0;
}

int DbfFileManager::countRecords() { return refreshRecordCount(); }

int DbfFileManager::buildNavigatorList(int force) { return mp_navigator ? mp_navigator->buildList(force) : 0; }

// ---- Tables whose layout no class defines ------------------------------------------------

const FIELD4INFO* DbfFileManager::openAndDescribe()
{
    // The layout is learned from the file itself, replacing whatever fields were defined before.
    // The array returned remains the property of this object: it is released by the next call or
    // by the destructor, so callers must neither free nor keep it.
    CODE4* context = getEngineContext();
    if (context == nullptr) {
        showNotice(kNoDatabase);
        return nullptr;
    }
    // A table still open is closed first; one that does not close is not described.
    if (m_table != nullptr && close() != 0)
        return nullptr;
    m_table = d4open(context, getPath().c_str());
    if (m_table == nullptr)
        return nullptr;
    m_everOpened = true;
    // There is no definition any more, so a later open of this object does not compare the index.
    m_layoutDefined = false;
    if (m_describedFields != nullptr)
        u4freeDefault(m_describedFields);
    m_describedFields = d4fieldInfo(m_table);
    int numFields = d4numFields(m_table);
    if (m_describedFields == nullptr || numFields < 1)
        return nullptr;

    m_fields.clear();
    // One object more than the table has fields: a table of 4 gets 5, and the blank last one is
    // the closing entry at which buildFieldInfo stops.
    m_fields.resize(numFields + 1);
    for (int i = 0; i < numFields; ++i) {
        // The engine numbers fields from 1 while both arrays start at 0.
        FIELD4* handle = d4fieldJ(m_table, static_cast<short>(i + 1));
        const FIELD4INFO& info = m_describedFields[i];
        // All fields share this description, so a search for it finds only the first; these fields
        // are reached by position. Their memo kind is one that neither readRecord nor
        // readMemoTables picks, so memo contents are not loaded.
        m_fields[i].define(textOf(info.name), static_cast<char>(info.type), info.len, info.dec, "UNKNOWN",
                           DbfFieldValue::kMemoDescribed);
        m_fields[i].setHandle(handle);
        m_fields[i].setFieldNumber(i + 1);
    }
    buildFieldInfo();
    m_alias = textOf(d4alias(m_table)).substr(0, 511);
    m_recordWidth = static_cast<int>(d4recWidth(m_table));
    m_numTableFields = numFields;
    // On the first record; an empty table has none.
    static_cast<void>(d4top(m_table));

    char line[128];
    trace("DAta File: \t" + getPath() + "\n");
    trace("Alias: \t" + m_alias + " \n\n");
    std::snprintf(line, sizeof line, "Number of Records: \t%7ld \n", d4recCountDo(m_table));
    trace(line);
    std::snprintf(line, sizeof line, "Length of Record: \t%7ld \n", static_cast<long>(m_recordWidth));
    trace(line);
    std::snprintf(line, sizeof line, "Number of Fields: \t%7ld \n", static_cast<long>(numFields));
    trace(line);
    trace("Field Information: \n");
    trace("Field\tName\tType\tLen\tDec \n");
    for (int i = 0; i < numFields; ++i)
        trace(m_fields[i].definitionLine(i));
    return m_describedFields;
}

const TAG4INFO* DbfFileManager::loadTagsFromIndex()
{
    // The table must already be open, through open or openAndDescribe. The returned array is owned
    // by this object in the same way as the field array.
    if (m_table == nullptr)
        return nullptr;
    INDEX4* index = d4index(m_table, nullptr);
    if (index == nullptr)
        return nullptr;
    if (m_indexTagInfo != nullptr)
        u4freeDefault(m_indexTagInfo);
    m_indexTagInfo = i4tagInfo(index);
    if (m_indexTagInfo == nullptr)
        return nullptr;
    m_layoutDefined = false;
    int count = 0;
    // The count stops at the first empty name and at 99 tags at most, which leaves room for the
    // closing entry within kMaxIndexTags.
    while (count < kMaxIndexTags - 1 && m_indexTagInfo[count].name != nullptr && m_indexTagInfo[count].name[0] != '\0')
        ++count;
    // The closing entry is included, so an index with 2 tags gives 3 here and 3 tag objects.
    m_numIndexTags = count + 1;
    m_tags.clear();
    m_tags.resize(count + 1);
    for (int i = 0; i < count; ++i) {
        const TAG4INFO& info = m_indexTagInfo[i];
        m_tags[i].setName(textOf(info.name));
        m_tags[i].setExpression(textOf(info.expression));
        m_tags[i].setFilter(textOf(info.filter));
        m_tags[i].setUnique(info.unique);
        m_tags[i].setDescending(info.descending);
        // The index holds no descriptions, so these tags are selected by position with
        // selectTagByIndex.
        m_tags[i].setDescription("");
        // Bound at once, because the table is already open and bind is not run again after this.
        // The name has to be set first, since bind skips tags without one.
        m_tags[i].bindTag(m_table);
    }
    // The engine array is remade from the new tag objects, as its former entries described the
    // tags just discarded.
    buildTagInfo();
    return m_indexTagInfo;
}
