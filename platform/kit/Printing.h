#pragma once
// Print jobs on QPrinter. A job keeps its page setup between prints ("PrintSetup" then
// "PrintReport"). Tests and the gallery send every job to a PDF file instead of a dialog.

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace kit {

class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPrinter& printer() { return *m_printer; }
    // The page setup dialog; false when the user cancelled it.
    bool RunSetup(QWidget* owner);
    // The print dialog (or the PDF file set for tests); false when the user cancelled it.
    bool RunPrintDialog(QWidget* owner);

    // Every later job prints into this PDF file without a dialog (empty: dialogs again).
    static void setOutputFileForAllJobs(const QString& pdfPath);

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace kit
