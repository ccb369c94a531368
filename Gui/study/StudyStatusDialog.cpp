#include "StudyStatusDialog.h"

#include "NumberFormat.h"
#include "Notices.h"
#include "ReportFilling.h"
#include "Table.h"

#include "StudyStatusReport.h"
#include "Study.h"
#include "Year.h"
#include "YearList.h"

void StudyStatusDialog::Open()
{
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    Table* table = GetTable();
    Study* study = getStudy();
    if (study && study->mp_yearList && table) {
        YearList& years = *study->mp_yearList;
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(years.setOrder(DbfFileZbDataManager::kOrderName));
        Year year;
        int i = 0;
        for (int rc = years.goFirst(); rc == 0; rc = years.goNext(), ++i) {
            if (years.readCurrent(year) != 0 || year.getYear() < 1) continue;
            replaceColumnTitle(*table, i + 2, "%Year%", kit::NumberFormat(0).format(year.getYear()));
        }
    }
    StudyStatusReport report;
    if (table) {
        if (report.run() != 0) {
            table->SetRowCount(0);
            kit::beep();
        } else {
            fillTableFromReport(*table, report);
            // Year columns beyond the study's years are not shown.
            table->SetColumnCount(report.getColumnCount());
        }
    }
    ReportDialog::Open();
}
