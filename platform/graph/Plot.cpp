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
#include <cmath>

namespace graph {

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
        log->setLabelFormat("%g");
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
    for (const Series& series : shown.series()) {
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
        drawn->attachAxis(xAxis);
        drawn->attachAxis(yAxis);
        // A series without a legend text has no entry in the legend.
        if (series.legend.isEmpty())
            for (QLegendMarker* marker : plot->legend()->markers(drawn)) marker->setVisible(false);
    }
    if (anyY) {
        if (auto* log = qobject_cast<QLogValueAxis*>(yAxis)) {
            // Whole decades around the values.
            log->setRange(std::pow(10.0, std::floor(std::log10(yLow))), std::pow(10.0, std::ceil(std::log10(yHigh))));
        } else if (auto* values = qobject_cast<QValueAxis*>(yAxis)) {
            values->setRange(yLow, yHigh > yLow ? yHigh : yLow + 1.0);
            values->applyNiceNumbers();
        }
    }
    if (auto* values = qobject_cast<QValueAxis*>(xAxis); values && shown.XLabels().empty()) values->applyNiceNumbers();
    plot->legend()->setVisible(anyLegend);
    // A legend of many series stands at the right, one series a line, where its texts fit.
    plot->legend()->setAlignment(shown.Setting("LegendAlignment") == QLatin1String("Right") ? Qt::AlignRight : Qt::AlignBottom);
}

Plot* Plot::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    return static_cast<Plot*>(kit::replaceItem(windowOrGroup, tag, new Plot()));
}

} // namespace graph
