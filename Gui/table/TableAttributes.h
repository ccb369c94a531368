#pragma once
// The attribute records of the table's cells, rows and columns. A record holds only what was set
// on its own level; every attribute has an unset value, and the table falls back from the cell to
// its row, its column, the defaults and the views (see ktable).
//
// ktableCellAttributes: the attributes of one cell, and the cell half of a row's or a column's
// record. ktableHeaderAttributes adds the attributes of the row's or column's header cell.

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <string>

class ktableEditor;

// A font of a record: a handle on one of the table fonts, none (nullptr) when unset. Equal fonts
// share one handle; the fonts live as long as the program (a program uses a handful).
using TableFont = const QFont*;
TableFont tableFont(const QFont& font);

// A colour of a record: its RGBA value, 0 when unset (an opaque colour is never 0). An invalid
// QColor gives 0.
using TableColour = QRgb;
TableColour tableColour(const QColor& colour);
// The colour of a record value; an invalid QColor for 0.
QColor colourOf(TableColour colour);

// Justifications of texts and titles.
enum : int { kJustifyUnset = -1, kJustifyLeft = 0, kJustifyRight = 1, kJustifyCentre = 2 };

class ktableCellAttributes {
public:
    ktableCellAttributes();
    // A copy has the same values with its own texts, but no editor.
    ktableCellAttributes(const ktableCellAttributes& other);
    ktableCellAttributes& operator=(const ktableCellAttributes&) = delete;
    virtual ~ktableCellAttributes();

    virtual void SetBackground(TableColour colour) { m_background = colour; }
    virtual void SetExtra(int extra) { m_extra = extra; }
    // The record takes the editor and deletes the one it held; none clears.
    virtual void SetEditor(ktableEditor* editor);
    virtual void SetFont(TableFont font) { m_font = font; }
    virtual void SetForeground(TableColour colour) { m_foreground = colour; }
    virtual void SetJustify(int justify) { m_justify = justify; }
    virtual void SetReadOnly(int readOnly) { m_readOnly = readOnly; }
    // A copy of the characters (UTF-8); none clears the text.
    virtual void SetTextString(const char* text);
    // The same from a Qt string; a null string clears the text.
    virtual void SetText(const QString& text);

    TableFont GetFont() const { return m_font; }
    int GetJustify() const { return m_justify; }
    TableColour GetForeground() const { return m_foreground; }
    TableColour GetBackground() const { return m_background; }
    // The stored characters, none when the record has no text.
    const char* GetTextString() const { return m_hasText ? m_text.c_str() : nullptr; }
    ktableEditor* GetEditor() const { return m_editor.get(); }
    int GetReadOnly() const { return m_readOnly; }
    int GetExtra() const { return m_extra; }

private:
    TableFont m_font = nullptr;
    std::string m_text;
    std::unique_ptr<ktableEditor> m_editor;
    TableColour m_foreground = 0;
    TableColour m_background = 0;
    int m_justify = kJustifyUnset;
    int m_readOnly = -1;
    int m_extra = 0;
    bool m_hasText = false;
};

class ktableHeaderAttributes : public ktableCellAttributes {
public:
    ktableHeaderAttributes() = default;
    // The title is copied; the two spare values start at 0.
    ktableHeaderAttributes(const ktableHeaderAttributes& other);

    virtual void SetHeaderExtra(int extra) { m_headerExtra = extra; }
    virtual void SetTitleString(const char* title);
    virtual void SetTitle(const QString& title);
    virtual void SetTitleFont(TableFont font) { m_titleFont = font; }
    virtual void SetTitleJustify(int justify) { m_titleJustify = justify; }
    virtual void SetTitleForeground(TableColour colour) { m_titleForeground = colour; }
    virtual void SetTitleBackground(TableColour colour) { m_titleBackground = colour; }
    virtual void SetTitleExtra(int extra) { m_titleExtra = extra; }

    int GetHeaderExtra() const { return m_headerExtra; }
    const char* GetTitleString() const { return m_hasTitle ? m_title.c_str() : nullptr; }
    TableFont GetTitleFont() const { return m_titleFont; }
    int GetTitleJustify() const { return m_titleJustify; }
    TableColour GetTitleForeground() const { return m_titleForeground; }
    TableColour GetTitleBackground() const { return m_titleBackground; }
    int GetTitleExtra() const { return m_titleExtra; }

private:
    std::string m_title;
    TableFont m_titleFont = nullptr;
    TableColour m_titleForeground = 0;
    TableColour m_titleBackground = 0;
    int m_headerExtra = 0;
    int m_titleJustify = kJustifyUnset;
    int m_titleExtra = 0;
    bool m_hasTitle = false;
};

// The text of a record's characters as a Qt string (null for none).
QString qtText(const char* text);
