#pragma once
// What the study's report windows share: a report object's rows copied into the window's table,
// the columns of the damage categories, the placeholders of column titles, and the texts they are
// replaced by.

#include "ReportBuilders.h"
#include "Study.h"

#include <QString>

#include <memory>

class Table;
class ktable;

// The report of the kind built by the open study's manager, none without a study or manager.
template <class Manager>
std::unique_ptr<QueryObject> managerReport(const std::unique_ptr<Manager> Study::*manager, int kind)
{
    Study* study = getStudy();
    if (!study || !(study->*manager)) return nullptr;
    return createReport(*(study->*manager), kind);
}

// Empties the table and copies the report into it: for each row every item below the report's
// column count, each text it gives into its cell; the table grows with the rows. The report is
// read from its first row.
void fillTableFromReport(Table& table, QueryObject& report);

// Makes one column per damage category of the open study, in name order, from column first on:
// titles are the names, the first level-1 group over the column comes to end at the last of
// them, each is at least 100 wide. The names, each followed by a tab, and "Total" go to the
// study's results log as one line. Answers the number of columns.
int addCategoryColumns(ktable& table, int first);

// Replaces the first occurrence of the placeholder in the title of the column (nothing when the
// column has no title or the placeholder is not in it).
void replaceColumnTitle(Table& table, int column, const QString& placeholder, const QString& text);

// The open study's name ("%StudyTitle%"), monetary units ("%Units%"), and the unit text of
// stages and distances by its system of units ("%Distance%": "EnglishDistance" for 1, else
// "OtherDistance").
QString studyTitleText();
QString monetaryUnitsText();
QString distanceUnitsText();

// The name of an error distribution in headers and lists: "None", "Normal", "Log Normal",
// "Triangular" or "Uniform" for the types 0 to 4; empty for another type.
QString errorTypeName(int type);
