#include "WspProbabilities.h"

#include "DamagedFiles.h"
#include "StatusCodes.h"
#include "WspStandardProbabilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

const double WspProbabilities::kDefaults[kDefaultCount] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};

namespace {

constexpr const char* kNotDeleted = ".NOT. DELETED()";

const DbfFieldDefinition kCurrentFields[] = {
    {"PROB_PROF", 'F', 10, 5, 0, "PROB CURRENT        ", 0},
    {"", 0, 0, 0, 0, "", 0},
};
const DbfTagDefinition kTags[] = {
    {"T_STD_EXC", "PROB_PROF", kNotDeleted, 20, 0, ""},
    {"", "", "", 0, 0, ""},
};

}  // namespace

WspProbabilities::WspProbabilities()
{
    WspProbabilities::defineStructure();
    WspProbabilities::bindFields();
}

WspProbabilities::WspProbabilities(const WspProbabilities& other) : WspProbabilities() { copyFrom(other); }

WspProbabilities& WspProbabilities::operator=(const WspProbabilities& other)
{
    if (this != &other) copyFrom(other);
    return *this;
}

WspProbabilities::~WspProbabilities() = default;

void WspProbabilities::defineStructure()
{
    defineFields(2, kCurrentFields);
    defineTags(2, kTags);
}

// The one field is read by its number.
void WspProbabilities::bindFields() {}

void WspProbabilities::clearList()
{
    m_values.clear();
    m_values.shrink_to_fit();
    m_count = 0;
}

void WspProbabilities::allocate(int n)
{
    clearList();
    if (n > 0) m_values.assign(static_cast<std::size_t>(n), kEmptySlot);
}

void WspProbabilities::reserveReset(int n, int step)
{
    if (n < 1) {
        clearList();
        return;
    }
    int capacity = getCapacity();
    if (capacity < n) {
        if (step < 1) step = 1;
        for (int steps = 0; capacity < n && steps < 1000; ++steps) capacity += step;
        if (capacity < n) capacity = n;
        allocate(capacity);
        return;
    }
    for (double& v : m_values) v = kEmptySlot;
}

void WspProbabilities::growKeep(int n, int step)
{
    if (n < 1) {
        clearList();
        return;
    }
    if (getCapacity() >= n) return;
    const std::vector<double> kept(m_values.begin(), m_values.begin() + std::min<std::size_t>(m_values.size(), static_cast<std::size_t>(std::max(m_count, 0))));
    const int count = m_count;
    reserveReset(n, step);
    for (std::size_t i = 0; i < kept.size(); ++i) m_values[i] = kept[i];
    m_count = count;
}

int WspProbabilities::setProbabilities(int n, const double* values)
{
    if (n < 1 || !values) {
        clearList();
        return m_count;
    }
    reserveReset(n, 10);
    m_count = n;
    for (int i = 0; i < n; ++i) m_values[static_cast<std::size_t>(i)] = values[i];
    return m_count;
}

int WspProbabilities::setValues(const double* values)
{
    if (m_count > 0) setProbabilities(m_count, values);
    return m_count;
}

void WspProbabilities::copyFrom(const WspProbabilities& other)
{
    if (this == &other) return;
    setProbabilities(other.m_count, other.getProbabilityArray());
}

int WspProbabilities::copyTo(WspProbabilities& other) const
{
    if (m_count < 1) {
        other.m_count = 0;
        return 0;
    }
    other.reserveReset(m_count, 10);
    other.setProbabilities(m_count, getProbabilityArray());
    return 1;
}

const double* WspProbabilities::getProbabilities(int& count) const
{
    count = m_count;
    return getProbabilityArray();
}

double WspProbabilities::getProbability(int index) const
{
    return index >= 0 && index < m_count ? m_values[static_cast<std::size_t>(index)] : -901.0;
}

const double* WspProbabilities::addProbability(double p)
{
    if (find(p) < 0) {
        growKeep(m_count + 1, 10);
        m_values[static_cast<std::size_t>(m_count)] = p;
        ++m_count;
    }
    return getProbabilityArray();
}

int WspProbabilities::isNew(double p) const { return find(p) < 0 ? 1 : 0; }

int WspProbabilities::find(double p) const { return findWithin(p, kSearchTolerance); }

