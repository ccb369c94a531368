#include "OpenStudy.h"

#include "DamagedFiles.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"

#include <algorithm>
#include <vector>

namespace {

// A note that a table's index file alone could not be written (noteIndexNotWritten): the table's
// records are stored, and its index is rebuilt from them when it is next opened.
bool indexAloneBehind(const std::string& note) { return note.rfind("The index file ", 0) == 0; }

// The box of a close that failed: each file it could not write with the system's reason, and what
// the study keeps.
std::string closeFailureText(int rc, const std::vector<std::string>& refused)
{
    if (refused.empty())
        return "The study could not be closed completely (" + std::string(statusCodeText(rc)) +
               "); what it could not write is not in its tables.";
    std::string notes;
    for (const std::string& note : refused) notes += "\n\n" + note;
    if (std::all_of(refused.begin(), refused.end(), indexAloneBehind))
        return "The study was closed, but not all of its files could be written:" + notes +
               "\n\nNothing stored was lost: records deleted that a pack could not take out of their table stay "
               "in it, marked deleted, until its next pack.";
    return "The study could not be closed completely; what it could not write is not in its tables:" + notes;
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

int OpenStudy::close(const std::function<void()>& whileLocked)
{
    int rc = 0;
    if (Study* study = getStudy()) {
        // The notes of the files the close could not write, kept apart from those of before (a
        // note is kept once) and put back after them.
        const std::vector<std::string> before = damagedFileMessages();
        clearDamagedFiles();
        rc = study->close();
        // A close that stopped early is finished by the Study's own.
        delete study;
        setStudy(nullptr);
        const std::vector<std::string> refused = damagedFileMessages();
        clearDamagedFiles();
        for (const std::string& note : before) noteDamagedFile(note);
        for (const std::string& note : refused) noteDamagedFile(note);
        if (rc != 0) showNotice(closeFailureText(rc, refused));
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
