#include "FileIo.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace xb {

int ReplacementFile::create(int failCode) {
    // A regular file of this user under the name is what a run killed before its rename left:
    // its name is taken away (never the file written through, which a hard link may share) and
    // the file made new. Anything else there (a link, a folder, another owner's file) is not
    // ours: left as found, and the exclusive open below refuses it. A name that changes between
    // the look and the open is refused by that open too: nothing is ever opened through a link
    // or emptied.
    struct stat found {};
    if (::lstat(path_.c_str(), &found) == 0) {
        if (S_ISDIR(found.st_mode)) {
            errno = EISDIR;
            return failCode;
        }
        if (S_ISREG(found.st_mode) && found.st_uid == ::geteuid()) ::unlink(path_.c_str());
    }
    fd_.reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd_.isOpen()) return failCode;
    created_ = true;
    return 0;
}

int ReplacementFile::sync(int failCode) {
    return fd_.isOpen() && ::fsync(fd_.get()) == 0 ? 0 : failCode;
}

int ReplacementFile::commit(int failCode) {
    if (fd_.isOpen() && ::fsync(fd_.get()) != 0) return failCode;
    fd_.reset();
    if (!writeGoesThrough() || ::rename(path_.c_str(), target_.c_str()) != 0) return failCode;
    noteChangeMade();
    committed_ = true;
    return 0;
}

}  // namespace xb
