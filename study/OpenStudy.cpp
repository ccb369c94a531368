#include "OpenStudy.h"

#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"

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
        rc = study->close();
        if (rc != 0)
            showNotice("The study could not be closed completely (" + std::string(statusCodeText(rc)) +
                       "); what it could not write is not in its tables.");
        delete study;
        setStudy(nullptr);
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
