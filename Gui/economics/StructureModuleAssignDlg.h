#pragma once
// The structure module assignment window: a plan and an analysis year chosen, the list of every
// structure module shows selected the modules assigned to them (SgrpLook.dbf); "SaveCmd" assigns
// the newly selected modules and removes the assignments of the unselected ones through the
// study's module assignment manager. The window is modal (its opening returns when it closes) and
// counts in the main window's editing lock while it is open. The model keeps at least one module
// for every plan and year: a refused removal stays unreported until the assignments are read again.

#include "WindowBases.h"

#include <string>

class DescriptionCombobox;
class QComboBox;
class QListWidget;

class StructureModuleAssignDlg : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Fills the lists, selects the remembered plan and year, reads their assignments, opens and
    // runs until the window closes.
    void Open() override;
    // The close box (and Escape): no question; the close ends the run, which releases the lock.
    int HookClose() override;
    // Closing by the program (the main window quitting) releases the lock too.
    void Close() override;

    // Reads the stored assignments of the chosen plan and year into the list's selection (nothing
    // selected without both); clears the modified state.
    void ReadAssignments();

    DescriptionCombobox* GetPlans() const { return m_plans; }
    QComboBox* GetYears() const { return m_years; }
    QListWidget* GetModules() const { return m_modules; }

    // ---- The commands (each answers 1) ------------------------------------------------------
    int Save();
    int CancelChanges();
    int CloseCommand();
    int ViewAssignments();

private:
    void FillLists();
    // The lock released (when it was taken) once the window is hidden; a shown window keeps it.
    void Finish();
    // The chosen plan's name and year's text, empty when either is not chosen.
    bool ChosenNames(std::string& plan, std::string& year) const;

    DescriptionCombobox* m_plans = nullptr;
    QComboBox* m_years = nullptr;
    QListWidget* m_modules = nullptr;
    bool m_counted = false;
    bool m_quiet = false;
};
