#pragma once
// The damage reach editor: the reaches of one stream at a time (ImpArea.dbf). A stream is chosen
// first; the name list, the navigator and the commands then work on that stream's reaches in name
// order. A reach has a name (unique on its stream), a description, beginning, ending and index
// location stations (beginning <= index location <= ending) and a bank (left, right or both). A
// new reach starts from the fields of the reach shown before. "Add" writes its steps into the
// study's trace log.

#include "RecordEditorDialog.h"

#include "DamageReach.h"

#include <optional>

class DamageReachList;
class DescriptionCombobox;
class QRadioButton;
class QTabWidget;
class Table;

class DamageReachDialog : public RecordEditorDialog {
    Q_OBJECT
public:
    DamageReachDialog();

    void LoadInit(QWidget* form) override;
    // Fills the stream list and selects none: nothing can be edited before a stream is chosen.
    void Open() override;

    // The stream chosen (its id, -1 none) and the reach shown last.
    int GetSelectedStream() const { return m_selectedStream; }
    int GetLastShownReach() const { return m_lastShownReach; }
    DescriptionCombobox* GetStreamList() const { return m_streams; }

    // The user's choice of the stream at the index of the stream list (-1 none).
    void ChooseStream(int index);

protected:
    DbfFileZbDataManager* Records() const override;
    int ListOrder() const override;
    void NewObject() override { m_reach.emplace(); }
    int ReadCurrentObject() override;
    ZbObjectData& Object() override { return *m_reach; }
    void ShowFields() override;
    void ClearFields() override;
    int TakeFields() override;
    int AppendObject() override;
    int ReplaceObject() override;
    int AddBlankRecord() override;
    int FindIdByName(const std::string& name) override;
    int DeleteCurrentRecord() override;
    bool DeleteOffered() const override { return m_selectedStream > 0; }
    bool NewRecordKeepsFields() const override { return true; }
    bool RecordsAvailable() const override { return m_selectedStream > 0; }
    QString RecordKind() const override { return "damage reach"; }
    // A rewrite of other stations or bank marks what was computed over the old ones first, and one
    // that moves structures between reaches (a new name that changes the reach's place in its
    // stream's order too) what was computed at each reach they leave or join.
    QString ChangeMarksNote() const override;
    // A new reach that takes structures from other reaches marks what was computed there first.
    QString AddMarksNote() const override;
    QString DeleteQuestion() const override { return "DeleteReach"; }
    QString PartialDeleteMessage() const override { return "ReachNotDeleted"; }
    QString PartialDeleteSteps() const override;
    QString BlankNameMessage() const override { return "BlankDamageReachName"; }
    QString ListReportEntry() const override { return "ListDamageReaches"; }
    bool Traced(Handler handler) const override;
    void AddReached(AddStage stage) override;
    kit::CommandTable MoreCommands() override;

private:
    DamageReachList* reaches() const;
    // The form and the navigation follow whether a stream is chosen.
    void enableEditing(bool enabled);
    // A notice of the tag after the beep: a field refused.
    int refuse(const char* tag);
    void showPage(const char* page);

    QTabWidget* m_notebook = nullptr;
    QWidget* m_tablePage = nullptr;
    QWidget* m_formPage = nullptr;
    QWidget* m_container = nullptr;
    Table* m_table = nullptr;
    DescriptionCombobox* m_streams = nullptr;
    TextItem* m_beginning = nullptr;
    TextItem* m_ending = nullptr;
    TextItem* m_index = nullptr;
    QRadioButton* m_left = nullptr;
    QRadioButton* m_right = nullptr;
    QRadioButton* m_both = nullptr;
    int m_streamIndex = -1;
    int m_selectedStream = -1;
    int m_lastShownReach = -1;
    // The last rewrite changed the stations or the bank.
    bool m_stationsChanged = false;
    // The last rewrite or new reach set out to mark the reaches whose structures it moves.
    bool m_movesStructures = false;
    std::optional<DamageReach> m_reach{std::in_place};
};
