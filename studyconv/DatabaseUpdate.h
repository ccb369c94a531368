#pragma once
// Bringing a study database of an older version to the current one, in this process.
//
// The steps of each older version are kept here so that the opening needs no change when they
// are added: version "1.602" (code 8) is converted into a new study with a backup of the old
// one, version "1.700" (code 9) is updated, then checked; a current database is examined and the
// tables of an older layout rebuilt.

class Study;

// The database version codes the steps know.
inline constexpr int kVersionCode1602 = 8;
inline constexpr int kVersionCode1700 = 9;

// Whether this program can bring a database of that version code to the current version.
bool canUpdateDatabase(int versionCode);

// Converts the database of the open place from the older version (its code) to the current
// one: 0, or a code when it was not converted (the old study is then back in its place). After
// a converted version 1.602 database the new tables are still open: the caller closes the
// study before it opens the converted tables.
int updateOlderDatabase(Study& study, int versionCode);

// Examines a database of the current version and completes what is missing: 0, or a code.
int checkCurrentDatabase(Study& study);
