#include "AnalysisYearsConfirm.h"

#include "HostWindows.h"
#include "Messages.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "NumberFormat.h"

#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "Study.h"
#include "Year.h"
#include "YearList.h"

#include <QStringList>

#include <vector>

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

int AnalysisYearsConfirm::storeYear(int storedId, int number, int& appendedId)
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
    const int rc = years->append(year);
    if (rc == 0) appendedId = year.getId();
    return rc;
}

int AnalysisYearsConfirm::takeBackYear(int storedId, int heldNumber, int appendedId)
{
    YearList* years = yearsOfStudy();
    if (!years) return kStatusFileError;
    if (storedId > 0) {
        int unused = -1;
        return storeYear(storedId, heldNumber, unused);
    }
    return years->takeBackAppended(appendedId);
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
    // The base year, then the future year; when the base year moves to the stored future year, the
    // future year is written first, as the study holds each year once.
    struct Write {
        int storedId;  // the record written over, -1 when the year is appended
        int number;
        int held;      // the year the record held
    };
    std::vector<Write> writes = {{before.baseId, base, before.base}};
    if (future != 0) {
        const Write futureWrite{before.futureId, future, before.future};
        if (before.futureId > 0 && base == before.future) writes.insert(writes.begin(), futureWrite);
        else writes.push_back(futureWrite);
    }
    std::string cause;
    const int rc = storeNotingCause(
        [&writes] {
            int appendedId = -1;
            for (std::size_t i = 0; i < writes.size(); ++i) {
                const int written = storeYear(writes[i].storedId, writes[i].number, appendedId);
                if (written == 0) continue;
                // Both or neither: the first year goes back to what it was (a take-back the disk
                // refuses too is seen in what the study holds afterwards).
                if (i > 0) static_cast<void>(takeBackYear(writes[0].storedId, writes[0].held, appendedId));
                return written;
            }
            return 0;
        },
        cause);
    if (rc != 0) {
        // The box names the years typed that the study does not hold, and the years it holds.
        const StoredYears held = storedYears();
        QStringList missing;
        for (int typed : {base, future})
            if (typed != 0 && typed != held.base && typed != held.future) missing << QString::number(typed);
        // A rewrite of a year with its own number changes nothing the study holds: that year is
        // the one not stored.
        if (missing.isEmpty()) missing << QString::number(writes.front().number);
        QStringList kept;
        for (int number : {held.base, held.future})
            if (number != 0) kept << QString::number(number);
        const QString keeps = kept.isEmpty() ? messageText("NoYearKept") : kept.join(" and ");
        return refuse(messageText(missing.size() > 1 ? "YearsNotStored" : "YearNotStored",
                                  {missing.join(" and "), keeps, toQt(cause)}));
    }
    SetModified(0);
    return 1;
}
