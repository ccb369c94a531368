/*
 * Isolates the cause of one failed store: notes of damaged files are set aside when a
 * StoreFailureNotes is built, those the store adds are read, and both sets are joined again when
 * it is destroyed.
 */
#include "StoreOutcome.h"

#include "DamagedFiles.h"
#include "StatusCodes.h"
#include "xbase.h"

StoreFailureNotes::StoreFailureNotes() : m_before(damagedFileMessages()), m_changesBefore(file4changesMade())
{
    clearDamagedFiles();
}

StoreFailureNotes::~StoreFailureNotes()
{
    // A copy, not a reference, since the clear below would otherwise empty it before its notes are
    // put back.
    const std::vector<std::string> meanwhile = damagedFileMessages();
    clearDamagedFiles();
    for (const std::string& note : m_before) noteDamagedFile(note);
    for (const std::string& note : meanwhile) noteDamagedFile(note);
}

std::string StoreFailureNotes::causeOf(int status) const
{
    if (status == 0) return {};
    const std::vector<std::string>& meanwhile = damagedFileMessages();
    if (!meanwhile.empty()) return meanwhile.front();
    return std::string(statusCodeText(status));
}

StoreOutcome StoreFailureNotes::outcome(int status, bool marksWritten) const
{
    StoreOutcome stored;
    stored.status = status;
    if (status != 0) {
        stored.marksWritten = marksWritten;
        stored.cause = causeOf(status);
        stored.written = file4changesMade() != m_changesBefore;
    }
    return stored;
}

int storeNotingCause(const std::function<int()>& store, std::string& cause)
{
    const StoreFailureNotes notes;
    const int rc = store();
    // Read before notes is destroyed, which would bring the older notes back to the front; a
    // status of 0 empties cause.
    cause = notes.causeOf(rc);
    return rc;
}
