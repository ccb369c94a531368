#include "StudyStatusReport.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"
#include "TextUtil.h"
#include "YearList.h"

StudyStatusReport::StudyStatusReport()
{
    bindStudyLists();
    const int plans = mp_planList != nullptr ? mp_planList->getRecordCount() : 0;
    const int years = mp_yearList != nullptr ? mp_yearList->getRecordCount() : 0;
    m_rowCount = plans;
    m_columnCount = years + 2;
    m_currentRow = 0;
    m_currentItem = 0;
    m_planNames.assign(static_cast<std::size_t>(plans), std::string());
    m_planDescriptions.assign(static_cast<std::size_t>(plans), std::string());
    m_flags.assign(static_cast<std::size_t>(years), std::vector<int>(static_cast<std::size_t>(plans), 0));
}

int StudyStatusReport::run()
{
    clearStatus();
    bindStudyLists();
    Study* study = getStudy();
    if (study == nullptr || mp_planList == nullptr || mp_yearList == nullptr || mp_reachList == nullptr ||
        mp_categoryList == nullptr)
        return 0;
    FreqFuncAssignManager* frequency = study->mp_theFreqFuncAssignedManager.get();
    RatingCurveAssignManager* rating = study->mp_theRatingCurveAssignedManager.get();
    AggDamgFuncAssignManager* stageDamage = study->mp_theAggDamageAssignedManager.get();

    // The table's own order, which it has.
    static_cast<void>(mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
    const int filter = mp_reachList->getStreamFilter();
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(mp_reachList->setStreamFilter(-1));
    const bool reachesExist = mp_reachList->getRecordCount() != 0;
    const bool categoriesExist = mp_categoryList->getRecordCount() != 0;
    // The table's own order, which it has.
    static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));

    const int years = static_cast<int>(m_flags.size());
    int row = 0;
    int yearsVisited = 0;
    for (m_planStatus = mp_planList->goFirst(); m_planStatus == 0 && row < m_rowCount;
         m_planStatus = mp_planList->goNext(), ++row) {
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(mp_planList->readCurrent(m_plan));
        m_planNames[static_cast<std::size_t>(row)] = trimmedTrailingBlanks(m_plan.getName().substr(0, kNameWidth));
        m_planDescriptions[static_cast<std::size_t>(row)] = trimmedTrailingBlanks(m_plan.getDescription());
        setPlanName(m_planNames[static_cast<std::size_t>(row)]);
        int k = 0;
        for (m_yearStatus = mp_yearList->goFirst(); m_yearStatus == 0 && k < years;
             m_yearStatus = mp_yearList->goNext(), ++k) {
            // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
            // (DamagedFiles.h), which fails it.
            static_cast<void>(mp_yearList->readCurrent(m_year));
            setYearText(trimmedTrailingBlanks(m_year.getYearText()));
            int flags = 0;
            if (reachesExist) {
                if (frequency != nullptr && frequency->checkName(m_planName, m_yearText) == 1) flags += kFrequencyComplete;
                if (rating != nullptr && rating->checkName(m_planName, m_yearText) == 1) flags += kStageDischargeComplete;
                if (categoriesExist && stageDamage != nullptr && stageDamage->checkName(m_planName, m_yearText) == 1)
                    flags += kStageDamageComplete;
            }
            m_flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(row)] = flags;
        }
        yearsVisited = k;
    }
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(mp_reachList->setStreamFilter(filter));
    // A table counts its deleted records until it is packed: only the plans and years found
    // are shown.
    m_rowCount = row;
    if (row > 0) m_columnCount = yearsVisited + 2;
    m_currentRow = 0;
    m_currentItem = 0;
    return 0;
}

const char* StudyStatusReport::nextItem()
{
    if (!onRow() || m_currentItem < 0 || m_currentItem >= m_columnCount) return nullptr;
    const int column = m_currentItem++;
    const auto row = static_cast<std::size_t>(m_currentRow);
    if (column == 0) return m_planNames[row].c_str();
    if (column == 1) return m_planDescriptions[row].c_str();
    const int flags = getFlags(m_currentRow, column - 2);
    m_cellText = " P S $";
    if ((flags & kFrequencyComplete) == 0) m_cellText[1] = '*';
    if ((flags & kStageDischargeComplete) == 0) m_cellText[3] = '*';
    if ((flags & kStageDamageComplete) == 0) m_cellText[5] = '*';
    return m_cellText.c_str();
}

int StudyStatusReport::getFlags(int row, int year) const
{
    if (year < 0 || year >= static_cast<int>(m_flags.size()) || row < 0 || row >= m_rowCount) return 0;
    return m_flags[static_cast<std::size_t>(year)][static_cast<std::size_t>(row)];
}
