/*
 * Edits one levee at a time inside the shared function editor. The form's own fields are read into
 * the levee by ReadForm, while its tables are changed by companion windows that reach the same
 * levee through m_link. When the levee is replaced, the old link is emptied and a new one made, so
 * a companion sees the new levee only after OpenCompanion has prepared it again. The check boxes
 * are derived from the levee's row counts and are never a source of data.
 */
#include "LeveeFeaturesDialog.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "ReportBuilders.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

constexpr double kUnset = Levee::kUnset;

FunctionEditorWords leveeWords()
{
    FunctionEditorWords words;
    words.editorName = "LeveeFeaturesDialog";
    words.functionTraceWord = "levee";
    words.levels = 4;
    words.copyChooserTag = "CopyLF";
    words.copyGlobalKind = 3;
    words.assignmentsEntry = "LeveeAssignments";
    words.listEntry = "ListLevees";
    words.needNameMessage = "NeedLeveeName";
    words.nonUniqueMessage = "NonUniqueLevee";
    words.assignedElsewhereMessage = "NeedUniqueName";
    words.renameText = "Duplicate Levee Name!  Modify or Enter New Name.";
    words.renameLabel = "Levee Name:";
    words.deleteQuestion = "Delete this Levee?";
    words.deleteTitleMessage = "Delete";
    words.deleteYesNo = true;
    words.copyErrorText = "Error Copying Levee";
    // OpenCompanion issues this same command to store a changed form, so it has to stay the tag of
    // the form's save command.
    words.storeCommand = "SaveCmd";
    words.closeCommand = "CloseCmd";
    words.refusalBeeps = true;
    words.refusalCancel = false;
    words.deleteWhileChanged = true;
    words.copyGlobalWhileChanged = true;
    words.readFormFirst = true;
    words.refsAfterTakeOver = true;
    return words;
}

// Copies a two-column table of the levee row by row.
template <class Count, class Shape, class Get, class Set>
void copyTable(const Levee& from, Levee& to, Count count, Shape shape, Get get, Set set)
{
    // The target gets the source's row count before a row is written, so both sides use the same
    // indices. The two values start unset for each row, so nothing carries over from the row
    // before.
    const int rows = (from.*count)();
    (to.*shape)(rows);
    for (int row = 0; row < rows; ++row) {
        double a = kUnset;
        double b = kUnset;
        (from.*get)(row, a, b);
        (to.*set)(row, a, b);
    }
}

} // namespace

// ---- The levee kind -----------------------------------------------------------------------------------

LeveeKind& LeveeKind::instance()
{
    // Made on the first call and shared from then on; the editors are constructed on a reference
    // to it, so it has to outlive them.
    static LeveeKind kind;
    return kind;
}

LeveeAssignManager* LeveeKind::manager() const
{
    // Looked up at each call and not kept, so the answer follows the study getStudy gives at that
    // time; null without a study or without its manager.
    Study* study = getStudy();
    return study ? study->mp_theLeveeAssignedManager.get() : nullptr;
}

int LeveeKind::readByName(std::string_view name, ZbObjectDataLook& function)
{
    // A missing study, manager or levee data gives the same status, and the function passed in is
    // then left untouched.
    LeveeAssignManager* m = manager();
    if (!m || !m->getLeveeData()) return kStatusNoStudyOpen;
    return m->getLeveeData()->readLeveeByName(name, typed(function));
}

std::unique_ptr<QueryObject> LFCopyConfirm::ListReport()
{
    if (GetKey().stream.empty() || GetKey().reach.empty() || !GetKind()) return nullptr;
    return GetKind()->functionsOfStream(GetKey());
}

