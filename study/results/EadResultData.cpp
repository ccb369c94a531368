/*
 * Defines the table of stored results and turns its records into EADResult objects and back.
 * Writing goes through resultToRecord, which fills the field objects, to storeRecord, which puts
 * them in the file. Reading has two routes into the same readTables: through the field objects
 * once a record is loaded, or straight from the engine's fields of the current record. Both routes
 * number the fields by their place in kEadFields; bindFields and bindExtraFields tie those numbers
 * to the field list and the open table, and have to run before a read or write.
 */
#include "EadResultData.h"

#include "DamagedFiles.h"
#include "EquivalentResultsStorage.h"
#include "MemoGridText.h"
#include "NextIdMgr.h"
#include "StatusCodes.h"
#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kNotDeleted = ".NOT. DELETED()";
constexpr double kMissingValue = -901.0;

// The fields in table order; their numbers name them below.
const DbfFieldDefinition kEadFields[] = {
    {"ID_EADRES", 'N', 10, 0, 0, "ID                  ", 0},
    {"NAME_EADRS", 'C', 32, 0, 0, "NAME                ", 0},
    {"DESC_EADRS", 'C', 64, 0, 0, "DESC                ", 0},
    {"SORT_KEY", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
    {"ID_YEAR", 'N', 10, 0, 0, "YEAR ID             ", 0},
    {"ID_STREAM", 'N', 10, 0, 0, "STREAM ID           ", 0},
    {"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0},
    {"ZEB_REF", 'N', 4, 0, 0, "NUM REFS            ", 0},
    {"IUNC", 'N', 1, 0, 0, "USE UNCERTAINTY     ", 0},
    {"PTARG", 'F', EadResultData::kEventWidth, EadResultData::kEventDecimals, 0, "TARGET PROBABILITY  ", 0},
    {"FDMTRG", 'F', EadResultData::kResidualWidth, EadResultData::kResidualDecimals, 0, "TARGET DAMAGE FRACT ", 0},
    {"NYEARS", 'N', 6, 0, 0, "EQUIVALENT REC LEN  ", 0},
    {"DRATE", 'F', 10, 3, 0, "DISCOUNT RATE       ", 0},
    {"ISTICS", 'N', 6, 0, 0, "STATS INTERVAL      ", 0},
    {"NSTICS", 'N', 6, 0, 0, "STATS NUM INTERVALS ", 0},
    {"NCALC", 'N', 6, 0, 0, "CALC EAD NUM ORD    ", 0},
    {"NFR", 'N', 6, 0, 0, "AVG FUNC NUM ORD    ", 0},
    {"STARG", 'F', 10, 3, 0, "TARGET STAGE        ", 0},
    {"PARGMN", 'F', 10, 5, 0, "TARGET AEP MEAN     ", 0},
    {"PARGMD", 'F', 10, 5, 0, "TARGET AEP MEDIAN   ", 0},
    {"NEVENT", 'N', 6, 0, 0, "PP EVENT NUM EVENTS ", 0},
    {"NEVSTP", 'N', 6, 0, 0, "PP CONDNE NUM STAGES", 0},
    {"NRISK", 'N', 6, 0, 0, "LT RISK NUM PERIODS ", 0},
    {"NCAT", 'N', 6, 0, 0, "NUM CATEGORIES      ", 0},
    {"NETBL", 'N', 6, 0, 0, "EAD DISTRIB NUM PTS ", 0},
    {"SIMSTATTBL", 'M', 10, 0, 0, "STATS TABLE         ", 1},
    {"EADCUM_TBL", 'M', 10, 0, 0, "CALC EAD CUM TABLE  ", 1},
    {"SIMAVG_TBL", 'M', 10, 0, 0, "AVG FUNC TABLE      ", 1},
    {"PPNONEXTAR", 'M', 10, 0, 0, "PP EVENT TABLE TARG ", 1},
    {"PPNONEXTBL", 'M', 10, 0, 0, "PP EVENT TABLE      ", 1},
    {"LTRISK_TBL", 'M', 10, 0, 0, "LONG TERM RISK TABLE", 1},
    {"SIMEAD_TBL", 'M', 10, 0, 0, "EAD BY CAT TABLE    ", 1},
    {"EADDISTTBL", 'M', 10, 0, 0, "EAD DISTRIB TABLE   ", 1},
    {"EADDISXTBL", 'M', 10, 0, 0, "EAD DISTRIB EX TABLE", 1},
    {"AEPDISXTBL", 'M', 10, 0, 0, "AEP DISTRIB EX TABLE", 1},
    {"AEPDISSTBL", 'M', 10, 0, 0, "AEP DIST STD TABLE  ", 1},
    {"VERDATEMTH", 'C', 180, 0, 0, "VERSION DATE METHOD ", 0},
    {"EADWOUNTBL", 'M', 10, 0, 0, "EAD WO UNCERT BY CAT", 1},
    {"PROBDAMTBL", 'M', 10, 0, 0, "PROB DAMG WO UNCERT ", 1},
    {"", 0, 0, 0, 0, nullptr, 0},
};
// Counts the closing empty entry as well: 46 fields, numbered 0 to 45, and the end mark make 47.
constexpr int kEadFieldEntries = static_cast<int>(sizeof kEadFields / sizeof kEadFields[0]);
static_assert(kEadFieldEntries == 47);

// STR pads a number to a fixed width, so that text keys sort as numbers do. In IDSORT_T class 1
// and id 42 give "1" followed by 42 right-aligned in ten places: records sort by class first, then
// by id.
const DbfTagDefinition kEadTags[] = {
    {"ID_TAG", "STR(ID_EADRES,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NAME_EADRS)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(SORT_KEY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_EADRES,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NAME_EADRS)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"PLAN_ID", "ID_PLAN", kNotDeleted, 0, 0, "PLAN ID             "},
    {"YEAR_ID", "ID_YEAR", kNotDeleted, 0, 0, "YEAR ID             "},
    {"STREAM_ID", "ID_STREAM", kNotDeleted, 0, 0, "STREAM ID           "},
    {"ID_IMPAREA", "ID_IMPAREA", kNotDeleted, 0, 0, "REACH ID            "},
    {"DATE_T", "DATE", kNotDeleted, 0, 0, "DATE                "},
    {"VALIDITY_T", "FL_VALID", kNotDeleted, 0, 0, "VALIDITY            "},
    {"GLOBAL_ERR", "IUNC", kNotDeleted, 0, 0, "USES UNCERTAINTY    "},
    {"", "", "", 0, 0, ""},
};
constexpr int kEadTagEntries = static_cast<int>(sizeof kEadTags / sizeof kEadTags[0]);
static_assert(kEadTagEntries == 14);

// Positions in kEadFields, from IUNC at 15 on; the earlier columns are reached by plain numbers,
// such as 10 to 13 for the ids. A field added to or moved in the array needs the same change here,
// or values go to the wrong column.
enum F : int {
    kIunc = 15, kPtarg, kFdmtrg, kNyears, kDrate, kIstics, kNstics, kNcalc, kNfr, kStarg, kPargmn, kPargmd,
    kNevent, kNevstp, kNrisk, kNcat, kNetbl, kStatsTable, kCumTable, kAverageTable, kEventTargetTable, kEventTable,
    kRiskTable, kByCategoryTable, kDistributionTable, kEadHistogramTable, kAepHistogramTable, kAepDistributionTable,
    kVersionLabel, kWithoutByCategoryTable, kWithoutFunctionTable,
};
// Catches an enumerator too many or too few, but not two that have changed places.
static_assert(kWithoutFunctionTable == 45);

// A table of numbers as read: rows, columns and the values column after column.
struct Grid {
    int rows = 0;
    int columns = 0;
    // Row r of column c is entry c * rows + r: with 3 rows, row 1 of column 2 is entry 7.
    std::vector<double> values;

    // Column c (rows values; zeros for a column the grid lacks).
    std::vector<double> column(int c) const
    {
        std::vector<double> out(static_cast<std::size_t>(rows), 0.0);
        // The zeros are a full column long, so a setter given a row count and this pointer does
        // not run past the data when a stored table has too few columns.
        if (c < 0 || c >= columns) return out;
        // Relies on values holding at least rows * columns entries; both getGrid methods return an
        // empty grid otherwise.
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(c) * rows, rows, out.begin());
        return out;
    }
    // Columns first .. first + count - 1, one after the other.
    std::vector<double> block(int first, int count) const
    {
        std::vector<double> out;
        for (int c = first; c < first + count; ++c) {
            const std::vector<double> one = column(c);
            out.insert(out.end(), one.begin(), one.end());
        }
        return out;
    }
};

// Whole numbers kept as doubles in a grid, rounded as they were written.
std::vector<int> wholeNumbers(const std::vector<double>& values, double nudge)
{
    // The nudge takes up small errors before floor: 6.995 with 0.01 gives floor(7.005), which is
    // 7, where plain floor would give 6. With 0.5 it rounds to the nearest whole number.
    std::vector<int> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<int>(std::floor(values[i] + nudge));
    return out;
}

std::vector<double> asDoubles(const std::vector<int>& values) { return {values.begin(), values.end()}; }

// The first n entries of a table, -901 where it holds fewer.
std::vector<double> firstOf(const std::vector<double>& values, int n, double missing = kMissingValue)
{
    // A negative n counts as 0, and entries beyond n are cut off. The values 1 and 2 with n = 4
    // give 1, 2, -901, -901.
    std::vector<double> out(static_cast<std::size_t>(std::max(n, 0)), missing);
    std::copy_n(values.begin(), std::min(values.size(), out.size()), out.begin());
    return out;
}

// Where a record's values come from: the field objects after a read, or the engine directly.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // Field numbers are positions in kEadFields. In both sources an absent field reads as 0, empty
    // text or an empty grid, so readTables needs no checks of its own for missing columns.
    virtual int getInt(int field) = 0;
    virtual double getDouble(int field) = 0;
    virtual std::string getText(int field) = 0;
    virtual Grid getGrid(int field) = 0;
};

// Sees only what the last record read put in the table's field objects, so the record has to be
// loaded first.
class FieldValueSource : public RecordSource {
public:
    FieldValueSource(EadResultData& table) : m_table(table) {}
    int getInt(int field) override
    {
        const DbfFieldValue* value = m_table.getField(m_table.getFieldIndex(field));
        return value ? value->getInt() : 0;
    }
    double getDouble(int field) override
    {
        const DbfFieldValue* value = m_table.getField(m_table.getFieldIndex(field));
        return value ? value->getDouble() : 0.0;
    }
    std::string getText(int field) override
    {
        const DbfFieldValue* value = m_table.getField(m_table.getFieldIndex(field));
        return value ? value->getText() : std::string();
    }
    Grid getGrid(int field) override
    {
        Grid grid;
        DbfFieldValue* value = m_table.getField(m_table.getFieldIndex(field));
        if (!value) return grid;
        grid.rows = value->getRows();
        grid.columns = value->getColumns();
        grid.values = value->getGridColumnMajor();
        // A grid whose values do not fill its stated shape is dropped whole, because Grid::column
        // copies by that shape. Multiplying as size_t keeps a large product from overflowing int.
        if (grid.rows <= 0 || grid.columns <= 0 ||
            grid.values.size() < static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns))
            return Grid{};
        return grid;
    }

private:
    EadResultData& m_table;
};

