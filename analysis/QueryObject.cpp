/*
 * Keeps what the reports share: the reading position, the selection names, borrowed pointers to
 * the study's managers, and a grid of texts. A run fills the rows; readReport then alternates a
 * row's worth of nextItem calls with nextRow until that answers 0. The grid checks every place on
 * reading and writing, so callers may probe past its edge.
 */
#include "QueryObject.h"

#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "PlanList.h"
#include "StreamList.h"
#include "Study.h"
#include "YearList.h"

namespace {

// Text shorter than the width passes whole; a name of 40 characters cut to 32 loses its last 8.
std::string cutTo(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

}  // namespace

QueryObject::QueryObject() { clearStatus(); }

QueryObject::~QueryObject() = default;

// With three rows, row 1 leaves 3 - 1 = 2 and moves on, while row 2 leaves 1 and ends the reading.
// The item returns to 0 in both cases.
int QueryObject::nextRow()
{
    m_currentItem = 0;
    // The last row (or no row at all) ends the reading and rewinds the report.
    if (m_rowCount - m_currentRow <= 1) {
        m_currentRow = 0;
        return 0;
    }
    ++m_currentRow;
    return 1;
}

void QueryObject::bindStudyLists()
{
    Study* study = getStudy();
    if (study == nullptr) {
        // Pointers from an earlier binding must not survive the study they came from, so all seven
        // are cleared.
        mp_planList = nullptr;
        mp_yearList = nullptr;
        mp_streamList = nullptr;
        mp_reachList = nullptr;
        mp_categoryList = nullptr;
        mp_eadResults = nullptr;
        mp_equivResults = nullptr;
        return;
    }
    // The study keeps ownership; these are plain addresses, valid only as long as its managers
    // are.
    mp_planList = study->mp_planList.get();
    mp_yearList = study->mp_yearList.get();
    mp_streamList = study->mp_streamList.get();
    mp_reachList = study->mp_damageReachList.get();
    mp_categoryList = study->mp_damageCategoryList.get();
    mp_eadResults = study->mp_theEadResultsAssignedManager.get();
    mp_equivResults = study->mp_equivalentResults.get();
}

void QueryObject::clearStatus()
{
    m_planStatus = 0;
    m_yearStatus = 0;
    m_streamStatus = 0;
    m_reachStatus = 0;
    m_categoryStatus = 0;
    m_lastStatus = 0;
    m_work[0] = m_work[1] = m_work[2] = 0;
}

void QueryObject::setSelection(std::string_view planName, std::string_view yearText, std::string_view streamName,
                               std::string_view reachName)
{
    setPlanName(planName);
    setYearText(yearText);
    setStreamName(streamName);
    setReachName(reachName);
}

void QueryObject::setPlanName(std::string_view name) { m_planName = cutTo(name, kNameWidth); }
void QueryObject::setYearText(std::string_view text) { m_yearText = cutTo(text, kYearWidth); }
void QueryObject::setStreamName(std::string_view name) { m_streamName = cutTo(name, kNameWidth); }
void QueryObject::setReachName(std::string_view name) { m_reachName = cutTo(name, kNameWidth); }

// ---- ReportColumns -------------------------------------------------------------------------

ReportColumns::ReportColumns(int rows, std::initializer_list<int> widths) { allocate(rows, widths); }

void ReportColumns::allocate(int rows, std::initializer_list<int> widths)
{
    allocate(rows, std::vector<int>(widths));
}

void ReportColumns::allocate(int rows, const std::vector<int>& widths)
{
    m_rows = rows > 0 ? rows : 0;
    m_widths = widths;
    // Texts are held by column, then row. Assigning replaces the whole grid, so allocating again
    // drops earlier texts.
    m_texts.assign(m_widths.size(), std::vector<std::string>(static_cast<std::size_t>(m_rows)));
}

void ReportColumns::set(int column, int row, std::string_view text)
{
    if (column < 0 || column >= columns() || row < 0 || row >= m_rows) return;
    // A column of width 0 therefore stores an empty text whatever is written to it.
    m_texts[column][row] = cutTo(text, static_cast<std::size_t>(m_widths[column]));
}

const char* ReportColumns::text(int column, int row) const
{
    if (column < 0 || column >= columns() || row < 0 || row >= m_rows) return nullptr;
    // The pointer refers to the stored string, so writing this cell or allocating again ends its
    // validity.
    return m_texts[column][row].c_str();
}

const char* ReportColumns::nextItem(int& item, int row) const
{
    const char* cell = text(item, row);
    // The item stays put at the end, so further calls keep answering null until the caller resets
    // it.
    if (cell != nullptr) ++item;
    return cell;
}

// ---- Reading -------------------------------------------------------------------------------

std::vector<std::vector<std::string>> readReport(QueryObject& report)
{
    std::vector<std::vector<std::string>> rows;
    // The loop below reads a row before it asks for the next one, so an empty report has to leave
    // here.
    if (report.getRowCount() == 0) return rows;
    do {
        std::vector<std::string> cells;
        for (int j = 0; j < report.getColumnCount(); ++j) {
            const char* text = report.nextItem();
            cells.emplace_back(text != nullptr ? text : "");
        }
        rows.push_back(std::move(cells));
    } while (report.nextRow() != 0);
    return rows;
}
