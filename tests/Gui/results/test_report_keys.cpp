// The access keys of a result report window (the expected-annual-damage summary by plans and
// years): Alt+C closes it, as in every input report and plot window; Alt+S (Page Setup) and at
// once Escape or the window manager's close end with the window closed and no page setup opened
// over it (the close wins over the pending click), wherever the focus is.

#include "report_window_support.h"

#include "ExpectReports.h"
#include "MnemonicClicks.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

using namespace testsupport;

namespace {

class ReportKeysTest : public ReportWindowTest {
protected:
    // The report opened and active, the focus on the item of the tag.
    QPointer<ExpectReport5> openActive(const char* focus)
    {
        QPointer<ExpectReport5> report = openReport<ExpectReport5>("ExpectReport5");
        EXPECT_FALSE(report.isNull());
        if (!report) return report;
        report->activateWindow();
        QApplication::setActiveWindow(report);
        EXPECT_TRUE(QTest::qWaitForWindowActive(report));
        if (QWidget* item = report->FindItem(focus)) item->setFocus();
        return report;
    }
    static void press(QWidget* fallback, int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : fallback, static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(ReportKeysTest, AltCClosesTheReport)
{
    openDemo(DemoStudies::Computed);
    QPointer<ExpectReport5> report = openActive("Table");
    ASSERT_FALSE(report.isNull());
    EXPECT_EQ(report->FindItem<QAbstractButton>("CloseCmd")->text(), "&Close");
    press(report, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&report] { return report.isNull() || !report->IsOpen(); }, 2000));
}

TEST_F(ReportKeysTest, AltSThenACloseAtOnceEndsWithTheReportClosedAndNoPageSetup)
{
    openDemo(DemoStudies::Computed);
    const struct {
        const char* what;
        const char* focus;
        bool escape;
    } cases[] = {
        {"Escape, the focus on Page Setup", "PrintSetup", true},
        {"Escape, the focus on the table", "Table", true},
        {"the window manager's close", "PrintSetup", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<ExpectReport5> report = openActive(c.focus);
        ASSERT_FALSE(report.isNull());
        QStringList opened;
        whenModal([](QWidget*) { return true; },
                  [&opened](QWidget* modal) {
                      if (!modal) return;
                      opened << modal->metaObject()->className();
                      modal->close();
                  },
                  1000);
        press(report, Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(kit::hasPendingClick(report));
        if (c.escape) {
            press(report, Qt::Key_Escape, Qt::NoModifier);
        } else {
            report->close();
        }
        QTest::qWait(1200);
        settle();
        EXPECT_TRUE(report.isNull() || !report->IsOpen()) << "the report is still open";
        EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    }
}

} // namespace
