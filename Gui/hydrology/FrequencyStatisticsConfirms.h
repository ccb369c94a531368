#pragma once
// The small confirms of a frequency function's statistics: FreqStatsAnalyticalConfirm shows the
// log-Pearson type III statistics of an analytical function, FreqStatsGraphicalConfirm the
// equivalent record length of a graphical one, and freqequivnConfirm takes an equivalent record
// length. Each holds the function it is given (not a copy, not owned). A confirm that cannot show
// its function beeps and answers at once without showing.

#include "WindowBases.h"

class FrequencyFunction;
class TextItem;
class QRadioButton;

// What the three confirms share: the function they show or set.
class FrequencyStatisticsConfirm {
public:
    virtual ~FrequencyStatisticsConfirm() = default;
    void SetFunction(FrequencyFunction* function) { m_function = function; }
    FrequencyFunction* GetFunction() const { return m_function; }

protected:
    // Beeps and answers "Cancel" as soon as the confirm's modal run begins (nothing is shown).
    static void Refuse(kit::ConfirmWindow& confirm);

private:
    FrequencyFunction* m_function = nullptr;
};

class FreqStatsAnalyticalConfirm : public OkConfirm, public FrequencyStatisticsConfirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without an analytical function: the beep, nothing shown. Otherwise the statistics, the
    // discharge of the mean (10 to the mean) and the record length, read-only.
    void Open() override;

private:
    QRadioButton* m_entered = nullptr;
    QRadioButton* m_synthetic = nullptr;
    TextItem* m_mean = nullptr;
    TextItem* m_standard = nullptr;
    TextItem* m_skew = nullptr;
    TextItem* m_equivalent = nullptr;
    TextItem* m_discharge = nullptr;
};

class FreqStatsGraphicalConfirm : public Confirm, public FrequencyStatisticsConfirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;

private:
    TextItem* m_equivalent = nullptr;
};

class freqequivnConfirm : public Confirm, public FrequencyStatisticsConfirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "EquivalentN" emptied.
    void Open() override;
    // A whole number becomes the record length (no range check); anything else beeps and keeps
    // the confirm open.
    int Accept() override;

private:
    TextItem* m_equivalent = nullptr;
};
