#include "StructStagesConfirm.h"

#include "StructureTexts.h"
#include "TextItem.h"

#include "Structure.h"

#include <QGroupBox>
#include <QRadioButton>

void StructStagesConfirm::LoadInit(QWidget* form)
{
    m_firstFloor = form->findChild<QRadioButton*>("FirstFloor");
    m_groundStage = form->findChild<QRadioButton*>("GroundStage");
    m_firstFloorContainer = form->findChild<QGroupBox*>("FirstFloorContainer");
    m_groundContainer = form->findChild<QGroupBox*>("GroundStageContainer");
    Confirm::LoadInit(form);
    m_firstFloorStage = TextItem::FromTag(m_firstFloorContainer, "Stage");
    m_firstFloorBeginning = TextItem::FromTag(m_firstFloorContainer, "Beginning");
    m_groundStageText = TextItem::FromTag(m_groundContainer, "Stage");
    m_foundation = TextItem::FromTag(m_groundContainer, "Foundation");
    m_groundBeginning = TextItem::FromTag(m_groundContainer, "Beginning");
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
    const bool firstFloor = m_structure && m_structure->getFirstFloorFlag() != 0;
    (firstFloor ? m_firstFloor : m_groundStage)->setChecked(true);
    WayChanged();
    for (TextItem* item : {m_firstFloorStage, m_firstFloorBeginning, m_groundStageText, m_foundation, m_groundBeginning})
        item->clear();
    if (m_structure) {
        auto show = [this](TextItem* item, int elevation) {
            item->setText(unlessUnset(m_structure->elevation(elevation), "%.3f"));
        };
        if (firstFloor) {
            show(m_firstFloorStage, Structure::kFirstFloor);
            show(m_firstFloorBeginning, Structure::kZeroDamageDepth);
        } else {
            show(m_groundStageText, Structure::kGround);
            show(m_foundation, Structure::kFoundationHeight);
            show(m_groundBeginning, Structure::kZeroDamageDepth);
        }
    }
    SetModified(0);
    Confirm::Open();
}

int StructStagesConfirm::Accept()
{
    if (m_structure) {
        auto read = [](TextItem* item) { return numberOr(item->text(), Structure::kUnset); };
        const bool firstFloor = m_firstFloor->isChecked();
        m_structure->setFirstFloorFlag(firstFloor ? 1 : 0);
        if (firstFloor) {
            m_structure->setElevation(Structure::kFirstFloor, read(m_firstFloorStage));
            m_structure->setElevation(Structure::kZeroDamageDepth, read(m_firstFloorBeginning));
            m_structure->setElevation(Structure::kGround, Structure::kUnset);
            m_structure->setElevation(Structure::kFoundationHeight, Structure::kUnset);
        } else {
            m_structure->setElevation(Structure::kGround, read(m_groundStageText));
            m_structure->setElevation(Structure::kFoundationHeight, read(m_foundation));
            m_structure->setElevation(Structure::kZeroDamageDepth, read(m_groundBeginning));
            m_structure->setElevation(Structure::kFirstFloor, Structure::kUnset);
        }
    }
    SetModified(0);
    return Confirm::CanClose(1);
}