// Reads the record the engine's table stands at, without loading the field objects. The handles
// are indexed by field number and not owned; a null one stands for a column that is not there.
class EngineSource : public RecordSource {
public:
    explicit EngineSource(FIELD4* const* handles) : m_handles(handles) {}
    int getInt(int field) override { return m_handles[field] ? static_cast<int>(f4long(m_handles[field])) : 0; }
    double getDouble(int field) override { return m_handles[field] ? f4double(m_handles[field]) : 0.0; }
    std::string getText(int field) override { return m_handles[field] ? f4str(m_handles[field]) : std::string(); }
    Grid getGrid(int field) override
    {
        Grid grid;
        if (!m_handles[field]) return grid;
        const char* memo = f4memoPtr(m_handles[field]);
        // Reading goes on with an empty grid; only the first such field is remembered, and
        // readDirect turns it into a failure at the end.
        if (!memo) {
            if (m_unreadable < 0) m_unreadable = field;
            return grid;
        }
        MemoGridText text;
        grid.values = text.parse(std::string_view(memo, f4memoLen(m_handles[field])), grid.rows, grid.columns);
        if (grid.rows <= 0 || grid.columns <= 0 ||
            grid.values.size() < static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns))
            return Grid{};
        return grid;
    }

    // The first field whose memo lies outside the memo file, or -1.
    int unreadableField() const { return m_unreadable; }

