/*
 * Finds the program's windows, dictionaries, images and texts below one root path and loads them,
 * mostly throwing a Failure when something is missing. Built-in dictionaries are parsed once and
 * cached until the root changes; the writable copy is read from disk at each request and laid over
 * them. Storing an entry touches the writable copy alone.
 */
#include "Resources.h"

#include "KitFailure.h"
#include "PlainTextBox.h"
#include "Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUiLoader>
#include <QWidget>

#include <map>

namespace kit {

namespace {

QString g_root = ":/zeb";
QString g_configFolder;
// A map keeps its elements in place while others are added, so the pointers builtIn hands out stay
// good until setResourceRoot clears it.
std::map<QString, QJsonObject> g_builtIn;  // parsed built-in dictionaries

QString windowPath(const QString& tag) { return g_root + "/windows/" + tag + ".ui"; }
QString dictionaryPath(const QString& name) { return g_root + "/dictionaries/" + name + ".json"; }
QString imagePath(const QString& tag) { return g_root + "/images/" + tag + ".png"; }

// A JSON object file; empty with ok false when it is missing or not an object.
QJsonObject readObject(const QString& path, bool& ok)
{
    ok = false;
    QFile file(path);
    // A file that cannot be opened is an ordinary answer, left to the caller; one that opens but
    // holds no JSON object throws.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Failure("The dictionary file " + path.toStdString() + " is not a JSON object: " +
                      error.errorString().toStdString());
    ok = true;
    return document.object();
}

const QJsonObject* builtIn(const QString& name)
{
    auto found = g_builtIn.find(name);
    if (found != g_builtIn.end()) return &found->second;
    bool ok = false;
    QJsonObject object = readObject(dictionaryPath(name), ok);
    // A miss is not cached, so the file is looked for again at the next call.
    if (!ok) return nullptr;
    return &g_builtIn.emplace(name, std::move(object)).first->second;
}

// The loader of the window files: the kit's own classes where Qt's need standing in for.
class FormLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // Every plain-text box is the kit's, whose paste of nothing does nothing.
        if (className == QLatin1String("QPlainTextEdit")) {
            auto* box = new PlainTextBox(parent);
            // Items are later found by object name, which a widget made here has to be given by
            // hand.
            box->setObjectName(name);
            return box;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

} // namespace

void setResourceRoot(const QString& root)
{
    g_root = root;
    // The cached dictionaries were read below the old root.
    g_builtIn.clear();
}

QString resourceRoot() { return g_root; }

void setConfigFolder(const QString& folder)
{
    g_configFolder = folder;
    pointPreferencesAt(folder);
}

QString configFolder()
{
    if (!g_configFolder.isEmpty()) return g_configFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

bool hasWindowResource(const QString& tag) { return QFileInfo::exists(windowPath(tag)); }

QWidget* loadForm(const QString& tag)
{
    QFile file(windowPath(tag));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure("The window \"" + tag.toStdString() + "\" is not in the program's resources.");
    FormLoader loader;
    QWidget* form = loader.load(&file);
    if (!form)
        throw Failure("The window \"" + tag.toStdString() + "\" could not be loaded: " +
                      loader.errorString().toStdString());
    return form;
}

bool hasDictionary(const QString& name)
{
    // The writable copy is checked for existence alone; its content is parsed when dictionary
    // reads it.
    return builtIn(name) != nullptr || QFileInfo::exists(writableDictionaryPath(name));
}

QString writableDictionaryPath(const QString& name) { return configFolder() + "/dictionaries/" + name + ".json"; }

QJsonObject dictionary(const QString& name)
{
    const QJsonObject* base = builtIn(name);
    bool writableOk = false;
    const QJsonObject writable = readObject(writableDictionaryPath(name), writableOk);
    if (!base && !writableOk)
        throw Failure("The dictionary \"" + name.toStdString() + "\" is not in the program's resources.");
    QJsonObject merged = base ? *base : QJsonObject();
    // Entries are replaced whole, not merged inside: a built-in {"a": {"x": 1, "y": 2}} under a
    // stored {"a": {"x": 3}} gives {"a": {"x": 3}}, without y.
    for (auto entry = writable.begin(); entry != writable.end(); ++entry) merged.insert(entry.key(), entry.value());
    return merged;
}

QString dictionaryText(const QString& name, const QString& entry)
{
    // An entry that is not a string also gives the empty text.
    return dictionary(name).value(entry).toString();
}

void storeDictionaryEntry(const QString& name, const QString& entry, const QJsonValue& value)
{
    const QString path = writableDictionaryPath(name);
    bool ok = false;
    // Starts from the writable copy and not from the merged dictionary, so built-in entries are
    // not copied into the user's file, where they would hide later changes to the resources. With
    // no copy yet, the object starts empty; a copy that does not parse throws before anything is
    // written.
    QJsonObject writable = readObject(path, ok);
    writable.insert(entry, value);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves the previous copy as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(writable).toJson()) < 0 || !file.commit())
        throw Failure("The settings could not be written to " + path.toStdString() + ": " +
                      file.errorString().toStdString());
}

bool hasImage(const QString& tag) { return QFileInfo::exists(imagePath(tag)); }

QPixmap image(const QString& tag)
{
    // The pixmap is null both for a missing file and for one that cannot be decoded.
    QPixmap pixmap(imagePath(tag));
    if (pixmap.isNull()) throw Failure("The image \"" + tag.toStdString() + "\" is not in the program's resources.");
    return pixmap;
}

QString resourceText(const QString& relativePath)
{
    QFile file(g_root + "/" + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure("The resource \"" + relativePath.toStdString() + "\" is not in the program's resources.");
    return QString::fromUtf8(file.readAll());
}

} // namespace kit
