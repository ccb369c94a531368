/*
 * Defines the columns and index tags of the frequency-function table and carries one
 * FrequencyFunction to and from one record. Construction names the table, defines its structure
 * and then binds its fields. objectToRecord and recordToObject mirror each other: the base
 * conversion runs first, then the scalar columns, then the three memo grids, with columns found by
 * their description text. On reading, the function type and graph uncertainty type have to be set
 * before the graph grid, because they decide whether that grid is read. The tables are sized by
 * the rows found in the grids, not by the count columns.
 */
#include "FrequencyFunctionData.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Used as the filter of each tag, so records marked as deleted do not appear in any index order.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// The code below finds a column by its description, not its name, so a changed description has to
// be changed in both conversions too, inner spaces included ("Q   2YR" has three). The
// descriptions are padded to 20 characters, while the lookups pass them without the padding. Only
// the three memo columns used as grids end in 1; the META_DATA memo ends in 0. The width includes
// the decimal point: 10 with 2 decimals holds at most 9999999.99.
const DbfFieldDefinition kFields[] = {
    {"ID_PROBFU", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_PROBFU", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_PROBFU", 'C', 64, 0, 0, "DESC                ", 0},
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
    {"NU_REFER", 'N', 4, 0, 0, "NUM REFS            ", 0},
    {"CALC_TYPE", 'N', 1, 0, 0, "TYPE FUNC           ", 0},
    {"DATA_TYPE", 'N', 1, 0, 0, "TYPE DATA           ", 0},
    {"REC_LENGTH", 'N', 4, 0, 0, "YEARS EQUIV LENGTH  ", 0},
    {"LOG_MEAN", 'F', 10, 6, 0, "MEAN LOG            ", 0},
    {"STD_DEV", 'F', 12, 7, 0, "STD DEV             ", 0},
    {"SKEW", 'F', 10, 4, 0, "SKEW                ", 0},
    {"SOURCESTAT", 'N', 1, 0, 0, "SOURCE ANAL MOMENTS ", 0},
    {"Q_01", 'F', 10, 2, 0, "Q 100YR             ", 0},
    {"Q_10", 'F', 10, 2, 0, "Q  10YR             ", 0},
    {"Q_50", 'F', 10, 2, 0, "Q   2YR             ", 0},
    {"NUORDGRAPH", 'N', 4, 0, 0, "GRAPH NROWS         ", 0},
    {"PROBMATHI", 'N', 10, 5, 0, "PROB MATCH HIGH     ", 0},
    {"FU_GRAPH", 'M', 10, 0, 0, "GRAPH TABLE         ", 1},
    {"FF_UNCERTY", 'N', 2, 0, 0, "GRAPH UNCERT TYPE   ", 0},
    {"NUORD_TRAN", 'N', 4, 0, 0, "TRANS NROWS         ", 0},
    {"FU_TRANS", 'M', 10, 0, 0, "TRANS TABLE         ", 1},
    {"PDF_TRANSQ", 'N', 1, 0, 0, "TRANS UNCERT TYPE   ", 0},
    {"NUORD_CALC", 'N', 4, 0, 0, "CALC NROWS          ", 0},
    {"FU_CALCTAB", 'M', 10, 0, 0, "CALC TABLE          ", 1},
    {"", 0, 0, 0, 0, "", 0},
};

// STR right-aligns a number in a fixed width so that text order equals numeric order: with width
// 10, ID 9 sorts before ID 10 because of its extra leading blank. The two combined tags put the
// one-digit sort class in front, so records group by class first and by ID or name within it.
// UPPER makes the name order ignore case.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_PROBFU,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_PROBFU)", kNotDeleted, 20, 0, "NAME                "},
    {"SORT_TAG", "STR(SORT_KEY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_PROBFU,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_PROBFU)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"PLAN_ID", "ID_PLAN", kNotDeleted, 0, 0, "PLAN ID             "},
    {"YEAR_ID", "ID_YEAR", kNotDeleted, 0, 0, "YEAR ID             "},
    {"STREAM_ID", "ID_STREAM", kNotDeleted, 0, 0, "STREAM ID           "},
    {"REACH_ID", "ID_IMPAREA", kNotDeleted, 0, 0, "REACH ID            "},
    {"FUNC TYPE", "CALC_TYPE", kNotDeleted, 0, 0, "FUNCTION TYPE       "},
    {"DATA TYPE", "DATA_TYPE", kNotDeleted, 0, 0, "DATA TYPE           "},
    {"", "", "", 0, 0, ""},
};

