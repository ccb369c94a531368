/*
 * Checks that a progress report goes to standard output as one line, or to an installed handler
 * instead. The tests compare text captured from std::cout.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "ConsoleStatus.h"

namespace {

// Captures standard output for the life of the object.
struct CapturedOutput {
    std::ostringstream text;
    // Needs text to be declared first. The destructor restores the old buffer while text still
    // exists, so std::cout never points at a destroyed one.
    std::streambuf* old = std::cout.rdbuf(text.rdbuf());
    ~CapturedOutput() { std::cout.rdbuf(old); }
};

TEST(STATUS, OneProgressLineOnTheConsole) {
    CapturedOutput out;
    STATUS(5, 12.5f);
    STATUS(1000, 100.0f);
    EXPECT_EQ(out.text.str(), "Simulation: 5   Percent Complete: 12.5\nSimulation: 1000   Percent Complete: 100\n");
}

TEST(STATUS, ProgressGoesToTheInstalledHandlerInstead) {
    std::vector<std::pair<int, float>> seen;
    eadlib::setSimulationProgressHandler([&](int count, float percent) { seen.emplace_back(count, percent); });
    CapturedOutput out;
    eadlib::reportSimulationProgress(250, 25.0f);
    // An empty handler brings console output back, and drops the lambda before seen, held by
    // reference, goes away.
    eadlib::setSimulationProgressHandler({});
    eadlib::reportSimulationProgress(500, 50.0f);
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{250, 25.0f}}));
    EXPECT_EQ(out.text.str(), "Simulation: 500   Percent Complete: 50\n");
}

}  // namespace
