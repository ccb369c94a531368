#pragma once
// The columns of the damage categories in a report table.

class ktable;

// Makes one column per damage category of the open study, in name order, from column first on:
// titles are the names, the first level-1 group over the column comes to end at the last of
// them, each is at least 100 wide. The names, each followed by a tab, and "Total" go to the
// study's results log as one line. Answers the number of columns.
int addCategoryColumns(ktable& table, int first);