// Both counts include the blank closing row: 34 columns give 35, and 11 tags give 12. A row added
// above the blank one is counted without further change.
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
constexpr int kTagCount = static_cast<int>(sizeof kTags / sizeof kTags[0]);

// The grid of a memo field as columns; rows as read.
std::vector<std::vector<double>> gridColumns(DbfFieldValue* field, int& rows)
{
    // Set before the null test, so a missing field reports zero rows together with an empty
    // result.
    rows = 0;
    if (!field) return {};
    int columns = 0;
    field->getGridWithSize(rows, columns);
    std::vector<std::vector<double>> result;
    for (int c = 0; c < columns; ++c) {
        std::vector<double> column = field->getGridColumn(c);
        // Every column gets exactly the reported number of rows, because the callers hand data()
        // and rows to setters without another length check. A column of 3 values in a grid of 5
        // rows gains two values of -901; a negative row count is treated as 0.
        column.resize(static_cast<std::size_t>(std::max(rows, 0)), -901.0);
        result.push_back(std::move(column));
    }
    return result;
}

}  // namespace

FrequencyFunctionData::FrequencyFunctionData()
{
    setFileName(kTableName);
    setLevel('R');
    // Virtual calls in a constructor do not reach a derived class, and the qualified names make
    // that plain. The structure comes first because binding works on the defined columns. A class
    // derived from this one has to run its own definitions itself.
    FrequencyFunctionData::defineStructure();
    FrequencyFunctionData::bindFields();
}

void FrequencyFunctionData::defineStructure()
{
    defineFields(kFieldCount, kFields);
    defineTags(kTagCount, kTags);
    // The graph and transform counts stay with a function that holds no such table.
    defineCountedGrids({{"CALC NROWS", "CALC TABLE"}});
}

// No column position is kept here; the conversions look up each column by description at every
// call.
void FrequencyFunctionData::bindFields()
{
    // The descriptions earlier layouts named for the graph and transform columns are not looked
    // up: the table does not define them and nothing reads them.
    DbfFileZbDataLookManager::bindFields();
}

void FrequencyFunctionData::bindExtraFields() { DbfFileZbDataLookManager::bindExtraFields(); }