private:
    FIELD4* const* m_handles;
    int m_unreadable = -1;
};

// The expected annual damage of each damage category the record lists (its "EAD BY CAT TABLE").
int readCategoryTable(RecordSource& source, EADResult& result)
{
    // The stored table ends with a total row that the category count leaves out: 3 categories have
    // 4 rows, and min(3, 4) drops the total. A table with fewer rows limits the count instead.
    const int categoryCount = source.getInt(kNcat);
    Grid g = source.getGrid(kByCategoryTable);
    if (g.rows <= 0 || categoryCount <= 0) return 0;
    const int n = std::min(categoryCount, g.rows);
    const std::vector<int> ids = wholeNumbers(g.column(0), 0.01);
    return result.setEadByCategoryTable(n, ids.data(), g.column(1).data());
}

// The tables of a result from a record (after the list and key columns).
int readTables(RecordSource& source, EADResult& result)
{
    // Holds the first failure; a table that is refused does not keep the later ones from being
    // read.
    int rc = 0;
    auto keep = [&rc](int code) {
        if (rc == 0) rc = code;
    };
    result.setRunParameters(source.getInt(kIunc), source.getDouble(kPtarg), source.getDouble(kFdmtrg));
    result.setTargetStageResults(source.getDouble(kStarg), source.getDouble(kPargmn), source.getDouble(kPargmd));
    std::string label = source.getText(kVersionLabel);
    trimTrailingBlanks(label);
    result.setVersionLabel(label);
    const int interval = source.getInt(kIstics);
    result.setStatsInterval(interval);

    // An empty grid is passed over, so the result keeps the state it had before; the tables below
    // follow the same rule. The columns are temporaries, and their pointers are good only until
    // the setter returns.
    if (Grid g = source.getGrid(kStatsTable); g.rows > 0)
        keep(result.setStatsTable(interval, g.rows, g.column(0).data(), g.column(1).data(), g.column(2).data()));
    if (Grid g = source.getGrid(kCumTable); g.rows > 0) {
        const std::vector<int> integers = wholeNumbers(g.column(1), 0.01);
        keep(result.setCumulativeEadTable(g.rows, g.column(0).data(), integers.data(), g.column(2).data()));
    }
    if (Grid g = source.getGrid(kAverageTable); g.rows > 0) {
        // Four function columns, the categories, then the total (recomputed).
        const int categories = std::max(g.columns - 5, 0);
        // With 3 categories the table has 4 + 3 + 1 = 8 columns; 8 - 5 gives 3, and the block
        // covers columns 4 to 6, without the total in column 7.
        const std::vector<double> damage = g.block(4, categories);
        keep(result.setAverageFunctionTable(g.rows, g.column(0).data(), g.column(1).data(), g.column(2).data(),
                                            g.column(3).data(), categories, damage.empty() ? nullptr : damage.data()));
    }
    if (Grid g = source.getGrid(kEventTargetTable); g.rows > 0)
        keep(result.setTargetEventTable(g.rows, g.column(0).data(), g.column(1).data()));
    if (Grid g = source.getGrid(kEventTable); g.rows > 0) {
        // Column 0 serves all events and each further column belongs to one event, so 6 columns
        // give 5 events.
        const std::vector<double> values = g.block(1, g.columns - 1);
        keep(result.setEventTable(g.columns - 1, g.rows, g.column(0).data(), values.empty() ? nullptr : values.data()));
    }
    if (Grid g = source.getGrid(kRiskTable); g.rows > 0)
        keep(result.setLongTermRiskTable(g.rows, g.column(0).data(), g.column(1).data()));
    keep(readCategoryTable(source, result));
    if (Grid g = source.getGrid(kDistributionTable); g.rows > 0)
        keep(result.setEadDistributionTable(g.rows, g.column(0).data(), g.column(1).data()));
    if (Grid g = source.getGrid(kEadHistogramTable); g.rows > 0) {
        // The stored order is value, hits, frequency, complement, while the setter takes the hits
        // before the values. The complements in column 3 are not read back.
        const std::vector<int> hits = wholeNumbers(g.column(1), 0.5);
        keep(result.setEadDistributionEx(0, g.rows, hits.data(), g.column(0).data(), g.column(2).data()));
    }
    if (Grid g = source.getGrid(kAepHistogramTable); g.rows > 0) {
        const std::vector<int> hits = wholeNumbers(g.column(1), 0.5);
        keep(result.setAepDistributionEx(0, g.rows, hits.data(), g.column(0).data(), g.column(2).data()));
    }
    if (Grid g = source.getGrid(kAepDistributionTable); g.rows > 0)
        keep(result.setSimulationTable(g.rows, g.column(0).data(), g.column(1).data()));
    // Unlike in readCategoryTable every row is taken, a total row too if there is one;
    // resultToRecord writes the rows back without adding another.
    if (Grid g = source.getGrid(kWithoutByCategoryTable); g.rows > 0) {
        const std::vector<int> ids = wholeNumbers(g.column(0), 0.01);
        keep(result.setCategoryIds(g.rows, ids.data(), g.column(1).data()));
    }
    if (Grid g = source.getGrid(kWithoutFunctionTable); g.rows > 0) {
        // Three function columns and no total at the end: 7 columns give 4 columns of damage,
        // numbers 3 to 6.
        const int categories = std::max(g.columns - 3, 0);
        const std::vector<double> damage = g.block(3, categories);
        keep(result.setMatrixTables(categories, g.rows, g.column(0).data(), g.column(1).data(), g.column(2).data(),
                                    damage.empty() ? nullptr : damage.data()));
    }
    return rc;
}

} // namespace

