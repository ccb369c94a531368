/*
 * Fills selection boxes from the open study, reads the choices back, wires a reports chooser to
 * its handlers and opens result windows. The two fill functions block the box's signals while they
 * work and leave it without a choice, so a refill does not look like a user's selection.
 * BindChooser looks its items up by tag and therefore runs after loading. A display request then
 * goes from the command table to the chooser's DisplayReport, and openResultWindow turns a
 * dictionary entry into a window.
 */
#include "ResultChoosers.h"

#include "ComputationWindows.h"
#include "ExpectReports.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "OpeningWindows.h"

#include "KitFailure.h"
#include "Resources.h"

#include "DbfFileZbDataManager.h"
#include "Study.h"
#include "TextUtil.h"
#include "Year.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

void fillDescriptionBox(DescriptionCombobox* box, DbfFileZbDataManager* list, int order)
{
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->RemoveAllValues();
    if (list)
        for (const ZbObjectDataIndexed& entry : list->getRecordList(order)) {
            // The first id of 0 or less ends the list instead of being skipped: ids 4, 7, 0, 9
            // give two entries.
            if (entry.getId() <= 0) break;
            box->AppendValue({QString::fromStdString(trimmedTrailingBlanks(entry.getName())), entry.getId(),
                              QString::fromStdString(trimmedTrailingBlanks(entry.getDescription()))});
        }
    box->SelectIndex(-1);
}

void fillYearBox(QComboBox* box)
{
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->clear();
    Study* study = getStudy();
    if (study && study->mp_yearList) {
        YearList& years = *study->mp_yearList;
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(years.setOrder(DbfFileZbDataManager::kOrderName));
        // The walk moves the shared year list's order and current record, so code that depends on
        // either has to set it again. A record that fails to read is passed over and the walk goes
        // on.
        for (int more = years.goFirst(); more == 0; more = years.goNext()) {
            Year year;
            if (years.readCurrent(year) == 0 && year.getYear() > 0) box->addItem(QString::number(year.getYear()));
        }
    }
    // QComboBox makes the first item added to an empty box current; without this reset the first
    // year would appear chosen.
    box->setCurrentIndex(-1);
}

QString chosenText(const QComboBox* box)
{
    return box && box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : QString();
}

ReportSelection chosenPlanAndYear(const DescriptionCombobox* plan, const QComboBox* year)
{
    ReportSelection selection;
    if (plan && plan->currentIndex() >= 0) {
        const ComboboxValue value = plan->ValueAt(plan->currentIndex());
        selection.planName = value.title.toStdString();
        selection.planDescription = value.description.toStdString();
    }
    selection.year = chosenText(year).toStdString();
    return selection;
}

QString ReportsChooser::SummaryChoice() const
{
    if (!m_summary) return {};
    for (QRadioButton* member : m_summary->findChildren<QRadioButton*>())
        if (member->isChecked()) return member->objectName();
    return {};
}

void ReportsChooser::BindChooser(const QStringList& toggles, const QString& current)
{
    m_summary = FindItem<QGroupBox>("SummaryInfo");
    for (const QString& tag : toggles)
        if (auto* toggle = FindItem<QAbstractButton>(tag))
            connect(toggle, &QAbstractButton::clicked, this, [this, tag] { ReportTypeClicked(tag); });
    // A change of the exclusive choice toggles two buttons, one off and one on. Reacting to the
    // one going on gives a single SummaryInfoChanged per change.
    if (m_summary)
        for (QRadioButton* member : m_summary->findChildren<QRadioButton*>())
            connect(member, &QAbstractButton::toggled, this, [this](bool on) {
                if (on) SummaryInfoChanged();
            });
    // Just recorded: no toggle is checked here and ReportTypeClicked is not called.
    m_current = current;
    InstallCommands(chooserCommands(*this, [this] { return DisplayReport(); }, [this] { return CanDisplayReport(); }));
}

// The close command holds the window by reference, so the table must not outlive it.
kit::CommandTable chooserCommands(kit::Window& window, std::function<int()> display, std::function<bool()> canDisplay)
{
    return {
        {"DisplayReport", [display](kit::Window&) { return display(); }, [canDisplay](kit::Window&) { return canDisplay(); }},
        {"CloseCmd", [&window](kit::Window&) { return window.Close(), 1; }, {}},
    };
}

kit::Window* openResultWindow(const QString& dictionary, const QString& entry, kit::Window& opener,
                              const std::function<void(kit::Window&)>& prepare, ResultPlacement placement)
{
    QString tag;
    try {
        tag = kit::hasDictionary(dictionary) ? kit::dictionaryText(dictionary, entry) : QString();
    } catch (const kit::Failure& failure) {
        showMessageBox(&opener, "ZEB Error", QString::fromStdString(failure.what()));
        return nullptr;
    }
    // A missing dictionary and an entry without text both end here, with the entry serving as the
    // window's tag.
    if (tag.isEmpty()) tag = entry;
    NewWindowOptions options;
    // Result windows belong to the main window: they stay when their chooser closes.
    options.leader = MainDialog::Instance();
    if (placement == ResultPlacement::AtOffset) options.place = [&opener](kit::Window& window) { placeAtOffset(window, opener); };
    return openNewWindow(
        tag, &opener,
        [&prepare](kit::Window& window) {
            if (prepare) prepare(window);
            return true;
        },
        options);
}
