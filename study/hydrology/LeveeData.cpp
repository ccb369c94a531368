/*
 * Defines the database table that stores levees and moves a levee between its record and the Levee
 * object. Each levee table is kept as a row count in a numeric field and its columns in a memo
 * field; the errors of log-normal and triangular wave heights have a memo of their own. The
 * structure must be defined before the fields are bound, because binding looks up each field by
 * its description and keeps the index that reading and writing then use. Reading and writing must
 * agree on the order of the columns in each memo.
 */
#include "LeveeData.h"

#include "MemoGridColumns.h"

#include <algorithm>
#include <vector>

namespace {

// Used as the filter of each tag, so deleted records stay out of every index.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// The descriptions are more than labels: bindFields and defineCountedGrids look fields up by them,
// so a changed description must be changed there too. The widths set limits: a row count has 4
// digits, so at most 9999, and the top of levee has 10 characters with 3 decimals. An entry with
// an empty name closes the list.
const DbfFieldDefinition kFields[] = {
    {"ID_LEVEE", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_LEVEE", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_LEVEE", 'C', 64, 0, 0, "DESC                ", 0},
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
    {"NUM_REF", 'N', 4, 0, 0, "NUM REFS            ", 0},
    {"EL_TOP", 'F', 10, 3, 0, "ELEV TOP OF LEVEE   ", 0},
    {"NUORD_GEO", 'N', 4, 0, 0, "GEOTECH NROWS       ", 0},
    {"NUORD_EXIN", 'N', 4, 0, 0, "INTEXT NROWS        ", 0},
    {"NUORD_WAVE", 'N', 4, 0, 0, "WAVEHT NROWS        ", 0},
    {"PDF_WAVE", 'N', 1, 0, 0, "WAVEHT ERROR TYPE   ", 0},
    {"NUORD_SHAP", 'N', 4, 0, 0, "WSHAPE NROWS        ", 0},
    {"NUORD_INT", 'N', 4, 0, 0, "WINTEXT NROWS       ", 0},
    {"FU_GEOTECH", 'M', 10, 0, 0, "TABLE GEOTECH       ", 1},
    {"FU_EXTINT", 'M', 10, 0, 0, "TABLE INTEXT        ", 1},
    {"FU_WAVE", 'M', 10, 0, 0, "TABLE WAVE HEIGHT   ", 1},
    {"FU_SHAPE", 'M', 10, 0, 0, "TABLE WAVE SHAPE    ", 1},
    {"FU_INT", 'M', 10, 0, 0, "TABLE WAVE INTEXT   ", 1},
    // Log-normal deviation, low and high of each wave-height row (error types 2 and 3).
    {"FU_WAVEERR", 'M', 10, 0, 0, "TABLE WAVE ERRORS   ", 1},
    {"", 0, 0, 0, 0, "", 0},
};

// STR pads a number on the left to a fixed width, so text order is number order: 9 comes before
// 10, which unpadded text would reverse. In the two combined tags SORT_CLASS comes first, so
// records are ordered by class and only within a class by ID or name. UPPER makes the name order
// ignore case.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_LEVEE,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_LEVEE)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(SORT_KEY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_LEVEE,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_LEVEE)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"PLAN_ID", "ID_PLAN", kNotDeleted, 0, 0, "PLAN ID             "},
    {"YEAR_ID", "ID_YEAR", kNotDeleted, 0, 0, "YEAR ID             "},
    {"STREAM_ID", "ID_STREAM", kNotDeleted, 0, 0, "STREAM ID           "},
    {"REACH_ID", "ID_IMPAREA", kNotDeleted, 0, 0, "REACH ID            "},
    {"EL_TOP_LEV", "EL_TOP", kNotDeleted, 0, 0, "TOP OF LEVEE        "},
    {"NROW_GEO", "NUORD_GEO", kNotDeleted, 0, 0, "NUM ROW GEOTECH     "},
    {"NROW_INTEX", "NUORD_EXIN", kNotDeleted, 0, 0, "NUM ROW INT/EXT     "},
    {"NROWWAVEHT", "NUORD_WAVE", kNotDeleted, 0, 0, "NUM ROW WAVE HEIGHT "},
    {"NROWSHAPE", "NUORD_SHAP", kNotDeleted, 0, 0, "NUM ROW SHAPE FAC   "},
    {"NROWWAVEIE", "NUORD_INT", kNotDeleted, 0, 0, "NUM ROW WAVE INT/EXT"},
    {"", "", "", 0, 0, ""},
};

// Both counts include the empty closing entry: 29 for 28 fields, and 17 for 16 tags.
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
constexpr int kTagCount = static_cast<int>(sizeof kTags / sizeof kTags[0]);

}  // namespace

// The class is named in both calls because virtual calls in a constructor do not reach a derived
// class; a derived class with its own fields has to define and bind them itself.
LeveeData::LeveeData()
{
    setFileName(kTableName);
    setLevel('R');
    LeveeData::defineStructure();
    LeveeData::bindFields();
}