EadResultData::EadResultData()
{
    std::fill(std::begin(m_index), std::end(m_index), -1);
    setFileName(kTableName);
    setStudyIdCounter(NextIdCounter::Ead);
    EadResultData::defineStructure();
    EadResultData::bindFields();
    setLevel('R');
    // Looked up a second time because setLevel ran in between, so the indexes match the field list
    // as that call leaves it.
    EadResultData::bindFields();
}

// Ties each count field to the table whose rows it counts. The extra 1 is the total row of a table
// by category: 3 categories go with 4 rows.
void EadResultData::defineStructure()
{
    defineFields(kEadFieldEntries, kEadFields);
    defineTags(kEadTagEntries, kEadTags);
    // The tables by category hold a row for each and the total; a result converted from an older
    // study has none without uncertainty. The other tables have rows by more than one count, or
    // not always.
    defineCountedGrids({{"STATS NUM INTERVALS", "STATS TABLE"},
                        {"CALC EAD NUM ORD", "CALC EAD CUM TABLE"},
                        {"AVG FUNC NUM ORD", "AVG FUNC TABLE"},
                        {"LT RISK NUM PERIODS", "LONG TERM RISK TABLE"},
                        {"EAD DISTRIB NUM PTS", "EAD DISTRIB TABLE"},
                        {"NUM CATEGORIES", "EAD BY CAT TABLE", 1},
                        {"NUM CATEGORIES", "EAD WO UNCERT BY CAT", 1, true}});
}

