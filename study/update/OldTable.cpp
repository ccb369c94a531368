/*
 * Wraps one dBASE table, reached through the CodeBase C functions, so that a caller can walk its
 * live records and fetch values by field name or position. A successful open() comes first;
 * first() then selects record order and stops on a live record, and next() goes on from there,
 * both leaving it to settle() to pass over deletion marks. The value readers work on whichever
 * record is current and look the field up anew at each call.
 */
#include "OldTable.h"

#include "DbfFileManager.h"
#include "MemoGridText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    // Trailing blanks are gone by now, so a padded "DATE  " equals "date"; leading blanks still
    // count.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A table still open when its object goes was only read, or its run failed already.
OldTable::~OldTable() = default;

bool OldTable::open(const std::string& path)
{
    // The earlier table is dropped first, so without an engine context the object reads as not
    // open instead of still holding the previous file.
    m_table = TableHandle();
    m_path = path;
    CODE4* context = DbfFileManager::getEngineContext();
    if (context == nullptr) return false;
    m_table = TableHandle(d4open(context, path.c_str()));
    return static_cast<bool>(m_table);
}

int OldTable::close() { return m_table.close(); }

int OldTable::fieldCount() const { return m_table.get() ? d4numFields(m_table.get()) : 0; }

long OldTable::recordCount() const { return m_table.get() ? d4recCountDo(m_table.get()) : 0; }

std::vector<std::string> OldTable::fieldNames() const
{
    std::vector<std::string> names;
    for (int j = 1; j <= fieldCount(); ++j)
        names.push_back(trimmed(f4name(d4fieldJ(m_table.get(), static_cast<short>(j)))));
    return names;
}

bool OldTable::hasField(std::string_view name) const { return field(name) != nullptr; }

std::vector<std::string> OldTable::tagNames() const
{
    std::vector<std::string> names;
    if (!m_table.get()) return names;
    INDEX4* index = d4index(m_table.get(), nullptr);
    if (!index) return names;
    TAG4INFO* info = i4tagInfo(index);
    for (TAG4INFO* t = info; t && t->name; ++t)
        names.push_back(trimmed(t->name));
    // i4tagInfo hands over an allocated array ended by an entry with a null name; it is freed
    // here, after the names have been copied.
    if (info) u4freeDefault(info);
    return names;
}

bool OldTable::settle()
{
    // Skips only while the current record carries a deletion mark, so a live record stays where it
    // is. A failed skip ends the loop, and the test below decides whether the position is usable.
    while (!d4eof(m_table.get()) && d4deleted(m_table.get()))
        if (d4skip(m_table.get(), 1) != 0) break;
    return !d4eof(m_table.get()) && !d4deleted(m_table.get());
}

bool OldTable::first()
{
    if (!m_table.get()) return false;
    // A null tag means record order, whatever tag was selected before.
    d4tagSelect(m_table.get(), nullptr);
    if (d4top(m_table.get()) != 0) return false;
    return settle();
}

bool OldTable::next()
{
    if (!m_table.get() || d4eof(m_table.get())) return false;
    if (d4skip(m_table.get(), 1) != 0) return false;
    return settle();
}

void OldTable::markDeleted()
{
    if (m_table.get() && !d4eof(m_table.get())) d4delete(m_table.get());
}

long OldTable::markUnusable()
{
    if (!m_table.get()) return 0;
    d4tagSelect(m_table.get(), nullptr);
    long stepped = 0;
    for (int rc = d4top(m_table.get()); rc == 0 && !d4eof(m_table.get()); rc = d4skip(m_table.get(), 1)) {
        ++stepped;
        // A blank id reads as 0 and is marked too, as is a record with id 7 and a name of blanks
        // only.
        if (intAt(1) < 1 || textAt(2).empty()) d4delete(m_table.get());
    }
    return stepped;
}

FIELD4* OldTable::field(std::string_view name) const
{
    for (int j = 1; j <= fieldCount(); ++j) {
        FIELD4* f = d4fieldJ(m_table.get(), static_cast<short>(j));
        if (f && sameName(f4name(f), name)) return f;
    }
    return nullptr;
}

int OldTable::intOf(std::string_view name) const
{
    FIELD4* f = field(name);
    return f ? static_cast<int>(f4long(f)) : 0;
}

double OldTable::doubleOf(std::string_view name) const
{
    FIELD4* f = field(name);
    return f ? f4double(f) : 0.0;
}

std::string OldTable::textOf(std::string_view name) const
{
    FIELD4* f = field(name);
    return f ? trimmed(f4str(f)) : std::string();
}

std::string OldTable::rawTextOf(std::string_view name) const
{
    FIELD4* f = field(name);
    return f ? std::string(f4str(f)) : std::string();
}

std::vector<double> OldTable::rawDoublesOf(std::string_view name) const
{
    FIELD4* f = field(name);
    if (!f || f4type(f) != 'M') return {};
    const unsigned length = f4memoLen(f);
    const char* bytes = f4memoPtr(f);
    // Whole doubles only: a memo of 20 bytes gives 2 values and its last 4 bytes are dropped. The
    // copy goes through memcpy because memo bytes need not be aligned for a double.
    std::vector<double> values(length / sizeof(double));
    if (bytes && !values.empty()) std::memcpy(values.data(), bytes, values.size() * sizeof(double));
    return values;
}

std::vector<double> OldTable::gridOf(std::string_view name, int& rows, int& columns) const
{
    // Zeroed before any test, so the caller sees 0 by 0 for an unknown field or one that is not a
    // memo.
    rows = columns = 0;
    FIELD4* f = field(name);
    if (!f || f4type(f) != 'M') return {};
    MemoGridText grid;
    return grid.parse(f4memoStr(f), rows, columns);
}

int OldTable::intAt(int number) const
{
    FIELD4* f = m_table.get() ? d4fieldJ(m_table.get(), static_cast<short>(number)) : nullptr;
    return f ? static_cast<int>(f4long(f)) : 0;
}

std::string OldTable::textAt(int number) const
{
    FIELD4* f = m_table.get() ? d4fieldJ(m_table.get(), static_cast<short>(number)) : nullptr;
    return f ? trimmed(f4str(f)) : std::string();
}
