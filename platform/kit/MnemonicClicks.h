#pragma once
// The delayed click of a button's access key (Alt and its underlined letter), run by the kit for
// every button of the program. Qt presses the button and clicks it 100 ms later on a timer of the
// button's own, which nothing can stop: a close of the window asked for meanwhile is lost when the
// pressed button has the focus (it takes the Escape and the click still comes, and opens its
// dialog), and the click comes after the close when it has not. The kit takes the access key's
// event from the button and runs the click on a timer of its own, which a close of the window
// stops: the close wins and the click is dropped.
//   - An Escape that reaches the pressed button while its click is pending releases it, so the
//     Escape goes on to the window (which closes).
//   - A close of the window (Escape, the close box, a window-manager close, a close by code) or its
//     hiding drops every click pending in it, whatever the close hook answers.
//   - A click whose button went, or is disabled or hidden by then, does not come.
// An ambiguous access key (two items of the window share it) moves the focus, as in Qt.

class QAbstractButton;
class QWidget;

namespace kit {

// Installs the filter that runs the access keys' clicks (once for the application; every window's
// making calls it).
void keepMnemonicClicks();
// Whether a click of an access key is pending in the window.
bool hasPendingClick(const QWidget* window);
// The delay of the click after its access key, as in Qt.
inline constexpr int kMnemonicClickDelayMs = 100;

} // namespace kit