// Writes the scalar columns first and then the grids, always replacing a grid, if only with an
// empty one. Only a failure of the base conversion is returned; a column that is not found is
// passed over and the result is still 0.
int FrequencyFunctionData::objectToRecord(FrequencyFunction& function)
{
    // A nonzero code stops here, before any of the columns below is touched.
    if (const int rc = DbfFileZbDataLookManager::lookObjectToRecord(function)) return rc;
    auto setInt = [this](std::string_view description, int value) {
        if (DbfFieldValue* f = getField(field(description))) f->setInt(value);
    };
    auto setDouble = [this](std::string_view description, double value) {
        if (DbfFieldValue* f = getField(field(description))) f->setDouble(value);
    };
    setInt("TYPE FUNC", function.getFunctionType());
    // A function without a data type (an untyped one) stores the unset marker, which reads back
    // as no data type rather than as stages.
    setInt("TYPE DATA", function.getDataType() < 0 ? static_cast<int>(DbfFieldValue::kUnsetValue)
                                                   : function.getDataType());
    setInt("YEARS EQUIV LENGTH", function.getEquivalentRecordLength());
    setDouble("MEAN LOG", function.getLogMean());
    setDouble("STD DEV", function.getStdDev());
    setDouble("SKEW", function.getSkew());
    setInt("SOURCE ANAL MOMENTS", function.getStatisticsSource());
    setDouble("Q 100YR", function.getSyntheticFlow100Yr());
    setDouble("Q  10YR", function.getSyntheticFlow10Yr());
    setDouble("Q   2YR", function.getSyntheticFlow2Yr());
    setInt("GRAPH NROWS", function.getGraphRowCount());
    setDouble("PROB MATCH HIGH", function.getProbMatchHigh());
    setInt("GRAPH UNCERT TYPE", function.getGraphUncertaintyType());
    setInt("TRANS NROWS", function.getTransformRowCount());
    setInt("TRANS UNCERT TYPE", function.getTransformErrorType());
    // Readers take the calculation row count from its grid; the field keeps the same count so
    // that it never holds a value left from another record.
    setInt("CALC NROWS", function.getCalcRowCount());

    // The grid's column order is probability, value, normal deviation, log-normal deviation,
    // triangular high, triangular low. recordToObject takes the columns by position, so the two
    // orders must change together.
    if (DbfFieldValue* graph = getField(field("GRAPH TABLE"))) {
        int rows = 0;
        const double *p = nullptr, *v = nullptr, *normal = nullptr, *logNormal = nullptr, *highs = nullptr,
                     *lows = nullptr;
        function.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
        // Only a graphical function stores its graph. For any other type the grid is emptied, so
        // that no earlier table stays in the field, even when the function still has graph
        // columns.
        if (function.getFunctionType() == FrequencyFunction::kGraphical && rows > 0 && p)
            graph->setGridFromColumns(rows, {p, v, normal, logNormal, highs, lows});
        else
            graph->setGridByRows(nullptr, 0, 0);
    }
    if (DbfFieldValue* transform = getField(field("TRANS TABLE"))) {
        // The smaller of the two counts is used, so a count of 8 with a first column of 5 values
        // writes 5 rows. Only the first column is measured; the other five must be at least as
        // long. Here the triangular lows come before the highs, the reverse of the graph grid.
        const int rows = std::min<int>(function.getTransformRowCount(),
                                       static_cast<int>(function.transformColumn(0).size()));
        if (rows > 0)
            transform->setGridFromColumns(rows, {function.transformColumn(0).data(), function.transformColumn(1).data(),
                                                 function.transformColumn(2).data(), function.transformColumn(3).data(),
                                                 function.transformColumn(4).data(), function.transformColumn(5).data()});
        else
            transform->setGridByRows(nullptr, 0, 0);
    }
    if (DbfFieldValue* calc = getField(field("CALC TABLE"))) {
        int rows = 0;
        // The pointers start as null, so the test of columns[0] below also covers a function that
        // hands out no calculation table.
        std::array<const double*, 6> columns{};
        function.getCalcTable(rows, columns);
        if (rows > 0 && columns[0])
            calc->setGridFromColumns(rows, {columns[0], columns[1], columns[2], columns[3], columns[4], columns[5]});
        else
            calc->setGridByRows(nullptr, 0, 0);
    }
    return 0;
}

