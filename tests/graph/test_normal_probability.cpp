// The normal-probability axis: the deviate of an exceedance probability against its published
// values, Boost.Math's normal quantile and the numerics' single-precision deviate, and the
// labels of the axis at their deviates.

#include "NormalProbability.h"

#include "Distributions.h"

#include <boost/math/distributions/normal.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using graph::upperTailNormalDeviate;

double boostDeviate(double p)
{
    return boost::math::quantile(boost::math::complement(boost::math::normal_distribution<double>(), p));
}

struct Published {
    double p;
    double z;
};

TEST(UpperTailNormalDeviate, GivesThePublishedDeviatesToFourDecimals)
{
    const Published table[] = {{0.5, 0.0},       {0.1, 1.2816},     {0.9, -1.2816},   {0.01, 2.3263},
                               {0.001, 3.0902},  {0.0001, 3.7190},  {0.9999, -3.7190}, {0.99, -2.3263}};
    for (const Published& row : table) EXPECT_NEAR(upperTailNormalDeviate(row.p), row.z, 0.5e-4) << row.p;
    EXPECT_EQ(upperTailNormalDeviate(0.5), 0.0);
}

TEST(UpperTailNormalDeviate, IsOddAboutOneHalf)
{
    for (double d : {1e-6, 0.01, 0.1, 0.3, 0.4, 0.45, 0.49, 0.4999})
        EXPECT_NEAR(upperTailNormalDeviate(0.5 - d), -upperTailNormalDeviate(0.5 + d), 1e-12) << d;
}

TEST(UpperTailNormalDeviate, IsContinuousAcrossBothSetBoundaries)
{
    // 2p - 1 = 0.8 (p = 0.9) is the last argument of the first set, 0.9975 (p = 0.99875) the last
    // of the second: on each side the result stays with the exact quantile.
    for (double p : {0.9, 0.1, 0.99875, 0.00125}) {
        for (double step : {-1e-9, 0.0, 1e-9}) {
            const double at = p + step;
            EXPECT_NEAR(upperTailNormalDeviate(at), boostDeviate(at), 1e-9) << at;
        }
    }
}

TEST(UpperTailNormalDeviate, FollowsBoostAndTheNumericsOverASweep)
{
    int count = 0;
    for (double e = -7.0; e <= -0.30103; e += 0.01) {
        for (double p : {std::pow(10.0, e), 1.0 - std::pow(10.0, e)}) {
            const double z = upperTailNormalDeviate(p);
            EXPECT_NEAR(z, boostDeviate(p), 1e-9) << p;
            int ierr = 0;
            const float single = SNDISI(0, static_cast<float>(p), ierr);
            ASSERT_EQ(ierr, 0) << p;
            // The numerics work from the probability in single precision.
            EXPECT_NEAR(upperTailNormalDeviate(static_cast<float>(p)), single, 1e-5) << p;
            ++count;
        }
    }
    EXPECT_GT(count, 1000);
}

TEST(NormalProbabilityAxis, LabelsStandAtTheDeviatesOfTheirProbabilities)
{
    const auto& labels = graph::normalProbabilityLabels();
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels.front().first, ".9999");
    EXPECT_EQ(labels.back().first, ".0001");
    for (const auto& [label, at] : labels) {
        const double p = label.toDouble();
        EXPECT_NEAR(at, upperTailNormalDeviate(p), 1e-3) << label.toStdString();
    }
}

} // namespace
