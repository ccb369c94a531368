/*
 * Moves a stage-discharge function between memory and one dBASE record whose rows sit in a memo
 * grid. The constructor lays out fields, tags and grid, then bindFields turns field descriptions
 * into the indexes both conversions use. Reading sizes the curve from the grid, fills the global
 * error and the columns and derives row errors last; writing validates first and copies the same
 * values back. The order of the six grid columns has to be the same in both directions.
 */
#include "RatingCurveData.h"

#include "MemoGridColumns.h"
#include "StatusCodes.h"

#include <algorithm>
#include <vector>

namespace {

// Filter of every tag below: a record marked deleted drops out of them, so only a walk without a
// tag meets it.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// The description text is what bindFields searches by, so a change here has to be made there too.
// Decimals limit what is kept: the log-normal deviation has seven, so 0.0123456 survives, while
// the other global errors have three and would store 0.012.
const DbfFieldDefinition kFields[] = {
    {"ID_RATING", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_RATING", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_RATING", 'C', 64, 0, 0, "DESC                ", 0},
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
    {"NUORD_RATE", 'N', 4, 0, 0, "NUM ROWS            ", 0},
    {"PDF_RATING", 'N', 1, 0, 0, "UNCERT TYPE         ", 0},
    {"USE_CALC", 'N', 2, 0, 0, "USE GLOBAL          ", 0},
    {"EL_CALC", 'F', 10, 3, 0, "STAGE ERR GLOBAL    ", 0},
    {"SD_CALC", 'F', 10, 3, 0, "ERR STD DEV GLOBAL  ", 0},
    {"LOGSD_CALC", 'F', 12, 7, 0, "ERR STD DEVLOG GLOBL", 0},
    {"ERLO_CALC", 'F', 10, 3, 0, "ERR LO GLOBAL       ", 0},
    {"ERHI_CALC", 'F', 10, 3, 0, "ERR HI GLOBAL       ", 0},
    {"FU_RATING", 'M', 10, 0, 0, "RATING CURVE TABLE  ", 1},
    {"", 0, 0, 0, 0, "", 0},
};

// STR pads a number with blanks on the left, so text order equals number order: id 9 becomes nine
// blanks and a 9 and sorts before id 10. The tags that begin with SORT_CLASS group by class first,
// then order by id or name.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_RATING,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_RATING)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(SORT_KEY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_RATING,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_RATING)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"PLAN_ID", "ID_PLAN", kNotDeleted, 0, 0, "PLAN ID             "},
    {"YEAR_ID", "ID_YEAR", kNotDeleted, 0, 0, "YEAR ID             "},
    {"STREAM_ID", "ID_STREAM", kNotDeleted, 0, 0, "STREAM ID           "},
    {"REACH_ID", "ID_IMPAREA", kNotDeleted, 0, 0, "REACH ID            "},
    {"GLOBAL ERR", "USE_CALC", kNotDeleted, 0, 0, "USES GLOBAL ERROR   "},
    {"", "", "", 0, 0, ""},
};

// Both counts include the blank end row: 24 fields give 25, 11 tags give 12.
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
constexpr int kTagCount = static_cast<int>(sizeof kTags / sizeof kTags[0]);

}  // namespace

RatingCurveData::RatingCurveData()
{
    setFileName(kTableName);
    setLevel('R');
    // Qualified because a virtual call in a constructor does not reach a derived override. The
    // structure comes first, since the binding looks up the fields it defines.
    RatingCurveData::defineStructure();
    RatingCurveData::bindFields();
}

void RatingCurveData::defineStructure()
{
    defineFields(kFieldCount, kFields);
    defineTags(kTagCount, kTags);
    defineCountedGrids({{"NUM ROWS", "RATING CURVE TABLE"}});
}

void RatingCurveData::bindFields()
{
    DbfFileZbDataLookManager::bindFields();
    m_typeField = findFieldByDescription("UNCERT TYPE");
    m_rowsField = findFieldByDescription("NUM ROWS");
    m_useGlobalField = findFieldByDescription("USE GLOBAL");
    m_globalStageField = findFieldByDescription("STAGE ERR GLOBAL");
    m_globalNormalField = findFieldByDescription("ERR STD DEV GLOBAL");
    m_globalLogNormalField = findFieldByDescription("ERR STD DEVLOG GLOBL");
    m_globalLowField = findFieldByDescription("ERR LO GLOBAL");
    m_globalHighField = findFieldByDescription("ERR HI GLOBAL");
    m_tableField = findFieldByDescription("RATING CURVE TABLE");
}

