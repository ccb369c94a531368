// Occupancy types and their error distributions: the shared uniform generator and the normal
// deviates after a reset, the sampling routines, error bands, names and validation.

#include "DamageFunction.h"
#include "ErrorBandSettings.h"
#include "ErrorDistribution.h"
#include "RandomDeviates.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "UniformGenerator.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The seed sequence computed independently: seed * 65539 modulo 2^31 in 64-bit arithmetic.
std::vector<std::int64_t> seedsFromDefault(int n)
{
    // The seed stays below 2^31 and the factor is 65539, so the product stays under 2^48 and
    // cannot overflow the 64-bit type. The seed after each step is stored, not the starting one,
    // so index 0 holds the state after the first draw.
    std::vector<std::int64_t> seeds;
    std::int64_t seed = 1331124727;
    for (int i = 0; i < n; ++i) {
        seed = (seed * 65539) % 2147483648LL;
        seeds.push_back(seed);
    }
    return seeds;
}

// Seed, stored deviate and deviate bounds live in one shared settings object, so it is reset both
// before and after each test. Without the second reset, bounds narrowed here would carry over into
// later tests in the same process.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { errorBandSettings().reset(); }
    void TearDown() override { errorBandSettings().reset(); }
    RecordingHost host;
    ScopedHost scoped{host};
};

TEST_F(GeneratorTest, UniformDrawsAfterResetFollowTheCongruentialSequence)
{
    const auto seeds = seedsFromDefault(6);
    // The expected sequence needs this second generator to begin at the same default seed when
    // handed 0. RNUNIF updates the variable passed to it, so the two seeds can be compared after
    // each draw.
    int reference = 0;  // the numerics' own generator, seeded the same way
    for (int i = 0; i < 6; ++i) {
        const double u = getUniformRandomNumber();
        EXPECT_EQ(errorBandSettings().seed(), seeds[static_cast<std::size_t>(i)]) << i;
        // The divisor is 2^31 - 1 although the modulus is 2^31. The comparison is exact, so a
        // generator dividing by the modulus would fail here.
        EXPECT_EQ(u, static_cast<double>(seeds[static_cast<std::size_t>(i)]) / 2147483647.0) << i;
        RNUNIF(reference);
        EXPECT_EQ(reference, errorBandSettings().seed()) << i;
    }
    // The first value, worked by hand: 1331124727 * 65539 mod 2^31.
    errorBandSettings().reset();
    EXPECT_DOUBLE_EQ(getUniformRandomNumber(), 1207766501.0 / 2147483647.0);
}

