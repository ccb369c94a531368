#pragma once
// The bases of the plot and report windows, and the entry window of an error distribution.
//
// PlotDialog and ReportDialog carry a "Header" whose placeholders ("%StudyTitle%", "%Units%", ...)
// their subclasses replace, and delete themselves when closed: every command that shows one makes
// a new window. ErrorConfirm takes a distribution type and its values on the pages of its
// "Notebook".

#include "EADResult.h"
#include "WindowBases.h"

#include "Plot.h"
#include "ReportTable.h"

#include <memory>

class QTabWidget;
class TextItem;

// Replaces the first occurrence of the placeholder in the header (nothing when it is not there).
void replaceHeaderText(QWidget* header, const QString& placeholder, const QString& text);
// The header's whole text, as a printed report heads its pages with it.
QString headerText(const QWidget* header);

class PlotDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The kit's close, then deferred deletion: a closed plot window is gone.
    void Close() override;
    int HookClose() override { return 0; }
    void ReplaceHeaderText(const QString& placeholder, const QString& text);
    graph::Plot* GetPlot() const { return m_plot; }
    graph::PlotData& GetData() { return *m_data; }

protected:
    void ClosedByUser() override;

private:
    QWidget* m_header = nullptr;
    graph::Plot* m_plot = nullptr;
    std::unique_ptr<graph::PlotData> m_data;
};

// The window's own title, not the study's: a report window derives from the kit's dialog
// directly. Its "Table" is a Table laid out by the window's "KTABLES" entry, selecting nothing,
// with the print commands of its table part.
class ReportDialog : public kit::Window {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Close() override;
    int HookClose() override { return 0; }
    void ReplaceHeaderText(const QString& placeholder, const QString& text);
    QWidget* GetHeader() const { return m_header; }
    Table* GetTable() const { return m_tablePart.GetTable(); }

    // What report subclasses fill.
    EADResult m_result;
    std::string m_dateText;  // at most 80 characters
    int m_dateValid = 0;
    std::string m_names[5];  // at most 32 characters each

protected:
    void ClosedByUser() override;
    // The commands LoadInit installs ("SaveToDisk", "Plot", "CloseCmd" and the print commands of
    // the table part), for a subclass that installs its own before them.
    kit::CommandTable ReportCommands();

private:
    QWidget* m_header = nullptr;
    ReportTable m_tablePart;
};

class ErrorConfirm : public Confirm {
    Q_OBJECT
public:
    // The value of an entry that is not set: the smallest positive normal double.
    static constexpr double kUnset = 2.2250738585072014e-308;

    void LoadInit(QWidget* form) override;
    // With 0 (each opening): the page of the stored type filled, the others emptied. With 1 (OK):
    // the values of the page shown are read; one that does not read becomes unset, beeps and keeps
    // the window open (answer 0); the type is set all the same.
    int CanClose(int flag) override;

    int type = 0;  // 0 unset, 1 normal, 2 log-normal, 3 triangular, 4 uniform
    double valueA = kUnset;  // normal: standard deviation; log-normal: of the logarithms
    double valueB = kUnset;  // triangular and uniform: maximum
    double valueC = kUnset;  // triangular and uniform: minimum

    // A value as the window writes it (exponent form below 1e-8 or above 1e8).
    static QString FormatValue(double value);

private:
    QTabWidget* m_pages = nullptr;
    TextItem* m_standard = nullptr;
    TextItem* m_log = nullptr;
    TextItem* m_triangularMax = nullptr;
    TextItem* m_triangularMin = nullptr;
    TextItem* m_uniformMax = nullptr;
    TextItem* m_uniformMin = nullptr;
};

class RenameFunctionConfirm : public Confirm {
    Q_OBJECT
public:
    static constexpr int kNameLength = 35;
    void LoadInit(QWidget* form) override;
    // Puts the name into "Name", then the confirm's opening.
    void Open() override;
    // Takes "Name" without its trailing blanks, at most 35 characters.
    int Accept() override;
    void SetMessage(const QString& text);
    void SetNameLabel(const QString& text);
    std::string name;

private:
    TextItem* m_name = nullptr;
};
