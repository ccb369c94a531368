#pragma once
// What the result report tests share: a report window made from its tag with a selection, the
// results log since a mark, a table's rows, and the rows of a tabout report file after the line
// of its column headings, split at tabs.

#include "computed_study_fixture.h"

#include "ExpectReports.h"

#include "StudyLogs.h"

#include <QLabel>
#include <QStringList>

namespace testsupport {

class ReportWindowTest : public ComputedStudyTest {
protected:
    template <class R = ExpectReportWindow>
    R* openReport(const char* tag, const ReportSelection& selection = {})
    {
        auto* window = dynamic_cast<R*>(kit::loadWindow(tag));
        EXPECT_NE(window, nullptr) << tag;
        if (!window) return nullptr;
        window->SetSelection(selection);
        window->Open();
        return window;
    }
    std::string resultsLog()
    {
        getStudy()->logs().results().flush();
        return readAll(fs::path(getStudy()->getDirectory()) / StudyLogs::kResultsFileName);
    }
    QStringList logLinesSince(std::size_t mark) { return QString::fromStdString(resultsLog().substr(mark)).split('\n'); }
    static QString header(ReportDialog& report) { return qobject_cast<QLabel*>(report.GetHeader())->text(); }
    static std::vector<QString> titles(Table& table)
    {
        std::vector<QString> all;
        for (int c = 0; c < table.GetColumnCount(); ++c) all.push_back(table.GetColumnTitle(c));
        return all;
    }
    static QStringList row(Table& table, int r)
    {
        QStringList cells;
        for (int c = 0; c < table.GetColumnCount(); ++c) cells << table.FindCellText(r, c);
        return cells;
    }

    // tabout run on a copy of the demo state: the rows of its report file after the heading
    // line that begins with the text, each split at tabs, up to the first empty line.
    std::vector<QStringList> taboutRows(DemoStudies::State state, const std::string& file, const QString& heading)
    {
        const fs::path copy = studies.path() / ("Tabout" + std::to_string(static_cast<int>(state)));
        if (!fs::exists(copy)) {
            copyDemo(state, copy.filename().string());
            EXPECT_EQ(runConsole(studies.path(), "tabout", {copy.string()}), 0);
        }
        const QStringList lines = QString::fromStdString(readAll(copy / file)).remove('\r').split('\n');
        std::vector<QStringList> rows;
        const int at = static_cast<int>(std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
                                             return line.startsWith(heading);
                                         }) - lines.begin());
        for (int k = at + 1; k < lines.size() && !lines[k].isEmpty(); ++k) rows.push_back(lines[k].split('\t'));
        return rows;
    }
};

} // namespace testsupport
