#pragma once
// The study-creation program's check of the tables of an opened study: the other programs use a
// study only when every table of it opens. A table whose production index is missing is given a
// new one made from the tags its manager defines, and the check says so; any other table that
// does not open fails the check with its file named.

class DbfFileManager;
class Study;

// 0 when every table of the open study opens (after rebuilding missing production indexes);
// else 15 with a status line naming each table that does not open.
int checkStudyTables(Study& study);

// Makes the missing production index of the table from its manager's tag definitions: true when
// the table opens with it. A table whose index is there, whose file is not, or whose manager
// defines no tags is left as found (false).
bool rebuildMissingIndex(DbfFileManager& table);
