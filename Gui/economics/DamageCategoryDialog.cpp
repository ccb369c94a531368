/*
 * Supplies the steps of the record editor that are particular to damage categories. One object,
 * m_category, carries the data between the study's list and the form. Appending, replacing and
 * deleting each leave a flag or text behind for the message methods, which therefore have to be
 * asked after the step they describe. The steps that need the list answer 13 when there is none.
 */
#include "DamageCategoryDialog.h"

#include "Notices.h"
#include "NumberFormat.h"
#include "TextItem.h"

#include "DamageCategoryList.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "NextSteps.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UnsetValue.h"

DamageCategoryDialog::DamageCategoryDialog() = default;

void DamageCategoryDialog::LoadInit(QWidget* form)
{
    RecordEditorDialog::LoadInit(form);
    m_priceIndex = TextItem::FromTag(this, "PriceIndex");
}

DamageCategoryList* DamageCategoryDialog::categories() const
{
    Study* study = getStudy();
    return study ? study->mp_damageCategoryList.get() : nullptr;
}

DbfFileZbDataManager* DamageCategoryDialog::Records() const { return categories(); }

int DamageCategoryDialog::ListOrder() const { return DbfFileZbDataManager::kOrderName; }

int DamageCategoryDialog::ReadCurrentObject() { return categories() ? categories()->readCurrent(*m_category) : 13; }

void DamageCategoryDialog::ShowFields()
{
    if (!m_priceIndex) return;
    const double factor = m_category->getEffectivePriceFactor();
    // TakeFields reads this rounded text back, so a factor of 1.23456 is shown as 1.235 and
    // becomes 1.235 when the category is stored.
    m_priceIndex->setText(isMissing(factor) ? QString() : QString::asprintf("%.3lf", factor));
}

void DamageCategoryDialog::ClearFields()
{
    if (m_priceIndex) m_priceIndex->clear();
}

int DamageCategoryDialog::TakeFields()
{
    double factor = kUnsetValue;
    if (!m_priceIndex || !kit::readNumber(m_priceIndex->text(), factor)) {
        // Set again because readNumber receives the variable itself and may have changed it before
        // failing. Unreadable text does not stop the store; a refusal by setPriceFactor does.
        factor = kUnsetValue;
        kit::beep();
    }
    if (const int rc = m_category->setPriceFactor(factor)) {
        kit::beep();
        return rc;
    }
    return 0;
}

int DamageCategoryDialog::AppendObject()
{
    DamageCategoryList* list = categories();
    if (!list) return 13;
    Study& study = *getStudy();
    const auto holdsRecords = [](DbfFileZbDataManager* table) {
        return table && table->isOpen() && table->getRecordCount() > 0;
    };
    // Checked before the append, so that the note is right even when the append is refused. One
    // table with a record is enough; missing, closed and empty tables count as holding nothing.
    m_resultsHeld = (study.mp_theEadResultsAssignedManager &&
                     holdsRecords(study.mp_theEadResultsAssignedManager->getDataManager())) ||
                    holdsRecords(study.mp_equivalentResults.get());
    const int rc = list->append(*m_category);
    // Counted before the form's next blank record is added.
    m_limitNotice = rc == 0 ? QString::fromStdString(categoryLimitStep(StepAudience::Window)) : QString();
    return rc;
}

QString DamageCategoryDialog::AddMarksNote() const
{
    return m_resultsHeld ? "; the expected and equivalent annual damage results, computed without it, may have been "
                           "marked out of date before the write, and any so marked are to be computed again"
                         : QString();
}

int DamageCategoryDialog::ReplaceObject()
{
    DamageCategoryList* list = categories();
    if (!list) return 13;
    // The shown category is the list's current record.
    DamageCategory stored;
    // The study cannot be null here, since categories() found the list through it.
    const double index = getStudy()->mp_studyParameters ? getStudy()->mp_studyParameters->getPriceIndex() : 1.0;
    const bool read = list->readCurrent(stored) == 0;
    const double typed = DamageCategory::effectiveFactor(m_category->getPriceFactor(), index);
    // Has to be worked out before the replace overwrites the stored record. Effective factors are
    // compared: with no stored factor and an index of 1.2, typing 1.2 is no change. A record that
    // cannot be read counts as changed.
    m_factorChanged = !read || !DamageCategory::sameAsStored(
                                   DamageCategory::effectiveFactor(stored.getPriceFactor(), index), typed);
    return list->replace(*m_category);
}

QString DamageCategoryDialog::ChangeMarksNote() const
{
    return m_factorChanged ? "; the stage-damage functions computed with its earlier price factor may have been "
                             "marked out of date before the write, and any so marked are to be computed again"
                           : QString();
}

int DamageCategoryDialog::DeleteCurrentRecord()
{
    // Cleared first, so that a delete without a list does not repeat the previous delete's
    // message.
    m_deleteMarked = false;
    DamageCategoryList* list = categories();
    return list ? list->deleteAtRecord(list->currentRecordNo(), &m_deleteMarked) : 13;
}

QString DamageCategoryDialog::PartialDeleteMessage() const { return m_deleteMarked ? "CategoryNotDeleted" : QString(); }
