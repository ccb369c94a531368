#pragma once
// The optional data of the structure shown in the inventory editor's form: address, map
// coordinates, number of like structures, year in place, a damage reach chosen by the user, notes
// (StructNotesConfirm) and a picture (StructImageConfirm). Both confirms write into the structure
// they are handed, in memory only; the editor stores the structure.

#include "StructureConfirm.h"

class QAbstractButton;
class QGroupBox;
class QPlainTextEdit;
class StructImageConfirm;
class TextItem;

class StructNotesConfirm : public StructureConfirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The structure's notes shown, then the confirm's opening.
    void Open() override;
    // The text becomes the structure's notes.
    int Accept() override;

private:
    QPlainTextEdit* m_notes = nullptr;
};

class StructOptionalConfirm : public StructureConfirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;
    // The damage reach is checked first: a reach name without a stream ("NoValidStreamName") or
    // one the stream does not have ("InvalidDamageReachName") is refused with the beep, and the
    // structure is left as it was. Otherwise every item is written into the structure.
    int Accept() override;

    StructNotesConfirm* GetNotesConfirm() const { return m_notesConfirm; }
    StructImageConfirm* GetImageConfirm() const { return m_imageConfirm; }

    // ---- The commands (each answers 1) --------------------------------------------------------
    int Notes();
    int Image();

private:
    // The toggles show whether the structure holds notes and a picture; the user switches them off
    // to delete them when the confirm is accepted.
    void ShowNotesState();
    void ShowImageState();

    StructImageConfirm* m_imageConfirm = nullptr;
    StructNotesConfirm* m_notesConfirm = nullptr;
    TextItem* m_street = nullptr;
    TextItem* m_city = nullptr;
    TextItem* m_state = nullptr;
    TextItem* m_zip = nullptr;
    TextItem* m_northing = nullptr;
    TextItem* m_easting = nullptr;
    TextItem* m_zone = nullptr;
    TextItem* m_count = nullptr;
    TextItem* m_year = nullptr;
    QAbstractButton* m_notesCheck = nullptr;
    QAbstractButton* m_imageCheck = nullptr;
    QGroupBox* m_reachGroup = nullptr;
    TextItem* m_reach = nullptr;
    TextItem* m_referenceFlood = nullptr;
};

// Whether the year is one the study takes (1700 to 2200).
bool isValidYear(int year);
