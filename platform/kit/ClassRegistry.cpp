/*
 * Keeps class records by name, makes widgets from them and answers kind questions. A created
 * widget carries its class name as a dynamic property; the kind test reads that name back and
 * follows the base names from record to record, without using C++ inheritance.
 */
#include "ClassRegistry.h"

#include "KitFailure.h"

#include <QObject>
#include <QWidget>

namespace kit {

namespace {
constexpr const char* kClassProperty = "kitClassName";
}

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(ClassRecord record)
{
    // Overwriting in place keeps the record's position and address, so pointers handed out by find
    // stay valid; unique_ptr keeps them valid when the vector grows.
    for (auto& existing : m_records) {
        if (existing->name == record.name) {
            *existing = std::move(record);
            return;
        }
    }
    m_records.push_back(std::make_unique<ClassRecord>(std::move(record)));
}

const ClassRecord* ClassRegistry::find(const QString& name) const
{
    for (const auto& record : m_records)
        if (record->name == name) return record.get();
    return nullptr;
}

QWidget* ClassRegistry::create(const QString& name) const
{
    const ClassRecord* record = find(name);
    // A record without a creator fails like a missing one.
    if (!record || !record->creator)
        throw Failure("The window class \"" + name.toStdString() + "\" is not registered.");
    QWidget* object = record->creator();
    setClassName(object, name);
    return object;
}

std::vector<const ClassRecord*> ClassRegistry::records() const
{
    std::vector<const ClassRecord*> all;
    for (const auto& record : m_records) all.push_back(record.get());
    return all;
}

bool ClassRegistry::derivesFrom(const QString& name, const QString& ancestor) const
{
    QString current = name;
    // A base chain longer than the registry is a loop in the registrations.
    for (std::size_t step = 0; step <= m_records.size() && !current.isEmpty(); ++step) {
        // Compared before the lookup, so a name matches itself, or the last base named in a chain,
        // even when it has no record.
        if (current == ancestor) return true;
        const ClassRecord* record = find(current);
        if (!record) return false;
        current = record->baseName;
    }
    return false;
}

QString className(const QObject* object)
{
    return object ? object->property(kClassProperty).toString() : QString();
}

void setClassName(QObject* object, const QString& name)
{
    if (object) object->setProperty(kClassProperty, name);
}

bool isKindOf(const QObject* object, const QString& name)
{
    const QString own = className(object);
    // Null and unmarked objects have an empty name and are of no kind.
    return !own.isEmpty() && ClassRegistry::instance().derivesFrom(own, name);
}

} // namespace kit
