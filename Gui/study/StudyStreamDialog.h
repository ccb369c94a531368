#pragma once
// The stream editor: the streams of the study (Stream.dbf) in name order, each with its name and
// description. Deleting a stream asks (in the stream list) whether its damage reaches, structures
// and functions go with it; a delete that failed part way is told with its cause and what it had
// already removed. The editor writes its handlers' entering and leaving lines into the study's
// trace log.

#include "RecordEditorDialog.h"

#include "Stream.h"

#include <optional>

class StreamList;

class StudyStreamDialog : public RecordEditorDialog {
    Q_OBJECT
public:
    StudyStreamDialog();

protected:
    DbfFileZbDataManager* Records() const override;
    int ListOrder() const override;
    void NewObject() override { m_stream.emplace(); }
    int ReadCurrentObject() override;
    ZbObjectData& Object() override { return *m_stream; }
    int AppendObject() override;
    int ReplaceObject() override;
    int DeleteCurrentRecord() override;
    QString PartialDeleteMessage() const override { return "StreamNotDeleted"; }
    QString PartialDeleteSteps() const override;
    QString RecordKind() const override { return "stream"; }
    QString DeleteQuestion() const override { return "DeleteStream"; }
    QString BlankNameMessage() const override { return "NeedStreamName"; }
    QString ListReportEntry() const override { return "StreamsReport"; }
    bool Traced(Handler) const override { return true; }

private:
    StreamList* streams() const;

    std::optional<Stream> m_stream{std::in_place};
};
