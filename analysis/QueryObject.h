#pragma once
// The report behind every list, assignment and result view of a study: `run` computes the
// whole report into rows of texts, a caller then reads it item by item and row by row
// (readReport does it the way the table windows do) and destroys it.
//
// A report keeps pointers to the open study's managers (bindStudyLists): it must not outlive
// the open study. Texts handed out by nextItem belong to the report; a text printed on demand
// into a reused buffer is valid only until the next nextItem, so callers copy each at once.

#include "DamageCategory.h"
#include "DamageReach.h"
#include "EADResult.h"
#include "EquivalentResults.h"
#include "Plan.h"
#include "Stream.h"
#include "Year.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlanList;
class YearList;
class StreamList;
class DamageReachList;
class DamageCategoryList;
class EadResultAssignManager;
class EquivalentResultsStorage;

class ReportColumns;

class QueryObject {
public:
    // Widths of the selection names (characters, terminator not counted).
    static constexpr std::size_t kNameWidth = 32;
    static constexpr std::size_t kYearWidth = 4;
    // The text of a missing value in every report.
    static constexpr const char* kMissingText = "*****";

    QueryObject();
    virtual ~QueryObject();
    QueryObject(const QueryObject&) = delete;
    QueryObject& operator=(const QueryObject&) = delete;

    // Computes the report: 0, or a status code when it has nothing to show.
    virtual int run() = 0;
    // The text of the current item of the current row, then the next item; null after the
    // last item (and for a cell that has no text).
    virtual const char* nextItem() = 0;
    // Moves to the next row: 1 when there is one; 0 after the last row, leaving the report
    // rewound to its first row. A report without rows answers 0 at once.
    virtual int nextRow();

    // The open study's plan, year, stream, reach and category lists, its stored-result manager
    // and its equivalent-result storage (none when no study is open).
    void bindStudyLists();
    // The five navigation status words, the last status and the working values to 0.
    void clearStatus();

    int getRowCount() const { return m_rowCount; }
    int getColumnCount() const { return m_columnCount; }
    int getCurrentRow() const { return m_currentRow; }
    int getCurrentItem() const { return m_currentItem; }
    int getLastStatus() const { return m_lastStatus; }
    const std::string& getPlanName() const { return m_planName; }
    const std::string& getYearText() const { return m_yearText; }
    const std::string& getStreamName() const { return m_streamName; }
    const std::string& getReachName() const { return m_reachName; }

    // The result reports of expected annual damage and project performance by number, run;
    // none for a number it does not know, missing arguments, or a run that failed. The
    // arguments are the plan, year, stream and reach names as the number takes them.
    static std::unique_ptr<QueryObject> createReport(int number, const std::vector<std::string>& args);

protected:
    // The selection names, each cut to its width.
    void setSelection(std::string_view planName, std::string_view yearText, std::string_view streamName,
                      std::string_view reachName);
    void setPlanName(std::string_view name);
    void setYearText(std::string_view text);
    void setStreamName(std::string_view name);
    void setReachName(std::string_view name);
    // Walks every plan (by name), year and damage reach (by stream and reach) while rows remain,
    // keeping the place's ids and names in the members and writing the plan, year, stream and
    // reach texts into columns 0 to 3 of the row; `perReach` fills the rest of the rows of that
    // place and advances the row. The reach list's position and filter are given back. Answers
    // the number of rows filled.
    int walkPlansYearsReaches(ReportColumns& columns, const std::function<void(int& row)>& perReach);
    // Whether the current row is one of the report's rows.
    bool onRow() const { return m_currentRow >= 0 && m_currentRow < m_rowCount; }

    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_currentRow = 0;
    int m_currentItem = 0;

    // Names of the current selection.
    std::string m_planName;
    std::string m_yearText;
    std::string m_streamName;
    std::string m_reachName;

    // The key an assignment report visits.
    int m_planId = 0;
    int m_yearId = 0;
    int m_streamId = 0;
    int m_reachId = 0;

    // The open study's managers, not owned.
    PlanList* mp_planList = nullptr;
    YearList* mp_yearList = nullptr;
    StreamList* mp_streamList = nullptr;
    DamageReachList* mp_reachList = nullptr;
    DamageCategoryList* mp_categoryList = nullptr;
    EadResultAssignManager* mp_eadResults = nullptr;
    EquivalentResultsStorage* mp_equivResults = nullptr;

    // Record buffers the runs read into.
    Plan m_plan;
    Year m_year;
    Stream m_stream;
    DamageReach m_reach;
    DamageCategory m_category;
    EADResult m_eadResult;
    EquivalentResults m_equivResult;
    EquivalentResults m_withoutEquivResult;

    int m_yearCount = 0;

    // The last answer of each list's first or next step (0: on a record).
    int m_planStatus = 0;
    int m_yearStatus = 0;
    int m_streamStatus = 0;
    int m_reachStatus = 0;
    int m_categoryStatus = 0;
    // The status of the last assignment lookup of a run.
    int m_lastStatus = 0;
    // Working values of the result reports.
    int m_work[3] = {0, 0, 0};
};

// The texts of one column per row, each text at most its column's width: the grid that most
// reports fill in their run and hand out from nextItem.
class ReportColumns {
public:
    ReportColumns() = default;
    // rows texts, all empty, for every width.
    ReportColumns(int rows, std::initializer_list<int> widths);
    void allocate(int rows, std::initializer_list<int> widths);
    void allocate(int rows, const std::vector<int>& widths);

    int rows() const { return m_rows; }
    int columns() const { return static_cast<int>(m_widths.size()); }
    int width(int column) const { return m_widths[column]; }
    // Writes the text cut to the column's width; a place outside the grid is ignored.
    void set(int column, int row, std::string_view text);
    // The text (empty when never written); null outside the grid.
    const char* text(int column, int row) const;
    // The text of the item of the row, advancing the item; null (the item unchanged) past
    // the last column or outside the rows.
    const char* nextItem(int& item, int row) const;

private:
    int m_rows = 0;
    std::vector<int> m_widths;
    std::vector<std::vector<std::string>> m_texts;
};

// Reads a report the way the table windows do: for each row every item (a missing text
// becomes an empty cell), then the next row, until nextRow answers 0. A report whose row count
// is 0 gives no rows.
std::vector<std::vector<std::string>> readReport(QueryObject& report);
