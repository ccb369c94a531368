/*
 * Fits a report table to the damage categories of the study. The column already at the first
 * position takes the first category and each later one gets an inserted column; widths and the
 * group's end are set once the count is known. The category list is reordered and walked inside a
 * block that keeps its position.
 */
#include "CategoryColumns.h"

#include "kColumnGroup.h"
#include "ktable.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "KeptListPosition.h"
#include "Study.h"
#include "TextUtil.h"

#include <QFontMetrics>

#include <algorithm>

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
        // A record that cannot be read takes no column and does not raise the count, so the
        // columns stay contiguous.
        for (int more = categories->goFirst(); more == 0 && added < records; more = categories->goNext()) {
            DamageCategory category;
            if (categories->readCurrent(category) != 0) continue;
            const std::string name = trimmedTrailingBlanks(category.getName());
            // Three categories from column 2 insert only at 3 and 4, since column 2 exists
            // already.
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
        // The group title's width is shared out when it exceeds the names: three names at most 120
        // wide under a title of 450 get 450 / 3 + 4 = 154 each. With names of 50 and no group, 54
        // is raised to 100.
        const int width = std::max(widest * added, titleWidth);
        for (int i = 0; i < added; ++i) table.SetColumnWidth(first + i, std::max(width / added + 4, 100));
        if (group) group->End = first + added - 1;
    }
    return added;
}
