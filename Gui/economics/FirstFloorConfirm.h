#pragma once
// The error distribution of one uncertain value of an occupancy type or a structure (first-floor
// stage, structure value, content or other value ratio): its type ("None", "Normal", "LogNormal",
// "Triangular") and its standard deviation or its minimum and maximum error. The opener sets the
// "Label" text, the name of the value and of its unit and the distribution, runs the confirm
// modally, and on OK takes the distribution back.

#include "WindowBases.h"

#include "ErrorDistribution.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class TextItem;

class FirstFloorConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Chooses the distribution's type, then the confirm's opening and the fields refreshed.
    void Open() override;
    // Reads the fields of the chosen type into the distribution (always accepts): a text that does
    // not read as a number makes the type 0 (with the beep) and leaves the standard deviation
    // unset; a standard deviation of exactly 0 makes the type 0.
    int Accept() override;

    // What the opener sets before it runs the confirm.
    void SetLabelText(const QString& text);
    void SetValueName(const QString& name) { m_valueName = name; }
    void SetUnitName(const QString& unit) { m_unitName = unit; }
    void SetDistribution(const ErrorDistribution& distribution) { m_distribution = distribution; }
    const ErrorDistribution& GetDistribution() const { return m_distribution; }

    // The type chosen in "Type": 0 "None", 1 "Normal", 2 "LogNormal", 3 "Triangular".
    int ChosenType() const;
    void ChooseType(int type);

private:
    // The labels and texts of the chosen type: the standard deviation, or the minimum and maximum.
    void RefreshFields();

    QLabel* m_label = nullptr;
    TextItem* m_error1 = nullptr;
    TextItem* m_error2 = nullptr;
    QLabel* m_errorLabel1 = nullptr;
    QLabel* m_errorLabel2 = nullptr;
    QButtonGroup* m_type = nullptr;
    QString m_valueName;
    QString m_unitName;
    ErrorDistribution m_distribution;
};
