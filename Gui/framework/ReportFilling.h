#pragma once
// What the study's report windows share: a report object's rows copied into the window's table,
// the placeholders of column titles, and the texts they are replaced by.

#include "ReportBuilders.h"
#include "Study.h"

#include <QString>

#include <memory>

class Table;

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
