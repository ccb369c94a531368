#pragma once
// What the table tests share: the application, a table shown in a window of its own, and clicks
// and keys on its cells.

#include "TableEditors.h"
#include "TableViews.h"
#include "ktable.h"

#include "Notices.h"
#include "Resources.h"

#include "qt_test_support.h"
#include "test_folders.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tabletest {

// Points the kit at the test resources and at a fresh configuration folder.
class TableTest : public ::testing::Test {
protected:
    // Before the fixtures' own widgets are made.
    TableTest() { testsupport::qtApplication(); }

    void SetUp() override
    {
        testsupport::qtApplication();
        kit::setResourceRoot(QStringLiteral(":/tabletest"));
        kit::setConfigFolder(QString::fromStdString(m_config.str()));
        kit::resetBeepCount();
    }

    testsupport::TempFolder m_config{"tableconfig"};
};

// A plain window holding one table of the class T, laid out to fill it and shown.
template <class T = ktable>
class ShownTable {
public:
    explicit ShownTable(int rows = 0, int columns = 0, QSize size = {600, 400})
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        table = new T(window.get());
        table->Init();
        layout->addWidget(table);
        table->SetRowCount(rows);
        table->SetColumnCount(columns);
        window->resize(size);
    }
    void show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    T& operator*() const { return *table; }
    T* operator->() const { return table; }

    std::unique_ptr<QWidget> window;
    T* table = nullptr;
};

inline QPoint cellCentre(const ktable& table, int row, int column)
{
    return table.GetCellView()->CellRect(row, column).center();
}

inline void clickCell(ktable& table, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(table.GetCellView()->viewport(), Qt::LeftButton, modifiers, cellCentre(table, row, column));
}

inline void doubleClickCell(ktable& table, int row, int column)
{
    QWidget* area = table.GetCellView()->viewport();
    const QPoint at = cellCentre(table, row, column);
    // As a window system sends it: press, release, double click, release.
    QTest::mouseClick(area, Qt::LeftButton, {}, at);
    QTest::mouseDClick(area, Qt::LeftButton, {}, at);
    QTest::mouseRelease(area, Qt::LeftButton, {}, at);
}

// A key to whatever has the keyboard focus (the cells or the editing item).
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(target, key, modifiers);
}

inline void typeText(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    QTest::keyClicks(target, text);
}

// The single selected cell, or (-1, -1).
inline std::pair<int, int> selectedCell(const ktable& table)
{
    const QModelIndexList selected = table.GetCellView()->selectionModel()->selectedIndexes();
    if (selected.size() != 1) return {-1, -1};
    return {selected.first().row(), selected.first().column()};
}

inline std::string cellText(const ktable& table, int row, int column)
{
    const char* text = table.GetCellTextString(row, column);
    return text ? text : "<none>";
}

}  // namespace tabletest
