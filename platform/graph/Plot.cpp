#include "Plot.h"

#include "Window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace graph {

namespace {

// Colours far apart from one another, in the order the series of a plot take them; a plot with
// more series takes them round again, each round with its own line style (or point shape).
const std::array<QColor, 10> kSeriesColours = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};
constexpr std::array<Qt::PenStyle, 5> kLineStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                     Qt::DashDotDotLine};
constexpr std::array<QScatterSeries::MarkerShape, 2> kPointShapes = {QScatterSeries::MarkerShapeCircle,
                                                                     QScatterSeries::MarkerShapeRectangle};

void drawAsSeries(QXYSeries& drawn, std::size_t index)
{
    const QColor colour = kSeriesColours[index % kSeriesColours.size()];
    const std::size_t round = index / kSeriesColours.size();
    if (auto* points = qobject_cast<QScatterSeries*>(&drawn)) {
        points->setColor(colour);
        points->setBorderColor(colour);
        points->setMarkerShape(kPointShapes[round % kPointShapes.size()]);
        return;
    }
    QPen pen(colour);
    pen.setWidth(2);
    pen.setStyle(kLineStyles[round % kLineStyles.size()]);
    drawn.setPen(pen);
}

bool isWhole(double value) { return std::fabs(value - std::round(value)) <= 1e-9 * std::max(1.0, std::fabs(value)); }

// The fewest decimals that write every label from low in steps of step exactly: "20000", not
// "20000.0"; "%g" when six do not.
QString roundLabelFormat(double low, double step)
{
    double scale = 1.0;
    for (int decimals = 0; decimals <= 6; ++decimals, scale *= 10.0)
        if (isWhole(low * scale) && isWhole(step * scale)) return QStringLiteral("%.%1f").arg(decimals);
    return QStringLiteral("%g");
}

void useRoundLabels(QValueAxis& axis)
{
    const int ticks = axis.tickCount();
    const double step = ticks > 1 ? (axis.max() - axis.min()) / (ticks - 1) : 0.0;
    axis.setLabelFormat(roundLabelFormat(axis.min(), step));
}

}  // namespace

int PlotData::AddSeries(const QString& legend, std::vector<double> y, Series::Kind kind)
{
    m_series.push_back({legend, std::move(y), kind});
    return static_cast<int>(m_series.size()) - 1;
}

QString PlotData::Setting(const QString& name) const
{
    auto found = m_settings.find(name);
    return found == m_settings.end() ? QString() : found->second;
}

Plot::Plot(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    setMinimumSize(320, 220);
}

void Plot::SetData(const PlotData& shown)
{
    QChart* plot = chart();
    plot->removeAllSeries();
    for (QAbstractAxis* axis : plot->axes()) {
        plot->removeAxis(axis);
        delete axis;
    }
    plot->setTitle(shown.Setting("Header"));

    QAbstractAxis* xAxis = nullptr;
    if (shown.XLabels().empty()) {
        xAxis = new QValueAxis();
    } else {
        auto* labelled = new QCategoryAxis();
        labelled->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        double low = shown.XLabels().front().second;
        double high = low;
        for (const auto& [label, at] : shown.XLabels()) {
            labelled->append(label, at);
            low = std::min(low, at);
            high = std::max(high, at);
        }
        labelled->setRange(low, high);
        xAxis = labelled;
    }
    QAbstractAxis* yAxis = nullptr;
    if (shown.LogY()) {
        auto* log = new QLogValueAxis();
        log->setBase(10);
        yAxis = log;
    } else {
        yAxis = new QValueAxis();
    }
    xAxis->setTitleText(shown.Setting("XTitle"));
    yAxis->setTitleText(shown.Setting("YTitle"));
    plot->addAxis(xAxis, Qt::AlignBottom);
    plot->addAxis(yAxis, Qt::AlignLeft);

    bool anyLegend = false;
    // The y axis covers every series, not only the first one attached.
    double yLow = 0.0, yHigh = 0.0;
    bool anyY = false;
    for (std::size_t index = 0; index < shown.series().size(); ++index) {
        const Series& series = shown.series()[index];
        QXYSeries* drawn = series.kind == Series::Kind::Points ? static_cast<QXYSeries*>(new QScatterSeries())
                                                                : static_cast<QXYSeries*>(new QLineSeries());
        const std::size_t n = std::min(series.y.size(), shown.x().size());
        for (std::size_t i = 0; i < n; ++i) {
            // A log axis cannot show values at or below zero; such points are left out.
            if (shown.LogY() && !(series.y[i] > 0)) continue;
            if (!std::isfinite(series.y[i]) || !std::isfinite(shown.x()[i])) continue;
            drawn->append(shown.x()[i], series.y[i]);
            yLow = anyY ? std::min(yLow, series.y[i]) : series.y[i];
            yHigh = anyY ? std::max(yHigh, series.y[i]) : series.y[i];
            anyY = true;
        }
        drawn->setName(series.legend);
        anyLegend = anyLegend || !series.legend.isEmpty();
        plot->addSeries(drawn);
        // After adding: the chart's theme colours a series as it is added.
        drawAsSeries(*drawn, index);
        drawn->attachAxis(xAxis);
        drawn->attachAxis(yAxis);
        // A series without a legend text has no entry in the legend.
        if (series.legend.isEmpty())
            for (QLegendMarker* marker : plot->legend()->markers(drawn)) marker->setVisible(false);
    }
    if (anyY) {
        if (auto* log = qobject_cast<QLogValueAxis*>(yAxis)) {
            // Whole decades around the values; from 1 up written in full ("1000000", not "1e+06").
            const double lowDecade = std::floor(std::log10(yLow));
            log->setRange(std::pow(10.0, lowDecade), std::pow(10.0, std::ceil(std::log10(yHigh))));
            log->setLabelFormat(lowDecade >= 0 ? QStringLiteral("%.0f") : QStringLiteral("%g"));
        } else if (auto* values = qobject_cast<QValueAxis*>(yAxis)) {
            values->setRange(yLow, yHigh > yLow ? yHigh : yLow + 1.0);
            values->applyNiceNumbers();
        }
    }
    if (auto* values = qobject_cast<QValueAxis*>(yAxis)) useRoundLabels(*values);
    if (auto* values = qobject_cast<QValueAxis*>(xAxis); values && shown.XLabels().empty()) {
        values->applyNiceNumbers();
        useRoundLabels(*values);
    }
    plot->legend()->setVisible(anyLegend);
    // A legend of many series stands at the right, one series a line, where its texts fit.
    plot->legend()->setAlignment(shown.Setting("LegendAlignment") == QLatin1String("Right") ? Qt::AlignRight : Qt::AlignBottom);
}

Plot* Plot::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    return static_cast<Plot*>(kit::replaceItem(windowOrGroup, tag, new Plot()));
}

} // namespace graph