// The lookup goes by description, so the numbers of kEadFields stay usable when the field list has
// another order.
void EadResultData::bindFields()
{
    DbfFileZbDataLookManager::bindFields();
    for (int i = 0; i < kFieldCount; ++i) m_index[i] = findFieldByDescription(kEadFields[i].description);
}

// The handles belong to the open table and have to be fetched again when it is opened anew. With
// no table they all become null, and EngineSource then reads zeros and empty grids.
void EadResultData::bindExtraFields()
{
    DbfFileZbDataLookManager::bindExtraFields();
    for (int i = 0; i < kFieldCount; ++i) mh_field[i] = m_table ? d4field(m_table, kEadFields[i].name) : nullptr;
}

// The equivalent results are handled even when the update of the results failed, so one failure
// does not hold back the other table. The first failing code is returned.
int EadResultData::invalidateAll()
{
    int rc = DbfFileZbDataLookManager::invalidateAll();
    if (mp_equivalents && mp_equivalents->isOpen()) {
        const int equivalentRc = mp_equivalents->invalidateAll();
        if (rc == 0) rc = equivalentRc;
    }
    return rc;
}

int EadResultData::invalidateByReach(int reachId)
{
    int rc = DbfFileZbDataLookManager::invalidateByReach(reachId);
    if (mp_equivalents && mp_equivalents->isOpen()) {
        const int equivalentRc = mp_equivalents->invalidateByReach(reachId);
        if (rc == 0) rc = equivalentRc;
    }
    return rc;
}