void LeveeData::defineStructure()
{
    defineFields(kFieldCount, kFields);
    defineTags(kTagCount, kTags);
    // The wave errors have rows only with some error types of the wave heights.
    defineCountedGrids({{"GEOTECH NROWS", "TABLE GEOTECH"},
                        {"INTEXT NROWS", "TABLE INTEXT"},
                        {"WAVEHT NROWS", "TABLE WAVE HEIGHT"},
                        {"WSHAPE NROWS", "TABLE WAVE SHAPE"},
                        {"WINTEXT NROWS", "TABLE WAVE INTEXT"}});
}

// The base binds the common fields first. The indexes kept here hold only for the structure just
// defined, so a new structure needs a new binding.
void LeveeData::bindFields()
{
    DbfFileZbDataLookManager::bindFields();
    m_topField = findFieldByDescription("ELEV TOP OF LEVEE");
    m_geoRowsField = findFieldByDescription("GEOTECH NROWS");
    m_intExtRowsField = findFieldByDescription("INTEXT NROWS");
    m_waveRowsField = findFieldByDescription("WAVEHT NROWS");
    m_waveTypeField = findFieldByDescription("WAVEHT ERROR TYPE");
    m_shapeRowsField = findFieldByDescription("WSHAPE NROWS");
    m_waveIntExtRowsField = findFieldByDescription("WINTEXT NROWS");
    m_geoTableField = findFieldByDescription("TABLE GEOTECH");
    m_intExtTableField = findFieldByDescription("TABLE INTEXT");
    m_waveTableField = findFieldByDescription("TABLE WAVE HEIGHT");
    m_shapeTableField = findFieldByDescription("TABLE WAVE SHAPE");
    m_waveIntExtTableField = findFieldByDescription("TABLE WAVE INTEXT");
    // Tables made before this field existed do not have it; their levees keep the normal
    // deviations only.
    m_waveErrorTableField = findFieldByDescription("TABLE WAVE ERRORS");
}

// Gives null when the wave errors have no column. Both callers pass that null straight on, so
// readGridColumns and writeGridColumns have to accept it.
DbfFieldValue* LeveeData::waveErrorField()
{
    // Only a table that has the column: the field object of a missing column would hand back
    // the values of the last levee written.
    if (m_waveErrorTableField < 0 || !getFieldHandleByDescription("TABLE WAVE ERRORS")) return nullptr;
    return getField(m_waveErrorTableField);
}

// Fills the levee in three steps: empty all tables, size them from the count fields, then size and
// fill them from the memos. The status returned is that of the common fields alone; the tables are
// filled whatever it is.
int LeveeData::recordToObject(Levee& levee)
{
    // A stored value the object does not take (an unset type, a count out of range) leaves the
    // object's own: the record is read either way.
    const int rc = DbfFileZbDataLookManager::recordToLookObject(levee);
    auto intOf = [this](int index) {
        DbfFieldValue* f = getField(index);
        return f ? f->getInt() : 0;
    };
    DbfFieldValue* top = getField(m_topField);
    levee.setTopOfLevee(top ? top->getDouble() : Levee::kUnset);

    // The record alone fills the tables, also in a levee that held others before.
    static_cast<void>(levee.setGeotechRowCount(0));
    // Going through 0 matters because setting the same count keeps the old values: a levee that
    // held 5 rows, read from a record that also says 5 but has an empty memo, would otherwise keep
    // the earlier levee's numbers.
    static_cast<void>(levee.setInteriorExteriorRowCount(0));
    static_cast<void>(levee.setWaveHeightRowCount(0, 0));
    static_cast<void>(levee.setWaveShapeRowCount(0));
    static_cast<void>(levee.setWaveInteriorExteriorRowCount(0));

    const int waveType = intOf(m_waveTypeField);
    // A negative count would be refused with 27, so it is raised to 0 first.
    static_cast<void>(levee.setGeotechRowCount(std::max(intOf(m_geoRowsField), 0)));
    static_cast<void>(levee.setInteriorExteriorRowCount(std::max(intOf(m_intExtRowsField), 0)));
    static_cast<void>(levee.setWaveHeightRowCount(std::max(intOf(m_waveRowsField), 0), waveType));
    static_cast<void>(levee.setWaveShapeRowCount(std::max(intOf(m_shapeRowsField), 0)));
    static_cast<void>(levee.setWaveInteriorExteriorRowCount(std::max(intOf(m_waveIntExtRowsField), 0)));

    // The memo's own row count wins over the count field: a field of 5 with a memo of 4 rows gives
    // 4 rows. Without memo rows the count from the field stays. The count must be set before the
    // columns, since a column setter copies as many values as the column then holds.
    const MemoGridColumns geo = readGridColumns(getField(m_geoTableField), 2);
    if (geo.rows > 0) {
        static_cast<void>(levee.setGeotechRowCount(geo.rows));
        levee.setGeotechElevationColumn(geo.column(0));
        levee.setGeotechProbabilityColumn(geo.column(1));
    }
    const MemoGridColumns intExt = readGridColumns(getField(m_intExtTableField), 2);
    if (intExt.rows > 0) {
        static_cast<void>(levee.setInteriorExteriorRowCount(intExt.rows));
        levee.setExteriorColumn(intExt.column(0));
        levee.setInteriorColumn(intExt.column(1));
    }
    const MemoGridColumns wave = readGridColumns(getField(m_waveTableField), 3);
    // Unlike the two tables above, the wave tables take the memo's count even when it is 0, so a
    // count field of 3 with an empty memo leaves no rows.
    static_cast<void>(levee.setWaveHeightRowCount(wave.rows, waveType));
    if (wave.rows > 0) {
        levee.setStillwaterColumn(wave.column(0));
        levee.setWaveHeightColumn(wave.column(1));
        // A table without an error type is written with two columns only, so the third may not be
        // there.
        if (wave.columns > 2) levee.setWaveNormalColumn(wave.column(2));
        const MemoGridColumns errors = readGridColumns(waveErrorField(), 3);
        // The setters copy one value per wave-height row, so the error memo must have exactly as
        // many rows; otherwise it is passed over. All three columns are offered whatever the error
        // type, and a column the levee does not hold is skipped.
        if (errors.rows == wave.rows) {
            levee.setWaveLogNormalColumn(errors.column(0));
            levee.setWaveLowColumn(errors.column(1));
            levee.setWaveHighColumn(errors.column(2));
        }
    }
    const MemoGridColumns shape = readGridColumns(getField(m_shapeTableField), 2);
    static_cast<void>(levee.setWaveShapeRowCount(shape.rows));
    if (shape.rows > 0) {
        levee.setShapeFactorColumn(shape.column(0));
        levee.setOvertoppingFactorColumn(shape.column(1));
    }
    const MemoGridColumns waveIntExt = readGridColumns(getField(m_waveIntExtTableField), 2);
    static_cast<void>(levee.setWaveInteriorExteriorRowCount(waveIntExt.rows));
    if (waveIntExt.rows > 0) {
        levee.setOvertoppingDepthColumn(waveIntExt.column(0));
        levee.setOvertoppingInteriorColumn(waveIntExt.column(1));
    }
    return rc;
}