TEST_F(GeneratorTest, NormalDeviatesComeInPairsFromTheFirstCoordinateFirst)
{
    // The polar method over the independent seed sequence.
    const auto seeds = seedsFromDefault(40);
    // Each try uses two uniforms, the first for v1 and the second for v2, and each accepted try
    // yields two deviates. Four deviates need two accepted tries, and the 40 seeds leave room for
    // 20.
    std::vector<double> expected;
    std::size_t k = 0;
    while (expected.size() < 4) {
        // Starting s at 2.0 forces the first pass through the loop. Points on or outside the unit
        // circle are rejected, and a rejected try still uses up its two seeds, so k must not be
        // wound back.
        double v1 = 0, v2 = 0, s = 2.0;
        while (s - 1.0 > -1e-15) {
            v1 = 2.0 * (static_cast<double>(seeds[k++]) / 2147483647.0) - 1.0;
            v2 = 2.0 * (static_cast<double>(seeds[k++]) / 2147483647.0) - 1.0;
            s = v1 * v1 + v2 * v2;
        }
        // With the default seed the first try gives v1 near 0.125, v2 near 0.592 and s near 0.366,
        // which is accepted. The factor is then about 2.347, and the pair comes out as about 0.293
        // and 1.388.
        const double f = std::sqrt(-2.0 * std::log(s) / s);
        expected.push_back(v1 * f);
        expected.push_back(v2 * f);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(getTwoNormalRandomDeviates(), expected[i]) << i;

    // The first deviate after a reset is the same again.
    errorBandSettings().reset();
    EXPECT_EQ(getTwoNormalRandomDeviates(), expected[0]);
}

TEST_F(GeneratorTest, DeviateBoundsLimitTheDeviates)
{
    // The first two unbounded deviates after a reset are about 0.293 and 1.388, so an upper bound
    // of 0.1 has to take effect at once. The checks hold whether an outlying deviate is cut to the
    // bound or drawn again.
    errorBandSettings().setUpperDeviate(0.1);
    errorBandSettings().setLowerDeviate(-0.1);
    for (int i = 0; i < 20; ++i) {
        const double z = getTwoNormalRandomDeviates();
        EXPECT_LE(z, 0.1);
        EXPECT_GE(z, -0.1);
    }
}

TEST_F(GeneratorTest, TriangularDrawBetweenNormalDrawsAdvancesOnlyTheSeed)
{
    // Taking one deviate computes a pair and leaves the second in store, which is the state this
    // test needs before the triangular draw.
    const double first = getTwoNormalRandomDeviates();
    const int seedAfterPair = errorBandSettings().seed();
    ErrorDistribution triangle;
    triangle.setType(3);
    ASSERT_EQ(triangle.setTriangularBounds(0.0, 10.0), 0);
    triangle.sample(5.0);
    EXPECT_NE(errorBandSettings().seed(), seedAfterPair);
    // The second deviate of the pair is still in store.
    errorBandSettings().reset();
    EXPECT_EQ(getTwoNormalRandomDeviates(), first);
    // This second deviate is taken with no other draw in between and serves as the reference. The
    // sequence is then replayed with a triangular draw after the first deviate. An equal result
    // shows that the stored deviate is handed out unchanged although the seed has moved on.
    const double second = getTwoNormalRandomDeviates();
    errorBandSettings().reset();
    getTwoNormalRandomDeviates();
    triangle.sample(5.0);
    EXPECT_EQ(getTwoNormalRandomDeviates(), second);
}

TEST_F(GeneratorTest, SamplingRoutinesByType)
{
    ErrorDistribution normal;
    normal.setType(1);
    ASSERT_EQ(normal.setStdDev(2.0), 0);
    // The deviate is read first and the generator then reset, so that sample() meets the same one.
    // With z near 0.293 the result is 2.0 * 0.293 + 10.0, or about 10.586.
    const double z = getTwoNormalRandomDeviates();
    errorBandSettings().reset();
    EXPECT_EQ(normal.sample(10.0), 2.0 * z + 10.0);
    EXPECT_EQ(normal.getLastSample(), 2.0 * z + 10.0);

    // A normal distribution with standard deviation 0 still uses a deviate and is limited.
    ErrorDistribution flat;
    flat.setType(1);
    flat.setLimits(0.0, 5.0);
    EXPECT_EQ(flat.sample(7.0), 5.0);

    // A log-normal one with standard deviation 0 returns the value even outside the limits.
    ErrorDistribution logFlat;
    logFlat.setType(2);
    logFlat.setLimits(0.0, 5.0);
    errorBandSettings().reset();
    EXPECT_EQ(logFlat.sample(7.0), 7.0);
    // The count of -1 is the state left by the reset, so the log-normal routine returned before
    // asking for a deviate. Callers that depend on the draw sequence see a difference here between
    // types 1 and 2 at zero deviation.
    EXPECT_EQ(errorBandSettings().storedDeviatesCount(), -1);

    // x = 0 is drawn as 1e-05 and 1e-05 taken off afterwards.
    ErrorDistribution logNormal;
    logNormal.setType(2);
    ASSERT_EQ(logNormal.setStdDev(0.1), 0);
    errorBandSettings().reset();
    const double z0 = getTwoNormalRandomDeviates();
    errorBandSettings().reset();
    // The small offset avoids the logarithm of 0. The exponent is -5 + 0.1 * 0.293, which gives
    // about 1.07e-05, and taking the offset off leaves about 7e-07 rather than exactly 0.
    EXPECT_DOUBLE_EQ(logNormal.sample(0.0), std::pow(10.0, std::log10(1e-05) + 0.1 * z0) - 1e-05);

    // A triangle of width 0 returns the value (a uniform is still drawn).
    ErrorDistribution point;
    point.setType(3);
    ASSERT_EQ(point.setTriangularBounds(4.0, 4.0), 0);
    errorBandSettings().reset();
    EXPECT_EQ(point.sample(4.0), 4.0);
    // The seed has moved exactly one step, so a triangle without width takes the same single draw
    // as any other and later samples keep their place in the sequence.
    EXPECT_EQ(errorBandSettings().seed(), seedsFromDefault(1)[0]);

    // The triangle from low through x to high: the inverse distribution function at u.
    ErrorDistribution triangle;
    triangle.setType(3);
    ASSERT_EQ(triangle.setTriangularBounds(0.0, 10.0), 0);
    errorBandSettings().reset();
    const double u = static_cast<double>(seedsFromDefault(1)[0]) / 2147483647.0;
    // The peak at 5 splits the range 0 to 10 in half, so the branches meet at u = 0.5. The first u
    // after a reset is about 0.5624, which takes the upper branch: 10 - sqrt(50 * 0.4376), or
    // about 5.32.
    const double expected = u <= 0.5 ? std::sqrt(100.0 * 0.5 * u) : 10.0 - std::sqrt(100.0 * 0.5 * (1.0 - u));
    EXPECT_NEAR(triangle.sample(5.0), expected, 1e-12);
}

TEST_F(GeneratorTest, UniformTypeIsRefusedAndValidationChecksParameters)
{
    ErrorDistribution d;
    // Type 4 is answered with a notice to the host and the type reads 0 afterwards. The code 9
    // also ends as 0, but the notice is checked before that call, so nothing is established about
    // a message for it.
    d.setType(4);
    EXPECT_EQ(d.getType(), 0);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice),
              std::vector<std::string>{"Uniform distribution is not available.  Please call KOV."});
    d.setType(9);
    EXPECT_EQ(d.getType(), 0);

    struct Case {
        int type;
        double sd, low, high;
        int expected;
    };
    // Type 0 accepts any parameters, types 1 and 2 refuse a negative deviation, and type 3 needs
    // both bounds to differ from -901. A deviation of exactly 0 is valid for type 1.
    const Case cases[] = {
        {0, -5.0, -901.0, -901.0, 0}, {1, 0.0, 0, 0, 0},     {1, -0.1, 0, 0, 28},
        {2, -0.1, 0, 0, 28},          {3, 0, -901.0, 5.0, 28}, {3, 0, 1.0, -901.0, 28},
        {3, 0, 1.0, 5.0, 0},
    };
    for (const Case& c : cases) {
        ErrorDistribution e;
        e.setType(c.type);
        // The setters accept the bad values and return 0. Bad parameters are therefore found by
        // validate() and not at the time they are set.
        ASSERT_EQ(e.setStdDev(c.sd), 0);
        ASSERT_EQ(e.setTriangularBounds(c.low, c.high), 0);
        EXPECT_EQ(e.validate(), c.expected) << c.type << " " << c.sd << " " << c.low;
    }
}

