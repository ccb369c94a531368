#pragma once
// Print jobs on QPrinter. A job keeps its page setup between prints ("PrintSetup" then
// "PrintReport"). Tests and the gallery send every job to a PDF file, without a dialog or, for a
// test that acts inside the dialogs' run, with them. A job whose printer is not native (none is
// installed, or it prints to a file) has the kit's own page setup (FilePageSetup.h).
//
// The print and page-setup dialogs run over their owner as nested runs (NestedRun.h) and share
// the printer with the job: should the owner be deleted outright while one runs, and the job with
// it, the dialog goes and the printer stays until the run is over; the run answers OwnerGone and
// touches nothing of the job.

#include "NestedRun.h"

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
    // The page setup dialog: Accepted, Rejected (the user cancelled it), or OwnerGone.
    DialogEnd RunSetup(QWidget* owner);
    // The print dialog (none for the PDF file set for tests, which answers Accepted), as RunSetup.
    DialogEnd RunPrintDialog(QWidget* owner);

    // Every later job prints into this PDF file (empty: to the printer the user chooses), without
    // its dialogs unless they are to be shown all the same.
    enum class Dialogs { Skipped, Shown };
    static void setOutputFileForAllJobs(const QString& pdfPath, Dialogs dialogs = Dialogs::Skipped);

private:
    std::shared_ptr<QPrinter> m_printer;
};

} // namespace kit
