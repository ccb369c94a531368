// Plain files: open an existing file by name (case ignored) and close it; the count of the engine's
// changes to files.
#include "xbase.h"

#include "FileIo.h"
#include "FileName.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Fills a caller-owned FILE4 with a descriptor and the name actually found on disk. The handle is
// -1 whenever nothing is open, which file4close and file4len rely on.
int file4open(FILE4* f, CODE4* c, const char* name, int /*doAlloc*/) {
    if (!f) return e4parm;
    f->handle = -1;
    f->code = c;
    f->name[0] = 0;
    const std::string found = name ? xb::findFileNoCase(name) : std::string();
    // A null name ends up here as empty. The >= keeps room for the terminator copied below.
    if (found.empty() || found.size() >= sizeof f->name) {
        if (c) c->errorCode = e4open;
        return e4open;
    }
    f->handle = ::open(found.c_str(), O_RDWR | O_CLOEXEC);
    // A file that cannot be opened for writing is still opened for reading, so success does not
    // promise that writes will work.
    if (f->handle < 0) f->handle = ::open(found.c_str(), O_RDONLY | O_CLOEXEC);
    if (f->handle < 0) {
        if (c) c->errorCode = e4open;
        return e4open;
    }
    std::memcpy(f->name, found.c_str(), found.size() + 1);
    return 0;
}

int file4close(FILE4* f) {
    if (!f) return e4parm;
    if (f->handle >= 0) ::close(f->handle);
    f->handle = -1;
    return 0;
}

long file4len(FILE4* f) {
    struct stat st {};
    if (!f || f->handle < 0 || ::fstat(f->handle, &st) != 0) return -1;
    return long(st.st_size);
}

unsigned long long file4changesMade() { return xb::changesMade; }
