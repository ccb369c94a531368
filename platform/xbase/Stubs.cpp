// Temporary bodies: every call fails until the engine lands.
#include "xbase.h"

int code4initLow(CODE4* c, const char* defaultPath, long version) { return e4fail; }
int code4initUndo(CODE4* c) { return e4fail; }
DATA4* d4create(CODE4* c, const char* path, const FIELD4INFO* fields, const TAG4INFO* tags) { return nullptr; }
DATA4* d4open(CODE4* c, const char* path) { return nullptr; }
int d4close(DATA4* d) { return e4fail; }
int d4flush(DATA4* d) { return e4fail; }
int d4pack(DATA4* d) { return e4fail; }
int d4memoCompress(DATA4* d) { return e4fail; }
int d4unlock(DATA4* d) { return e4fail; }
// Null here, whereas d4alias in Table.cpp gives an empty string for a null handle; a caller that
// prints the result has to test it first.
const char* d4alias(DATA4* d) { return nullptr; }
unsigned long d4recWidth(DATA4* d) { return 0; }
short d4numFields(DATA4* d) { return 0; }
FIELD4INFO* d4fieldInfo(DATA4* d) { return nullptr; }
FIELD4* d4field(DATA4* d, const char* name) { return nullptr; }
FIELD4* d4fieldJ(DATA4* d, short j) { return nullptr; }
const char* f4name(FIELD4* f) { return nullptr; }
int f4type(FIELD4* f) { return e4fail; }
unsigned long f4len(FIELD4* f) { return 0; }
int f4decimals(FIELD4* f) { return e4fail; }
const char* f4str(FIELD4* f) { return nullptr; }
// A 0 from here cannot be told from a field that holds zero.
long f4long(FIELD4* f) { return 0; }
int f4int(FIELD4* f) { return e4fail; }
double f4double(FIELD4* f) { return 0; }
int f4char(FIELD4* f) { return e4fail; }
const char* f4memoStr(FIELD4* f) { return nullptr; }
const char* f4memoPtr(FIELD4* f) { return nullptr; }
unsigned f4memoLen(FIELD4* f) { return 0; }
int f4assign(FIELD4* f, const char* text) { return e4fail; }
int f4assignChar(FIELD4* f, int ch) { return e4fail; }
int f4assignLong(FIELD4* f, long v) { return e4fail; }
int f4assignDouble(FIELD4* f, double v) { return e4fail; }
int f4memoAssign(FIELD4* f, const char* text) { return e4fail; }
int f4memoAssignN(FIELD4* f, const char* data, unsigned len) { return e4fail; }
INDEX4* d4index(DATA4* d, const char* name) { return nullptr; }
TAG4INFO* i4tagInfo(INDEX4* i) { return nullptr; }
// Releases nothing: a block passed in stays allocated.
void u4freeDefault(void* p) {  }
TAG4* d4tag(DATA4* d, const char* name) { return nullptr; }
void d4tagSelect(DATA4* d, TAG4* t) {  }
TAG4* d4tagSelected(DATA4* d) { return nullptr; }
const char* t4alias(TAG4* t) { return nullptr; }
int d4top(DATA4* d) { return e4fail; }
int d4bottom(DATA4* d) { return e4fail; }
int d4go(DATA4* d, long rec) { return e4fail; }
int d4skip(DATA4* d, long n) { return e4fail; }
int d4eof(DATA4* d) { return e4fail; }
int d4bof(DATA4* d) { return e4fail; }
// In Table.cpp record number 0 stands for no current record, so this 0 reads the same way.
long d4recNo(DATA4* d) { return 0; }
long d4recCountDo(DATA4* d) { return 0; }
int d4seek(DATA4* d, const char* key) { return e4fail; }
int d4seekNext(DATA4* d, const char* key) { return e4fail; }
int d4seekDouble(DATA4* d, double v) { return e4fail; }
int d4seekNextDouble(DATA4* d, double v) { return e4fail; }
int d4appendStart(DATA4* d, int useMemoEntries) { return e4fail; }
int d4append(DATA4* d) { return e4fail; }
int d4blank(DATA4* d) { return e4fail; }
void d4delete(DATA4* d) {  }
int d4deleted(DATA4* d) { return e4fail; }
void d4recall(DATA4* d) {  }
RELATE4* relate4init(DATA4* master) { return nullptr; }
RELATE4* relate4createSlave(RELATE4* master, DATA4* slave, const char* masterExpr, TAG4* slaveTag) { return nullptr; }
int relate4querySet(RELATE4* r, const char* query) { return e4fail; }
int relate4top(RELATE4* r) { return e4fail; }
int relate4skip(RELATE4* r, long n) { return e4fail; }
int relate4free(RELATE4* r, int closeFiles) { return e4fail; }
// The item is not linked anywhere, so the caller stays its one holder.
void l4addAfter(LIST4* l, void* anchor, void* item) {  }
void l4add(LIST4* l, void* item) {  }
// Null is also what ends a loop that pops until nothing is left, so such a loop stops at once.
void* l4pop(LIST4* l) { return nullptr; }
void* l4first(const LIST4* l) { return nullptr; }
void* l4last(const LIST4* l) { return nullptr; }
void* l4next(const LIST4* l, const void* item) { return nullptr; }
void l4remove(LIST4* l, void* item) {  }
int file4open(FILE4* f, CODE4* c, const char* name, int doAlloc) { return e4fail; }
int file4close(FILE4* f) { return e4fail; }
long file4len(FILE4* f) { return 0; }