int RatingCurveData::recordToObject(RatingCurve& curve)
{
    // The base's code is held until the end, so the rows are read even when it is not 0; only a
    // failed allocation leaves early.
    const int rc = DbfFileZbDataLookManager::recordToLookObject(curve);
    auto intOf = [this](int index) {
        DbfFieldValue* f = getField(index);
        return f ? f->getInt() : 0;
    };
    auto doubleOf = [this](int index) {
        DbfFieldValue* f = getField(index);
        return f ? f->getDouble() : RatingCurve::kUnset;
    };
    // The row count is taken from the grid itself, not from NUM ROWS, so allocation and columns
    // rest on one source.
    const MemoGridColumns grid = readGridColumns(getField(m_tableField), 6);
    const int rows = grid.rows;
    const int errorType = intOf(m_typeField);
    if (const int allocRc = curve.allocate(rows, errorType)) return failWith(allocRc);

    // Global values not of the stored type read as unset, also into a curve used before.
    curve.setGlobalValues(RatingCurve::kUnset, RatingCurve::kUnset, RatingCurve::kUnset, RatingCurve::kUnset,
                          RatingCurve::kUnset);
    curve.setUseGlobalError(intOf(m_useGlobalField));
    if (curve.getUseGlobalError())
        // A stored value the curve does not take leaves the curve's own: the record is read either way.
        static_cast<void>(curve.setAll(errorType, doubleOf(m_globalStageField), doubleOf(m_globalNormalField),
                     doubleOf(m_globalLogNormalField), doubleOf(m_globalLowField), doubleOf(m_globalHighField)));

    // The columns go in before the global error is applied; the other way round, the stored row
    // errors would overwrite the derived ones.
    if (rows > 0) {
        // Same order as the list written in objectToRecord; changing one side alone would read
        // flows as stages.
        curve.setStageColumn(grid.column(0));
        curve.setFlowColumn(grid.column(1));
        curve.setNormalColumn(grid.column(2));
        curve.setLogNormalColumn(grid.column(3));
        curve.setLowColumn(grid.column(4));
        curve.setHighColumn(grid.column(5));
    }
    // A failed derivation keeps the stored row errors.
    if (curve.getUseGlobalError()) static_cast<void>(curve.applyGlobalError());
    return rc;
}

int RatingCurveData::objectToRecord(RatingCurve& curve)
{
    // Runs before anything is copied, so the record takes the values as they stand after it.
    curve.validateFields();
    const int rc = DbfFileZbDataLookManager::lookObjectToRecord(curve);
    auto setInt = [this](int index, int value) {
        if (DbfFieldValue* f = getField(index)) f->setInt(value);
    };
    auto setDouble = [this](int index, double value) {
        if (DbfFieldValue* f = getField(index)) f->setDouble(value);
    };
    setInt(m_typeField, curve.getErrorType());
    setInt(m_rowsField, curve.getRowCount());
    setInt(m_useGlobalField, curve.getUseGlobalError());
    // The global values are written whether or not the global error is in use; the read takes them
    // up only when the flag is set.
    setDouble(m_globalStageField, curve.getGlobalStage());
    setDouble(m_globalNormalField, curve.getGlobalNormal());
    setDouble(m_globalLogNormalField, curve.getGlobalLogNormal());
    setDouble(m_globalLowField, curve.getGlobalLow());
    setDouble(m_globalHighField, curve.getGlobalHigh());
    int rows = 0;
    const double *stage = nullptr, *flow = nullptr, *normal = nullptr, *logNormal = nullptr, *low = nullptr,
                 *high = nullptr;
    curve.getColumns(rows, stage, flow, normal, logNormal, low, high);
    writeGridColumns(getField(m_tableField), rows, {stage, flow, normal, logNormal, low, high});
    return rc;
}