int WspProbabilities::findWithin(double p, double tolerance) const
{
    for (int i = 0; i < m_count; ++i)
        if (std::fabs(m_values[static_cast<std::size_t>(i)] - p) < tolerance) return i;
    return -1;
}

int WspProbabilities::equals(const WspProbabilities& other) const
{
    if (m_count != other.m_count) return 0;
    for (int i = 0; i < m_count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (std::fabs(m_values[k] - other.m_values[k]) > kEqualTolerance) return 0;
    }
    return 1;
}

int WspProbabilities::sortDescending()
{
    for (int i = 0; i < m_count; ++i)
        for (int j = i + 1; j < m_count; ++j)
            if (m_values[static_cast<std::size_t>(j)] > m_values[static_cast<std::size_t>(i)])
                std::swap(m_values[static_cast<std::size_t>(j)], m_values[static_cast<std::size_t>(i)]);
    return m_count;
}

int WspProbabilities::setStandardProbabilities()
{
    WspStandardProbabilities* standard = studyStandardProbabilities();
    if (standard && standard->getList().getCount() > 0) {
        copyFrom(standard->getList());
        return m_count;
    }
    return setProbabilities(kDefaultCount, kDefaults);
}

int WspProbabilities::readTableInto(DbfFileManager& table, WspProbabilities& list)
{
    DATA4* data = table.getTable();
    if (!data) return failWith(kStatusFileError);
    FIELD4* field = d4fieldJ(data, 1);
    if (!field) return failWith(kStatusFileError);
    // Record order is list order.
    TAG4* selected = d4tagSelected(data);
    d4tagSelect(data, nullptr);
    std::vector<double> values;
    int rc = d4top(data);
    for (; rc == 0 && !d4eof(data); rc = d4skip(data, 1)) {
        if (d4deleted(data)) continue;
        values.push_back(f4double(field));
    }
    d4tagSelect(data, selected);
    // The end of the table is the end of the list; a failed move leaves the list as it was.
    if (rc < 0) return failWith(kStatusFileError);
    list.setProbabilities(static_cast<int>(values.size()), values.data());
    // Back on the first record of the order; an empty table has none.
    static_cast<void>(d4top(data));
    return 0;
}

int WspProbabilities::recordsOf(DbfFileManager& table, const WspProbabilities& list, std::vector<char>& records,
                                int* refused)
{
    records.clear();
    DATA4* data = table.getTable();
    if (!data) return failWith(kStatusFileError);
    FIELD4* field = d4fieldJ(data, 1);
    if (!field) return failWith(kStatusFileError);
    // Each record is filled by the engine as it fills an appended record (the append is only
    // started, never made: the next call on the table drops it).
    const std::size_t width = d4recWidth(data);
    records.reserve(width * static_cast<std::size_t>(std::max(list.getCount(), 0)));
    for (int i = 0; i < list.getCount(); ++i) {
        if (d4appendStart(data, 0) != 0 || d4blank(data) != 0) return failWith(kStatusFileError);
        if (f4assignDouble(field, list.getProbability(i)) != 0) {
            if (refused) *refused = i;
            return failWith(kStatusFileError);
        }
        const char* record = d4record(data);
        records.insert(records.end(), record, record + width);
    }
    return 0;
}

int WspProbabilities::writeTableFrom(DbfFileManager& table, const WspProbabilities& list)
{
    std::vector<char> records;
    if (recordsOf(table, list, records) != 0) return kStatusFileError;
    // The new list is written beside the table and takes its place whole: the table holds its
    // old list or the new one whatever write is refused, or is the last. Two probabilities that
    // the unique key cannot tell apart refuse the list before anything is written. A failure of
    // the index file after the records are in place is noted and the list is stored: the index
    // is built from the records when the table is next opened.
    DATA4* data = table.getTable();
    const int rc = writeChecked(table.getPath(), [&] {
        return d4replaceRecords(data, records.data(), static_cast<unsigned long>(list.getCount()));
    });
    return rc == 0 || rc == e4indexWrite ? 0 : failWith(kStatusFileError);
}

int WspProbabilities::readTable() { return readTableInto(*this, *this); }
int WspProbabilities::writeTable() { return writeTableFrom(*this, *this); }

