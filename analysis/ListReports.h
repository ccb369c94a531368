#pragma once
// The lists of every record of a study table, as the list windows show them: damage reaches,
// profile sets, frequency functions, stage-discharge functions, levees and aggregated
// stage-damage functions. The report builders (ReportBuilders.h) size a list by the table's
// record count and fill it; a list turns its codes and numbers into texts as it hands them
// out.

#include "QueryObject.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What the six lists share: a text per row for every text column, the value columns filled
// by the builder, and run answering 24 when the list has no row.
class ListReport : public QueryObject {
public:
    // 24 when there is no row, else 0 (rewound to the first row).
    int run() override;
    const char* nextItem() override;

    // The builders' writes; a place outside the list is ignored. Texts are cut to their
    // column's width.
    void setText(int column, int row, std::string_view text) { m_columns.set(column, row, text); }
    const char* getText(int column, int row) const { return m_columns.text(column, row); }
    // Rows the builder filled, when fewer than it sized the list for (never more).
    void keepRows(int rows);

protected:
    // rows rows (none for 0 or less) of texts of these widths; a value column has width 0.
    ListReport(int rows, std::initializer_list<int> widths);
    // The text of an item; the columns' texts unless a list makes its own.
    virtual const char* itemText(int column, int row) { return m_columns.text(column, row); }
    int rowsAllocated() const { return m_columns.rows(); }

    ReportColumns m_columns;
};

// stream name, reach name, beginning station, ending station, bank, index station, description.
class DamageReachListReport : public ListReport {
public:
    enum Column { kStream = 0, kReach, kBegin, kEnd, kBank, kIndex, kDescription };
    explicit DamageReachListReport(int rows);
};

// name, description, data type ("Discharge-Probability" or "Stage-Probability"), number of
// profiles ("8"), stream name.
class WSPListReport : public ListReport {
public:
    enum Column { kName = 0, kDescription, kDataType, kProfiles, kStream };
    explicit WSPListReport(int rows);
    void setDataType(int row, int type);

protected:
    const char* itemText(int column, int row) override;

private:
    std::vector<int> m_dataTypes;
};

// name, description, function type ("Unknown", "Analytical", "Graphical"), reach name, stream name.
class FrequencyFunctionListReport : public ListReport {
public:
    enum Column { kName = 0, kDescription, kFunctionType, kReach, kStream };
    explicit FrequencyFunctionListReport(int rows);
    void setFunctionType(int row, int type);

protected:
    const char* itemText(int column, int row) override;

private:
    std::vector<int> m_functionTypes;
};

// name, description, reach name, stream name.
class RatingCurveListReport : public ListReport {
public:
    enum Column { kName = 0, kDescription, kReach, kStream };
    explicit RatingCurveListReport(int rows);
};

// name, top of levee elevation ("%10.2f"), reach name, stream name, description.
class LeveeListReport : public ListReport {
public:
    enum Column { kName = 0, kElevation, kReach, kStream, kDescription };
    explicit LeveeListReport(int rows);
    void setElevation(int row, double elevation);

protected:
    const char* itemText(int column, int row) override;

private:
    std::vector<double> m_elevations;
    std::string m_elevationText;
};

// name, category name, uncertainty ("NE" no total table, "None", "Normal", no text for any other
// distribution), reach name, stream name, description.
class AggregateDamageFunctionListReport : public ListReport {
public:
    enum Column { kName = 0, kCategory, kUncertainty, kReach, kStream, kDescription };
    explicit AggregateDamageFunctionListReport(int rows);
    void setUncertaintyCode(int row, int code);

protected:
    const char* itemText(int column, int row) override;

private:
    std::vector<int> m_uncertaintyCodes;
};
