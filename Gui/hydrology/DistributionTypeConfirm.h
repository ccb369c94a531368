#pragma once
// The entry of one uncertainty distribution: a reference value with a normal standard deviation
// (page "Normal"), a log-normal standard deviation ("LogNormal"), or a triangular or uniform range
// ("Triangular", "Uniform") on the pages of its "Notebook". The stage-discharge editor gives it its
// global error and reads the three values back after OK; it checks no range or order itself.

#include "WindowBases.h"

#include <array>

class QTabWidget;
class TextItem;

class DistributionTypeConfirm : public Confirm {
    Q_OBJECT
public:
    static constexpr double kUnset = -901.0;
    enum Page { kNormalPage = 0, kLogNormalPage, kTriangularPage, kUniformPage, kPageCount };

    // Finds the pages and their items; the three values unset.
    void LoadInit(QWidget* form) override;
    // Reads the items of the page shown as numbers; one that does not read beeps and keeps the
    // confirm open with the values as they were.
    int Accept() override;

    // Shows the page of the tag ("Normal", "LogNormal", "Triangular", "Uniform"); another tag
    // changes nothing.
    void SelectPage(const QString& tag);
    // Empties every item, then fills those of the page shown (an unset value leaves its item empty).
    void SetValues(double reference, double spread, double upper);
    // Value 1 the reference, value 2 the spread (deviation or minimum), value 3 the maximum.
    void GetValues(double& reference, double& spread, double& upper) const;
    // The tag of the page shown.
    QString ShownPage() const;

private:
    struct PageItems {
        TextItem* reference = nullptr;  // "Discharge"
        TextItem* spread = nullptr;     // "Standard", "Log" or "Minimum"
        TextItem* upper = nullptr;      // "Maximum" (triangular and uniform)
    };
    int ShownIndex() const;

    QTabWidget* m_notebook = nullptr;
    std::array<QWidget*, kPageCount> m_pages{};
    std::array<PageItems, kPageCount> m_items{};
    double m_values[3] = {kUnset, kUnset, kUnset};
};
