#include "ReportFilling.h"

#include "Messages.h"

#include "Table.h"
#include "kColumnGroup.h"
#include "ktable.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "KeptListPosition.h"
#include "QueryObject.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"

#include <QFontMetrics>

#include <algorithm>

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
    do {
        for (int column = 0; column < report.getColumnCount(); ++column)
            if (const char* text = report.nextItem()) table.SetCellText(row, column, QString::fromStdString(text));
        ++row;
    } while (report.nextRow());
    table.SetRowCount(row);
}

int addCategoryColumns(ktable& table, int first)
{
    const QFontMetrics metrics(table.FindColumnTitleFont(first));
    kColumnGroupItem* group = table.GetColumnGroups() ? table.GetColumnGroups()->FindGroup(first, 1) : nullptr;
    const int titleWidth = group ? metrics.horizontalAdvance(qtText(group->GetTitleString())) : 0;

    Study* study = getStudy();
    DamageCategoryList* categories = study ? study->mp_damageCategoryList.get() : nullptr;
    if (!categories) return 0;
    FileOutStream& results = study->logs().results();

    int added = 0;
    int widest = 0;
    {
        const KeptListPosition kept(categories);
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(categories->setOrder(DbfFileZbDataManager::kOrderName));
        const int records = categories->getRecordCount();
        for (int more = categories->goFirst(); more == 0 && added < records; more = categories->goNext()) {
            DamageCategory category;
            if (categories->readCurrent(category) != 0) continue;
            const std::string name = trimmedTrailingBlanks(category.getName());
            if (added > 0) table.GetCellStore()->Insert(first + added, 1, kDimensionColumns);
            table.SetColumnTitle(first + added, QString::fromStdString(name));
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
            results.write(name);
            results.write("\t");
            ++added;
        }
        results.writeLine("Total");
    }

    if (added > 0) {
        const int width = std::max(widest * added, titleWidth);
        for (int i = 0; i < added; ++i) table.SetColumnWidth(first + i, std::max(width / added + 4, 100));
        if (group) group->End = first + added - 1;
    }
    return added;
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
