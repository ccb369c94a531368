#pragma once
// The copy chooser of the function editors: a confirm listing the functions of one kind
// assigned on the stream of the editor's selection (the kind's drop-down report, name then
// description), from which the user takes one over. A double click on a row answers OK; OK
// needs a chosen row.

#include "FunctionKind.h"

#include "WindowBases.h"

class Table;

class FunctionCopyConfirm : public Confirm {
    Q_OBJECT
public:
    // Binds "CopyWSPTable" (one row chosen at a time, a double click answers OK).
    void LoadInit(QWidget* form) override;
    // Fills the table from the kind's report on the stream (nothing without a stream), then the
    // confirm's opening.
    void Open() override;
    // Only with a chosen row; otherwise the beep and the confirm stays.
    int Accept() override;

    // What the chooser lists: the kind and the selection whose stream it names.
    void SetSource(FunctionKind* kind, const FunctionKey& key);
    const std::string& GetStreamName() const { return m_key.stream; }
    // The name of the chosen row (column 0), empty when none is chosen.
    QString GetSelectedName() const;
    Table* GetTable() const { return m_table; }

protected:
    // The report of the functions to list, run; none when there is nothing to list (by default
    // the kind's report on the stream, none without a stream).
    virtual std::unique_ptr<QueryObject> ListReport();
    const FunctionKey& GetKey() const { return m_key; }
    FunctionKind* GetKind() const { return m_kind; }

private:
    Table* m_table = nullptr;
    FunctionKind* m_kind = nullptr;
    FunctionKey m_key;
};