// The reverse of recordToObject. validateFields runs before anything is copied, so the record
// takes the levee as that call leaves it. The status returned is that of the common fields.
int LeveeData::objectToRecord(Levee& levee)
{
    levee.validateFields();
    const int rc = DbfFileZbDataLookManager::lookObjectToRecord(levee);
    // A field that is not there is passed over without an error.
    auto setInt = [this](int index, int value) {
        if (DbfFieldValue* f = getField(index)) f->setInt(value);
    };
    if (DbfFieldValue* top = getField(m_topField)) top->setDouble(levee.getTopOfLevee());
    setInt(m_geoRowsField, levee.getGeotechRowCount());
    setInt(m_intExtRowsField, levee.getInteriorExteriorRowCount());
    setInt(m_waveRowsField, levee.getWaveHeightRowCount());
    setInt(m_waveTypeField, levee.getWaveHeightErrorType());
    setInt(m_shapeRowsField, levee.getWaveShapeRowCount());
    setInt(m_waveIntExtRowsField, levee.getWaveInteriorExteriorRowCount());

    // Elevation goes first and probability second, the order in which recordToObject takes them
    // back; exterior and interior below follow the same rule.
    writeGridColumns(getField(m_geoTableField), levee.getGeotechRowCount(),
              {levee.getGeotechElevationColumn(), levee.getGeotechProbabilityColumn()});
    writeGridColumns(getField(m_intExtTableField), levee.getInteriorExteriorRowCount(),
              {levee.getExteriorColumn(), levee.getInteriorColumn()});
    const int waveRows = levee.getWaveHeightRowCount();
    const int waveType = levee.getWaveHeightErrorType();
    // The third column holds the normal deviations, so it is written only when there is an error
    // type.
    if (waveType != Levee::kNoError)
        writeGridColumns(getField(m_waveTableField), waveRows,
                  {levee.getStillwaterColumn(), levee.getWaveHeightColumn(), levee.getWaveNormalColumn()});
    else
        writeGridColumns(getField(m_waveTableField), waveRows, {levee.getStillwaterColumn(), levee.getWaveHeightColumn()});
    // For other types the memo is written with 0 rows instead of being left alone, so that errors
    // from an earlier log-normal or triangular table do not stay in the record. The three columns
    // keep fixed places, and the getters give null for one the levee does not hold.
    const bool keepsErrors = waveType == Levee::kLogNormal || waveType == Levee::kTriangular;
    writeGridColumns(waveErrorField(), keepsErrors ? waveRows : 0,
              {levee.getWaveLogNormalColumn(), levee.getWaveLowColumn(), levee.getWaveHighColumn()});
    writeGridColumns(getField(m_shapeTableField), levee.getWaveShapeRowCount(),
              {levee.getShapeFactorColumn(), levee.getOvertoppingFactorColumn()});
    writeGridColumns(getField(m_waveIntExtTableField), levee.getWaveInteriorExteriorRowCount(),
              {levee.getOvertoppingDepthColumn(), levee.getOvertoppingInteriorColumn()});
    return rc;
}
