// The analysis years window: each case starts from the years it names stored in a new study,
// types the two years, presses OK and reads the year table back.

#include "setup_window_fixture.h"

#include "AnalysisYearsConfirm.h"

#include "ListTables.h"
#include "PlanList.h"
#include "StructureModuleAssignManager.h"
#include "Year.h"
#include "YearList.h"
#include "refused_writes.h"

#include <QAbstractButton>

#include <cerrno>

using namespace testsupport;

namespace {

class AnalysisYearsTest : public SetUpWindowTest {
protected:
    // The stored years in name order.
    std::vector<int> storedYears()
    {
        YearList& years = *study().mp_yearList;
        EXPECT_EQ(years.setOrder(DbfFileZbDataManager::kOrderName), 0);
        std::vector<int> numbers;
        Year year;
        for (int rc = years.goFirst(); rc == 0; rc = years.goNext())
            if (years.readCurrent(year) == 0) numbers.push_back(year.getYear());
        return numbers;
    }
    // The modules assigned at every plan, summed over the year ids a test draws (a year deleted
    // by the model keeps its assignments).
    int assignedModules()
    {
        int count = 0;
        for (int planId : listedIds(study().mp_planList.get()))
            for (int yearId = 1; yearId <= 100; ++yearId)
                count += study().mp_structureModuleAssignedManager->countModulesOf(planId, yearId);
        return count;
    }
    void store(int number)
    {
        Year year(number);
        ASSERT_EQ(study().mp_yearList->append(year), 0);
    }
    // The study holding just the years given, and the window opened on it with the two typed.
    AnalysisYearsConfirm* typedOver(const std::vector<int>& held, const char* base, const char* future)
    {
        YearList& years = *study().mp_yearList;
        while (years.getRecordCount() > 0) {
            years.goFirst();
            EXPECT_EQ(years.deleteCurrent(), 0);
        }
        for (int number : held) store(number);
        auto* window = open<AnalysisYearsConfirm>("AnalysisYears");
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        window->FindItem<QLineEdit>("BaseYear")->setText(base);
        window->FindItem<QLineEdit>("FutureYear")->setText(future);
        return window;
    }
    // OK pressed: 1 while the window stays open (the store was refused), else 0.
    static int pressOk(AnalysisYearsConfirm* window)
    {
        window->FindItem<QAbstractButton>("OK")->click();
        return window->IsOpen() ? 1 : 0;
    }
};

TEST_F(AnalysisYearsTest, OkChecksAndStoresTheBaseAndTheFutureYear)
{
    struct Case {
        std::vector<int> before;
        const char* base;
        const char* future;
        std::vector<int> after;
        const char* message;  // tag[:argument], empty when none
        bool open;            // the window stays open
    } cases[] = {
        {{}, "2020", "", {2020}, "", false},
        {{}, "1700", "2200", {1700, 2200}, "", false},
        {{}, "1699", "2020", {}, "BadYear:1699", true},
        {{}, "2020", "2201", {}, "BadYear:2201", true},
        {{}, "abc", "2050", {}, "BadYear:abc", true},
        {{}, "2020", "2020", {}, "FutureYearIsBaseYear:2020", true},
        // Both years are checked before either is written: a refusal stores nothing.
        {{}, "2050", "2020", {}, "FutureYearLess", true},
        {{2025, 2075}, "2050", "1999", {2025, 2075}, "FutureYearLess", true},
        {{2025, 2075}, "2050", "2201", {2025, 2075}, "BadYear:2201", true},
        {{2025, 2075}, "2050", "2050", {2025, 2075}, "FutureYearIsBaseYear:2050", true},
        {{2020, 2050}, "2025", "2075", {2025, 2075}, "", false},
        // The base year moves to the stored future year.
        {{2020, 2050}, "2050", "2075", {2050, 2075}, "", false},
        // An emptied future year while one is stored is refused; nothing assigned to it goes.
        {{2020, 2050}, "2030", "", {2020, 2050}, "FutureYearNeeded", true},
        {{2020}, "2030", "", {2030}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " / " + c.future);
        // Each case on the years it names.
        YearList& years = *study().mp_yearList;
        while (years.getRecordCount() > 0) {
            years.goFirst();
            ASSERT_EQ(years.deleteCurrent(), 0);
        }
        for (int number : c.before) store(number);
        auto* window = open<AnalysisYearsConfirm>("AnalysisYears");
        ASSERT_NE(window, nullptr);
        auto* base = window->FindItem<QLineEdit>("BaseYear");
        auto* future = window->FindItem<QLineEdit>("FutureYear");
        EXPECT_EQ(base->text(), c.before.empty() ? "" : QString::number(c.before[0]));
        EXPECT_EQ(future->text(), c.before.size() < 2 ? "" : QString::number(c.before[1]));
        base->setText(c.base);
        future->setText(c.future);
        notices.clear();
        kit::resetBeepCount();
        window->FindItem<QAbstractButton>("OK")->click();
        EXPECT_EQ(storedYears(), c.after);
        EXPECT_EQ(window->IsOpen(), c.open);
        const QString tag = QString(c.message).section(':', 0, 0);
        const QString argument = QString(c.message).section(':', 1);
        if (tag.isEmpty()) {
            EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
        } else {
            const QString expected = tag == "FutureYearIsBaseYear" ? messageText(tag, {argument.toInt()})
                                                                   : messageText(tag, {argument});
            EXPECT_EQ(notices.texts(), QStringList{expected});
            EXPECT_EQ(kit::beepCount(), 1);
        }
        if (window->IsOpen()) {
            // Cancel after a refusal leaves the study's years as they were before OK.
            window->FindItem<QAbstractButton>("Cancel")->click();
            EXPECT_FALSE(window->IsOpen());
            EXPECT_EQ(storedYears(), c.after);
        }
        delete window;
    }
}

// A future year whose store meets a refused write, at each write in turn: the window tells it
// not stored and the study holds the base year alone, or the year is stored with the base module
// at every plan.
TEST_F(AnalysisYearsTest, AFutureYearWithEachWriteRefusedIsStoredWithItsModulesOrToldNotStored)
{
    YearList& years = *study().mp_yearList;
    AnalysisYearsConfirm* window = nullptr;
    const int writes = forEachRefusedWrite(
        [&] {
            window = typedOver({2020}, "2020", "2050");
            ASSERT_NE(window, nullptr);
            notices.clear();
        },
        [&] { return pressOk(window); },
        [&](int n, int code) {
            SCOPED_TRACE("write " + std::to_string(n) + " refused");
            if (code == 0) {
                EXPECT_EQ(storedYears(), (std::vector<int>{2020, 2050}));
                EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
                const int yearId = years.findIdByName("2050");
                for (int planId : listedIds(study().mp_planList.get()))
                    EXPECT_GT(study().mp_structureModuleAssignedManager->countModulesOf(planId, yearId), 0);
            } else {
                EXPECT_EQ(storedYears(), std::vector<int>{2020});
                ASSERT_EQ(notices.count(), 1);
                // The base year is written again first: whichever write was refused, the box names
                // the future year, with the system's reason.
                EXPECT_TRUE(notices.texts()[0].startsWith("2050 was not stored; the study keeps 2020.\n\n"))
                    << notices.texts()[0].toStdString();
                EXPECT_TRUE(notices.texts()[0].contains("No space left on device")) << notices.texts()[0].toStdString();
                window->FindItem<QAbstractButton>("Cancel")->click();
            }
            delete window;
            window = nullptr;
        },
        100000, ENOSPC);
    // The module at the plan, then the year's record.
    EXPECT_GE(writes, 2);
}

// Two years typed, with the store's writes refused in turn: the study keeps the pair it held (the
// year written first goes back as it was when the second is refused), the box names the typed
// years not stored and the years the study keeps with the system's reason; or both are stored.
TEST_F(AnalysisYearsTest, BothYearsAreStoredOrNeitherAtEveryRefusedWrite)
{
    const struct Case {
        std::vector<int> before;
        const char* base;
        const char* future;
        const char* told;
    } cases[] = {
        {{2025, 2075}, "2025", "2080", "2080 was not stored; the study keeps 2025 and 2075."},
        {{2025, 2075}, "2030", "2080", "2030 and 2080 were not stored; the study keeps 2025 and 2075."},
        // The base year moves to the stored future year: the future year's record is written first.
        {{2025, 2075}, "2075", "2080", "2080 was not stored; the study keeps 2025 and 2075."},
        // Both appended: the base year taken back goes with its modules.
        {{}, "2020", "2050", "2020 and 2050 were not stored; the study keeps no analysis year."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " / " + c.future);
        AnalysisYearsConfirm* window = nullptr;
        int assignedBefore = 0;
        const int writes = forEachRefusedWrite(
            [&] {
                window = typedOver(c.before, c.base, c.future);
                ASSERT_NE(window, nullptr);
                assignedBefore = assignedModules();
                notices.clear();
            },
            [&] { return pressOk(window); },
            [&](int n, int code) {
                SCOPED_TRACE("write " + std::to_string(n) + " refused");
                if (code == 0) {
                    EXPECT_EQ(n, 0);
                    EXPECT_EQ(storedYears(), (std::vector<int>{std::stoi(c.base), std::stoi(c.future)}));
                    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
                } else {
                    EXPECT_EQ(storedYears(), c.before);
                    ASSERT_EQ(notices.count(), 1);
                    EXPECT_TRUE(notices.texts()[0].startsWith(QString(c.told) + "\n\n"))
                        << notices.texts()[0].toStdString();
                    EXPECT_TRUE(notices.texts()[0].contains("No space left on device"))
                        << notices.texts()[0].toStdString();
                    // No module stays assigned at a year the study does not hold.
                    EXPECT_EQ(assignedModules(), assignedBefore);
                    window->FindItem<QAbstractButton>("Cancel")->click();
                }
                delete window;
                window = nullptr;
            },
            100000, ENOSPC);
        EXPECT_GE(writes, 2);
    }
}

} // namespace
