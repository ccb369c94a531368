#pragma once
// The cell editor of the profile tables: the input table's text editor that first appends an
// empty row when the edit begins in the last row, so that the table grows as the user types
// downward.

#include "Table.h"

class ProfileTableEditor : public TableTextEditor {
public:
    explicit ProfileTableEditor(ktable& table) : TableTextEditor(table), m_grown(table) {}
    int BeginEdit(int row, int column, int flag, const QRect& rect) override;

private:
    ktable& m_grown;
};

// Gives every cell of the table one ProfileTableEditor (the number filter of the message
// "WSPEC10.2"), opens every cell for entry and numbers the rows.
void useProfileTableEditor(Table& table);
