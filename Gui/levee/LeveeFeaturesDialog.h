#pragma once
// The levee editor: gives every damage reach of a plan and analysis year its levee (LevData.dbf,
// assigned in LevLook.dbf). It is the shared function editor with the levee kind plugged in: the
// top of levee ("Top") beside the name and description, the check boxes that show which
// functions the levee has, and the companion windows that edit those functions in the levee in
// memory (exterior-interior stage, geotechnical failure; the wave overtopping window is not
// offered). The copy chooser LFCopyConfirm lists the levees of the stream and reach.

#include "LeveeCompanion.h"

#include "FunctionCopyConfirm.h"
#include "FunctionEditorDialog.h"

#include "Levee.h"
#include "LeveeAssignManager.h"

#include <memory>

class QCheckBox;
class TextItem;

// The levee kind: the study's LeveeAssignManager.
class LeveeKind : public ReachFunctionKind<Levee, LeveeAssignManager> {
public:
    int readByName(std::string_view name, ZbObjectDataLook& function) override;
    static LeveeKind& instance();

protected:
    LeveeAssignManager* manager() const override;
};

// The levees of the stream and reach; nothing is listed unless both are named.
class LFCopyConfirm : public FunctionCopyConfirm {
    Q_OBJECT

protected:
    std::unique_ptr<QueryObject> ListReport() override;
};

// Copies a levee into another: name, description, top and every table row by row, the wave
// heights with the error values of the source's error type.
void copyLevee(const Levee& from, Levee& to);

class LeveeFeaturesDialog : public FunctionEditorDialog {
    Q_OBJECT
public:
    LeveeFeaturesDialog();
    ~LeveeFeaturesDialog() override;

    // With any flag the check boxes follow the levee again.
    void SetModified(int flag) override;

    Levee* GetLevee() const { return static_cast<Levee*>(GetFunction()); }
    // The link through which the companions hold the levee shown.
    std::shared_ptr<LeveeLink> GetLeveeLink() const { return m_link; }
    // The check boxes set from the levee: its exterior-interior, wave and geotechnical rows.
    void RefreshChecks();
    // "Top" read into the levee with the name and the description: false (the beep) when it is
    // not a number or unset.
    bool ReadForm();
    // The companions, once made.
    LeveeCompanion* GetExteriorInterior() const { return m_exteriorInterior; }
    LeveeCompanion* GetGeotechnical() const { return m_geotechnical; }
    LeveeCompanion* GetWaveOvertopping() const { return m_waveOvertopping; }
    // Hands the levee to a companion made on first use and opens it ("ExteriorInterior",
    // "GeotechnicalFailure", "WaveOvertopping"); a changed form is stored first or dropped.
    void OpenCompanion(const QString& tag, LeveeCompanion*& kept);

protected:
    void BindKindItems() override;
    kit::CommandTable KindCommands() override;
    void DisplayFunction() override;
    void ShowTakenOver() override;
    void ClearKindItems() override;
    void ShowNoFunction() override;
    void EnableKindItems() override;
    bool ReadFormForStore() override;
    void FunctionReplaced() override;
    // A levee stored with its top below the stage from which its geotechnical function makes
    // failure certain is noted once, as stored: the computation takes the function there.
    void FunctionStored() override;

private:
    void EnableFeatures(bool enabled);

    TextItem* m_top = nullptr;
    QCheckBox* m_extIntCheck = nullptr;
    QCheckBox* m_waveCheck = nullptr;
    QCheckBox* m_geoTechCheck = nullptr;
    LeveeCompanion* m_exteriorInterior = nullptr;
    LeveeCompanion* m_geotechnical = nullptr;
    LeveeCompanion* m_waveOvertopping = nullptr;
    std::shared_ptr<LeveeLink> m_link;
};
