/*
 * Turns the outcomes of one file lock into status codes. Creation alternates between locking the
 * ".sty" file that is there, through acquire, and making a new one, until one of the two settles.
 */
#include "StudyLock.h"

#include "DamagedFiles.h"
#include "FileOps.h"
#include "StatusCodes.h"

#include <filesystem>
#include <system_error>

int StudyLock::acquire(const std::string& styPath, Use use)
{
    const auto mode = use == Use::Write ? zebos::FileLock::Mode::Exclusive : zebos::FileLock::Mode::Shared;
    switch (m_lock.lock(zebos::existingNoCase(styPath), mode)) {
    case zebos::FileLock::Outcome::Locked: return 0;
    case zebos::FileLock::Outcome::InUse: return failWith(kStatusFileLocked);
    case zebos::FileLock::Outcome::Missing: return failWith(kStatusMissingFile);
    default: return failWith(kStatusFileError);
    }
}

int StudyLock::acquireForCreation(const std::string& styPath)
{
    // Cleared first, so an earlier creation's answer does not outlive a call that locks an
    // existing file or fails.
    m_madeStudyFile = false;
    // A study file made or removed by another program between the look and the lock is looked
    // at again; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        const std::filesystem::path sty = zebos::existingNoCase(styPath);
        std::error_code error;
        if (std::filesystem::exists(sty, error)) {
            const int rc = acquire(sty.string(), Use::Write);
            // Only a file gone since the look earns another round; success or any other failure is
            // final.
            if (rc != kStatusMissingFile) return rc;
            continue;
        }
        switch (m_lock.lockNew(sty)) {
        case zebos::FileLock::Outcome::Locked: m_madeStudyFile = true; return 0;
        case zebos::FileLock::Outcome::Exists: continue;
        default:
            noteFileNotWritten(sty.string(), m_lock.error());
            return failWith(kStatusFileError);
        }
    }
    // Three rounds without a settled answer count as a study in use.
    return failWith(kStatusFileLocked);
}
