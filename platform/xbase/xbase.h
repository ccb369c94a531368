// Our dBASE IV storage engine: .dbf tables, .dbt memo files and .mdx production indexes.
//
// Plain functions over handles. A handle-returning call gives nullptr on failure; an int call
// gives 0 (r4success) on success, a positive r4... answer for positioning outcomes, or a
// negative e4... code for a failure. Nothing throws. The last failure is also kept in
// CODE4::errorCode. Single user: locks are no-ops.
#pragma once

#include <cstddef>

// ---- Return codes ------------------------------------------------------------------------
enum : int {
    r4success = 0,
    r4after = 2,    // seek: no match; positioned on the next greater key
    r4eof = 3,      // end of file (also: skip could not move forward, empty order)
    r4bof = 4,      // beginning of file (skip could not move backward)
    r4unique = 20,  // a unique tag refused a duplicate key; nothing was written
    e4fail = -1,    // generic failure
    e4parm = -2,    // bad argument (null handle, bad field definition, bad record number)
    e4open = -3,    // a file could not be opened or found
    e4create = -4,  // a file could not be created
    e4read = -5,    // a read failed
    e4write = -6,   // a write failed
    e4data = -7,    // the .dbf is malformed
    e4memo = -8,    // the .dbt is missing, malformed, or a memo pointer is bad
    e4index = -9,   // the .mdx is missing or malformed
    e4expr = -10,   // a key, filter or query expression could not be parsed
    e4field = -11,  // unknown field
    e4overflow = -12,  // a number that is not finite or does not fit its field; nothing was written
    e4restore = -13,   // a write failed and what it had changed could not be put back: the table may be damaged
    // d4close: the production index file could not be written, the table's records and header
    // were; its tags are built from the records at the next open.
    e4indexWrite = -14,
    // A table file could not be replaced whole: the file its new records are written into first
    // (the table file's name with ".tmp" added, beside it) could not be made, as when something of
    // that name stands there that is not the engine's own. Nothing was written; errno holds the
    // system's reason.
    e4replacement = -15,
};

// The number the study model stores for "no value". Where it does not fit a narrow numeric
// field it is written as asterisks, as dBASE writes a number too wide for its field, and a
// numeric field of asterisks reads back as this number.
inline constexpr double f4unsetMarker = -901.0;

struct Xb4Context;  // engine internals
struct DATA4;       // an open table
struct FIELD4;      // a field of an open table
struct TAG4;        // a tag of an open table's production index
struct INDEX4;      // the production index of an open table
struct RELATE4;     // a relation (master table, slaves, query)

// ---- Context -----------------------------------------------------------------------------
// One per process, owned by the caller; set up by code4initLow, released by code4initUndo.
struct CODE4 {
    int errDefaultUnique = 20;  // setting 1: the unique code given to unique tags read from an .mdx
    int errOpen = 1;            // setting 2: 1 = a failed create/open sets errorCode; 0 = quiet (only the null handle tells)
    int safety = 1;             // setting 3: kept for callers; files are always written through
    int autoOpen = 1;           // setting 4: kept for callers; the production index always opens with its table
    int errorCode = 0;          // last failure code (0 = none); callers may clear it
    Xb4Context* impl = nullptr; // engine internals (open tables); null until code4initLow
};

// Field description for d4create / d4fieldInfo; an array ends with an entry whose name is null.
struct FIELD4INFO {
    const char* name;       // at most 10 characters; trailing blanks are ignored
    short type;             // 'C', 'N', 'F', 'L', 'M' ('D' is readable and creatable)
    unsigned short len;     // width in characters (M: 10, L: 1, D: 8)
    unsigned short dec;     // decimals (N and F only)
    unsigned short nulls;   // null permission; unused, 0
};

// Tag description for d4create / i4tagInfo; an array ends with an entry whose name is null.
struct TAG4INFO {
    const char* name;        // at most 10 characters
    const char* expression;  // key expression, e.g. "STR(ID_PLAN,10,0) + UPPER(NM_PLAN)"
    const char* filter;      // "" or ".NOT. DELETED()" (any expression of fields that gives a logical)
    short unique;            // 0, or a unique code (20): the tag refuses duplicate keys
    unsigned short descending;  // nonzero: keys in descending order
};

// Plain file handle for file4open/file4close; caller-owned.
struct FILE4 {
    int handle = -1;       // operating-system descriptor; -1 when closed
    CODE4* code = nullptr;
    char name[512] = {};   // the path actually opened
};

