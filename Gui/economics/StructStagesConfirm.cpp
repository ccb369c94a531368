/*
 * Edits a structure's elevations in one of two ways, by first floor or by ground and foundation,
 * each with its own container of items. The radio buttons pick the way and WayChanged shows the
 * matching container. Open fills that container from the structure; Accept writes it back and
 * unsets the elevations that belong only to the other way. The structure has to be set after
 * LoadInit, which clears it.
 */
#include "StructStagesConfirm.h"

#include "StructureTexts.h"
#include "TextItem.h"

#include "Structure.h"

#include <QGroupBox>
#include <QRadioButton>

void StructStagesConfirm::LoadInit(QWidget* form)
{
    m_firstFloor = kit::findItem<QRadioButton>(form, "FirstFloor");
    m_groundStage = kit::findItem<QRadioButton>(form, "GroundStage");
    m_firstFloorContainer = kit::findItem<QGroupBox>(form, "FirstFloorContainer");
    m_groundContainer = kit::findItem<QGroupBox>(form, "GroundStageContainer");
    Confirm::LoadInit(form);
    // Both containers have a "Stage" and a "Beginning", so each must be searched within its own
    // container.
    m_firstFloorStage = TextItem::FromTag(m_firstFloorContainer, "Stage");
    m_firstFloorBeginning = TextItem::FromTag(m_firstFloorContainer, "Beginning");
    m_groundStageText = TextItem::FromTag(m_groundContainer, "Stage");
    m_foundation = TextItem::FromTag(m_groundContainer, "Foundation");
    m_groundBeginning = TextItem::FromTag(m_groundContainer, "Beginning");
    // One button's signal is enough for both directions, as the two radio buttons exclude each
    // other.
    connect(m_firstFloor, &QRadioButton::toggled, this, [this] { WayChanged(); });
    m_structure = nullptr;
    m_groundContainer->setEnabled(false);
    m_groundContainer->hide();
}

void StructStagesConfirm::WayChanged()
{
    const bool firstFloor = m_firstFloor->isChecked();
    m_firstFloorContainer->setEnabled(firstFloor);
    m_firstFloorContainer->setVisible(firstFloor);
    m_groundContainer->setEnabled(!firstFloor);
    m_groundContainer->setVisible(!firstFloor);
    (firstFloor ? m_firstFloorStage : m_groundStageText)->setFocus();
}

void StructStagesConfirm::Open()
{
    // Without a structure the ground way is chosen, with its items left empty.
    const bool firstFloor = m_structure && m_structure->getFirstFloorFlag() != 0;
    (firstFloor ? m_firstFloor : m_groundStage)->setChecked(true);
    // Called directly because setChecked sends no signal when the button already had that state.
    WayChanged();
    // The hidden container is cleared too, so switching ways never reveals values of an earlier
    // structure.
    for (TextItem* item : {m_firstFloorStage, m_firstFloorBeginning, m_groundStageText, m_foundation, m_groundBeginning})
        item->clear();
    if (m_structure) {
        auto show = [this](TextItem* item, int elevation) {
            item->setText(unlessUnset(m_structure->elevation(elevation), "%.3f"));
        };
        if (firstFloor) {
            show(m_firstFloorStage, Structure::kFirstFloor);
            // The depth where damage begins is a single value of the structure; it appears in the
            // "Beginning" of whichever way is chosen.
            show(m_firstFloorBeginning, Structure::kZeroDamageDepth);
        } else {
            show(m_groundStageText, Structure::kGround);
            show(m_foundation, Structure::kFoundationHeight);
            show(m_groundBeginning, Structure::kZeroDamageDepth);
        }
    }
    // Cleared after the filling, so setting the texts does not count as the user's change.
    SetModified(0);
    Confirm::Open();
}

int StructStagesConfirm::Accept()
{
    if (m_structure) {
        auto read = [](TextItem* item) { return numberOr(item->text(), Structure::kUnset); };
        // The indexes are the structure's own constants and any value is taken: nothing is refused.
        auto set = [this](int index, double value) { static_cast<void>(m_structure->setElevation(index, value)); };
        // The button decides, not the old flag. With the first floor chosen and 12.5 as its stage,
        // the flag becomes 1, kFirstFloor 12.5, and ground and foundation kUnset, whatever was
        // typed in the hidden container.
        const bool firstFloor = m_firstFloor->isChecked();
        m_structure->setFirstFloorFlag(firstFloor ? 1 : 0);
        if (firstFloor) {
            set(Structure::kFirstFloor, read(m_firstFloorStage));
            set(Structure::kZeroDamageDepth, read(m_firstFloorBeginning));
            set(Structure::kGround, Structure::kUnset);
            set(Structure::kFoundationHeight, Structure::kUnset);
        } else {
            set(Structure::kGround, read(m_groundStageText));
            set(Structure::kFoundationHeight, read(m_foundation));
            set(Structure::kZeroDamageDepth, read(m_groundBeginning));
            set(Structure::kFirstFloor, Structure::kUnset);
        }
    }
    SetModified(0);
    return Confirm::CanClose(1);
}
