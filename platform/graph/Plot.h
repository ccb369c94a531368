#pragma once
// The graph item "Plot" on Qt Charts, and its data object: one x array shared by every series,
// one y array per series (a line, or points), a legend text per series, named settings ("XTitle",
// "YTitle", "Header", "LegendAlignment" "Right" for a legend beside the graph), a log y axis (discharges) and an x axis labelled at given positions (the
// normal-probability axis: x is a deviate, the labels are probabilities).

#include <QChartView>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace graph {

struct Series {
    enum class Kind { Line, Points };
    QString legend;
    std::vector<double> y;
    Kind kind = Kind::Line;
};

class PlotData {
public:
    std::vector<double>& x() { return m_x; }
    const std::vector<double>& x() const { return m_x; }
    // Adds a series; its y values pair with the shared x values (the shorter decides).
    int AddSeries(const QString& legend, std::vector<double> y, Series::Kind kind = Series::Kind::Line);
    const std::vector<Series>& series() const { return m_series; }
    void ClearSeries() { m_series.clear(); }

    void SetSetting(const QString& name, const QString& value) { m_settings[name] = value; }
    QString Setting(const QString& name) const;

    void SetLogY(bool log) { m_logY = log; }
    bool LogY() const { return m_logY; }
    // Fixed labels of the x axis at the given x values (empty: a plain value axis).
    void SetXLabels(std::vector<std::pair<QString, double>> labels) { m_xLabels = std::move(labels); }
    const std::vector<std::pair<QString, double>>& XLabels() const { return m_xLabels; }

private:
    std::vector<double> m_x;
    std::vector<Series> m_series;
    std::map<QString, QString> m_settings;
    bool m_logY = false;
    std::vector<std::pair<QString, double>> m_xLabels;
};

class Plot : public QChartView {
    Q_OBJECT
public:
    explicit Plot(QWidget* parent = nullptr);
    // Draws the data: one chart series per data series, the axis titles from "XTitle" and
    // "YTitle", the legend shown when a series has a legend text (a series without one has no
    // entry in it).
    void SetData(const PlotData& shown);
    // Puts a plot in place of the item of the tag inside the window (or group); kit::Failure when
    // there is none.
    static Plot* FromTag(QWidget* windowOrGroup, const QString& tag);
};

} // namespace graph
