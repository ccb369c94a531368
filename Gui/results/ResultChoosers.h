#pragma once
// What the result choosers share: their selection boxes filled from the open study, their kinds
// of report as toggles that act as one group with an exclusive summary choice, their two
// commands, and the result windows (reports, plots) they make anew from a resource dictionary's
// entry for every request.

#include "WindowBases.h"

#include <QString>
#include <QStringList>

#include <functional>

class DbfFileZbDataManager;
class DescriptionCombobox;
class QComboBox;
class QGroupBox;
struct ReportSelection;

// The list's entries in the order (name and description) as the box's entries, none chosen.
void fillDescriptionBox(DescriptionCombobox* box, DbfFileZbDataManager* list, int order);
// The analysis years above 0 in the year list's "NAME" order as the box's entries, none chosen.
void fillYearBox(QComboBox* box);
// The text of the box's chosen entry, empty when none is chosen.
QString chosenText(const QComboBox* box);

// The chosen plan's name and description (empty texts when none is chosen) and the chosen year's
// text (empty when none is).
ReportSelection chosenPlanAndYear(const DescriptionCombobox* plan, const QComboBox* year);

// "DisplayReport" with its enable query, and "CloseCmd".
kit::CommandTable chooserCommands(kit::Window& window, std::function<int()> display, std::function<bool()> canDisplay);

// The base of the reports choosers of expected and equivalent annual damage: kinds of result as
// toggles that act as one group (the current one is the one last clicked), an exclusive summary
// choice "SummaryInfo" whose members are "Plans" and "Reaches", and "DisplayReport" and
// "CloseCmd".
class ReportsChooser : public Dialog {
    Q_OBJECT
public:
    virtual void ReportTypeClicked(const QString& tag) = 0;
    virtual void SummaryInfoChanged() = 0;
    virtual bool CanDisplayReport() const = 0;
    virtual int DisplayReport() = 0;
    // The class of the report window the current toggle and summary choice open (empty: none).
    virtual QString ReportClass() const = 0;

    const QString& GetCurrentToggle() const { return m_current; }
    // The summary choice's selected member: "Plans", "Reaches", or empty.
    QString SummaryChoice() const;

protected:
    // After the window is loaded: the toggles' clicks and the summary choice report to their
    // handlers, the current toggle is the one given, and the two commands are installed.
    void BindChooser(const QStringList& toggles, const QString& current);

    QGroupBox* m_summary = nullptr;
    QString m_current;
};

// A new window made from the entry of the dictionary (the entry itself when the dictionary does
// not name another tag), led by the main window, prepared (its selection handed over), placed
// over the opener (centred, or at (6, 6) from its corner) and opened; a window that cannot be
// made is told in an error box.
enum class ResultPlacement { Centred, AtOffset };
kit::Window* openResultWindow(const QString& dictionary, const QString& entry, kit::Window& opener,
                              const std::function<void(kit::Window&)>& prepare, ResultPlacement placement);
