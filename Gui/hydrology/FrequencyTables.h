#pragma once
// The tables of one exceedance-probability function's computed curve with its four
// confidence-limit curves, under a header naming the study, the function and its plan, analysis
// year, stream and damage reach. FrequencyTabulateDialog serves both kinds of function;
// FreqFuncGraphicalTable is the variant of the graphical editor (its header names the kind
// itself; other number formats). Each keeps its own copy of the function, computes the curve by
// the analyses' rule and frees itself when closed.

#include "FunctionKind.h"

#include "ResultWindowBases.h"

#include "FrequencyFunction.h"

#include <memory>

class FrequencyTabulateDialog : public ReportDialog {
    Q_OBJECT
public:
    // A window of this class on the report window of the tag (the class its file names or not).
    static FrequencyTabulateDialog* FromResource(const QString& tag);

    // Without a function: the beep, and the window does not open.
    void Open() override;
    void SetFunction(const FrequencyFunction& function);
    void SetNames(const FunctionKey& names) { m_names = names; }
    const FrequencyFunction* GetFunction() const { return m_function.get(); }

protected:
    // The variant's differences: whether "%FreqFuncType%" is replaced, the formats of the
    // probability and of the values.
    virtual bool NamesKind() const { return true; }
    virtual QString ProbabilityText(double probability) const;
    virtual QString ValueText(double value, bool discharge) const;

private:
    std::unique_ptr<FrequencyFunction> m_function;
    FunctionKey m_names;
};

class FreqFuncGraphicalTable : public FrequencyTabulateDialog {
    Q_OBJECT

protected:
    bool NamesKind() const override { return false; }
    QString ProbabilityText(double probability) const override;
    QString ValueText(double value, bool discharge) const override;
};

// The placeholders of a frequency function's header: "%StudyTitle%", "%FreqFuncName%", then
// "%FreqFuncType%" (unless kept) and "%Stage%" ("Discharge" or "Stage"), each replaced once.
void replaceFunctionPlaceholders(QWidget* header, const FrequencyFunction& function, bool replaceType, bool discharge);

// A new table window of the function over the window, opened: from the report window of the
// tag, as the graphical editor's variant or as FrequencyTabulateDialog.
void openFrequencyTable(const QString& tag, bool graphicalVariant, const FrequencyFunction& function,
                        const FunctionKey& names, kit::Window* over);