TEST_F(GeneratorTest, ErrorBandsUseTheSettingsDeviates)
{
    // The two deviates differ in size so that swapped bounds would show. For the normal type the
    // band is 10 - 2 * 0.5 = 9 and 10 + 3 * 0.5 = 11.5.
    errorBandSettings().setLowerDeviate(-2.0);
    errorBandSettings().setUpperDeviate(3.0);
    double low = 0, high = 0;
    ErrorDistribution normal;
    normal.setType(1);
    ASSERT_EQ(normal.setStdDev(0.5), 0);
    ASSERT_EQ(normal.getErrorLimits(10.0, low, high), 0);
    EXPECT_DOUBLE_EQ(low, 9.0);
    EXPECT_DOUBLE_EQ(high, 11.5);

    ErrorDistribution logNormal;
    logNormal.setType(2);
    ASSERT_EQ(logNormal.setStdDev(0.1), 0);
    ASSERT_EQ(logNormal.getErrorLimits(100.0, low, high), 0);
    // The band is laid out in base-10 logarithms: log10(100) is 2, so the exponents 1.8 and 2.3
    // give about 63.1 and 199.5. A value of 0 has no logarithm and gets 0 for both limits.
    EXPECT_DOUBLE_EQ(low, std::pow(10.0, 2.0 - 0.2));
    EXPECT_DOUBLE_EQ(high, std::pow(10.0, 2.0 + 0.3));
    ASSERT_EQ(logNormal.getErrorLimits(0.0, low, high), 0);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 0.0);

    ErrorDistribution triangle;
    triangle.setType(3);
    ASSERT_EQ(triangle.setTriangularBounds(1.0, 7.0), 0);
    // A triangular band is simply the stored bounds and the deviates play no part. One unusable
    // bound discards both: with -901.05 as the low one, the valid 7.0 is dropped too and both
    // limits become the value 4.
    ASSERT_EQ(triangle.getErrorLimits(4.0, low, high), 0);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 7.0);
    ASSERT_EQ(triangle.setTriangularBounds(-901.05, 7.0), 0);
    ASSERT_EQ(triangle.getErrorLimits(4.0, low, high), 0);
    EXPECT_EQ(low, 4.0);
    EXPECT_EQ(high, 4.0);
}

