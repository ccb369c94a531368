#include "OpenStudy.h"

#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "DamagedFiles.h"
#include "HostServices.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"

#include <algorithm>
#include <vector>

namespace {

// A note that a table's index file alone could not be written (noteIndexNotWritten): the table's
// records are stored, and its index is rebuilt from them when it is next opened.
bool indexAloneBehind(const std::string& note) { return note.rfind("The index file ", 0) == 0; }

// The box of a close that failed, or that could not take out a blank new record: each file it
// could not write with the system's reason, and what the study keeps.
std::string closeFailureText(int rc, const std::vector<std::string>& refused, const std::vector<std::string>& blanks)
{
    if (refused.empty() && blanks.empty())
        return "The study could not be closed completely (" + std::string(statusCodeText(rc)) +
               "); what it could not write is not in its tables.";
    std::string notes;
    for (const std::string& note : refused) notes += "\n\n" + note;
    // A blank record left in its table holds nothing of the user's, and the next open takes it out.
    for (const std::string& note : blanks)
        notes += "\n\n" + note +
                 " The blank new record a window had added to that table for a new entry is still in it, with no "
                 "name and nothing in it, until the window program next opens the study and takes it out.";
    if (std::all_of(refused.begin(), refused.end(), indexAloneBehind))
        return "The study was closed, but not all of its files could be written:" + notes +
               (blanks.empty() ? "\n\nNothing stored was lost: records deleted that a pack could not take out of "
                                 "their table stay in it, marked deleted, until its next pack."
                               : "\n\nNothing stored was lost.");
    return "The study could not be closed completely; what it could not write is not in its tables:" + notes;
}

// The lists the window program's record editors add a blank new record to while they wait for a
// new entry: plans, streams, damage reaches, damage categories and structure modules.
std::vector<DbfFileZbDataManager*> blankRecordLists(Study& study)
{
    std::vector<DbfFileZbDataManager*> lists = {study.mp_planList.get(), study.mp_streamList.get(),
                                                study.mp_damageReachList.get(), study.mp_damageCategoryList.get()};
    if (study.mp_structureModuleAssignedManager) lists.push_back(study.mp_structureModuleAssignedManager->getModuleData());
    lists.erase(std::remove(lists.begin(), lists.end(), nullptr), lists.end());
    return lists;
}

} // namespace

int OpenStudy::lock(const std::string& studyFile) { return m_lock.acquire(studyFile, StudyLock::Use::Write); }

Study& OpenStudy::make()
{
    // The lock stays: a program locks the study it is about to open before it makes the Study.
    if (getStudy()) close();
    auto* study = new Study();
    setStudy(study);
    return *study;
}

int OpenStudy::close() { return close({}); }

std::vector<std::string> OpenStudy::takeOutBlankRecords()
{
    std::vector<std::string> left;
    Study* study = getStudy();
    if (!study) return left;
    // Every reach, whatever stream another window left the list on.
    DamageReachList* reaches = study->mp_damageReachList.get();
    const int keptFilter = reaches ? reaches->getStreamFilter() : -1;
    // -1 lifts the filter, and the kept stream is one the list had: neither is refused.
    if (reaches) static_cast<void>(reaches->setStreamFilter(-1));
    for (DbfFileZbDataManager* list : blankRecordLists(*study)) {
        const StoreFailureNotes notes;
        if (const int rc = list->deleteNewRecord()) left.push_back(notes.causeOf(rc));
    }
    if (reaches) static_cast<void>(reaches->setStreamFilter(keptFilter));
    return left;
}

int OpenStudy::close(const std::function<void()>& whileLocked)
{
    int rc = 0;
    if (Study* study = getStudy()) {
        // No window edits the study now: a blank new record still in a list is one its window
        // could not take out as it closed (the disk refused the write), tried once more.
        const std::vector<std::string> blanks = takeOutBlankRecords();
        // The notes of the files the close could not write, kept apart from those of before (a
        // note is kept once) and put back after them.
        const std::vector<std::string> before = damagedFileMessages();
        clearDamagedFiles();
        rc = study->close();
        // A close that stopped early is finished by the Study's own.
        delete study;
        setStudy(nullptr);
        std::vector<std::string> refused = damagedFileMessages();
        clearDamagedFiles();
        for (const std::string& note : before) noteDamagedFile(note);
        for (const std::string& note : refused) noteDamagedFile(note);
        // A table refused again by the close is told once, with its blank record.
        refused.erase(std::remove_if(refused.begin(), refused.end(),
                                     [&blanks](const std::string& note) {
                                         return std::find(blanks.begin(), blanks.end(), note) != blanks.end();
                                     }),
                      refused.end());
        if (rc != 0 || !blanks.empty()) showNotice(closeFailureText(rc, refused, blanks));
    }
    if (whileLocked) whileLocked();
    m_lock.release();
    return rc;
}

OpenStudy& programStudy()
{
    // Never destroyed: a study still open at the program's end is closed by the program itself,
    // and the system gives the lock back however the program ends.
    static auto* one = new OpenStudy();
    return *one;
}