int EadResultData::resultToRecord(EADResult& result, TargetEvents targetEvents)
{
    std::string name = result.getName();
    trimBlanks(name);
    // The new id is set before lookObjectToRecord, so that the record is filled from the object
    // with its final id.
    if (name.empty()) result.setId(newId());
    // Returned only at the end: the other fields are filled all the same, but the callers do not
    // store the record on a failure.
    const int rc = lookObjectToRecord(result);

    auto setInt = [this](int field, int value) {
        if (DbfFieldValue* f = getField(m_index[field])) f->setInt(value);
    };
    auto setDouble = [this](int field, double value) {
        if (DbfFieldValue* f = getField(m_index[field])) f->setDouble(value);
    };
    // A grid from its columns, each rows long; no rows give an empty memo.
    auto setGrid = [this](int field, int rows, const std::vector<std::vector<double>>& columns) {
        DbfFieldValue* f = getField(m_index[field]);
        if (!f) return;
        if (rows <= 0 || columns.empty()) {
            // Written even without rows, so that the field object does not keep the grid of an
            // earlier result.
            f->setGridByColumns(nullptr, 0, 0);
            return;
        }
        std::vector<double> byColumns;
        byColumns.reserve(static_cast<std::size_t>(rows) * columns.size());
        for (const std::vector<double>& column : columns) {
            // Bringing each column to exactly rows entries keeps the next ones in place: with 3
            // rows, a first column of 2 values gets -901 as its third, and the second column still
            // starts at entry 3.
            const std::vector<double> one = firstOf(column, rows);
            byColumns.insert(byColumns.end(), one.begin(), one.end());
        }
        f->setGridByColumns(byColumns.data(), rows, static_cast<int>(columns.size()));
    };
    // Consecutive columns of rows values each, from a table held column after column.
    auto columnsOf = [](const std::vector<double>& values, int rows, int count) {
        std::vector<std::vector<double>> out;
        for (int c = 0; c < count; ++c) {
            // Cells past the end of values stay -901: with 2 rows, 3 columns and 5 values, row 1
            // of column 2 would be entry 5 and is missing.
            std::vector<double> column(static_cast<std::size_t>(std::max(rows, 0)), kMissingValue);
            for (int r = 0; r < rows; ++r) {
                const std::size_t at = static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) + r;
                if (at < values.size()) column[static_cast<std::size_t>(r)] = values[at];
            }
            out.push_back(std::move(column));
        }
        return out;
    };

    if (DbfFieldValue* f = getField(m_index[kVersionLabel])) f->setText(result.getVersionLabel());
    setInt(kIunc, result.getUseUncertainty());
    setDouble(kPtarg, result.getTargetProbability());
    setDouble(kFdmtrg, result.getTargetDamageFraction());
    setInt(kNyears, result.getEquivalentRecordLength());
    setDouble(kDrate, result.getDiscountRate());
    setInt(kIstics, result.getStatsInterval());
    // The counts come from the same getters that give the grids their rows, which keeps the pairs
    // of defineStructure in step.
    setInt(kNstics, result.getStatsCount());
    setInt(kNcalc, result.getCalcCount());
    setInt(kNfr, result.getAverageCount());
    setDouble(kStarg, result.getTargetStage());
    setDouble(kPargmn, result.getTargetAepMean());
    setDouble(kPargmd, result.getTargetAepMedian());
    setInt(kNevent, result.getEventCount());
    setInt(kNevstp, result.getConditionalCount());
    setInt(kNrisk, result.getRiskCount());
    setInt(kNcat, result.getCategoryCount());
    setInt(kNetbl, result.getDistributionCount());

    setGrid(kStatsTable, result.getStatsCount(),
            {result.statsMean(), result.statsStandardDeviation(), result.statsSkew()});
    setGrid(kCumTable, result.getCalcCount(),
            {result.calcProbabilities(), asDoubles(result.calcIntegers()), result.cumulativeEad()});
    {
        const int rows = result.getAverageCount();
        std::vector<std::vector<double>> columns = {result.averageProbability(), result.averageFlow(),
                                                    result.averageRegulatedFlow(), result.averageStage()};
        for (auto& column : columnsOf(result.averageDamage(), rows, result.getAverageCategoryCount() + 1))
            columns.push_back(std::move(column));
        setGrid(kAverageTable, rows, columns);
    }
    // The event table needs both events and conditional stages. With 8 events and no stages it is
    // written empty, and so is the target table unless the caller passes TargetEvents::withEvents;
    // the event count field still holds 8.
    const bool withEvents = result.getEventCount() >= 1 && result.getConditionalCount() >= 1;
    const bool withTargetEvents = withEvents || targetEvents == TargetEvents::withEvents;
    setGrid(kEventTargetTable, withTargetEvents ? result.getEventCount() : 0,
            {result.eventProbabilities(), result.probNotExceeded()});
    {
        // One row for each calculation ordinate, not for each event: 20 ordinates and 5 events
        // make 20 rows by 6 columns.
        const int rows = withEvents ? result.getCalcCount() : 0;
        std::vector<std::vector<double>> columns = {result.calcComplements()};
        for (auto& column : columnsOf(result.conditionalValues(), rows, result.getEventCount()))
            columns.push_back(std::move(column));
        setGrid(kEventTable, rows, columns);
    }
    setGrid(kRiskTable, result.getRiskCount(), {result.riskYears(), result.riskProbabilities()});
    {
        const int n = result.getCategoryCount();
        std::vector<double> ids = result.categoryIdsAsDoubles();
        std::vector<double> values = result.categoryValues();
        if (n > 0) {
            ids = firstOf(ids, n + 1);
            // Absent values become 0 here and not -901, since they go into the total.
            values = firstOf(values, n + 1, 0.0);
            // The last row is the total and carries id -1: damages of 100, 250 and 50 give a
            // fourth row with -1 and 400.
            ids.back() = -1.0;
            double total = 0.0;
            for (int i = 0; i < n; ++i) total += values[static_cast<std::size_t>(i)];
            values.back() = total;
        }
        setGrid(kByCategoryTable, n >= 1 ? n + 1 : 0, {ids, values});
    }
    setGrid(kDistributionTable, result.getDistributionCount(), {result.distributionA(), result.distributionB()});
    setGrid(kEadHistogramTable, result.getEadHistogramCount(),
            {result.eadHistogramValues(), asDoubles(result.eadHistogramHits()), result.eadHistogramFrequencies(),
             result.eadHistogramComplements()});
    setGrid(kAepHistogramTable, result.getAepHistogramCount(),
            {result.aepHistogramValues(), asDoubles(result.aepHistogramHits()), result.aepHistogramFrequencies(),
             result.aepHistogramComplements()});
    setGrid(kAepDistributionTable, result.getAepDistributionCount(),
            {result.aepDistributionValues(), result.aepDistributionProbabilities(),
             result.aepDistributionComplements()});
    setGrid(kWithoutByCategoryTable, result.getWithoutUncertaintyCount(),
            {result.withoutIdsAsDoubles(), result.withoutEad()});
    {
        // Needs both rows and damage columns; if either is absent the memo is written empty, and
        // the probability, flow and stage columns are not stored alone.
        const int rows = result.getMatrixRows() >= 1 && result.getMatrixCount() >= 1 ? result.getMatrixRows() : 0;
        std::vector<std::vector<double>> columns = {result.matrixProbability(), result.matrixFlow(),
                                                    result.matrixStage()};
        for (auto& column : columnsOf(result.matrixDamage(), rows, result.getMatrixCount()))
            columns.push_back(std::move(column));
        setGrid(kWithoutFunctionTable, rows, columns);
    }
    return rc;
}

