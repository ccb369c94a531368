#include "StudyLock.h"

#include "FileOps.h"
#include "StatusCodes.h"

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