// Intrusive double-linked list: every item starts with a LINK4. Items belong to the caller.
struct LINK4 {
    LINK4* n = nullptr;  // next
    LINK4* p = nullptr;  // previous
};
struct LIST4 {
    LINK4* lastNode = nullptr;  // last item; nullptr when empty
    void* selected = nullptr;   // free for the caller
    int nLink = 0;              // number of items
};
using List4 = LIST4;

// ---- Context -----------------------------------------------------------------------------
// Sets up the context; 0 on success. From then on the process ignores SIGXFSZ: a write past its
// file-size limit fails with e4write, as on a full disk, rather than ending the process.
[[nodiscard]] int code4initLow(CODE4* c, const char* defaultPath, long version);
[[nodiscard]] int code4initUndo(CODE4* c);  // close every open table (writing it back) and release the context

// ---- Tables ------------------------------------------------------------------------------
[[nodiscard]] DATA4* d4create(CODE4* c, const char* path, const FIELD4INFO* fields, const TAG4INFO* tags);  // create (overwrite) table, memo and index; open it
[[nodiscard]] DATA4* d4open(CODE4* c, const char* path);  // open a table (".dbf" optional, name matched without regard to case)
// Writes back the current record, the .mdx and the header, closes and frees the handle; e4indexWrite
// when only the .mdx could not be written (errno then holds the system's reason of that write).
[[nodiscard]] int d4close(DATA4* d);
// Writes back the current record and brings the files to the disk; 0 = written. A record is
// stored by one write that switches it and every changed memo at once (the memos go first into
// blocks no record points at); e4restore when that write failed and the stored record could not
// be put back.
[[nodiscard]] int d4flush(DATA4* d);
[[nodiscard]] int d4pack(DATA4* d);            // drop deleted records, renumber, rebuild tags and the .mdx; 0 = packed
// Replaces every record of the table by count records, one after another, each d4recWidth bytes
// as d4record holds one (deletion flag first). Nothing is written when a unique tag would hold a
// key twice (r4unique) or the table has memo fields (e4parm). The records go into a new table file
// beside the table, which takes its place whole once complete, as in a pack: a write that fails
// or is the last before that leaves the table as it was, with the failed write's code. Then the
// tags are rebuilt and the .mdx written complete; e4indexWrite when that could not be done (errno
// then holds the system's reason): the records are in place, and the next open builds the tags
// from them. Positioned at the top of the selected order.
[[nodiscard]] int d4replaceRecords(DATA4* d, const char* records, unsigned long count);
// d4replaceRecords in two steps, so that the new records of several tables are all written beside
// them before any table changes. d4replacePrepare makes the checks and writes the new table file
// beside the table, complete and on the disk: 0 with *prepared set, or the code of d4replaceRecords
// with the table as it was and *prepared null. Nothing may write the table until the prepared
// records are committed or dropped. d4replaceCommit puts them in the table's place and answers as
// d4replaceRecords does from there (0, e4indexWrite with the records in place, or the failed
// write's code with the table as it was); d4replaceDrop removes the file, leaving the table as it
// was. Either frees the handle.
struct REPLACE4;
[[nodiscard]] int d4replacePrepare(DATA4* d, const char* records, unsigned long count, REPLACE4** prepared);
[[nodiscard]] int d4replaceCommit(REPLACE4* prepared);
void d4replaceDrop(REPLACE4* prepared);
// Cuts the .dbt down to the memos the records point at; at every moment each record points at a
// whole copy of its own memo. A compression that fails leaves the records pointing at memos that
// read as before; a memo that cannot be read fails it (e4memo) before anything moves.
[[nodiscard]] int d4memoCompress(DATA4* d);
// Follows the memo pointer of every memo field of every stored record: 0 when each memo lies
// inside the memo file, else e4memo with the first record and field (1-based) whose memo does not.
[[nodiscard]] int d4memoCheck(DATA4* d, long* recordNo, short* fieldNo);
// 0 when no memo runs over another pointer's memo: the blocks each memo holds by its length
// (from its first block) hold no other pointer's first block, and no two pointers lead to one
// memo. Else e4memo with the record and field (1-based) of the memo that runs over the other's
// and of the other. Pointers that lead to no readable memo are d4memoCheck's.
[[nodiscard]] int d4memoOverlap(DATA4* d, long* recordNo, short* fieldNo, long* otherRecordNo, short* otherFieldNo);
// The next-free block the memo file's header holds, and the first block past the end of the file,
// where a new memo goes when no run of blocks freed by the records' earlier memos holds it (a
// next-free block below it is not trusted); both 0 without a memo file.
void d4memoBlocks(DATA4* d, unsigned long* headerNext, unsigned long* fileEnd);
// Sets the memo file header's next-free block to the end of the file; 0, or e4memo without a memo
// file, or e4write.
[[nodiscard]] int d4memoResetNext(DATA4* d);
int d4unlock(DATA4* d);          // no-op (single user); 0
const char* d4alias(DATA4* d);   // table alias: the base file name as opened
unsigned long d4recWidth(DATA4* d);  // record length including the deletion flag
short d4numFields(DATA4* d);     // number of fields
FIELD4INFO* d4fieldInfo(DATA4* d);  // field descriptions, null-name ended; free with u4freeDefault

