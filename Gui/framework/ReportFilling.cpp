/*
 * Copies report rows into a window's table and supplies the texts that replace placeholders in its
 * titles. The study texts are read from the open study at each call, and without a study the name
 * and monetary units are empty.
 */
#include "ReportFilling.h"

#include "Messages.h"
#include "Table.h"

#include "QueryObject.h"
#include "Study.h"
#include "StudyParameters.h"

namespace {

StudyParameters* parameters()
{
    Study* study = getStudy();
    return study ? study->mp_studyParameters.get() : nullptr;
}

} // namespace

void fillTableFromReport(Table& table, QueryObject& report)
{
    table.SetRowCount(0);
    if (report.getRowCount() < 1) return;
    int row = 0;
    // The report already stands on its first row, so nextRow is called only after a row is copied.
    // A null item still uses up its column, which keeps later items aligned.
    do {
        for (int column = 0; column < report.getColumnCount(); ++column)
            if (const char* text = report.nextItem()) table.SetCellText(row, column, QString::fromStdString(text));
        ++row;
    } while (report.nextRow());
    // Also counts trailing rows whose items were all null.
    table.SetRowCount(row);
}

void replaceColumnTitle(Table& table, int column, const QString& placeholder, const QString& text)
{
    if (column < 0 || column >= table.GetHeaderCount()) return;
    QString title = table.GetColumnTitle(column);
    const int at = title.indexOf(placeholder);
    if (at < 0) return;
    title.replace(at, placeholder.size(), text);
    table.SetColumnTitle(column, title);
}

QString studyTitleText()
{
    StudyParameters* study = parameters();
    return study ? QString::fromStdString(study->getStudyName()) : QString();
}

QString monetaryUnitsText()
{
    StudyParameters* study = parameters();
    return study ? QString::fromStdString(study->getMonetaryUnits()) : QString();
}

QString distanceUnitsText()
{
    StudyParameters* study = parameters();
    // Without an open study this gives the "OtherDistance" text.
    return messageText(study && study->getSystemUnits() == 1 ? "EnglishDistance" : "OtherDistance");
}

QString errorTypeName(int type)
{
    switch (type) {
    case 0: return "None";
    case 1: return "Normal";
    case 2: return "Log Normal";
    case 3: return "Triangular";
    case 4: return "Uniform";
    }
    return {};
}
