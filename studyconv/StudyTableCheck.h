#pragma once
// The study-creation program's check of the tables of an opened study: the other programs use a
// study only when every table of it opens and every memo it points at is there. A production index
// that is missing, is not the one the table's manager defines, or stores keys that do not agree
// with the records is made anew from the manager's tags, and the check says so; a memo file whose
// next-free block lies below its end is set to its end, in one line. Any other table that does not
// open, any memo pointer that leads outside its memo file, any memo whose length runs over another
// pointer's memo, and any memo grid that holds another number of rows than its record's count
// field counts fails the check with its file named.

class DbfFileManager;
class Study;

// 0 when every table of the open study opens (after rebuilding its production index where
// needed), every memo lies inside its memo file apart from every other, and every counted grid
// holds its count of rows; else 15 with a status line naming each table that does not open, or 13
// with the damaged memo file or table noted (DamagedFiles.h).
int checkStudyTables(Study& study);

// Makes the production index of the table anew from its manager's tag definitions and the table's
// records: true when the table opens with it. A table whose file is not there, that does not open
// with the new index, or whose manager defines no tags is left as found (false), its old index
// with it.
bool rebuildIndex(DbfFileManager& table);
