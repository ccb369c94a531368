#include "Printing.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kit {

namespace {
QString g_outputFile;
}

PrintJob::PrintJob() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrintJob::~PrintJob() = default;

bool PrintJob::RunSetup(QWidget* owner)
{
    if (!g_outputFile.isEmpty()) return true;
    QPageSetupDialog dialog(m_printer.get(), owner);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintJob::RunPrintDialog(QWidget* owner)
{
    if (!g_outputFile.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(g_outputFile);
        return true;
    }
    QPrintDialog dialog(m_printer.get(), owner);
    return dialog.exec() == QDialog::Accepted;
}

void PrintJob::setOutputFileForAllJobs(const QString& pdfPath) { g_outputFile = pdfPath; }

} // namespace kit
