// The aggregated stage-damage functions of the benchmark's inventory (at a test's size) are those
// of the reference run, bit for bit, for one worker and for eight.

#include "bench_study.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StageDamageBitIdentity, BenchInventoryGivesTheReferenceFunctionsForOneAndEightWorkers)
{
    RecordingHost host;
    ScopedHost scoped(host);
    bench_study::BenchStudy bench(1200);
    for (int workers : {1, 8}) {
        SCOPED_TRACE(workers);
        auto engine = std::make_unique<StageDamageEngine>();
        engine->setWorkerCount(workers);
        ASSERT_EQ(engine->run("Without", "2020"), 0);
        EXPECT_EQ(engine->getStructureCount(), 1200);
        EXPECT_EQ(bench.storedFunctionsDigest("Without", "2020"), "f52b1b7fe5013e91");
    }
}

}  // namespace
