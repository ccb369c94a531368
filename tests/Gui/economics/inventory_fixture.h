#pragma once
// The structure inventory windows' fixture: a copy of the demo study (90 structures of three
// categories on Bear Creek, module "Base") opened as a user opens it, the editor opened from the
// main window, and helpers that fill its form as a user does and read what reached the study.

#include "computed_study_fixture.h"

#include "StructureInventoryDialog.h"
#include "StructureNameDlg.h"
#include "StructureNameList.h"

#include "Comboboxes.h"
#include "RecordNavigator.h"
#include "Table.h"
#include "TextItem.h"
#include "ktableModel.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "Structure.h"
#include "StructureList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

class InventoryTest : public ComputedStudyTest {
protected:
    StructureInventoryDialog* openEditor()
    {
        return openFromMain<StructureInventoryDialog>("economicInventory", "StructureInventory");
    }
    fs::path openDemoInventory(const std::string& name = "BearCreek")
    {
        m_study = openDemo(DemoStudies::Imported, name);
        return m_study;
    }
    // The demo study opened and the editor on it, on its form or its table page.
    StructureInventoryDialog* openDemoEditor(bool table = false)
    {
        openDemoInventory();
        StructureInventoryDialog* editor = openEditor();
        if (editor && table) editor->IssueCommand("TableCmd");
        return editor;
    }

    // ---- What the study holds -------------------------------------------------------------------
    static bool readStored(const std::string& name, Structure& structure)
    {
        StructureList& list = *getStudy()->mp_structureList;
        list.savePosition();
        const bool found = list.seekName(name) == 0 && list.readStructureAt(list.currentRecordNo(), structure) == 0;
        list.restorePosition();
        return found;
    }
    static Structure stored(const std::string& name)
    {
        Structure structure;
        EXPECT_TRUE(readStored(name, structure)) << name;
        return structure;
    }
    // Every structure of the inventory, whatever the filters.
    static int structureCount()
    {
        StructureList& list = *getStudy()->mp_structureList;
        DATA4* table = list.getTable();
        int count = 0;
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
            if (!d4deleted(table)) ++count;
        return count;
    }
    // The names of the direct-dollar occupancy types, in table order.
    static std::vector<std::string> directFunctions()
    {
        DamageFunctionList& types = *getStudy()->mp_damageFunctionList;
        DATA4* table = types.getTable();
        std::vector<std::string> names;
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            if (d4deleted(table) || f4long(d4field(table, "DF_DIRECT$")) == 0) continue;
            std::string name = f4str(d4field(table, "NM_OCCTYPE"));
            names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        return names;
    }
    static DamageFunction typeById(int id)
    {
        DamageFunction type;
        EXPECT_EQ(getStudy()->mp_damageFunctionList->readDamageFunctionById(id, type), 0) << id;
        return type;
    }
    // The bytes of a table of the open study after its buffers reached the disk.
    std::string tableBytes(const char* file) const
    {
        getStudy()->mp_structureList->flush();
        getStudy()->mp_damageFunctionList->flush();
        std::ifstream in(m_study / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // ---- The form, as a user fills it ---------------------------------------------------------------
    static void typeInto(QLineEdit* item, const QString& text)
    {
        item->selectAll();
        QTest::keyClick(item, Qt::Key_Delete);
        QTest::keyClicks(item, text);
    }
    static void typeName(StructureInventoryDialog* w, const QString& name) { typeInto(w->GetNameList()->lineEdit(), name); }
    static void choose(DescriptionCombobox* box, const QString& entry)
    {
        const int index = box->FindValueByText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->SelectIndex(index);
    }
    static TextItem* item(StructureInventoryDialog* w, const char* tag) { return w->FindItem<TextItem>(tag); }
    static void press(StructureInventoryDialog* w, const char* button) { w->FindItem<QAbstractButton>(button)->click(); }
    // A new structure's form: category, occupancy type, stream, module, station and structure value.
    static void fillNew(StructureInventoryDialog* w, const QString& name, const QString& category, const QString& type,
                        const QString& station = "4321.5", const QString& value = "123.4")
    {
        typeName(w, name);
        choose(w->GetCategoryList(), category);
        choose(w->GetOccupancyTypeList(), type);
        choose(w->GetStreamList(), "Bear Creek");
        choose(w->GetModuleList(), "Base");
        typeInto(item(w, "StationID"), station);
        typeInto(item(w, "StructureValue"), value);
    }
    // Shows the stored structure of the name, as a choice in the name list.
    static void show(StructureInventoryDialog* w, const QString& name)
    {
        StructureNameList* names = w->GetNameList();
        const int index = names->FindValueByText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        names->setCurrentIndex(index);
    }

    // ---- The table -------------------------------------------------------------------------------------
    static void showTable(StructureInventoryDialog* w) { w->IssueCommand("TableCmd"); }
    static int rowOf(StructureInventoryDialog* w, const QString& name)
    {
        for (int row = 0; row < w->GetTable()->GetRowCount(); ++row)
            if (w->RowName(row) == name) return row;
        return -1;
    }
    // Types into a text cell as a user does: the edit begins, the text is typed, the edit ends.
    static void typeIntoCell(StructureInventoryDialog* w, int row, int column, const QString& text)
    {
        Table& table = *w->GetTable();
        table.GetCellView()->setCurrentIndex(table.GetModel()->index(row, column));
        ASSERT_EQ(table.BeginEditAt(row, column), 1) << row << "," << column;
        auto* entry = qobject_cast<QLineEdit*>(table.ResolvedEditor(row, column)->GetItem());
        ASSERT_NE(entry, nullptr);
        typeInto(entry, text);
        table.CommitEdit();
    }
    // Chooses an entry of a drop-down cell as a user does.
    static void chooseInCell(StructureInventoryDialog* w, int row, int column, const QString& choice)
    {
        Table& table = *w->GetTable();
        table.GetCellView()->setCurrentIndex(table.GetModel()->index(row, column));
        ASSERT_EQ(table.BeginEditAt(row, column), 1) << row << "," << column;
        auto* popdown = qobject_cast<QComboBox*>(table.ResolvedEditor(row, column)->GetItem());
        ASSERT_NE(popdown, nullptr);
        const int index = popdown->findText(choice);
        ASSERT_GE(index, 0) << choice.toStdString();
        popdown->setCurrentIndex(index);
        table.CommitEdit();
    }

    QString lastNotice() const { return notices.count() ? notices.records().back().text : QString(); }

    fs::path m_study;
};

} // namespace testsupport
