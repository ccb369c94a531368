#pragma once
// The study information window: the study's name, description, notes, monetary units, system of
// units, price year, price index and base price year (the study parameters). After "fileNew" it
// runs modally with blank entries; "configurationReport" opens it without waiting on the stored
// values. OK checks the entries and stores them; a refused entry keeps the window open.

#include "WindowBases.h"

class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class TextItem;

class StudyInfoConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // With 0: fills the form (blank for a new study, else the stored values); with 1: checks and
    // stores, answering 0 (nothing stored) when an entry is refused.
    int CanClose(int flag) override;
    void SetNewStudy(int flag) { m_newStudy = flag; }
    int GetNewStudy() const { return m_newStudy; }

private:
    void fillForm();
    int storeForm();

    int m_newStudy = 1;
    TextItem* m_name = nullptr;
    TextItem* m_description = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    TextItem* m_priceYear = nullptr;
    TextItem* m_priceIndex = nullptr;
    TextItem* m_basePriceYear = nullptr;
    QComboBox* m_units = nullptr;
    QRadioButton* m_si = nullptr;
    QRadioButton* m_english = nullptr;
};

// A study information form that shows how a resource lays the entries out: opened, it puts
// "Testing" into every entry and "English" as the title of the system of units, and answers as a
// confirm does. It reads and stores nothing; no command opens it.
class StudyConfigReport : public OkConfirm {
    Q_OBJECT
public:
    // Its read-only fields are drawn as text on the window, as the main window's study fields.
    void LoadInit(QWidget* form) override;
    // With 0 (the opening) the form is filled first.
    int CanClose(int flag) override;
};
