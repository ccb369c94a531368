#include "AnalysisYearsConfirm.h"

#include "HostWindows.h"
#include "Messages.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "NumberFormat.h"

#include "StatusCodes.h"
#include "Study.h"
#include "Year.h"
#include "YearList.h"

namespace {

YearList* yearsOfStudy()
{
    Study* study = getStudy();
    return study ? study->mp_yearList.get() : nullptr;
}

// A year entry as a whole number; 0 when it does not read.
int yearOf(const TextItem* item)
{
    int year = 0;
    return item && kit::readInteger(item->text(), year) ? year : 0;
}

} // namespace

void AnalysisYearsConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_base = TextItem::FromTag(this, "BaseYear");
    m_future = TextItem::FromTag(this, "FutureYear");
}

int AnalysisYearsConfirm::CanClose(int flag)
{
    if (flag == 0) {
        fillForm();
        return Confirm::CanClose(0);
    }
    Confirm::CanClose(1);
    return storeForm();
}

AnalysisYearsConfirm::StoredYears AnalysisYearsConfirm::storedYears()
{
    StoredYears stored;
    YearList* years = yearsOfStudy();
    if (!years) return stored;
    // The name tag is one of the table's own: the order cannot be refused.
    static_cast<void>(years->setOrder(DbfFileZbDataManager::kOrderName));
    Year year;
    int found = 0;
    for (int rc = years->goFirst(); rc == 0 && found < 2; rc = years->goNext()) {
        if (years->readCurrent(year) != 0 || year.getId() < 1) continue;
        (found == 0 ? stored.base : stored.future) = year.getYear();
        (found == 0 ? stored.baseId : stored.futureId) = year.getId();
        ++found;
    }
    return stored;
}

void AnalysisYearsConfirm::fillForm()
{
    const StoredYears stored = storedYears();
    const kit::NumberFormat whole(0);
    if (m_base) m_base->setText(stored.baseId > 0 ? whole.format(stored.base) : QString());
    if (m_future) m_future->setText(stored.futureId > 0 ? whole.format(stored.future) : QString());
}

int AnalysisYearsConfirm::storeYear(int storedId, int number)
{
    YearList* years = yearsOfStudy();
    if (!years) return kStatusFileError;
    if (storedId > 0) {
        Year year;
        if (years->seekId(storedId) != 0 || years->readCurrent(year) != 0) return kStatusNoCurrentRecord;
        if (const int rc = year.setYear(number)) return rc;
        return years->replaceCurrent(year);
    }
    Year year(number);
    return years->append(year);
}

int AnalysisYearsConfirm::refuse(const QString& text, bool withCancel)
{
    kit::beep();
    askUser(this, text, withCancel ? 1 : 0, 0);
    return 0;
}

int AnalysisYearsConfirm::storeForm()
{
    const StoredYears before = storedYears();
    const int base = yearOf(m_base);
    const int future = yearOf(m_future);
    // Both years are checked before either is written: a refused entry leaves the study's years
    // as they were, so Cancel after a refusal changes nothing.
    if (Year(base).validate() != 0) return refuse(messageText("BadYear", {m_base ? m_base->text() : QString()}));
    if (future == 0) {
        // Removing the stored future year would orphan what is assigned to it and its results.
        if (before.futureId > 0) return refuse(messageText("FutureYearNeeded"), true);
    } else if (Year(future).validate() != 0) {
        return refuse(messageText("BadYear", {m_future ? m_future->text() : QString()}));
    } else if (future == base) {
        // The year table holds each year once: the future year would overwrite the base year.
        return refuse(messageText("FutureYearIsBaseYear", {future}));
    } else if (future < base) {
        return refuse(messageText("FutureYearLess"), true);
    }
    auto store = [this](int storedId, int number) {
        const int rc = storeYear(storedId, number);
        if (rc == 0) return true;
        refuse(messageText("YearNotStored", {number, statusCodeMessage(rc)}));
        return false;
    };
    // When the base year moves to the stored future year, the future year is written first, as
    // the study holds each year once.
    const bool futureFirst = future != 0 && before.futureId > 0 && base == before.future;
    const bool stored = futureFirst ? store(before.futureId, future) && store(before.baseId, base)
                                    : store(before.baseId, base) && (future == 0 || store(before.futureId, future));
    if (!stored) return 0;
    SetModified(0);
    return 1;
}