// Every value comes from a levee that holds it, so the copy refuses none.
void copyLevee(const Levee& from, Levee& to)
{
    static_cast<void>(to.setName(from.getName()));
    static_cast<void>(to.setDescription(from.getDescription()));
    to.setTopOfLevee(from.getTopOfLevee());
    copyTable(from, to, &Levee::getInteriorExteriorRowCount, &Levee::setInteriorExteriorRowCount,
              &Levee::getInteriorExteriorRow, &Levee::setInteriorExteriorRow);

    const int type = from.getWaveHeightErrorType();
    const int rows = from.getWaveHeightRowCount();
    // The error type goes in together with the row count, before the rows that carry its error
    // values.
    static_cast<void>(to.setWaveHeightRowCount(rows, type));
    for (int row = 0; row < rows; ++row) {
        double stillwater = kUnset;
        double height = kUnset;
        double first = kUnset;
        double second = kUnset;
        // The source's error type decides what is read: one standard deviation for normal and
        // log-normal, two bounds for triangular, no error value otherwise. What is not read stays
        // kUnset and is written that way, so a normal row passes its deviation as first and kUnset
        // as second.
        switch (type) {
        case Levee::kNormal:
        case Levee::kLogNormal:
            static_cast<void>(from.getWaveHeightRowWithStdDev(row, stillwater, height, first));
            break;
        case Levee::kTriangular:
            static_cast<void>(from.getWaveHeightRowWithBounds(row, stillwater, height, first, second));
            break;
        default: static_cast<void>(from.getWaveHeightRow(row, stillwater, height)); break;
        }
        static_cast<void>(to.setWaveHeightRowWithErrors(row, stillwater, height, first, second));
    }

    copyTable(from, to, &Levee::getWaveShapeRowCount, &Levee::setWaveShapeRowCount, &Levee::getWaveShapeRow,
              &Levee::setWaveShapeRow);
    copyTable(from, to, &Levee::getWaveInteriorExteriorRowCount, &Levee::setWaveInteriorExteriorRowCount,
              &Levee::getWaveInteriorExteriorRow, &Levee::setWaveInteriorExteriorRow);
    copyTable(from, to, &Levee::getGeotechRowCount, &Levee::setGeotechRowCount, &Levee::getGeotechRow,
              &Levee::setGeotechRow);
}

// ---- The editor ------------------------------------------------------------------------------------------

LeveeFeaturesDialog::LeveeFeaturesDialog() : FunctionEditorDialog(LeveeKind::instance(), leveeWords()) {}

LeveeFeaturesDialog::~LeveeFeaturesDialog()
{
    // Companions share ownership of the link, so it can outlive the editor. Once released, it
    // gives them null instead of a pointer to a levee the editor no longer keeps for them.
    if (m_link) m_link->release();
}

void LeveeFeaturesDialog::BindKindItems()
{
    m_top = TextItem::FromTag(this, "Top");
    m_extIntCheck = FindItem<QCheckBox>("ExtIntCheck");
    m_waveCheck = FindItem<QCheckBox>("WaveCheck");
    m_geoTechCheck = FindItem<QCheckBox>("GeoTechCheck");
    if (!m_extIntCheck || !m_waveCheck || !m_geoTechCheck) throw kit::Failure("The levee editor lacks a check box.");
    m_exteriorInterior = m_geotechnical = m_waveOvertopping = nullptr;
}

kit::CommandTable LeveeFeaturesDialog::KindCommands()
{
    // A click on a check box changes no levee data: the refresh sets the box back to what the row
    // counts say.
    auto refresh = [this](kit::Window&) {
        RefreshChecks();
        return 1;
    };
    // OpenCompanion returns nothing, so the comma in those entries runs it and then answers 1.
    return {
        {"ExtInt", [this](kit::Window&) { return OpenCompanion("ExteriorInterior", m_exteriorInterior), 1; }, {}},
        {"ExtIntCheck", refresh, {}},
        {"Wave", [this](kit::Window&) { return OpenCompanion("WaveOvertopping", m_waveOvertopping), 1; }, {}},
        {"WaveCheck", refresh, {}},
        {"GeotechCmd", [this](kit::Window&) { return OpenCompanion("GeotechnicalFailure", m_geotechnical), 1; }, {}},
        {"GeoTechCheck", refresh, {}},
    };
}

void LeveeFeaturesDialog::FunctionReplaced()
{
    // Companions still open on the levee let go; the new one is held anew.
    if (m_link) m_link->release();
    // A link is made even when there is no levee; a companion prepared with it then gets null from
    // GetLevee.
    m_link = std::make_shared<LeveeLink>(GetLevee());
}

void LeveeFeaturesDialog::RefreshChecks()
{
    const Levee* levee = GetLevee();
    auto set = [](QCheckBox* box, bool checked) {
        if (!box) return;
        // The box's signals are held back while it is set, so a refresh is not mistaken for a
        // click by whatever listens to the box.
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    };
    set(m_extIntCheck, levee && levee->getInteriorExteriorRowCount() > 0);
    set(m_waveCheck, levee && (levee->getWaveShapeRowCount() > 0 || levee->getWaveInteriorExteriorRowCount() > 0 ||
                               levee->getWaveHeightRowCount() > 0));
    set(m_geoTechCheck, levee && levee->getGeotechRowCount() > 0);
}

