#pragma once
// The damage category editor: the categories of the study (Category.dbf) in name order, each with
// its name, description and price factor. The form shows the factor the category's damage is
// scaled by (its own, else the study's price index, else 1.000), so storing a category gives it the
// factor shown. A new category takes the first five characters of its name as its short name.
// Storing a new category marks every expected and equivalent annual damage result out of date
// first (each was computed without it); the blank record of add mode holds no category and marks
// nothing. A new category that leaves the study more than the stage-damage and expected-annual-damage
// computations take is stored, and a box says so, with where one is deleted (this window). Deleting
// a category marks the expected and equivalent annual damage computed where its stage-damage
// functions are assigned out of date first; the occupancy types, structures and functions that name
// it stay as they are.

#include "RecordEditorDialog.h"

#include "DamageCategory.h"

#include <optional>

class DamageCategoryList;
class TextItem;

class DamageCategoryDialog : public RecordEditorDialog {
    Q_OBJECT
public:
    DamageCategoryDialog();
    void LoadInit(QWidget* form) override;

protected:
    DbfFileZbDataManager* Records() const override;
    int ListOrder() const override;
    void NewObject() override { m_category.emplace(); }
    int ReadCurrentObject() override;
    ZbObjectData& Object() override { return *m_category; }
    // "PriceIndex": the effective price factor, "%.3lf" (empty when it is unset).
    void ShowFields() override;
    void ClearFields() override;
    // The price factor from "PriceIndex": -901 (and the beep) when it does not read as a number.
    int TakeFields() override;
    int AppendObject() override;
    // A refused new category may have marked the results the study held.
    QString AddMarksNote() const override;
    // A new category that leaves the study more than the computations take says so, with the limit
    // and where one is deleted.
    QString StoredNewNotice() const override { return m_limitNotice; }
    int ReplaceObject() override;
    int DeleteCurrentRecord() override;
    // A refused delete that may have marked results says so (else "CannotDelete": nothing changed).
    QString PartialDeleteMessage() const override;
    QString RecordKind() const override { return "damage category"; }
    // A rewrite of another effective price factor marks the functions computed with the old one
    // first.
    QString ChangeMarksNote() const override;
    QString DeleteQuestion() const override { return "DeleteCategory"; }
    QString BlankNameMessage() const override { return "NeedCategoryName"; }
    QString ListReportEntry() const override { return "ListDamageCategories"; }

private:
    DamageCategoryList* categories() const;

    std::optional<DamageCategory> m_category{std::in_place};
    // The last rewrite changed the effective price factor.
    bool m_factorChanged = false;
    // The study held results to mark when the last new category was stored.
    bool m_resultsHeld = false;
    // The last delete met results to mark.
    bool m_deleteMarked = false;
    // What the last new category stored left the study past the computations' limit, or empty.
    QString m_limitNotice;
    TextItem* m_priceIndex = nullptr;
};
