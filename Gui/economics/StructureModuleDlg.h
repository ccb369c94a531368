#pragma once
// The structure module editor: the modules of the study (SgrpData.dbf) in their "NAME SORT" order,
// sort class first, so the base module every study has is the first entry; each with its name and
// description. The base module is never offered for deletion, and is refused ("CannotDeleteBase")
// by its id as well as by its place. Deleting a module marks what was computed from its structures
// out of date first; the structures and the assignments that name it stay as they are.

#include "RecordEditorDialog.h"

#include "StructureModule.h"

#include <optional>

class StructureModuleAssignManager;
class StructureModuleData;

class StructureModuleDlg : public RecordEditorDialog {
    Q_OBJECT
public:
    StructureModuleDlg();

    // The assignment manager's begin of editing, then the record editor's opening.
    void Open() override;
    // The record editor's close, then the assignment manager's end of editing.
    int HookClose() override;
    void Close() override;

protected:
    DbfFileZbDataManager* Records() const override;
    int ListOrder() const override;
    void NewObject() override { m_module.emplace(); }
    int ReadCurrentObject() override;
    ZbObjectData& Object() override { return *m_module; }
    int AppendObject() override;
    int ReplaceObject() override;
    bool MayDeleteShown() override;
    int DeleteCurrentRecord() override;
    QString DeleteFailureMessage(int status) const override;
    // A refused delete that marked what its structures count in says so.
    QString PartialDeleteMessage() const override;
    bool DeleteOffered() const override;
    QString RecordKind() const override { return "structure module"; }
    QString DeleteQuestion() const override { return "DeleteStructureModule"; }
    QString BlankNameMessage() const override { return "NeedModuleName"; }
    QString ListReportEntry() const override { return "ListStructureModules"; }

private:
    StructureModuleAssignManager* manager() const;
    StructureModuleData* modules() const;
    // The shown module is the base module: first in the list, or the module of the base id.
    bool showsBaseModule() const;

    std::optional<StructureModule> m_module{std::in_place};
    // The last delete marked what its structures counted in.
    bool m_deleteMarked = false;
};
