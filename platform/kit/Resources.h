#pragma once
// The resource facility: windows, dictionaries and images found by tag.
//
// The program's resources are compiled in with the Qt resource system under one root: a window
// tag T is the Designer file "<root>/windows/T.ui", a dictionary D the JSON object
// "<root>/dictionaries/D.json", an image I "<root>/images/I.png". What the program stores back
// into a dictionary goes to a writable copy in the user's configuration folder, whose entries are
// read over the built-in ones.

#include <QJsonObject>
#include <QJsonValue>
#include <QPixmap>
#include <QString>

class QWidget;

namespace kit {

void setResourceRoot(const QString& root);
QString resourceRoot();

// The folder of the writable copies and the preferences: the user's configuration folder unless
// set (tests set a temporary one). Setting it also points the preference store there.
void setConfigFolder(const QString& folder);
QString configFolder();

// Whether the window tag has a Designer file.
bool hasWindowResource(const QString& tag);
// The Designer form of the window tag, made with QUiLoader (no parent), every QPlainTextEdit made
// as the kit's PlainTextBox; kit::Failure when the tag has no window or its file does not load.
QWidget* loadForm(const QString& tag);

bool hasDictionary(const QString& name);
// The dictionary: its built-in entries with those of the writable copy over them. kit::Failure
// when neither exists.
QJsonObject dictionary(const QString& name);
// One entry of a dictionary as text; empty when the entry is not there.
QString dictionaryText(const QString& name, const QString& entry);
// Writes one entry into the dictionary's writable copy (kit::Failure when it cannot be written).
void storeDictionaryEntry(const QString& name, const QString& entry, const QJsonValue& value);
// The path of the dictionary's writable copy.
QString writableDictionaryPath(const QString& name);

bool hasImage(const QString& tag);
// The image of the tag; kit::Failure when missing.
QPixmap image(const QString& tag);

// A text file of the resources by its path below the root ("help/index.html").
QString resourceText(const QString& relativePath);

} // namespace kit
