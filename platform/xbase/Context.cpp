// The engine context: set up, and release with every table it still has open.
#include "Table.h"

#include <csignal>
#include <new>

int code4initLow(CODE4* c, const char* /*defaultPath*/, long /*version*/) {
    if (!c) return e4parm;
    // A write past the process's file-size limit fails with its code, as on a full disk, so that
    // the program names the file; the signal the system sends for it would end the process
    // without a word, between two writes of a store.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!c->impl) c->impl = new (std::nothrow) Xb4Context;
    c->errorCode = 0;
    return c->impl ? 0 : e4fail;
}

int code4initUndo(CODE4* c) {
    if (!c || !c->impl) return e4parm;
    int rc = 0;
    while (!c->impl->open.empty()) {
        DATA4* d = c->impl->open.back();
        try {
            if (int r = xb::closeTable(d); r && !rc) rc = r;
        } catch (...) {
            c->impl->open.pop_back();  // given up: its handle is lost rather than closed twice
            if (!rc) rc = e4fail;
        }
    }
    delete c->impl;
    c->impl = nullptr;
    return rc < 0 ? rc : 0;
}
