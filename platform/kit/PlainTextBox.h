#pragma once
// The kit's editable plain-text box: every QPlainTextEdit of a window file is made as one
// (loadForm). A paste of clipboard data that holds no format does nothing: the Qt 6.4 of the
// Debian packages reads past such data in QWidgetTextControl::insertFromMimeData, where every
// paste passes (Ctrl+V, Shift+Insert, the middle click, the context menu's Paste), and ends the
// program. Data with a format pastes as in QPlainTextEdit.

#include <QPlainTextEdit>

namespace kit {

class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

    // Whether the data can be pasted at all: some data with at least one format.
    static bool HoldsSomething(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace kit