// Sets the scalars first and then rebuilds the tables from the memo grids. After the base
// conversion has succeeded the result is 0, whatever the single setters answer.
int FrequencyFunctionData::recordToObject(FrequencyFunction& function)
{
    if (const int rc = DbfFileZbDataLookManager::recordToLookObject(function)) return rc;
    // A stored value the object does not take (an unset type, a count out of range) leaves the
    // object's own: the record is read either way.
    auto intOf = [this](std::string_view description, int fallback) {
        DbfFieldValue* f = getField(field(description));
        return f ? f->getInt() : fallback;
    };
    // Unlike the integer columns, which name a fallback at each call, a missing column of doubles
    // gives the unset value, so the function does not keep its earlier number.
    auto doubleOf = [this](std::string_view description) {
        DbfFieldValue* f = getField(field(description));
        return f ? f->getDouble() : DbfFieldValue::kUnsetValue;
    };
    // Has to come before the graph block, which asks the function for its type. If the column is
    // missing, the function is given the type it already has.
    static_cast<void>(function.setFunctionType(intOf("TYPE FUNC", function.getFunctionType())));
    if (const int dataType = intOf("TYPE DATA", function.getDataType()); dataType != DbfFieldValue::kUnsetValue)
        static_cast<void>(function.setDataType(dataType));
    static_cast<void>(function.setEquivalentRecordLength(intOf("YEARS EQUIV LENGTH", function.getEquivalentRecordLength())));
    function.setLogMean(doubleOf("MEAN LOG"));
    function.setStdDev(doubleOf("STD DEV"));
    function.setSkew(doubleOf("SKEW"));
    function.setStatisticsSource(intOf("SOURCE ANAL MOMENTS", 0));
    function.setSyntheticFlow2Yr(doubleOf("Q   2YR"));
    function.setSyntheticFlow10Yr(doubleOf("Q  10YR"));
    function.setSyntheticFlow100Yr(doubleOf("Q 100YR"));

    function.setGraphRowCount(intOf("GRAPH NROWS", 0));
    function.setProbMatchHigh(doubleOf("PROB MATCH HIGH"));
    // The fallback of -1 still passes the test for reading the graph below, so a table without
    // this column can still deliver its graph points.
    function.setGraphUncertaintyType(intOf("GRAPH UNCERT TYPE", -1));
    function.setTransformRowCount(intOf("TRANS NROWS", 0));
    function.setTransformErrorType(intOf("TRANS UNCERT TYPE", 0));

    // For a function that is not graphical, or with an uncertainty type below -1, the graph grid
    // is not read and no graph is allocated here.
    if (function.getFunctionType() == FrequencyFunction::kGraphical && function.getGraphUncertaintyType() >= -1) {
        int rows = 0;
        const auto columns = gridColumns(getField(field("GRAPH TABLE")), rows);
        const int uncertainty = function.getGraphUncertaintyType();
        const int dataType = function.getDataType();
        // allocateGraph is given only 0 or 1 as data type; anything else is passed as 1. The
        // function's own data type and uncertainty type were saved above and are set again
        // afterwards, so the substitute does not stay. A data type of -1, for example, allocates
        // with 1 and is then handed back as -1.
        static_cast<void>(function.allocateGraph(dataType == 0 || dataType == 1 ? dataType : 1, rows));
        static_cast<void>(function.setDataType(dataType));
        function.setGraphUncertaintyType(uncertainty);
        if (rows > 0) {
            // Each column is tested on its own, so a grid with fewer columns still loads: one with
            // two columns sets probabilities and values and leaves the four error columns as
            // allocated.
            if (columns.size() > 0) function.setGraphProbabilities(rows, columns[0].data());
            if (columns.size() > 1) function.setGraphValues(rows, columns[1].data());
            if (columns.size() > 2) function.setGraphNormalStdDevs(rows, columns[2].data());
            if (columns.size() > 3) function.setGraphLogNormalStdDevs(rows, columns[3].data());
            if (columns.size() > 4) function.setGraphTriangularHighs(rows, columns[4].data());
            if (columns.size() > 5) function.setGraphTriangularLows(rows, columns[5].data());
        }
        // Has to follow the column setters: for uncertainty type 0 it replaces the normal
        // deviations just read from the grid with zeros.
        if (uncertainty == 0) function.zeroGraphNormalStdDevs(rows);
    }

    {
        int rows = 0;
        const auto columns = gridColumns(getField(field("TRANS TABLE")), rows);
        // Done for every function type and also for zero rows, so a record without a transform
        // table resizes the one held by a reused function object. The row count comes from the
        // grid and takes precedence over the TRANS NROWS value set above.
        function.allocateTransform(rows, intOf("TRANS UNCERT TYPE", 0));
        if (rows > 0) {
            if (columns.size() > 0) function.setTransformInflows(rows, columns[0].data());
            if (columns.size() > 1) function.setTransformOutflows(rows, columns[1].data());
            if (columns.size() > 2) function.setTransformNormalStdDevs(rows, columns[2].data());
            if (columns.size() > 3) function.setTransformLogNormalStdDevs(rows, columns[3].data());
            // Lows are column 4 and highs column 5, as objectToRecord writes them; the graph grid
            // has them the other way round.
            if (columns.size() > 4) function.setTransformTriangularLows(rows, columns[4].data());
            if (columns.size() > 5) function.setTransformTriangularHighs(rows, columns[5].data());
        }
    }
    {
        int rows = 0;
        const auto columns = gridColumns(getField(field("CALC TABLE")), rows);
        std::array<const double*, 6> pointers{};
        // Columns the grid does not have stay null and columns after the sixth are ignored: a grid
        // of four columns fills pointers 0 to 3. The pointers refer to the local columns and end
        // with this block.
        for (std::size_t c = 0; c < 6 && c < columns.size(); ++c) pointers[c] = columns[c].data();
        static_cast<void>(function.setCalcTable(rows, pointers));
    }
    return 0;
}

int FrequencyFunctionData::appendFunction(FrequencyFunction& function) { return appendLookObject(function); }

int FrequencyFunctionData::replaceFunctionAt(int recordNo, FrequencyFunction& function)
{
    return replaceLookObjectAt(recordNo, function);
}