// ---- Fields ------------------------------------------------------------------------------
FIELD4* d4field(DATA4* d, const char* name);  // field by name (case and trailing blanks ignored); null if none
FIELD4* d4fieldJ(DATA4* d, short j);          // field by 1-based number; null if out of range
const char* f4name(FIELD4* f);       // field name
int f4type(FIELD4* f);               // type letter
unsigned long f4len(FIELD4* f);      // width
int f4decimals(FIELD4* f);           // decimals
const char* f4str(FIELD4* f);        // field text of the current record, NUL-terminated copy (M: the memo text); valid until the next call on this field
long f4long(FIELD4* f);              // value as an integer (fraction cut; L: 1 for T/t/Y/y; asterisks: -901; unreadable: 0)
int f4int(FIELD4* f);                // f4long as int
double f4double(FIELD4* f);          // value as a double (asterisks: f4unsetMarker; blanks or junk: 0)
int f4char(FIELD4* f);               // first byte of the field
const char* f4memoStr(FIELD4* f);    // memo contents NUL-terminated ("" when empty or unreadable)
// Memo contents as raw bytes (may hold zero bytes), f4memoLen long. Null when the memo cannot be
// read: its block, or its length, lies outside the memo file (e4memo, kept as the last code).
const char* f4memoPtr(FIELD4* f);
unsigned f4memoLen(FIELD4* f);       // memo length in bytes (0 when it cannot be read)
// Numbers (f4assign of N/F text, f4assignLong, f4assignDouble): a value that is not finite or is
// too wide for its field is refused with e4overflow and the field keeps its value; only
// f4unsetMarker is written as asterisks where it does not fit.
[[nodiscard]] int f4assign(FIELD4* f, const char* text);  // assign text (C cut/padded; N/F converted to a number; M stored as memo)
[[nodiscard]] int f4assignChar(FIELD4* f, int ch);        // assign one byte (first byte of the field, rest blank)
[[nodiscard]] int f4assignLong(FIELD4* f, long v);        // assign an integer (N/F right-aligned; L: 'T' for nonzero else 'F')
[[nodiscard]] int f4assignDouble(FIELD4* f, double v);    // assign a number with the field's decimals
int f4numberFits(FIELD4* f, double v);      // 1 when f4assignDouble would store v (a number field), else 0
[[nodiscard]] int f4memoAssign(FIELD4* f, const char* text);  // assign a memo text (non-memo fields: as f4assign)
[[nodiscard]] int f4memoAssignN(FIELD4* f, const char* data, unsigned len);  // assign len raw bytes to a memo

// ---- Index and tags ----------------------------------------------------------------------
INDEX4* d4index(DATA4* d, const char* name);  // production index (name null or the base name); null if none
TAG4INFO* i4tagInfo(INDEX4* i);  // tag descriptions, null-name ended; free with u4freeDefault
void u4freeDefault(void* p);     // free memory handed out by the engine
// 0 when the production index is the table's own and defines each given tag (null-name ended) as
// given: its header names this table or no table, and each tag is there, usable, with the given
// expression, filter, unique flag and order (expressions compared without regard to case and to
// blanks outside quotes). Tags it holds besides are not looked at. Otherwise e4index, and *differs (when
// given) the first given tag that is missing or differs, or null when the index is another
// table's. A table without a production index holds no tag.
[[nodiscard]] int d4indexMatches(DATA4* d, const TAG4INFO* tags, const TAG4INFO** differs);
// 0 when every key the production index file stores (each usable tag's keys and their records,
// in the tag's order) agrees with the records; e4index when not. A table written since its index
// file was written has the index file written first.
[[nodiscard]] int d4check(DATA4* d);
TAG4* d4tag(DATA4* d, const char* name);  // tag by name (case ignored); null if none or not usable
void d4tagSelect(DATA4* d, TAG4* t);      // order of every move and seek; null = record order
TAG4* d4tagSelected(DATA4* d);            // selected tag, null = record order
const char* t4alias(TAG4* t);             // tag name

