/*
 * Ties a report window's table to its print commands and looks after the print job they share. The
 * job is created on first use and kept after PrintSetup, so its settings reach the next
 * PrintReport, which then releases it. Dialogs run nested event loops in which the window, and
 * this object with it, may be deleted, so members may be touched afterwards only once the owner is
 * known to be alive.
 */
#include "ReportTable.h"

#include "PrintTable.h"
#include "Table.h"

#include "Notices.h"
#include "Printing.h"
#include "Resources.h"
#include "Window.h"

#include <QPointer>

ReportTable::ReportTable() = default;
ReportTable::~ReportTable() = default;

Table* ReportTable::Bind(kit::Window& window)
{
    m_table = Table::FromTag(window, QStringLiteral("Table"));
    // Every report table is tagged "Table": its layout is kept under its window's tag.
    if (kit::hasDictionary(QStringLiteral("KTABLES"))) {
        const QJsonValue entry = kit::dictionary(QStringLiteral("KTABLES")).value(window.GetTag());
        if (entry.isObject()) m_table->LoadSettings(entry.toObject());
    }
    m_table->GetCellView()->SetSelectionMethod(4);
    return m_table;
}

kit::PrintJob& ReportTable::job()
{
    if (!m_job) m_job = std::make_unique<kit::PrintJob>();
    return *m_job;
}

kit::DialogEnd ReportTable::RunJobDialog(const std::function<kit::DialogEnd(kit::PrintJob&)>& run)
{
    ++m_dialogsRunning;
    const kit::DialogEnd end = run(job());
    // After OwnerGone this object no longer exists, so not even the counter may be touched.
    if (end != kit::DialogEnd::OwnerGone) --m_dialogsRunning;
    return end;
}

int ReportTable::PrintReport(QWidget* owner, const QString& headerText)
{
    if (!m_table) return 1;
    const kit::DialogEnd end = RunJobDialog([owner](kit::PrintJob& job) { return job.RunPrintDialog(owner); });
    if (end == kit::DialogEnd::OwnerGone) return 1;
    if (end == kit::DialogEnd::Accepted && !printReportTable(job(), *m_table, headerText)) {
        kit::Notice notice;
        notice.parent = owner;
        notice.title = QStringLiteral("ZEB Error");
        notice.text = kit::dictionaryText(QStringLiteral("Messages"), QStringLiteral("PrintFailed"));
        notice.buttons = kit::okButtons();
        // The notice also runs while the owner can be deleted; the guarded pointer then turns null
        // and the release below is skipped.
        const QPointer<QWidget> window(owner);
        kit::runNotice(notice);
        if (!window) return 1;
    }
    // A cancelled dialog ends up here too, so the job goes whether or not anything was printed.
    ReleasePrintJob();
    return 1;
}

int ReportTable::PrintSetup(QWidget* owner)
{
    const kit::DialogEnd end = RunJobDialog([owner](kit::PrintJob& job) { return job.RunSetup(owner); });
    // A release asked for while the dialog ran comes now.
    if (end != kit::DialogEnd::OwnerGone && m_releaseAfterDialog) ReleasePrintJob();
    return 1;
}

void ReportTable::ReleasePrintJob()
{
    if (m_dialogsRunning > 0) {
        // PrintSetup picks this flag up when its dialog ends; PrintReport releases in any case.
        m_releaseAfterDialog = true;
        return;
    }
    m_releaseAfterDialog = false;
    m_job.reset();
}

kit::CommandTable ReportTable::CommandRows(std::function<QString()> headerText)
{
    // The rows capture this object, so they must not be called after it is gone.
    return {
        {QStringLiteral("PrintReport"),
         [this, headerText](kit::Window& window) { return PrintReport(&window, headerText ? headerText() : QString()); },
         {}},
        {QStringLiteral("PrintSetup"), [this](kit::Window& window) { return PrintSetup(&window); }, {}},
    };
}
