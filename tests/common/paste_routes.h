#pragma once
// The ways a user pastes into a plain-text box: Ctrl+V, Shift+Insert and the middle click (which
// pastes the selection clipboard, where the platform has one: X has, Qt's offscreen platform has
// not), with the clipboard holding text or data without any format (as a display where no program
// owns the clipboard gives it to the Qt 6.4 of the Debian packages).

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

enum class PasteRoute { CtrlV, ShiftInsert, MiddleClick };

inline const char* routeName(PasteRoute route)
{
    switch (route) {
    case PasteRoute::CtrlV: return "Ctrl+V";
    case PasteRoute::ShiftInsert: return "Shift+Insert";
    case PasteRoute::MiddleClick: return "the middle click";
    }
    return "";
}

// Whether the platform pastes the selection with the middle click.
inline bool platformHasSelection() { return QGuiApplication::clipboard()->supportsSelection(); }

// The routes the platform has.
inline std::vector<PasteRoute> pasteRoutes()
{
    std::vector<PasteRoute> routes{PasteRoute::CtrlV, PasteRoute::ShiftInsert};
    if (platformHasSelection()) routes.push_back(PasteRoute::MiddleClick);
    return routes;
}

// Data without any format on the clipboard (and the selection, where there is one).
inline void putNothingOnTheClipboard()
{
    QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
    if (platformHasSelection()) QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Selection);
}

// The text on the clipboard (and the selection, where there is one).
inline void putTextOnTheClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    if (platformHasSelection()) QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
}

// Pastes into the box by the route, its window made the active one and the box given the focus,
// the cursor at the end of its text.
inline void pasteInto(QPlainTextEdit* box, PasteRoute route)
{
    QWidget* window = box->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    box->setFocus(Qt::OtherFocusReason);
    box->moveCursor(QTextCursor::End);
    switch (route) {
    case PasteRoute::CtrlV: QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); break;
    case PasteRoute::ShiftInsert: QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); break;
    case PasteRoute::MiddleClick: {
        // At the end of the text: the middle click puts the cursor where it clicks.
        const QRect end = box->cursorRect();
        QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, end.center());
        break;
    }
    }
}

// In the box, by every route the platform has: data without a format pastes nothing (where the Qt
// 6.4 of the Debian packages ends the program), and text pastes, after what the box held. The
// clipboard is left empty. Answers what the box holds then.
inline QString expectPasteRoutes(QPlainTextEdit* box, const QString& held = QStringLiteral("From the survey"))
{
    if (!box) {
        ADD_FAILURE() << "no plain-text box";
        return {};
    }
    box->setPlainText(held);
    QString expected = held;
    for (const PasteRoute route : pasteRoutes()) {
        SCOPED_TRACE(routeName(route));
        putNothingOnTheClipboard();
        pasteInto(box, route);
        EXPECT_EQ(box->toPlainText(), expected);
        putTextOnTheClipboard(", pasted");
        pasteInto(box, route);
        expected += ", pasted";
        EXPECT_EQ(box->toPlainText(), expected);
    }
    QGuiApplication::clipboard()->clear();
    // A run on a display (CTest's display runs) takes the middle click's route too.
    if (qEnvironmentVariableIsSet("ZEB_TEST_NEEDS_SELECTION")) {
        EXPECT_TRUE(platformHasSelection()) << "the middle click's route was not taken";
    }
    return box->toPlainText();
}

} // namespace testsupport