// Clearing first matters when a result object is used again: tables absent from this record would
// otherwise remain from the last one. The tables are read even if the list columns fail, and the
// code of that earlier failure is returned.
int EadResultData::recordToResult(EADResult& result)
{
    result.clear();
    const int rc = recordToLookObject(result);
    FieldValueSource source(*this);
    const int tablesRc = readTables(source, result);
    return rc != 0 ? rc : tablesRc;
}

int EadResultData::readResultAt(int recordNo, EADResult& result)
{
    if (const int rc = positionAt(recordNo)) return failWith(rc);
    // Loads the field objects, which are all that recordToResult sees, so it cannot be left out or
    // moved after the conversion.
    if (const int rc = readRecordWithMode(5)) return failWith(rc);
    return failWith(recordToResult(result));
}

int EadResultData::readResultAtCurrent(EADResult& result) { return readResultAt(currentRecordNo(), result); }

int EadResultData::readResultDirect(EADResult& result) { return readDirect(result, true); }

int EadResultData::readCurrencyDirect(EADResult& result) { return readDirect(result, false); }

// Takes no record number, so the table must already stand at the wanted record. result may be
// partly filled when a code other than 0 is returned.
int EadResultData::readDirect(EADResult& result, bool everyTable)
{
    result.clear();
    if (!m_table) return failWith(kStatusFileError);
    if (const int rc = readObjectDirect(result); rc != 0) return rc;
    EngineSource source(mh_field);
    int ids[5] = {-1, -1, -1, -1, -1};
    // Fields 10 to 13 are the plan, year, stream and reach ids. The record has no category column,
    // so the fifth id stays -1.
    for (int i = 0; i < 4; ++i) ids[i] = source.getInt(10 + i);
    result.setLookupIds(ids[0], ids[1], ids[2], ids[3], -1);
    result.setNumRefs(source.getInt(14));
    // Tested by handle and not read through source, so a missing column leaves the flag alone
    // where source would give 0.
    if (mh_field[7]) result.setValidity(static_cast<int>(f4long(mh_field[7])));
    if (mh_field[8]) result.setOutOfDate(static_cast<int>(f4long(mh_field[8])));
    if (everyTable) {
        readTables(source, result);
    } else {
        // The table by category is the only one parsed here; the others stay empty, so an object
        // read this way is not a full result to store again.
        result.setRunParameters(source.getInt(kIunc), source.getDouble(kPtarg), source.getDouble(kFdmtrg));
        static_cast<void>(readCategoryTable(source, result));
    }
    result.setFixedParameters(source.getInt(kNyears), source.getDouble(kDrate));
    // One check covers the memos read on either path. The handle used below is not null, since a
    // field is noted only after its handle was tested.
    if (const int field = source.unreadableField(); field >= 0) {
        noteMemoNotReadable(getPath(), f4name(mh_field[field]), d4recNo(m_table));
        return failWith(kStatusFileError);
    }
    return 0;
}