TEST_F(GeneratorTest, CopiesKeepParametersButNotTheLastSample)
{
    ErrorDistribution a;
    a.setType(1);
    ASSERT_EQ(a.setStdDev(1.5), 0);
    a.setLimits(-3.0, 3.0);
    // This sample is about 1.5 * 0.293 = 0.44, not 0, so the 0.0 read from the copy below shows
    // that the last sample was left behind.
    a.sample(0.0);
    ErrorDistribution b(a);
    EXPECT_EQ(b.getType(), 1);
    EXPECT_EQ(b.getStdDev(), 1.5);
    EXPECT_EQ(b.getLowerLimit(), -3.0);
    EXPECT_EQ(b.getLastSample(), 0.0);
    // The copy samples with the normal routine.
    errorBandSettings().reset();
    const double z = getTwoNormalRandomDeviates();
    errorBandSettings().reset();
    EXPECT_EQ(b.sample(0.0), std::max(-3.0, std::min(3.0, 1.5 * z)));
}

TEST_F(GeneratorTest, OccupancyTypeIndexesAndValidation)
{
    DamageFunction type;
    // Index 7 names no distribution. Sampling then passes the value through unchanged, while
    // asking for limits reports an error, so a wrong index goes unnoticed in sampleValue().
    EXPECT_EQ(type.sampleValue(7, 12.5), 12.5);
    double low = 0, high = 0;
    EXPECT_EQ(type.getErrorLimits(7, 1.0, low, high), kStatusUnknownErrorDistribution);
    ErrorDistribution d;
    EXPECT_EQ(type.getErrorDistribution(5, d), kStatusInvalidArgument);
    EXPECT_EQ(type.setErrorDistribution(-1, d), kStatusInvalidArgument);
    EXPECT_EQ(type.getComponentTable(5), nullptr);

    type.setId(3);
    ASSERT_EQ(type.setName("Residential"), 0);
    EXPECT_EQ(type.validate(), kStatusRecordIncomplete);  // no category
    type.setCategoryId(2);
    EXPECT_EQ(type.validate(), 0);
    // The car-value distribution is not validated; the content-value one is.
    ErrorDistribution bad;
    // A low bound of -901 makes a triangular distribution invalid. Storing it still succeeds, and
    // the fault appears in validate() when it sits in a slot that is checked.
    bad.setType(3);
    ASSERT_EQ(bad.setTriangularBounds(-901.0, 4.0), 0);
    ASSERT_EQ(type.setErrorDistribution(DamageFunction::kCarValue, bad), 0);
    EXPECT_EQ(type.validate(), 0);
    ASSERT_EQ(type.setErrorDistribution(DamageFunction::kContentValue, bad), 0);
    EXPECT_EQ(type.validate(), kStatusBadDistribution);

    // A falling depth-damage table fails the table check.
    DamageFunction falling;
    falling.setId(4);
    ASSERT_EQ(falling.setName("Falling"), 0);
    falling.setCategoryId(1);
    UncertainPairedData table;
    // The second column drops from 50 to 10 as the first rises. Id, name and category are all
    // filled in beforehand, so the table is the one thing left for validate() to reject.
    const double x[] = {0.0, 1.0}, y[] = {50.0, 10.0};
    table.setTable(2, 0, x, y, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(falling.setComponentTable(DamageFunction::kContent, table), 0);
    EXPECT_EQ(falling.validate(), kStatusNotMonotonic);

    // Clear keeps the distributions and empties the tables.
    ASSERT_EQ(falling.setErrorDistribution(DamageFunction::kFirstFloor, bad), 0);
    falling.clear();
    EXPECT_EQ(falling.getCategoryId(), -1);
    EXPECT_EQ(falling.getContentRatio(), -901.0);
    EXPECT_EQ(falling.getComponentTable(DamageFunction::kContent)->getNumRows(), 0);
    EXPECT_EQ(falling.errorDistribution(DamageFunction::kFirstFloor)->getType(), 3);
}

class DirectNameTest : public assigntest::StudyFixture {};

TEST_F(DirectNameTest, DirectNamesTakeANewOccupancyTypeId)
{
    // Reading the next id also advances it: from 11 the two direct types take 12 and 13. The final
    // check reads 14, which shows that the refused names and the ordinary name used no id.
    nextIds->setNextOccTypeId(11);
    DamageFunction direct;
    // The word is matched without regard to case and replaced by "Direct" and the id padded to six
    // digits. A blank name is treated the same way when the flag is 1, and the display name drops
    // the digits.
    EXPECT_EQ(direct.setNameAndDirect("dIrEcT", 1), 0);
    EXPECT_EQ(direct.getName(), "Direct000012");
    EXPECT_EQ(direct.getDirectDollar(), 1);
    EXPECT_EQ(direct.getDisplayName(), "Direct");
    DamageFunction blank;
    EXPECT_EQ(blank.setNameAndDirect("", 1), 0);
    EXPECT_EQ(blank.getName(), "Direct000013");

    DamageFunction plain;
    // Without the direct flag both the reserved word and a blank name are refused. The match is on
    // the whole word, so "Directly" is kept as an ordinary name even with the flag set.
    EXPECT_EQ(plain.setNameAndDirect("DIRECT", 0), kStatusRecordIncomplete);
    EXPECT_EQ(plain.setNameAndDirect("", 0), kStatusRecordIncomplete);
    EXPECT_EQ(plain.setNameAndDirect("Directly", 1), 0);
    EXPECT_EQ(plain.getName(), "Directly");
    EXPECT_EQ(nextIds->nextOccTypeId(), 14);

    // Category by name.
    const int cat = addCategory("Residential");
    // A blank category name is accepted and leaves the type without a category, whereas an unknown
    // one is an error. Matching ignores case, and the name read back has the spelling of the
    // category record.
    EXPECT_EQ(plain.setCategoryByName("   "), 0);
    EXPECT_EQ(plain.getCategoryId(), -1);
    EXPECT_EQ(plain.setCategoryByName("Commercial"), kStatusUnknownCategory);
    EXPECT_EQ(plain.setCategoryByName("residential"), 0);
    EXPECT_EQ(plain.getCategoryId(), cat);
    EXPECT_EQ(plain.getCategoryName(), "Residential");
}

}  // namespace
