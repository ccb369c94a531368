/*
 * Fills three small confirms from a frequency function they only point to, so the caller must keep
 * it alive while a confirm is in use. LoadInit looks up the form's items before Open uses them.
 * Open then either fills the items and passes on to the base class, or refuses when there is no
 * suitable function. Only the record length entry writes back to the function, in its Accept.
 */
#include "FrequencyStatisticsConfirms.h"

#include "TextItem.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "FrequencyFunction.h"

#include <QRadioButton>
#include <QTimer>

#include <cmath>

void FrequencyStatisticsConfirm::Refuse(kit::ConfirmWindow& confirm)
{
    kit::beep();
    // The zero-delay timer fires from the event loop, after Open has returned, so the answer
    // reaches a confirm that is already running. Passing the confirm as context drops the call if
    // it is destroyed first.
    QTimer::singleShot(0, &confirm, [&confirm] { confirm.Answer(kit::kAnswerCancel); });
}

// ---- Analytical ---------------------------------------------------------------------------------

void FreqStatsAnalyticalConfirm::LoadInit(QWidget* form)
{
    QWidget* container = kit::findItem<QWidget>(form, "Container");
    if (!container) throw kit::Failure("The statistics window has no \"Container\".");
    m_entered = kit::findItem<QRadioButton>(container, "LPIII");
    m_synthetic = kit::findItem<QRadioButton>(container, "CompSynStats");
    m_mean = TextItem::FromTag(form, "MeanLog");
    m_standard = TextItem::FromTag(form, "StandardDeviation");
    m_skew = TextItem::FromTag(form, "Skew");
    m_equivalent = TextItem::FromTag(form, "EquivalentN");
    m_discharge = TextItem::FromTag(form, "Discharge");
    OkConfirm::LoadInit(form);
}

void FreqStatsAnalyticalConfirm::Open()
{
    const FrequencyFunction* function = GetFunction();
    if (!function || function->getFunctionType() != FrequencyFunction::kAnalytical) {
        Refuse(*this);
        return;
    }
    // Source 1 selects the first button and any other value the second. The button that does not
    // apply is disabled, so the user cannot switch the source here.
    const bool entered = function->getStatisticsSource() == 1;
    m_entered->setChecked(entered);
    m_entered->setEnabled(entered);
    m_synthetic->setChecked(!entered);
    m_synthetic->setEnabled(!entered);
    const double mean = function->getLogMean();
    m_mean->setText(QString::asprintf("%.4lf", mean));
    m_standard->setText(QString::asprintf("%.4lf", function->getStdDev()));
    m_skew->setText(QString::asprintf("%.4lf", function->getSkew()));
    // The mean is a base-10 logarithm, so a mean of 3.0 shows a discharge of 1000.0000.
    m_discharge->setText(QString::asprintf("%.4lf", std::pow(10.0, mean)));
    m_equivalent->setText(QString::number(function->getEquivalentRecordLength()));
    for (TextItem* item : {m_mean, m_standard, m_skew, m_discharge, m_equivalent}) item->setReadOnly(true);
    Confirm::Open();
}

// ---- Graphical -----------------------------------------------------------------------------------

void FreqStatsGraphicalConfirm::LoadInit(QWidget* form)
{
    m_equivalent = TextItem::FromTag(form, "EquivalentN");
    Confirm::LoadInit(form);
}

void FreqStatsGraphicalConfirm::Open()
{
    const FrequencyFunction* function = GetFunction();
    if (!function) {
        Refuse(*this);
        return;
    }
    m_equivalent->setText(QString::number(function->getEquivalentRecordLength()));
    m_equivalent->setReadOnly(true);
    Confirm::Open();
}

// ---- Record length entry ---------------------------------------------------------------------------

void freqequivnConfirm::LoadInit(QWidget* form)
{
    m_equivalent = TextItem::FromTag(form, "EquivalentN");
    Confirm::LoadInit(form);
}

void freqequivnConfirm::Open()
{
    if (!GetFunction()) {
        Refuse(*this);
        return;
    }
    m_equivalent->clear();
    Confirm::Open();
}

int freqequivnConfirm::Accept()
{
    int years = 0;
    // Text that is not an integer stops here, before the function is touched. A nonzero result
    // from the setter also keeps the confirm open, while without a function the number is accepted
    // and stored nowhere.
    if (!kit::readInteger(m_equivalent->text(), years)) {
        kit::beep();
        return 0;
    }
    FrequencyFunction* function = GetFunction();
    if (function && function->setEquivalentRecordLength(years) != 0) {
        kit::beep();
        return 0;
    }
    return Confirm::Accept();
}
