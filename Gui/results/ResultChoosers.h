#pragma once
// What the result choosers share: their selection boxes filled from the open study, their kinds
// of report as toggles that act as one group with an exclusive summary choice, their two
// commands, and the result windows (reports, plots) they make anew from a resource dictionary's
// entry for every request.

#include "Window.h"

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

// The selected member of the exclusive choice ("Plans", "Reaches"), empty when none is.
QString selectedMember(const QGroupBox* choice);
// A click on one of the toggles calls clicked with its tag; a member of the choice becoming
// selected calls summaryChanged.
void connectReportToggles(kit::Window& window, const QStringList& toggles, QGroupBox* summary,
                          std::function<void(const QString&)> clicked, std::function<void()> summaryChanged);
// "DisplayReport" with its enable query, and "CloseCmd".
kit::CommandTable chooserCommands(kit::Window& window, std::function<int()> display, std::function<bool()> canDisplay);

// A new window made from the entry of the dictionary (the entry itself when the dictionary does
// not name another tag), led by the main window, prepared (its selection handed over), placed
// over the opener (centred, or at (6, 6) from its corner) and opened; a window that cannot be
// made is told in an error box.
enum class ResultPlacement { Centred, AtOffset };
kit::Window* openResultWindow(const QString& dictionary, const QString& entry, kit::Window& opener,
                              const std::function<void(kit::Window&)>& prepare, ResultPlacement placement);
