#pragma once
// The class registry: every window and item class of the program is registered under its class
// name with a creator and the name of its base, so that a window file naming the class (its top
// widget's "class" property) or an item binding (FromTag) gets an object of the program's class.
// What a class looks up in its windows is not listed here: the kit records every lookup that
// misses (Lookups.h).

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace kit {

struct ClassRecord {
    QString name;
    QString baseName;      // empty for a root class
    std::function<QWidget*()> creator;
};

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Adds or replaces the class record.
    void add(ClassRecord record);
    const ClassRecord* find(const QString& name) const;
    bool isRegistered(const QString& name) const { return find(name) != nullptr; }
    // A new object of the class, marked with its class name; kit::Failure when the class is not
    // registered.
    QWidget* create(const QString& name) const;
    // Every record, in registration order.
    std::vector<const ClassRecord*> records() const;
    // True when the class is the named one or derives from it through the registered bases.
    bool derivesFrom(const QString& name, const QString& ancestor) const;

private:
    std::vector<std::unique_ptr<ClassRecord>> m_records;
};

// Registers T under the name with the base's name (T must be default-constructible).
template <class T>
void registerClass(const QString& name, const QString& baseName)
{
    ClassRegistry::instance().add({name, baseName, [] { return static_cast<QWidget*>(new T()); }});
}

// The registered class name an object was made as (empty for objects the registry did not make).
QString className(const QObject* object);
// Marks an object with a registered class name (the registry does this for what it creates).
void setClassName(QObject* object, const QString& name);
// The kit's kind test: the object's class is the named class or derives from it.
bool isKindOf(const QObject* object, const QString& name);

} // namespace kit