// ---- Position ----------------------------------------------------------------------------
[[nodiscard]] int d4top(DATA4* d);            // first record of the order; 0, or r4eof when empty
[[nodiscard]] int d4bottom(DATA4* d);         // last record of the order; 0, or r4eof when empty
[[nodiscard]] int d4go(DATA4* d, long rec);   // record by number; 0, or e4parm when out of range
[[nodiscard]] int d4skip(DATA4* d, long n);   // move n records in the order; 0 moved, r4eof past the end, r4bof before the start
int d4eof(DATA4* d);            // 1 when past the last record
int d4bof(DATA4* d);            // 1 when before the first record
long d4recNo(DATA4* d);         // current record number (count + 1 at end of file)
long d4recCountDo(DATA4* d);    // number of records, deleted ones included
// A number that changes with every write of the table's records (made or tried) and that no other
// table, opening or state of one has had in this process; 0 for none.
unsigned long long d4changeStamp(DATA4* d);
[[nodiscard]] int d4seek(DATA4* d, const char* key);           // 0 when a key starts with the text; r4after; r4eof (numeric tag: the text's number)
[[nodiscard]] int d4seekNext(DATA4* d, const char* key);       // next record of the same key from the current one, else as d4seek
[[nodiscard]] int d4seekDouble(DATA4* d, double v);            // numeric tag: 0 for an equal key; r4after; r4eof
[[nodiscard]] int d4seekNextDouble(DATA4* d, double v);        // next record with an equal key, else as d4seekDouble

// ---- Records -----------------------------------------------------------------------------
[[nodiscard]] int d4appendStart(DATA4* d, int useMemoEntries);  // write back, then a blank record buffer to fill
// Adds the buffer as a new record (current); r4unique on a duplicate key. A write that fails
// leaves the table as it was, for every dBASE reader (the file's old end is put back), and the
// buffer to append again; e4restore when the old end could not be put back.
[[nodiscard]] int d4append(DATA4* d);
[[nodiscard]] int d4blank(DATA4* d);           // blank every field of the record buffer
void d4delete(DATA4* d);         // mark the current record deleted
int d4deleted(DATA4* d);         // 1 when the current record is marked deleted
// The record buffer (d4recWidth bytes, the deletion flag first): the current record as edited, or
// the one an append started fills; valid until the next call on the table.
const char* d4record(DATA4* d);
void d4recall(DATA4* d);         // clear the deletion mark

// ---- Relations ---------------------------------------------------------------------------
RELATE4* relate4init(DATA4* master);  // relation over a master table
RELATE4* relate4createSlave(RELATE4* master, DATA4* slave, const char* masterExpr, TAG4* slaveTag);  // slave records whose tag key equals the master expression
[[nodiscard]] int relate4querySet(RELATE4* r, const char* query);  // e.g. "ID_SGRP = 3 .OR. WspLook->ID_STREAM = 4"; 0 or e4expr
[[nodiscard]] int relate4top(RELATE4* r);           // first composite record passing the query; 0, or r4eof
[[nodiscard]] int relate4skip(RELATE4* r, long n);  // next (n > 0) or previous composite record; 0, r4eof or r4bof
[[nodiscard]] int relate4free(RELATE4* r, int closeFiles);  // free the relation; closeFiles 1 also closes its tables

// ---- Lists -------------------------------------------------------------------------------
void l4addAfter(LIST4* l, void* anchor, void* item);  // insert item after anchor (anchor null: at the front)
void l4add(LIST4* l, void* item);    // append at the end
void* l4pop(LIST4* l);               // remove and return the last item; null when empty
void* l4first(const LIST4* l);       // first item or null
void* l4last(const LIST4* l);        // last item or null
void* l4next(const LIST4* l, const void* item);  // item after item (null item: the first); null at the end
void l4remove(LIST4* l, void* item); // unlink item

// ---- Plain files -------------------------------------------------------------------------
[[nodiscard]] int file4open(FILE4* f, CODE4* c, const char* name, int doAlloc);  // open an existing file read-write (name case ignored); 0 or e4open
[[nodiscard]] int file4close(FILE4* f);            // close; 0
long file4len(FILE4* f);             // file size in bytes, -1 when not open
// How many changes the engine has made to files on this thread that stay (a write that moved
// bytes, a file cut short, a file renamed over another; not a failed write whose file was put
// back as it was): the same before and after a store, the store changed no file.
unsigned long long file4changesMade();
