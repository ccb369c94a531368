// The table widget at the size of a large structure inventory: 50,000 rows by 25 columns filled
// cell by cell as the inventory window fills its table (texts, a read-only name column,
// right-justified figures, one text editor for every column), and every cell resolved as the view
// and the editors resolve it (text, read-only flag, justification, editor, the model's answer).
#include "Table.h"
#include "ktableModel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 50000;
constexpr int kColumns = 25;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "table_bench";
    static char* argv[] = {name, nullptr};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return *new QApplication(argc, argv);
}

std::unique_ptr<Table> inventoryTable()
{
    auto table = std::make_unique<Table>();
    table->Init();
    table->SetColumnCount(kColumns);
    table->SetColumnReadOnly(-2, 0);
    table->SetColumnEditor(-2, new TableTextEditor(*table));
    table->SetColumnReadOnly(0, 1);
    for (int c = 2; c < kColumns; ++c) table->SetColumnJustify(c, 1);
    table->SetRowCount(kRows);
    return table;
}

void fill(Table& table)
{
    char text[32];
    for (int r = 0; r < kRows; ++r) {
        std::snprintf(text, sizeof text, "Structure %d", r + 1);
        table.SetCellTextString(r, 0, text);
        table.SetCellTextString(r, 1, r % 3 ? "RES1" : "COM2");
        for (int c = 2; c < kColumns; ++c) {
            std::snprintf(text, sizeof text, "%.2f", r * 0.25 + c);
            table.SetCellTextString(r, c, text);
        }
    }
}

long resolve(const Table& table)
{
    long seen = 0;
    const ktableModel& model = *table.GetModel();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const char* text = table.FindCellTextString(r, c);
            seen += text ? text[0] : 0;
            seen += table.FindCellReadOnly(r, c) + table.FindCellJustify(r, c);
            seen += table.FindCellEditor(r, c) != nullptr;
            seen += model.flags(model.index(r, c)) & Qt::ItemIsEditable ? 1 : 0;
        }
    }
    return seen;
}

void BM_FillInventoryTable(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Table> table = inventoryTable();
        state.ResumeTiming();
        fill(*table);
        benchmark::DoNotOptimize(table->GetCellTextString(kRows - 1, kColumns - 1));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(BM_FillInventoryTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResolveInventoryTable(benchmark::State& state)
{
    application();
    std::unique_ptr<Table> table = inventoryTable();
    fill(*table);
    for (auto _ : state) benchmark::DoNotOptimize(resolve(*table));
    state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(BM_ResolveInventoryTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
