/*
 * Draws one reach's results as a graph: a report object is run for the plan, year, stream and
 * reach, its rows become points, and the window opens on them. ExpectPlotWindow::Open leads the
 * whole sequence, while the derived classes supply a Kind and, where needed, their own units and
 * legends. The selection has to be set after LoadInit, which clears it, and before Open, which
 * reads it. A report that cannot be made or run gives a beep and an empty graph.
 */
#include "ExpectPlots.h"

#include "ExpectReachReports.h"

#include "ReportFilling.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "NormalProbability.h"
#include "Notices.h"
#include "Plot.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "KeptListPosition.h"
#include "ListWalk.h"
#include "QueryObject.h"
#include "Study.h"
#include "TextUtil.h"

#include <QChart>

#include <limits>

namespace {

constexpr double kSmallestProbability = 0.000099;
// Marks a missing x or y, so that x and the series keep one entry for each row read and stay
// aligned by index.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A value as the graph takes it: in single precision.
double single(double value) { return static_cast<float>(value); }

} // namespace

void ExpectPlotWindow::LoadInit(QWidget* form)
{
    m_selection = ReportSelection{};
    PlotDialog::LoadInit(form);
}

QString ExpectPlotWindow::YUnits() const { return monetaryUnitsText(); }

QString ExpectPlotWindow::SeriesLegend(int k) { return GetData().Setting(QString("Series%1").arg(k)); }

void ExpectPlotWindow::Open()
{
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText("%PlanName%", toQt(m_selection.planName));
    ReplaceHeaderText("%PlanDescription%", toQt(m_selection.planDescription));
    ReplaceHeaderText("%StreamName%", toQt(m_selection.streamName));
    ReplaceHeaderText("%ReachName%", toQt(m_selection.reachName));
    ReplaceHeaderText("%ReachDescription%", toQt(m_selection.reachDescription));
    ReplaceHeaderText("%Year%", toQt(m_selection.year));
    if (HeaderUnits()) ReplaceHeaderText("%Units%", monetaryUnitsText());

    const Kind kind = PlotKind();
    graph::PlotData& plotData = GetData();
    // The settings of the class, whichever entry the window was made from.
    applyPlotSetup(plotData, metaObject()->className());
    // Follows applyPlotSetup so that the units go into the title the class settings leave in
    // place.
    if (!kind.yPlaceholder.isEmpty())
        plotData.SetSetting("YTitle", replaceFirst(plotData.Setting("YTitle"), kind.yPlaceholder, YUnits()));
    if (kind.probabilityAxis) {
        plotData.SetSetting("XAnnotationMethod", "2");
        plotData.SetXLabels(graph::normalProbabilityLabels());
    } else {
        plotData.SetSetting("LegendShow", "1");
        plotData.SetSetting("LegendOrientation", "2");
        plotData.SetSetting("LegendAnchor", "8");
    }
    // Emptied before the report is made: if that fails, DrawReport is not reached and old points
    // would otherwise remain.
    plotData.x().clear();
    plotData.ClearSeries();
    std::unique_ptr<QueryObject> report = QueryObject::createReport(
        kind.report, {m_selection.planName, m_selection.year, m_selection.streamName, m_selection.reachName});
    // The plotData runs the report once more, as the report window does not hand it over.
    if (!report || report->run() != 0)
        kit::beep();
    else
        DrawReport(*report, kind);
    report.reset();

    if (graph::Plot* plot = GetPlot()) {
        plot->SetData(plotData);
        plot->setBackgroundBrush(palette().window());
        plot->chart()->setBackgroundBrush(palette().window());
        plot->chart()->setBackgroundPen(Qt::NoPen);
    }
    PlotDialog::Open();
}

