#include "FileIo.h"

#include <cstdio>
#include <fcntl.h>

namespace xb {

int ReplacementFile::create(int failCode) {
    fd_.reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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
    committed_ = true;
    return 0;
}

}  // namespace xb
