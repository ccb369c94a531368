#pragma once
// The program's text item: a one-line entry whose filter comes from its filter text (the Designer
// item's "filterSpec" property, or SetFilterSpec), refusing unacceptable typing and pastes with
// the beep, keeping an undo record, and marking its window modified when the user changes it.

#include "TextFilter.h"

#include <QLineEdit>

namespace kit {
class Window;
}

class TextItem : public QLineEdit {
    Q_OBJECT
public:
    explicit TextItem(QWidget* parent = nullptr);

    // Puts a new TextItem in place of the item of the tag inside the window or group, taking over
    // its text, read-only state, alignment and filter text; kit::Failure when there is no such
    // item.
    static TextItem* FromTag(QWidget* windowOrGroup, const QString& tag);
    // The item when it is a TextItem, else none.
    static TextItem* Cast(QWidget* item) { return qobject_cast<TextItem*>(item); }

    // Sets the filter text (kept as the item's title) and the filter it gives; an empty text
    // changes nothing.
    void SetFilterSpec(const QString& filterText);
    // No filter text and no filter: a table's shared entry moving to a column without a spec.
    void ClearFilterSpec();
    const QString& GetFilterSpec() const { return m_filterText; }
    const TextFilter& GetFilter() const { return m_filter; }

    QString GetText() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    // The text as a number; kit::Failure (and the beep) when it is empty or not a number.
    double ReadNumber() const;

    // Inserts the text at the caret (in place of the selection) as typing would: through the
    // filter; false when the filter refused it.
    bool InsertFiltered(const QString& text);

public slots:
    // The clipboard's text, through the filter (the application's "Paste" reaches it here).
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_filterText;
    TextFilter m_filter;
};

// Puts the window's item of the tag under the program's text item and hands it back.
TextItem* bindTextItem(kit::Window* window, const QString& tag);
