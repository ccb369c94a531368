/*
 * Normalises and stores the attributes of cells, rows and columns. Fonts and colours are first
 * reduced to plain values whose null or 0 means unset, so a record can be copied and compared
 * cheaply; texts and titles are kept as owned UTF-8 bytes beside a flag that tells an empty text
 * from none. The Qt string setters convert and then go through the character setters, so both
 * routes end in the same storage rule.
 */
#include "TableAttributes.h"

#include "TableEditors.h"

#include <QHash>

#include <memory>

TableFont tableFont(const QFont& font)
{
    // Keyed by the font's full description, so that equal fonts share one handle.
    static QHash<QString, std::shared_ptr<const QFont>> fonts;
    const QString key = font.toString();
    // The hash may move its entries as it grows, but each font stays at its own heap address, so
    // handles given out earlier remain valid.
    auto found = fonts.constFind(key);
    if (found != fonts.constEnd()) return found->get();
    auto made = std::make_shared<const QFont>(font);
    fonts.insert(key, made);
    return made.get();
}

// Opaque black becomes 0xff000000, not 0, because the alpha byte is part of the value.
TableColour tableColour(const QColor& colour) { return colour.isValid() ? colour.rgba() : 0; }

QColor colourOf(TableColour colour) { return colour == 0 ? QColor() : QColor::fromRgba(colour); }

QString qtText(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// ---- ktableCellAttributes --------------------------------------------------------------------

ktableCellAttributes::ktableCellAttributes() = default;

ktableCellAttributes::ktableCellAttributes(const ktableCellAttributes& other)
    : m_font(other.m_font),
      m_text(other.m_text),
      m_foreground(other.m_foreground),
      m_background(other.m_background),
      m_justify(other.m_justify),
      m_readOnly(other.m_readOnly),
      m_extra(other.m_extra),
      m_hasText(other.m_hasText)
{
}

ktableCellAttributes::~ktableCellAttributes() = default;

void ktableCellAttributes::SetEditor(ktableEditor* editor)
{
    // Resetting to the editor already held would delete it and keep a dangling pointer.
    if (editor == m_editor.get()) return;
    m_editor.reset(editor);
}

namespace {

// An owned text of a record: a copy of the characters, or none.
void assignText(std::string& stored, bool& present, const char* text)
{
    // An empty string sets the flag and a null pointer clears it, though both leave the stored
    // string empty.
    present = text != nullptr;
    if (text)
        stored.assign(text);
    else
        stored.clear();
}

}  // namespace

void ktableCellAttributes::SetTextString(const char* text) { assignText(m_text, m_hasText, text); }

void ktableCellAttributes::SetText(const QString& text)
{
    // The converted bytes live until the end of this statement, long enough for the setter to copy
    // them.
    SetTextString(text.isNull() ? nullptr : text.toUtf8().constData());
}

// ---- ktableHeaderAttributes ------------------------------------------------------------------

ktableHeaderAttributes::ktableHeaderAttributes(const ktableHeaderAttributes& other)
    : ktableCellAttributes(other),
      m_title(other.m_title),
      m_titleFont(other.m_titleFont),
      m_titleForeground(other.m_titleForeground),
      m_titleBackground(other.m_titleBackground),
      m_titleJustify(other.m_titleJustify),
      m_hasTitle(other.m_hasTitle)
{
}

void ktableHeaderAttributes::SetTitleString(const char* title) { assignText(m_title, m_hasTitle, title); }

void ktableHeaderAttributes::SetTitle(const QString& title)
{
    SetTitleString(title.isNull() ? nullptr : title.toUtf8().constData());
}
