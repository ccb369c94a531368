#pragma once
// The table part of a report window: the window's "Table" item as a Table whose layout is the
// "KTABLES" entry named by the window's tag, selecting nothing, and the window's print commands.
// A report window holds one, binds it at load and installs its command rows with its own:
// "PrintReport" prints the header text and the table (the print dialog first; the print job is
// dropped afterwards), "PrintSetup" runs the page setup and keeps it for the next "PrintReport".
// The print job is dropped only when none of its dialogs runs; its owner window is the window that
// holds the part, and when that window is deleted while a dialog runs, the command returns at once.

#include "Commands.h"
#include "NestedRun.h"

#include <functional>
#include <memory>

class QWidget;
class Table;

namespace kit {
class PrintJob;
class Window;
}  // namespace kit

class ReportTable {
public:
    ReportTable();
    ~ReportTable();
    ReportTable(const ReportTable&) = delete;
    ReportTable& operator=(const ReportTable&) = delete;

    // Binds the window's "Table" item (kit::Failure when it has none).
    Table* Bind(kit::Window& window);
    Table* GetTable() const { return m_table; }

    // Each answers 1, as window commands do.
    int PrintReport(QWidget* owner, const QString& headerText);
    int PrintSetup(QWidget* owner);
    // Drops the print job ("CloseCmd"); while one of its dialogs runs, once it has ended.
    void ReleasePrintJob();

    // The rows of "PrintReport" and "PrintSetup"; the header text is asked for at each print.
    kit::CommandTable CommandRows(std::function<QString()> headerText);

private:
    kit::PrintJob& job();
    // Runs a dialog of the job; OwnerGone when the owner went meanwhile, and this part with it.
    kit::DialogEnd RunJobDialog(const std::function<kit::DialogEnd(kit::PrintJob&)>& run);

    Table* m_table = nullptr;
    std::unique_ptr<kit::PrintJob> m_job;
    int m_dialogsRunning = 0;
    bool m_releaseAfterDialog = false;
};