void ExpectPlotWindow::DrawReport(QueryObject& report, const Kind& kind)
{
    const int columns = report.getColumnCount();
    // Without items named: the categories (items 3 on) as series 1 on, the total (the last) as 0.
    const int seriesCount = kind.items.empty() ? std::max(0, columns - 3) : static_cast<int>(kind.items.size());
    // With 6 columns and no named items there are 3 series: series 0 takes column 5, the total,
    // series 1 column 3 and series 2 column 4. Columns 1 and 2 are passed over.
    auto columnOf = [&](int series) {
        if (!kind.items.empty()) return kind.items[static_cast<std::size_t>(series)];
        return series == 0 ? columns - 1 : 2 + series;
    };
    graph::PlotData& plotData = GetData();
    plotData.x().clear();
    plotData.ClearSeries();
    std::vector<std::vector<double>> values(static_cast<std::size_t>(seriesCount));
    int more = report.getRowCount() > 0 ? 1 : 0;
    if (more && kind.fromSecondRow) more = report.nextRow();
    for (; more; more = report.nextRow()) {
        // The row is read whole first, since nextItem goes left to right while a series may want
        // the last column before the others.
        std::vector<const char*> items;
        for (int column = 0; column < columns; ++column) items.push_back(report.nextItem());
        auto number = [&items](int column) {
            const char* item = column >= 0 && column < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(column)] : nullptr;
            return item ? single(reportItemNumber(item)) : kNoValue;
        };
        const double first = items.empty() || !items[0] ? kNoValue : reportItemNumber(items[0]);
        // The negated comparison also holds for NaN, so a row whose probability is missing takes
        // this branch too; exactly 0.000099 is still drawn.
        if (kind.probabilityAxis && !(first >= kSmallestProbability)) {
            // The point of a probability too small to draw gets no values.
            plotData.x().push_back(kNoValue);
            for (std::vector<double>& series : values) series.push_back(kNoValue);
            continue;
        }
        // A probability of 0.5 becomes deviate 0. The limit above keeps out zero, which has no
        // finite deviate.
        plotData.x().push_back(single(kind.probabilityAxis ? graph::upperTailNormalDeviate(first) : first));
        for (int series = 0; series < seriesCount; ++series)
            values[static_cast<std::size_t>(series)].push_back(number(columnOf(series)));
    }
    for (int series = 0; series < seriesCount; ++series)
        plotData.AddSeries(SeriesLegend(series), std::move(values[static_cast<std::size_t>(series)]));
}

QString ExpectPlot14::YUnits() const { return dischargeUnitText(); }

QString ExpectPlot16::YUnits() const { return distanceUnitsText(); }

// Series 0, the total, keeps the settings' legend; series 1 takes the first category by name,
// series 2 the second. This fits the curves only while the report lists its categories in that
// same order. Without a study, or with k past the last category, the legend is empty.
QString ExpectPlot15::SeriesLegend(int k)
{
    if (k == 0) return ExpectPlotWindow::SeriesLegend(0);
    Study* study = getStudy();
    if (!study || !study->mp_damageCategoryList) return {};
    DamageCategoryList& categories = *study->mp_damageCategoryList;
    std::vector<DamageCategory> all;
    {
        // The study's list is shared, so its position is kept around the walk; the block ends this
        // before the names are used.
        const KeptListPosition kept(&categories);
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(categories.setOrder(DbfFileZbDataManager::kOrderName));
        all = readAllEntries<DamageCategory>(categories);
    }
    return k <= static_cast<int>(all.size()) ? toQt(trimmedTrailingBlanks(all[static_cast<std::size_t>(k - 1)].getName()))
                                             : QString();
}

void registerExpectPlots()
{
    auto tagsOf = [](QStringList windows) { return kit::ClassTags{windows, {"Header", "Plot"}, {"PrintReport", "CloseCmd"}, {}}; };
    using kit::registerClass;
    registerClass<ExpectPlot2>("ExpectPlot2", "PlotDialog", tagsOf({"ExpectPlot2"}));
    registerClass<ExpectPlot7>("ExpectPlot7", "PlotDialog", tagsOf({"ExpectPlot7"}));
    registerClass<ExpectPlot14>("ExpectPlot14", "PlotDialog", tagsOf({"ExpectPlot14"}));
    // Opened as ExpectPlot3 it still draws with ExpectPlot15's settings, because Open looks them
    // up by the class name.
    registerClass<ExpectPlot15>("ExpectPlot15", "PlotDialog", tagsOf({"ExpectPlot15", "ExpectPlot3"}));
    registerClass<ExpectPlot16>("ExpectPlot16", "PlotDialog", tagsOf({"ExpectPlot16"}));
    registerClass<ExpectPlot17>("ExpectPlot17", "PlotDialog", tagsOf({"ExpectPlot17"}));
}
