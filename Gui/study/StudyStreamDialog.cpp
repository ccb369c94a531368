/*
 * Connects the record editor to the stream list of the open study. The record steps go through
 * streams(), which looks the list up on every call, and answer 13 when there is no study or list.
 */
#include "StudyStreamDialog.h"

#include "DeleteStepsText.h"
#include "StreamList.h"
#include "Study.h"

StudyStreamDialog::StudyStreamDialog() = default;

StreamList* StudyStreamDialog::streams() const
{
    Study* study = getStudy();
    return study ? study->mp_streamList.get() : nullptr;
}

DbfFileZbDataManager* StudyStreamDialog::Records() const { return streams(); }

int StudyStreamDialog::ListOrder() const { return DbfFileZbDataManager::kOrderName; }

// m_stream must hold a value here: it is built with the window, and NewObject replaces it without
// leaving it empty.
int StudyStreamDialog::ReadCurrentObject() { return streams() ? streams()->readCurrent(*m_stream) : 13; }

int StudyStreamDialog::AppendObject() { return streams() ? streams()->append(*m_stream) : 13; }

int StudyStreamDialog::ReplaceObject() { return streams() ? streams()->replaceCurrent(*m_stream) : 13; }

int StudyStreamDialog::DeleteCurrentRecord() { return streams() ? streams()->deleteCurrent() : 13; }

QString StudyStreamDialog::PartialDeleteSteps() const
{
    return streams() ? deleteStepsText(streams()->lastDelete(), RecordKind()) : QString();
}
