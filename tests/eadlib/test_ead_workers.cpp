// The expected-annual-damage workers: a worker's files reach the caller's numerics folder as the
// caller's own run would have left them, its console lines wait for the caller, the values the
// working state keeps pass from each computation to the next also through computations the
// caller runs itself, and a computation that printed what an earlier one left runs again on the
// caller's thread. (Whole computations on 1, 2 and 8 workers: test_ead_bit_identity.cpp.)

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "ead/EadWorkers.h"
#include "ead/Histograms.h"

namespace {

using eadlib::OpenMode;

TEST(WorkerFrame, FilesReachTheCallersFolderAsARunThereLeavesThem) {
    NumericsScratch caller;
    for (const char* name : {"continued.txt", "begun.txt", "opened.txt", "warn.txt"}) caller.write(name, "old\n");
    const std::filesystem::path workerFolder = caller.folder() / "worker";
    std::filesystem::create_directory(workerFolder);
    eadlib::WorkerFrame frame(workerFolder);
    std::vector<std::string> shown;
    eadlib::setConsoleMessageHandler([&](std::string_view text) { shown.emplace_back(text); });
    std::vector<eadlib::WorkerFrame::OpenChannel> open;
    {
        eadlib::WorkerFrame::Scope scope(frame);
        EXPECT_EQ(eadlib::numericsFolder(), workerFolder);
        eadlib::openChannel(10, "continued.txt", OpenMode::Append);
        eadlib::writeLine(10, "new");
        eadlib::openChannel(11, "begun.txt", OpenMode::FromStart);
        eadlib::writeLine(11, "new");
        eadlib::openChannel(12, "opened.txt", OpenMode::FromStart);  // never written
        eadlib::openChannel(13, "created.txt", OpenMode::Append);     // never written
        eadlib::removeNumericsFile(eadlib::NumericsFile::Warning);
        eadlib::openChannel(14, "left.txt", OpenMode::FromStart);
        eadlib::consoleMessage("from the worker");
        EXPECT_TRUE(shown.empty());
        open = frame.closeChannels();
    }
    EXPECT_EQ(eadlib::numericsFolder(), std::filesystem::path());
    EXPECT_EQ(frame.handOnFiles(), 0);
    frame.replayConsole();
    eadlib::setConsoleMessageHandler({});
    EXPECT_EQ(caller.read("continued.txt"), "old\nnew\n");
    EXPECT_EQ(caller.read("begun.txt"), "new\n");
    EXPECT_EQ(caller.read("opened.txt"), "old\n");
    EXPECT_TRUE(caller.exists("created.txt"));
    EXPECT_EQ(caller.read("created.txt"), "");
    EXPECT_FALSE(caller.exists("warn.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(workerFolder));
    EXPECT_EQ(shown, std::vector<std::string>{"from the worker"});
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(open.back().channel, 14);
    EXPECT_EQ(open.back().name, "left.txt");
    EXPECT_TRUE(open.back().fromStart);
}

// Each computation records the kept value it started from and keeps one of its own.
TEST(EadWorkers, KeptValuesPassThroughComputationsTheCallerRunsItself) {
    NumericsScratch scratch;
    auto own = std::make_unique<eadlib::EadState>();
    eadlib::setEadWorkingState(own.get());
    eadlib::eadWorkingState().pdmtrg = 1.0f;
    std::vector<float> startedFrom(5);
    auto computation = [&](int k) {
        return [&, k] {
            eadlib::EadState& w = eadlib::eadWorkingState();
            startedFrom[k] = w.pdmtrg;
            w.pdmtrg = float(10 + k);
            eadlib::eadKeptValuesFinal(w);
        };
    };
    {
        eadlib::EadWorkers workers(3);
        ASSERT_EQ(workers.workers(), 3);
        std::vector<eadlib::EadWorkers::Ticket> tickets;
        for (int k = 0; k < 5; ++k) tickets.push_back(k == 2 ? workers.hold() : workers.start(computation(k)));
        for (int k = 0; k < 5; ++k) {
            if (k == 2)
                workers.runHere(tickets[k], computation(k));
            else
                EXPECT_TRUE(workers.finish(tickets[k]));
        }
    }
    EXPECT_EQ(startedFrom, (std::vector<float>{1, 10, 11, 12, 13}));
    EXPECT_EQ(eadlib::eadWorkingState().pdmtrg, 14.0f);
    eadlib::setEadWorkingState(nullptr);
}

TEST(EadWorkers, ComputationThatPrintedEarlierFrequenciesRunsAgainHere) {
    NumericsScratch scratch;
    int runs = 0;
    auto printsEarlierFrequencies = [&] {
        ++runs;
        eadlib::openChannel(eadlib::kLogChannel, eadlib::NumericsFile::Log, OpenMode::Append);
        eadlib::writeLine(eadlib::kLogChannel, "run " + std::to_string(runs));
        eadlib::closeChannel(eadlib::kLogChannel);
        eadlib::histogramState().keptEarlierFrequencies = true;
    };
    eadlib::HistogramState own{};
    eadlib::setHistogramState(&own);
    {
        eadlib::EadWorkers workers(2);
        const eadlib::EadWorkers::Ticket ticket = workers.start(printsEarlierFrequencies);
        EXPECT_FALSE(workers.finish(ticket));
        EXPECT_FALSE(scratch.exists("zeblog.txt"));
        workers.runHere(ticket, printsEarlierFrequencies);
    }
    eadlib::setHistogramState(nullptr);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scratch.read("zeblog.txt"), "run 2\n");
}

// The window program lets its events through in the hook: it runs on the caller's thread only,
// while the caller waits for a worker's computation.
TEST(EadWorkers, TheWaitingHookRunsOnTheCallersThreadWhileAWorkerComputes) {
    NumericsScratch scratch;
    eadlib::EadWorkers workers(2);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> computing{true};
    int calls = 0, elsewhere = 0, afterward = 0;
    const eadlib::EadWorkers::Ticket ticket = workers.start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        computing = false;
    });
    EXPECT_TRUE(workers.finish(ticket, [&] {
        ++calls;
        if (std::this_thread::get_id() != caller) ++elsewhere;
        if (!computing) ++afterward;
    }));
    EXPECT_GE(calls, 2);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_LE(afterward, 1);
}

TEST(EadWorkers, OneWorkerRunsEverythingOnTheCallersThread) {
    NumericsScratch scratch;
    eadlib::EadWorkers workers(1);
    EXPECT_EQ(workers.workers(), 1);
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    const eadlib::EadWorkers::Ticket ticket = workers.start([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_TRUE(workers.finish(ticket));
    EXPECT_EQ(ranOn, caller);
}

}  // namespace
