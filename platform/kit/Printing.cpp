#include "Printing.h"

#include "FilePageSetup.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kit {

namespace {
QString g_outputFile;
PrintJob::Dialogs g_dialogs = PrintJob::Dialogs::Skipped;

// Points the printer at the tests' PDF file when one is set; true when the dialog is then left out.
bool printsToTestFile(QPrinter& printer)
{
    if (g_outputFile.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(g_outputFile);
    return g_dialogs == PrintJob::Dialogs::Skipped;
}
} // namespace

PrintJob::PrintJob() : m_printer(std::make_shared<QPrinter>(QPrinter::HighResolution)) {}

PrintJob::~PrintJob() = default;

DialogEnd PrintJob::RunSetup(QWidget* owner)
{
    // The run's own share of the printer: nothing of the job is touched once the dialog is up.
    const std::shared_ptr<QPrinter> printer = m_printer;
    if (printsToTestFile(*printer)) return DialogEnd::Accepted;
    // Qt's page setup cannot be used on a printer that is not native (it says so, and reads what
    // it never set): a job that prints to a file has a page setup of the kit's own.
    QDialog* dialog = printer->outputFormat() == QPrinter::NativeFormat
                          ? static_cast<QDialog*>(new QPageSetupDialog(printer.get(), owner))
                          : new FilePageSetupDialog(printer.get(), owner);
    DialogRun run(dialog, owner);
    return run.Exec();
}

DialogEnd PrintJob::RunPrintDialog(QWidget* owner)
{
    const std::shared_ptr<QPrinter> printer = m_printer;
    if (printsToTestFile(*printer)) return DialogEnd::Accepted;
    DialogRun run(new QPrintDialog(printer.get(), owner), owner);
    return run.Exec();
}

void PrintJob::setOutputFileForAllJobs(const QString& pdfPath, Dialogs dialogs)
{
    g_outputFile = pdfPath;
    g_dialogs = dialogs;
}

} // namespace kit
