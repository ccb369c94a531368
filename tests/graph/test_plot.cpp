// The plot: every series tells itself apart from the others by its colour, and by its line style
// once the colours come round again; the axes are labelled with round numbers.

#include "Plot.h"

#include "qt_test_support.h"

#include <QChart>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class PlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApplication();
        plot = std::make_unique<graph::Plot>();
    }

    // Draws the series over x = 0, 1, 2 and answers the chart.
    QChart& draw(const std::vector<std::vector<double>>& ys, graph::Series::Kind kind = graph::Series::Kind::Line,
                 bool logY = false)
    {
        graph::PlotData data;
        data.x() = {0, 1, 2};
        for (std::size_t k = 0; k < ys.size(); ++k) data.AddSeries(QString("Series %1").arg(k), ys[k], kind);
        data.SetLogY(logY);
        plot->SetData(data);
        return *plot->chart();
    }
    // The labels the value axis writes: from its low end to its high end in its tick steps.
    static std::string labels(const QValueAxis& axis)
    {
        QStringList written;
        const int ticks = axis.tickCount();
        for (int i = 0; i < ticks; ++i)
            written << QString::asprintf(axis.labelFormat().toLatin1().constData(),
                                         axis.min() + i * (axis.max() - axis.min()) / (ticks - 1));
        return written.join(' ').toStdString();
    }
    static QValueAxis* valueAxis(QChart& chart, Qt::Orientation orientation)
    {
        return qobject_cast<QValueAxis*>(chart.axes(orientation).value(0));
    }

    std::unique_ptr<graph::Plot> plot;
};

TEST_F(PlotTest, EverySeriesHasItsOwnColourAndALineStyleOnceColoursComeRound)
{
    // A profile plot: the invert and eight events, and more series than colours.
    std::vector<std::vector<double>> ys;
    for (int k = 0; k < 12; ++k) ys.push_back({90.0 + k, 91.0 + k, 92.0 + k});
    const QList<QAbstractSeries*> drawn = draw(ys).series();
    ASSERT_EQ(drawn.size(), 12);
    std::set<std::pair<QRgb, int>> looks;
    std::set<QRgb> firstTen;
    for (int k = 0; k < drawn.size(); ++k) {
        const QPen pen = static_cast<QLineSeries*>(drawn[k])->pen();
        looks.insert({pen.color().rgb(), static_cast<int>(pen.style())});
        if (k < 10) {
            firstTen.insert(pen.color().rgb());
            EXPECT_EQ(pen.style(), Qt::SolidLine) << k;
        } else {
            EXPECT_NE(pen.style(), Qt::SolidLine) << k;
        }
    }
    EXPECT_EQ(firstTen.size(), 10u);
    EXPECT_EQ(looks.size(), 12u);

    // Points the same way: their own colour, and another shape once colours come round.
    const QList<QAbstractSeries*> points = draw(ys, graph::Series::Kind::Points).series();
    ASSERT_EQ(points.size(), 12);
    auto* first = static_cast<QScatterSeries*>(points[0]);
    auto* second = static_cast<QScatterSeries*>(points[1]);
    auto* round = static_cast<QScatterSeries*>(points[10]);
    EXPECT_NE(first->color(), second->color());
    EXPECT_EQ(round->color(), first->color());
    EXPECT_NE(round->markerShape(), first->markerShape());
}

TEST_F(PlotTest, AxesAreLabelledWithRoundNumbersWithoutNeedlessDecimals)
{
    const struct {
        std::vector<double> y;
        const char* expected;
    } cases[] = {
        {{0, 12000, 20000}, "0 5000 10000 15000 20000"},
        {{90, 92, 95}, "90 91 92 93 94 95"},
        {{0, 0.3, 0.5}, "0.0 0.1 0.2 0.3 0.4 0.5"},
        {{0.25, 0.5, 1.75}, "0.0 0.5 1.0 1.5 2.0"},
    };
    for (const auto& c : cases) {
        QChart& chart = draw({c.y});
        QValueAxis* y = valueAxis(chart, Qt::Vertical);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(labels(*y), c.expected) << c.y.back();
        QValueAxis* x = valueAxis(chart, Qt::Horizontal);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(labels(*x), "0.0 0.5 1.0 1.5 2.0");
    }
    // Discharges on decades: written in full.
    auto* log = qobject_cast<QLogValueAxis*>(draw({{150, 4000, 2500000}}, graph::Series::Kind::Line, true)
                                                 .axes(Qt::Vertical)
                                                 .value(0));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(QString::asprintf(log->labelFormat().toLatin1().constData(), log->max()), "10000000");
    EXPECT_EQ(QString::asprintf(log->labelFormat().toLatin1().constData(), log->min()), "100");
}

}  // namespace
