/*
 * Lets a template such as setCellAttribute<A> work on any attribute through four static functions:
 * get and set pass to the record's own accessors, unset gives the value that stands for nothing,
 * and isSet tells whether a value stops the fallback to a wider level. The structs hold no state
 * and are used only as template arguments. Those with ktableCellAttributes as Record also accept
 * header records, which the table code passes to them; the title ones need a header record.
 */
#pragma once
// The attributes of the table's records as types, so that the table's many set, get and resolve
// operations share one implementation each. Every attribute names its value type, how a record
// holds it, its unset value and when a value counts as set. Used inside the table only.

#include "TableAttributes.h"

namespace ktableattr {

struct Background {
    using Value = TableColour;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetBackground(); }
    static void set(Record& r, Value v) { r.SetBackground(v); }
    // 0 is reserved for no colour, so a colour that is to be stored must have a value other than
    // 0.
    static Value unset() { return 0; }
    static bool isSet(Value v) { return v != 0; }
};

struct Foreground {
    using Value = TableColour;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetForeground(); }
    static void set(Record& r, Value v) { r.SetForeground(v); }
    static Value unset() { return 0; }
    static bool isSet(Value v) { return v != 0; }
};

struct Font {
    using Value = TableFont;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetFont(); }
    static void set(Record& r, Value v) { r.SetFont(v); }
    static Value unset() { return nullptr; }
    // The pointer alone decides: a font counts as set whatever its contents are.
    static bool isSet(Value v) { return v != nullptr; }
};

struct Justify {
    using Value = int;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetJustify(); }
    static void set(Record& r, Value v) { r.SetJustify(v); }
    // Justify needs a named constant for unset, and 0 counts as a set value unless the constant
    // equals it.
    static Value unset() { return kJustifyUnset; }
    static bool isSet(Value v) { return v != kJustifyUnset; }
};

struct ReadOnly {
    using Value = int;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetReadOnly(); }
    static void set(Record& r, Value v) { r.SetReadOnly(v); }
    static Value unset() { return -1; }
    // Any negative number counts as unset, not just the -1 that unset gives. 0 counts as set, so a
    // cell can hold 0 against a column that holds 1.
    static bool isSet(Value v) { return v >= 0; }
};

struct Text {
    using Value = const char*;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetTextString(); }
    static void set(Record& r, Value v) { r.SetTextString(v); }
    static Value unset() { return nullptr; }
    // Only a null pointer is unset. A pointer to an empty text is a value and keeps a wider
    // level's text from showing.
    static bool isSet(Value v) { return v != nullptr; }
};

struct Editor {
    using Value = ktableEditor*;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetEditor(); }
    // The record takes the editor; setting none deletes the one it held.
    static void set(Record& r, Value v) { r.SetEditor(v); }
    // Resetting a record to this value is what deletes its editor, so a reset must not run while
    // that editor is in use.
    static Value unset() { return nullptr; }
    static bool isSet(Value v) { return v != nullptr; }
};

struct Extra {
    using Value = int;
    using Record = ktableCellAttributes;
    static Value get(const Record& r) { return r.GetExtra(); }
    static void set(Record& r, Value v) { r.SetExtra(v); }
    static Value unset() { return 0; }
    // A stored 0 cannot be told from unset: a cell given 0 under a column holding 5 does not count
    // as having its own value.
    static bool isSet(Value v) { return v != 0; }
};

// Kept apart from Text, so a header record can hold a title and, separately, the default text for
// its cells.
struct Title {
    using Value = const char*;
    using Record = ktableHeaderAttributes;
    static Value get(const Record& r) { return r.GetTitleString(); }
    static void set(Record& r, Value v) { r.SetTitleString(v); }
    static Value unset() { return nullptr; }
    static bool isSet(Value v) { return v != nullptr; }
};

struct TitleFont {
    using Value = TableFont;
    using Record = ktableHeaderAttributes;
    static Value get(const Record& r) { return r.GetTitleFont(); }
    static void set(Record& r, Value v) { r.SetTitleFont(v); }
    static Value unset() { return nullptr; }
    static bool isSet(Value v) { return v != nullptr; }
};

struct TitleJustify {
    using Value = int;
    using Record = ktableHeaderAttributes;
    static Value get(const Record& r) { return r.GetTitleJustify(); }
    static void set(Record& r, Value v) { r.SetTitleJustify(v); }
    static Value unset() { return kJustifyUnset; }
    // Tested as in Justify, but on the title's own field, so aligning a title leaves the cells'
    // alignment alone.
    static bool isSet(Value v) { return v != kJustifyUnset; }
};

struct TitleForeground {
    using Value = TableColour;
    using Record = ktableHeaderAttributes;
    static Value get(const Record& r) { return r.GetTitleForeground(); }
    static void set(Record& r, Value v) { r.SetTitleForeground(v); }
    static Value unset() { return 0; }
    static bool isSet(Value v) { return v != 0; }
};

struct TitleBackground {
    using Value = TableColour;
    using Record = ktableHeaderAttributes;
    static Value get(const Record& r) { return r.GetTitleBackground(); }
    static void set(Record& r, Value v) { r.SetTitleBackground(v); }
    static Value unset() { return 0; }
    static bool isSet(Value v) { return v != 0; }
};

struct TitleExtra {
    using Value = int;
    using Record = ktableHeaderAttributes;
    static Value get(const Record& r) { return r.GetTitleExtra(); }
    static void set(Record& r, Value v) { r.SetTitleExtra(v); }
    static Value unset() { return 0; }
    // As with Extra, 0 means that nothing was set, so it cannot override a wider level.
    static bool isSet(Value v) { return v != 0; }
};

}  // namespace ktableattr