int EadResultData::appendResult(EADResult& result) { return appendResultKeepingDate(result, 0); }

int EadResultData::appendResultKeepingDate(EADResult& result, int keep)
{
    // Date and validity are copied before prepareLookObjectForWrite, so that nothing done there
    // can alter what a caller with keep set wants stored.
    const std::string date = result.getDate();
    const int validity = result.getValidity();
    // Cleared first, so that a flag left by an earlier store plays no part in preparing this one.
    setAppendFlag(0);
    int decision = 0;
    int rc = prepareLookObjectForWrite(result, decision);
    setAppendFlag(decision);
    // Has to come between preparing and resultToRecord: any later, the record's fields would
    // already be filled with the other date and validity.
    if (keep != 0) {
        // The stored date is taken back as it was read.
        static_cast<void>(result.ZbObjectData::setDate(date));
        result.setValidity(validity);
    }
    if (rc == 0) rc = resultToRecord(result);
    if (rc == 0) rc = storeRecord(decision);
    // A decision of 1 drops the list even when the store failed, so it is built afresh and not
    // trusted to match the table.
    if (decision == 1) invalidateList();
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

// resolveObjectAt settles through decision whether the record is written over or one is appended.
// A failure in it or in resultToRecord returns before storeRecord, so the stored record stays as
// it was.
int EadResultData::replaceResultAt(int recordNo, EADResult& result)
{
    int decision = 0;
    if (const int rc = resolveObjectAt(recordNo, result, decision)) return failWith(rc);
    // Stamped before resultToRecord fills the fields, so that the record carries the new date.
    result.stampDate();
    if (const int rc = resultToRecord(result)) return failWith(rc);
    setAppendFlag(decision);
    if (decision == 1) invalidateList();
    return failWith(storeRecord(decision));
}
