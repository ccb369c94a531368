/*
 * Defines the stream table and deletes a stream together with what depends on it. deleteAtRecord
 * first collects the dependents: assignments, damage reaches and structures. It notes them in
 * m_lastDelete, asks the user once, marks computed results out of date, and then removes each
 * group in turn. The stream's own record goes last, so a failure on the way leaves it in place for
 * another attempt.
 */
#include "StreamList.h"

#include "DamageReachList.h"
#include "HostServices.h"
#include "ListTables.h"
#include "StatusCodes.h"
#include "StudyLinks.h"

namespace {

// DBF field names hold at most ten characters, hence ORDR_STREA. The tags below must use the same
// spelling. The empty last row is counted in the size given to the constructor.
const DbfFieldDefinition kFields[] = {
    {"ID_STREAM", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_STREAM", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_STREAM", 'C', 64, 0, 0, "DESC                ", 0},
    {"SN_STREAM", 'C', 32, 0, 0, "SHORT NAME          ", 0},
    {"ORDR_STREA", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

const StandardTags kTags("ID_STREAM", "NM_STREAM", "ORDR_STREA");

constexpr const char* kAskStream =
    "One or more damage reaches, structures,  or functions are assigned to this stream.  These will also be "
    "deleted.  Continue?";

}  // namespace

StreamList::StreamList() : NamedListTable(kTableName, kFields, static_cast<int>(std::size(kFields)), kTags) {}

int StreamList::append(Stream& stream) { return appendObject(stream); }

int StreamList::deleteCurrent() { return deleteAtRecord(currentRecordNo()); }

int StreamList::deleteAtRecord(int recordNo)
{
    if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    if (const int rc = readRecord()) return rc;
    // The id is taken from the record just read and kept, because every later step looks up
    // dependents by id, not by record number.
    const int streamId = m_idField >= 0 ? getField(m_idField)->getInt() : -1;

    const AssignKind tested[] = {AssignKind::Wsp, AssignKind::FreqFunc, AssignKind::RatingCurve,
                                 AssignKind::Levee, AssignKind::AggDamgFunc, AssignKind::EadResult};
    // Removal has its own order, apart from the order of the test: results go first and Wsp last,
    // after the functions and levees.
    const AssignKind removal[] = {AssignKind::EadResult, AssignKind::FreqFunc, AssignKind::RatingCurve,
                                  AssignKind::Levee, AssignKind::AggDamgFunc, AssignKind::Wsp};
    const std::vector<AssignKind> holders = studyLinks().assignKindsHolding(tested, streamId, "STREAM ID", {});
    DamageReachList* reaches = studyLinks().reachList();
    const bool hasReaches = reaches && reaches->isOpen() && reaches->streamHasReaches(streamId) == 1;
    const bool hasStructures = studyLinks().structuresOnStream(streamId);
    m_lastDelete.clear();
    // The plan of the delete is written down before the question, so lastDelete also tells what
    // was at stake when the user refuses.
    m_lastDelete.addAssigned(removal, holders);
    if (hasReaches) m_lastDelete.add(DeletePart::DamageReaches);
    if (hasStructures) m_lastDelete.add(DeletePart::Structures);
    // A stream with no dependents skips both the question and the marking and goes straight to the
    // delete of its record.
    if (!holders.empty() || hasReaches || hasStructures) {
        if (!showCaution(kAskStream)) return failWith(kStatusReferenced);
        // A step that fails keeps the stream, so that nothing it still carries lies on no stream;
        // what the steps before it removed stays removed. What was computed on the stream goes out
        // of date before its first input goes.
        if (const int rc = studyLinks().markBeforeDelete(streamId, -1)) return failWith(rc);
        if (const int rc =
                studyLinks().removeAssignmentsFrom(removal, holders, StudyList::Stream, streamId, m_lastDelete))
            return rc;
        RemovalCount count;
        if (hasReaches) {
            const int rc = reaches->deleteReachesOfStream(streamId, &count);
            // afterRemoval takes the code and the count of the step, so the record of how far the
            // delete came is kept up before a failure ends it.
            if (m_lastDelete.afterRemoval(DeletePart::DamageReaches, rc, count)) return failWith(rc);
        }
        if (hasStructures) {
            const int rc = studyLinks().deleteStructuresOfStream(streamId, &count);
            if (m_lastDelete.afterRemoval(DeletePart::Structures, rc, count)) return failWith(rc);
        }
    }
    return deleteRecordAt(recordNo);
}