// A companion that stored a changed table calls this on its owner with 1 as it closes, which is
// how the check boxes come to follow the new rows.
void LeveeFeaturesDialog::SetModified(int flag)
{
    FunctionEditorDialog::SetModified(flag);
    RefreshChecks();
}

void LeveeFeaturesDialog::EnableFeatures(bool enabled)
{
    for (const char* tag : {"ExtInt", "ExtIntCheck", "GeotechCmd", "GeoTechCheck"}) SetCommandState(tag, enabled);
    // The wave-overtopping window is not offered from the editor.
    SetCommandState("Wave", false);
    SetCommandState("WaveCheck", false);
    GetNameItem()->setReadOnly(!enabled);
    GetDescriptionItem()->setReadOnly(!enabled);
    m_top->setReadOnly(!enabled);
}

void LeveeFeaturesDialog::DisplayFunction()
{
    const Levee* levee = GetLevee();
    // An unset top shows as it is kept (-901.000).
    m_top->setText(levee ? QString::asprintf("%.3f", levee->getTopOfLevee()) : QString());
    RefreshChecks();
}

void LeveeFeaturesDialog::ShowTakenOver()
{
    // The levee taken over is copied into the editor's own levee.
    auto copy = std::make_unique<Levee>();
    // Copied before SetCurrentFunction, while GetLevee still gives the levee that was read. With
    // none read, the editor goes on with a newly made levee.
    if (const Levee* read = GetLevee()) copyLevee(*read, *copy);
    SetCurrentFunction(std::move(copy));
    ShowFunction();
}

void LeveeFeaturesDialog::ClearKindItems()
{
    m_top->clear();
    EnableFeatures(false);
}

void LeveeFeaturesDialog::ShowNoFunction()
{
    m_top->clear();
    RefreshChecks();
}

void LeveeFeaturesDialog::EnableKindItems() { EnableFeatures(true); }

bool LeveeFeaturesDialog::ReadForm()
{
    Levee* levee = GetLevee();
    if (!levee) return false;
    int named = levee->setName(GetNameItem()->text().toStdString());
    // Tried only after the name was accepted, so the status told below belongs to the first of the
    // two that was refused.
    if (named == 0) named = levee->setDescription(GetDescriptionItem()->text().toStdString());
    if (named != 0) {
        beepAndTell(this, statusCodeMessage(named));
        return false;
    }
    double top = kUnset;
    // Text that is no number and a number equal to kUnset end the same way. An unset top is
    // displayed as -901.000, so reading that form back unchanged beeps and returns false until a
    // real top is typed.
    if (!kit::readNumber(m_top->text(), top)) top = kUnset;
    if (top == kUnset) {
        kit::beep();
        return false;
    }
    levee->setTopOfLevee(top);
    return true;
}

bool LeveeFeaturesDialog::ReadFormForStore() { return ReadForm(); }

void LeveeFeaturesDialog::FunctionStored()
{
    const Levee* levee = GetLevee();
    if (!levee) return;
    // The text is the middle part of the sentence told below, and empty when there is nothing to
    // note. This is a notice only: the levee is already stored and is not changed here.
    const std::string below = levee->describeTopBelowCertainFailure();
    if (below.empty()) return;
    showMessageBox(this, "ZEB Notice",
                   toQt("The levee \"" + trimmedTrailingBlanks(levee->getName()) + "\" is stored; " + below + "."));
}

void LeveeFeaturesDialog::OpenCompanion(const QString& tag, LeveeCompanion*& kept)
{
    if (IsModified()) {
        if (askUser(this, "Save Changes to Levee?", 1, 0) == kit::kAnswerOk) {
            IssueCommand(Words().storeCommand);
        } else {
            // Naming Dialog skips the overrides and reaches the base directly; the call after it
            // goes through this class, so the check boxes are refreshed as well.
            Dialog::SetModified(0);
            SetModified(0);
            ObserveNameCombo(GetList(kPlanLevel), 3);
        }
    }
    LeveeCompanion* companion = Companion(tag, kept);
    if (!companion) return;
    // m_link is read only now, after the store or the drop above, so a levee replaced on the way
    // is reached through its new link. Prepare has to come before Open, because the companion
    // finds its levee through that link.
    companion->Prepare(m_link, this);
    companion->Open();
    // Open may return with the window not open, and then there is nothing to raise.
    if (companion->IsOpen()) companion->raise();
}
