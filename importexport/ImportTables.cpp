/*
 * Holds the lookup tables of an import in memory. The occupancy type table is filled from the
 * study's list and then turns names into ids, ignoring letter case; its three columns are parallel
 * vectors that share one row index. The code combinations travel as records, whose codes are read
 * from or written to fixed positions in a description. Their table keeps a current index that
 * append and the lookups move and that replaceCurrent and getCurrent then work on, so the order of
 * these calls matters.
 */
#include "ImportTables.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "Study.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <iomanip>

namespace {

std::string cut(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

}  // namespace

// ---- OccupancyTypeTable ---------------------------------------------------------------------

int OccupancyTypeTable::add(std::string_view occupancyTypeName, std::string_view categoryName, int id)
{
    int existing = -1;
    // Names are compared after the cut to 32 characters, so two longer names that differ only
    // beyond that count as one, and the first one added stays.
    if (find(occupancyTypeName, existing) > 0) return 2;
    // Capacity is the size of m_ids, so the three vectors must grow together: 0 rows become 50 at
    // the first add, and 100 at the 51st.
    if (m_count == getCapacity()) {
        const std::size_t rows = static_cast<std::size_t>(getCapacity() + kGrowth);
        m_occupancyNames.resize(rows, std::string(kNameWidth, ' '));
        m_categoryNames.resize(rows, std::string(kNameWidth, ' '));
        m_ids.resize(rows, -1);
    }
    const auto row = static_cast<std::size_t>(m_count);
    m_occupancyNames[row] = trimmedBlanks(cut(occupancyTypeName, kNameWidth));
    m_categoryNames[row] = trimmedBlanks(cut(categoryName, kNameWidth));
    m_ids[row] = id;
    ++m_count;
    return 1;
}

int OccupancyTypeTable::find(std::string_view occupancyTypeName, int& id) const
{
    // Cut and trimmed the same way as add stores a name, so an overlong name still finds its row.
    const std::string wanted = trimmedBlanks(cut(occupancyTypeName, kNameWidth));
    for (int row = 0; row < m_count; ++row) {
        if (sameIgnoringCase(trimmedBlanks(m_occupancyNames[static_cast<std::size_t>(row)]), wanted)) {
            id = m_ids[static_cast<std::size_t>(row)];
            return row + 1;
        }
    }
    id = -1;
    return 0;
}

int OccupancyTypeTable::loadFromStudy()
{
    Study* study = getStudy();
    DamageFunctionList* list = study ? study->mp_damageFunctionList.get() : nullptr;
    if (!list || !list->isOpen()) return 0;
    // The walk below moves the list's position, so each way out after this point has to restore
    // it.
    list->savePosition();
    // No category filter: nothing to refuse.
    static_cast<void>(list->setWantedCategory(-1));
    // The table's own order, which it has.
    static_cast<void>(list->setOrder(DbfFileZbDataManager::kOrderName));
    const int records = list->getRecordCount();
    DamageFunction type;
    // A record that cannot be read, or whose name is already in the table, adds no row but is
    // still part of the returned number, which can therefore exceed getCount.
    for (int rc = list->goFirst(); rc == 0; rc = list->goNext()) {
        if (list->readCurrentDamageFunction(type) == 0) add(type.getName(), type.getCategoryName(), type.getId());
    }
    // The position saved above is taken back.
    static_cast<void>(list->restorePosition());
    return records;
}

void OccupancyTypeTable::print(std::ostream& out) const
{
    out << "\nTotal Number of Occupancy Types " << m_count << "\n";
    out << std::right << std::setw(5) << "Index" << std::setw(8) << "OccupID" << ' ' << std::left << std::setw(18)
        << "Occupancy Type" << std::setw(18) << "Category" << "\n";
    for (int row = 0; row < m_count; ++row) {
        const auto r = static_cast<std::size_t>(row);
        out << std::right << std::setw(5) << row << std::setw(8) << m_ids[r] << ' ' << std::left << std::setw(18)
            << m_occupancyNames[r] << std::setw(18) << m_categoryNames[r] << "\n";
    }
    // Width lapses after each item but the alignment stays on the stream, so it is set back for
    // whatever the caller prints next.
    out << std::right;
}

void OccupancyTypeTable::clear()
{
    std::fill(m_occupancyNames.begin(), m_occupancyNames.end(), std::string(kNameWidth, ' '));
    std::fill(m_categoryNames.begin(), m_categoryNames.end(), std::string(kNameWidth, ' '));
    std::fill(m_ids.begin(), m_ids.end(), -1);
}

int OccupancyTypeTable::release()
{
    // Emptying m_ids also brings the capacity to 0, so a later add allocates again from the first
    // row.
    m_occupancyNames.clear();
    m_categoryNames.clear();
    m_ids.clear();
    m_count = 0;
    return 1;
}

std::string OccupancyTypeTable::getOccupancyTypeName(int row) const
{
    // Rows count from 0 here, while find returns them from 1: a result of 3 from find is row 2.
    return row >= 0 && row < m_count ? m_occupancyNames[static_cast<std::size_t>(row)] : std::string();
}

std::string OccupancyTypeTable::getCategoryName(int row) const
{
    return row >= 0 && row < m_count ? m_categoryNames[static_cast<std::size_t>(row)] : std::string();
}

int OccupancyTypeTable::getId(int row) const
{
    return row >= 0 && row < m_count ? m_ids[static_cast<std::size_t>(row)] : -1;
}

// ---- ImportNameRecord -----------------------------------------------------------------------

void ImportNameRecord::clear()
{
    m_id = -1;
    m_directDollar = 0;
    m_categoryName.clear();
    m_occupancyName.clear();
    for (std::string& code : m_codes) code.clear();
}

int ImportNameRecord::setCategoryName(std::string_view text)
{
    m_categoryName = cut(text, kTextWidth);
    return 1;
}

int ImportNameRecord::setOccupancyName(std::string_view text)
{
    m_occupancyName = cut(text, kTextWidth);
    return 1;
}

int ImportNameRecord::setText(int index, std::string_view text)
{
    if (index < 0 || index >= kCodeCount) return 0;
    m_codes[index] = cut(text, kTextWidth);
    // The length is that of the stored text: 40 characters given are kept as 32, and 32 is
    // returned.
    return static_cast<int>(m_codes[index].size());
}

const std::string& ImportNameRecord::getText(int index) const
{
    // Static, so that the reference returned for an index out of range stays valid after the call.
    static const std::string empty;
    return index >= 0 && index < kCodeCount ? m_codes[index] : empty;
}

int ImportNameRecord::parseMarker(std::string_view description)
{
    // Cleared before the marker is looked for, so no code of an earlier description survives.
    for (std::string& code : m_codes) code.clear();
    if (description.find(kMarker) == std::string_view::npos) return 0;
    TextUtilRef text;
    const int last = static_cast<int>(description.size()) - 1;
    for (int i = 0; i < kCodeCount; ++i) {
        const int from = 10 + 10 * i;
        // A field that starts past the end stays empty. With 25 characters last is 24: the codes
        // at 10 and 20 are read, the second from what is there, and the one at 30 is skipped.
        if (from > last) continue;
        std::string field;
        text->extractField(description, from, from + 9, field, 20);
        m_codes[i] = trimmedTrailingBlanks(field);
    }
    return 1;
}

void ImportNameRecord::buildMarker(std::string& buffer, int size) const
{
    if (m_codes[0].empty() && m_codes[1].empty() && m_codes[2].empty()) return;
    if (size < 1) size = 1;
    buffer.assign(static_cast<std::size_t>(size - 1), ' ');
    // Text beyond the buffer's end is dropped. Size 41 gives 40 characters, room for all three
    // fields; size 31 gives 30, so the code due at 30 is left out.
    auto place = [&](std::size_t at, const std::string& text) {
        for (std::size_t k = 0; k < text.size() && at + k < buffer.size(); ++k) buffer[at + k] = text[k];
    };
    place(0, kMarker);
    for (int i = 0; i < kCodeCount; ++i) place(static_cast<std::size_t>(10 + 10 * i), m_codes[i]);
}

void ImportNameRecord::print(std::ostream& out, int index) const
{
    out << std::right << std::setw(5) << index + 1 << ' ' << std::setw(5) << m_directDollar << ' ' << std::left
        << std::setw(20) << m_occupancyName << std::setw(20) << m_categoryName;
    for (const std::string& code : m_codes) out << std::setw(12) << code;
    out << std::right << std::setw(12) << m_id << "\n";
}

bool ImportNameRecord::sameCodes(const std::string codes[kCodeCount]) const
{
    // The comparison is exact: letter case and blanks count, and two empty codes are equal.
    for (int i = 0; i < kCodeCount; ++i)
        if (m_codes[i] != codes[i]) return false;
    return true;
}

// ---- ImportNameTable ------------------------------------------------------------------------

void ImportNameTable::reset()
{
    // The records stay allocated; m_count alone decides which are in use, and append overwrites
    // the old ones.
    m_count = 0;
    m_current = -1;
}

int ImportNameTable::append(const ImportNameRecord& record)
{
    // With 0 records the index is 0 and with 499 it is 499; with 500 it is 499 again, so the last
    // record is replaced and the count stays at 500.
    const int index = std::min(m_count + 1, kCapacity) - 1;
    if (static_cast<int>(m_records.size()) <= index) m_records.resize(static_cast<std::size_t>(index + 1));
    m_records[static_cast<std::size_t>(index)] = record;
    m_count = std::min(m_count + 1, kCapacity);
    m_current = index;
    return index;
}

int ImportNameTable::replaceCurrent(const ImportNameRecord& record)
{
    // The upper bound matters too: a findByCodes without a match leaves m_current equal to
    // m_count, which is no record.
    if (m_current < 0 || m_current >= m_count) return 0;
    m_records[static_cast<std::size_t>(m_current)] = record;
    return m_current;
}

int ImportNameTable::getCurrent(ImportNameRecord& record) const
{
    if (m_current < 0 || m_current >= m_count) return 0;
    record = m_records[static_cast<std::size_t>(m_current)];
    return 1;
}

int ImportNameTable::findByOccupancyName(std::string_view name)
{
    // The member itself is the loop variable, so a match leaves its record current for getCurrent
    // or replaceCurrent.
    for (m_current = 0; m_current < m_count; ++m_current)
        if (m_records[static_cast<std::size_t>(m_current)].getOccupancyName() == name) return 1;
    // Without a match the index goes back to the first record, unlike the lookups by codes, which
    // leave it at m_count.
    m_current = 0;
    return 0;
}

int ImportNameTable::findByCodes(ImportNameRecord& record, const std::string codes[ImportNameRecord::kCodeCount])
{
    for (m_current = 0; m_current < m_count; ++m_current) {
        const ImportNameRecord& candidate = m_records[static_cast<std::size_t>(m_current)];
        if (candidate.sameCodes(codes)) {
            record = candidate;
            return m_current + 1;
        }
    }
    return 0;
}

int ImportNameTable::findByCodesAndName(ImportNameRecord& record, std::string_view name,
                                        const std::string codes[ImportNameRecord::kCodeCount])
{
    for (m_current = 0; m_current < m_count; ++m_current) {
        const ImportNameRecord& candidate = m_records[static_cast<std::size_t>(m_current)];
        if (!candidate.sameCodes(codes)) continue;
        // With a direct-dollar flag of 0 the codes alone decide and the name is ignored. With any
        // other flag the name must match as well, so several such records can share the same codes
        // and the search goes on past those with another name.
        if (candidate.getDirectDollar() != 0 && candidate.getOccupancyName() != name) continue;
        record = candidate;
        return m_current + 1;
    }
    return 0;
}
