#pragma once
// The elevations of the structure shown in the inventory editor's form: by the stage of its first
// floor, or by the stage of the ground and the height of its foundation, each with the depth at
// which damage begins. The confirm writes into the structure it is handed, in memory only; the
// editor stores the structure.

#include "StructureConfirm.h"

class QGroupBox;
class QRadioButton;
class TextItem;

class StructStagesConfirm : public StructureConfirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The structure's way and elevations shown ("%.3f"; empty when unset), the modified state
    // cleared, then the confirm's opening.
    void Open() override;
    // The first-floor flag and the elevations of the chosen way into the structure (a text that
    // does not read as a number gives -901; the other way's elevations become -901). Always
    // accepts.
    int Accept() override;

private:
    // Shows and enables the container of the chosen way, hides and disables the other.
    void WayChanged();

    QRadioButton* m_firstFloor = nullptr;
    QRadioButton* m_groundStage = nullptr;
    QGroupBox* m_firstFloorContainer = nullptr;
    QGroupBox* m_groundContainer = nullptr;
    TextItem* m_firstFloorStage = nullptr;
    TextItem* m_firstFloorBeginning = nullptr;
    TextItem* m_groundStageText = nullptr;
    TextItem* m_foundation = nullptr;
    TextItem* m_groundBeginning = nullptr;
};
