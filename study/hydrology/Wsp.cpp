/*
 * Stores one set of profiles as two per-section arrays and two flat section-by-profile grids, and
 * keeps the counts in use apart from the allocated capacities. Setters pass through ensureSection
 * or ensureCell, which grow the arrays through growTo and allocate and then raise the counts;
 * getters test an index against both count and capacity before reading. The grids are laid out by
 * profile capacity, not by profile count, so growth has to move every value in use to a new
 * position. Lookups at a station find the enclosing pair of sections once and interpolate linearly
 * between them.
 */
#include "Wsp.h"

#include "HostServices.h"
#include "StatusCodes.h"
#include "NumberConversion.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace {
// Fill value of newly allocated cells, also returned by stationAt and invertAt for an index
// outside the set.
constexpr double kUnset = -901.0;
constexpr const char* kBadRow = "Your program has referenced an invalid row index in a water surface profile.";
constexpr const char* kBadProfile = "A water surface profile has a non-standard exceedance";
}  // namespace

Wsp::Wsp() { m_probabilities.setStandardProbabilities(); }

// The members start from their defaults and the assignment then fills them, so a new data member
// has to be added to operator= only.
Wsp::Wsp(const Wsp& other) : ZbObjectDataLook(other) { *this = other; }

Wsp& Wsp::operator=(const Wsp& other)
{
    if (this == &other) return *this;
    ZbObjectDataLook::operator=(other);
    // The date comes from a set that took it already.
    static_cast<void>(setDate(other.getDate()));
    setValidity(other.getValidity());
    setOutOfDate(other.getOutOfDate());
    m_dataType = other.m_dataType;
    m_notes = other.m_notes;
    // Counts, capacities and arrays have to be copied together: cell() computes positions from the
    // profile capacity, so a grid paired with another capacity would be read at the wrong places.
    m_numSections = other.m_numSections;
    m_numProfiles = other.m_numProfiles;
    m_sectionCapacity = other.m_sectionCapacity;
    m_profileCapacity = other.m_profileCapacity;
    m_stations = other.m_stations;
    m_inverts = other.m_inverts;
    m_stages = other.m_stages;
    m_discharges = other.m_discharges;
    m_probabilities.copyFrom(other.m_probabilities);
    return *this;
}

Wsp::~Wsp() = default;

void Wsp::clear()
{
    ZbObjectDataLook::clear();
    m_numSections = 0;
    m_numProfiles = 0;
    m_notes.clear();
}

int Wsp::setDataType(int type)
{
    // The type is checked before it is stored, so a refused value leaves the earlier type in
    // force.
    if (type != 0 && type != 1) {
        showNotice("Your program is attempting to reference a water surface profile with an invalid type.");
        return failWith(kStatusInvalidArgument);
    }
    m_dataType = type;
    return 0;
}

int Wsp::setNotes(std::string_view notes)
{
    // The notes field holds 255 characters.
    m_notes.assign(notes.substr(0, kNotesWidth));
    return 0;
}

// Drops the storage and zeroes the capacities, but leaves the counts in use alone. The bounds
// checks in badSection and badProfile therefore refuse every index until arrays exist again.
void Wsp::freeArrays()
{
    for (auto* a : {&m_stations, &m_inverts, &m_stages, &m_discharges}) {
        a->clear();
        // clear() alone would keep the vector's memory; this asks for it to be given back.
        a->shrink_to_fit();
    }
    m_sectionCapacity = 0;
    m_profileCapacity = 0;
}

int Wsp::allocate(int type, int sections, int profiles)
{
    m_probabilities.growKeep(profiles, 10);
    freeArrays();
    if (type == 0 || type == 1)
        m_dataType = type;
    else
        // setDataType tells of a type the set cannot use; the arrays are made either way.
        static_cast<void>(setDataType(type));
    // A set without sections or profiles is no error: the answer is 0, with the arrays freed and
    // both capacities 0.
    if (sections < 1 || profiles < 1) return 0;
    try {
        // Multiplied as size_t, because the product of two int counts can exceed the range of int.
        const auto cells = static_cast<std::size_t>(sections) * static_cast<std::size_t>(profiles);
        m_stations.assign(static_cast<std::size_t>(sections), kUnset);
        m_inverts.assign(static_cast<std::size_t>(sections), kUnset);
        m_stages.assign(cells, kUnset);
        m_discharges.assign(cells, kUnset);
    } catch (const std::bad_alloc&) {
        // Some of the four arrays may already exist when a later one fails, so all are dropped;
        // hasArrays tests only the stations and would otherwise report a complete set.
        freeArrays();
        return failWith(kStatusNoMemory);
    }
    // Set only after all four arrays exist, so a capacity above 0 means that the cells are there.
    m_sectionCapacity = sections;
    m_profileCapacity = profiles;
    return 0;
}

// Reallocates to the given capacities and copies the values in use across. When the present arrays
// already suffice it returns early and the data type stays as it is; only a real reallocation sets
// it to 1.
int Wsp::growTo(int sections, int profiles)
{
    // The request is raised to the counts in use, so a smaller one cannot cut off sections or
    // profiles that are counted.
    sections = std::max(sections, m_numSections);
    profiles = std::max(profiles, m_numProfiles);
    if (sections <= m_sectionCapacity && profiles <= m_profileCapacity && hasArrays()) return 0;
    if (sections < 1 || profiles < 1) {
        freeArrays();
        return 0;
    }
    // The old profile capacity has to be saved here, since allocate replaces it and the old grids
    // can be read only with it.
    const int oldProfileCapacity = m_profileCapacity;
    // A count can be set ahead of its arrays through setNumSections or setNumProfiles, so the copy
    // is limited to cells that existed.
    const int usedSections = std::min(m_numSections, m_sectionCapacity);
    const int usedProfiles = std::min(m_numProfiles, m_profileCapacity);
    // The arrays are moved out first because allocate frees the members and fills new ones with
    // -901.
    std::vector<double> stations = std::move(m_stations);
    std::vector<double> inverts = std::move(m_inverts);
    std::vector<double> stages = std::move(m_stages);
    std::vector<double> discharges = std::move(m_discharges);
    const int rc = allocate(1, sections, profiles);
    if (rc != 0) return rc;
    for (int s = 0; s < usedSections; ++s) {
        const auto si = static_cast<std::size_t>(s);
        m_stations[si] = stations[si];
        m_inverts[si] = inverts[si];
        for (int p = 0; p < usedProfiles; ++p) {
            // Source and target positions differ when the profile capacity changes: with 2
            // profiles growing to 5, section 1 profile 1 moves from cell 3 to cell 6.
            const std::size_t from = si * static_cast<std::size_t>(oldProfileCapacity) + static_cast<std::size_t>(p);
            m_stages[cell(s, p)] = stages[from];
            m_discharges[cell(s, p)] = discharges[from];
        }
    }
    return 0;
}

int Wsp::reserve(int sections, int profiles, int step)
{
    if (sections <= m_sectionCapacity && profiles <= m_profileCapacity && hasArrays()) return 0;
    if (step < 1) step = 1;
    int sectionCapacity = m_sectionCapacity;
    // Sections grow in whole steps to avoid a reallocation for each added one: from 0, a need of
    // 25 with step 10 gives 30. The step limit bounds the loop.
    for (int steps = 0; sectionCapacity < sections && steps < 300000; ++steps) sectionCapacity += step;
    // The profile capacity rises to just what is asked, by at most 30000 in one call, and never
    // falls.
    int profileCapacity = std::max(m_profileCapacity, std::min(profiles, m_profileCapacity + 30000));
    // The answer below tells whether the growth gave the set its room.
    static_cast<void>(growTo(sectionCapacity, profileCapacity));
    return m_stages.empty() ? 1 : 0;
}

// Makes a section writable. A set without profile capacity takes its number of profiles from the
// probability list, since a grid needs both dimensions; if that is empty too, the call is refused.
int Wsp::ensureSection(int index)
{
    if (index < 0) {
        showNotice(kBadRow);
        return failWith(kStatusInvalidArgument);
    }
    if (index >= m_sectionCapacity || !hasArrays()) {
        const int profiles = std::max(m_profileCapacity, m_probabilities.getCount());
        if (profiles < 1) {
            showNotice(kBadRow);
            return failWith(kStatusInvalidArgument);
        }
        const int rc = growTo(index + 1, profiles);
        if (rc != 0) return rc;
        // After growth each listed probability counts as a profile, even though its stages may
        // still be -901.
        m_numProfiles = std::max(m_numProfiles, m_probabilities.getCount());
    }
    // The count only rises here. Writing section 4 of an empty set puts sections 0 to 3 in use as
    // well.
    if (m_numSections < index + 1) m_numSections = index + 1;
    return 0;
}

// Makes one cell writable, growing in either direction. Unlike ensureSection it does not consult
// the probability list; the indexes alone decide the size.
int Wsp::ensureCell(int section, int profile)
{
    if (section < 0 || profile < 0) {
        showNotice(kBadRow);
        return failWith(kStatusInvalidArgument);
    }
    if (section >= m_sectionCapacity || profile >= m_profileCapacity || !hasArrays()) {
        // Each dimension is asked for at no less than its present capacity, so that growing one
        // does not shrink the other.
        const int rc = growTo(std::max(section + 1, m_sectionCapacity), std::max(profile + 1, m_profileCapacity));
        if (rc != 0) return rc;
    }
    if (m_numSections < section + 1) m_numSections = section + 1;
    if (m_numProfiles < profile + 1) m_numProfiles = profile + 1;
    return 0;
}

int Wsp::setStation(int index, double value)
{
    const int rc = ensureSection(index);
    if (rc != 0) return rc;
    m_stations[static_cast<std::size_t>(index)] = value;
    return 0;
}

int Wsp::setInvert(int index, double value)
{
    const int rc = ensureSection(index);
    if (rc != 0) return rc;
    m_inverts[static_cast<std::size_t>(index)] = value;
    return 0;
}

int Wsp::setStations(int n, const double* values)
{
    // Checking the last index is enough: it makes room for all n sections and raises the count to
    // at least n. The checks run left to right, so ensureSection is not reached with a bad n or a
    // null pointer.
    if (n < 1 || !values || ensureSection(n - 1) != 0) return failWith(kStatusNotInitialized);
    for (int s = 0; s < std::min(n, m_numSections); ++s) m_stations[static_cast<std::size_t>(s)] = values[s];
    return 0;
}

int Wsp::setInverts(int n, const double* values)
{
    if (n < 1 || !values || ensureSection(n - 1) != 0) return failWith(kStatusNotInitialized);
    for (int s = 0; s < std::min(n, m_numSections); ++s) m_inverts[static_cast<std::size_t>(s)] = values[s];
    return 0;
}

// Returns true for an unusable index, after showing the notice. Count and capacity are both tested
// because setNumSections can raise the count without creating any cells.
bool Wsp::badSection(int section) const
{
    if (section >= 0 && section < m_numSections && section < m_sectionCapacity) return false;
    showNotice(kBadRow);
    return true;
}

bool Wsp::badProfile(int profile) const
{
    if (profile >= 0 && profile < m_numProfiles && profile < m_profileCapacity) return false;
    showNotice(kBadRow);
    return true;
}

int Wsp::getStation(int index, double& value) const
{
    if (badSection(index)) return failWith(kStatusInvalidArgument);
    value = m_stations[static_cast<std::size_t>(index)];
    return 0;
}

int Wsp::getInvert(int index, double& value) const
{
    if (badSection(index)) return failWith(kStatusInvalidArgument);
    value = m_inverts[static_cast<std::size_t>(index)];
    return 0;
}

double Wsp::stationAt(int index) const
{
    double value = kUnset;
    // An index outside the set leaves the unset value.
    static_cast<void>(getStation(index, value));
    // A result of -901 can mean a bad index or a station never set; callers that must tell them
    // apart need getStation and its status.
    return value;
}

double Wsp::invertAt(int index) const
{
    double value = kUnset;
    static_cast<void>(getInvert(index, value));
    return value;
}

int Wsp::setStageAndDischarge(int section, int profile, double stage, double discharge)
{
    // This has to come before the type test below, because growth can change the data type to 1
    // and so decide whether the discharge is stored.
    const int rc = ensureCell(section, profile);
    if (rc != 0) return rc;
    m_stages[cell(section, profile)] = stage;
    if (m_dataType == 1) m_discharges[cell(section, profile)] = discharge;
    return 0;
}

int Wsp::setStages(int n, int m, const double* values)
{
    if (n < 1 || m < 1 || !values || ensureCell(n - 1, m - 1) != 0) return failWith(kStatusNotInitialized);
    // The input is packed m to a row while the grid is spaced by profile capacity. With m = 3 and
    // capacity 10, values[5] is section 1, profile 2 and lands in cell 12.
    for (int s = 0; s < std::min(n, m_numSections); ++s)
        for (int p = 0; p < std::min(m, m_numProfiles); ++p)
            m_stages[cell(s, p)] = values[static_cast<std::size_t>(s) * static_cast<std::size_t>(m) + static_cast<std::size_t>(p)];
    return 0;
}

int Wsp::setDischarges(int n, int m, const double* values)
{
    if (n < 1 || m < 1 || !values || ensureCell(n - 1, m - 1) != 0) return failWith(kStatusNotInitialized);
    for (int s = 0; s < std::min(n, m_numSections); ++s)
        for (int p = 0; p < std::min(m, m_numProfiles); ++p)
            m_discharges[cell(s, p)] = values[static_cast<std::size_t>(s) * static_cast<std::size_t>(m) + static_cast<std::size_t>(p)];
    return 0;
}

int Wsp::getStageAndDischarge(int section, int profile, double& stage, double& discharge) const
{
    if (badSection(section) || badProfile(profile)) return failWith(kStatusInvalidArgument);
    // The type is tested after the indexes and before anything is written, so both outputs keep
    // the caller's values on failure.
    if (m_dataType != 1) {
        showNotice("Discharge was set in a stage-frequency water surface profile.");
        return failWith(kStatusInvalidArgument);
    }
    stage = m_stages[cell(section, profile)];
    discharge = m_discharges[cell(section, profile)];
    return 0;
}

int Wsp::getStage(int section, int profile, double& stage) const
{
    if (badSection(section) || badProfile(profile)) return failWith(kStatusInvalidArgument);
    if (m_dataType != 0) {
        showNotice("Discharge was not set in a discharge-frequency water surface profile");
        return failWith(kStatusInvalidArgument);
    }
    stage = m_stages[cell(section, profile)];
    return 0;
}

// Turns a 0-based profile index into its 1-based number, or 0 if the profile cannot be read. It
// tests this by reading the profile at the first section with the getter that suits the data type;
// a cell still at -901 counts as readable.
int Wsp::getProfileNumber(int profile) const
{
    if (profile < 0 || profile >= m_numProfiles || m_numSections < 1) return 0;
    double stage = 0.0, discharge = 0.0;
    if (m_dataType == 1) return getStageAndDischarge(0, profile, stage, discharge) == 0 ? profile + 1 : 0;
    if (m_dataType == 0) return getStage(0, profile, stage) == 0 ? profile + 1 : 0;
    return 0;
}

// Expects stations in ascending order. At or beyond either end both indexes name the end section,
// so callers take its value without extrapolating. With stations 0, 100 and 200, station 150 gives
// sections 1 and 2 and fraction 0.5. Returns false only when there is no section to use.
bool Wsp::locateStation(double station, int& lower, int& upper, double& fraction) const
{
    const int n = std::min(m_numSections, m_sectionCapacity);
    if (n < 1) return false;
    fraction = 1.0;
    if (station <= m_stations[0] + kStationTolerance) {
        lower = upper = 0;
        return true;
    }
    if (station >= m_stations[static_cast<std::size_t>(n - 1)]) {
        lower = upper = n - 1;
        return true;
    }
    // The search stops at the last section at the latest, which keeps upper in range. The
    // tolerance lets a station a hair above a section still match that section.
    int i = 1;
    while (i < n - 1 && m_stations[static_cast<std::size_t>(i)] < station - kStationTolerance) ++i;
    lower = i - 1;
    upper = i;
    const double a = m_stations[static_cast<std::size_t>(lower)];
    const double b = m_stations[static_cast<std::size_t>(upper)];
    // Two sections at the same station would divide by zero; fraction 1 picks the upper one.
    fraction = b != a ? (station - a) / (b - a) : 1.0;
    return true;
}

int Wsp::getInvertAtStation(double station, double& value) const
{
    int lower = 0, upper = 0;
    double f = 1.0;
    if (!locateStation(station, lower, upper, f)) {
        showNotice(kBadRow);
        return failWith(kStatusInvalidArgument);
    }
    const double a = m_inverts[static_cast<std::size_t>(lower)];
    const double b = m_inverts[static_cast<std::size_t>(upper)];
    // Inverts of 10 and 14 with fraction 0.5 give 12. At an end section the single value is taken
    // as it is.
    value = lower == upper ? a : a + (b - a) * f;
    return 0;
}

int Wsp::getStageAtStation(double station, int profile, double& stage) const
{
    if (profile < 0 || profile >= m_numProfiles) {
        showNotice(kBadProfile);
        return failWith(kStatusInvalidArgument);
    }
    int lower = 0, upper = 0;
    double f = 1.0;
    if (!locateStation(station, lower, upper, f)) {
        showNotice(kBadRow);
        return failWith(kStatusInvalidArgument);
    }
    double a = 0.0, b = 0.0;
    // getStage also enforces the data type, so a discharge-frequency set fails here. The second
    // read is skipped when both indexes are the same, and stage is written only once all reads
    // succeeded.
    int rc = getStage(lower, profile, a);
    if (rc == 0 && upper != lower) rc = getStage(upper, profile, b);
    if (rc != 0) return rc;
    stage = lower == upper ? a : a + (b - a) * f;
    return 0;
}

int Wsp::getStageAndDischargeAtStation(double station, int profile, double& stage, double& discharge) const
{
    if (profile < 0 || profile >= m_numProfiles) {
        showNotice(kBadProfile);
        return failWith(kStatusInvalidArgument);
    }
    int lower = 0, upper = 0;
    double f = 1.0;
    if (!locateStation(station, lower, upper, f)) {
        showNotice(kBadRow);
        return failWith(kStatusInvalidArgument);
    }
    double sa = 0.0, qa = 0.0, sb = 0.0, qb = 0.0;
    // Both reads go through the checked getter, which refuses any set that is not of type 1. Stage
    // and discharge then share one fraction, so they belong to the same point between the
    // sections.
    int rc = getStageAndDischarge(lower, profile, sa, qa);
    if (rc == 0 && upper != lower) rc = getStageAndDischarge(upper, profile, sb, qb);
    if (rc != 0) return rc;
    if (lower == upper) {
        stage = sa;
        discharge = qa;
    } else {
        stage = sa + (sb - sa) * f;
        discharge = qa + (qb - qa) * f;
    }
    return 0;
}

int Wsp::setProbabilities(const WspProbabilities& list)
{
    m_probabilities.reserveReset(list.getCount(), 10);
    m_probabilities.copyFrom(list);
    return m_probabilities.getCount();
}

// The answer is 1 when the set has at least one probability and 0 when it has none, so 0 is not
// the success code here. The caller's earlier list is discarded either way.
int Wsp::getProbabilities(WspProbabilities& list) const
{
    list.clearList();
    list.allocate(20);
    list.copyFrom(m_probabilities);
    return m_probabilities.getCount() >= 1 ? 1 : 0;
}

// Stops at the first problem found. The order matters: the arrays must be known to exist before
// the loops index them.
int Wsp::validate()
{
    int rc = ZbObjectData::validate();
    if (rc != 0) return failWith(rc);
    if (!hasArrays() || m_stages.empty() || m_numSections < 1) return failWith(kStatusRecordIncomplete);
    if (m_dataType != 0 && m_dataType != 1) return failWith(kStatusInvalidRecord);
    const int sections = std::min(m_numSections, m_sectionCapacity);
    const int profiles = std::min(m_numProfiles, m_profileCapacity);
    for (int s = 0; s < sections; ++s) {
        // The first stage is measured against the invert and the first discharge against 0. Invert
        // 10 with stages 12 and 11 gives 66; equal neighbours pass. In a type 1 set a discharge
        // left at -901 gives 67.
        double previousStage = m_inverts[static_cast<std::size_t>(s)];
        double previousDischarge = 0.0;
        for (int p = 0; p < profiles; ++p) {
            const double stage = m_stages[cell(s, p)];
            const double discharge = m_discharges[cell(s, p)];
            if (stage < previousStage) return failWith(66);
            if (m_dataType == 1 && discharge < previousDischarge) return failWith(67);
            previousStage = stage;
            previousDischarge = discharge;
        }
    }
    return 0;
}

int Wsp::sortByStation()
{
    const int n = std::min(m_numSections, m_sectionCapacity);
    if (n < 1 || m_numProfiles < 1) return 0;
    // Only the two end stations decide. A set whose last station is not below its first is left
    // untouched, whatever the order in between.
    if (!(m_stations[static_cast<std::size_t>(n - 1)] < m_stations[0])) return 0;
    // Exchange sort in place: stations 30, 20, 10 become 10, 30, 20 after the first pass and 10,
    // 20, 30 after the second.
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
            if (m_stations[b] < m_stations[a]) {
                std::swap(m_stations[a], m_stations[b]);
                std::swap(m_inverts[a], m_inverts[b]);
                // Invert, stages and discharges move with their station, or the values would end
                // up at another section. The whole row up to the capacity is swapped, spare cells
                // included.
                for (int p = 0; p < m_profileCapacity; ++p) {
                    std::swap(m_stages[cell(i, p)], m_stages[cell(j, p)]);
                    std::swap(m_discharges[cell(i, p)], m_discharges[cell(j, p)]);
                }
            }
        }
    }
    return 1;
}

// Leaves out the spare capacity, so the copy is spaced by the profiles in use, the packed layout
// that setStages reads.
std::vector<double> Wsp::stageGrid() const
{
    std::vector<double> grid;
    for (int s = 0; s < std::min(m_numSections, m_sectionCapacity); ++s)
        for (int p = 0; p < std::min(m_numProfiles, m_profileCapacity); ++p) grid.push_back(m_stages[cell(s, p)]);
    return grid;
}

std::vector<double> Wsp::dischargeGrid() const
{
    std::vector<double> grid;
    for (int s = 0; s < std::min(m_numSections, m_sectionCapacity); ++s)
        for (int p = 0; p < std::min(m_numProfiles, m_profileCapacity); ++p)
            grid.push_back(m_discharges[cell(s, p)]);
    return grid;
}

namespace {
std::string number12(double value)
{
    return numconv::format("%12.3f", value);
}
}  // namespace

// The flag changes only the heading lines; the rows are the same for both callers.
void Wsp::writeTable(std::ostream& out, bool plainText) const
{
    out << "\nWater Surface Profile Information ";
    out << (plainText ? "\nNumber of Cross-Section " : "\nNumber of Cross-Sections ") << m_numSections << "\n";
    out << (plainText ? "\n     Section   elevation        flow" : "\n      Section   elevation        flow");
    out << (plainText ? "\n -----------  ----------  ----------" : "\n-------------  ----------  ----------");
    const int sections = std::min(m_numSections, m_sectionCapacity);
    const int profiles = std::min(m_numProfiles, m_profileCapacity);
    for (int s = 0; s < sections; ++s) {
        out << "\n\n " << number12(m_stations[static_cast<std::size_t>(s)]);
        for (int p = 0; p < profiles; ++p) {
            // The first profile shares its line with the station, which takes one blank and 12
            // characters; later ones are indented by the same 13 to stay in column.
            if (p > 0) out << std::string(13, ' ');
            // A stage-frequency set prints -901.000 in the flow column, and a set without a valid
            // type prints it in both.
            double stage = kUnset, discharge = kUnset;
            if (m_dataType == 1) {
                stage = m_stages[cell(s, p)];
                discharge = m_discharges[cell(s, p)];
            } else if (m_dataType == 0) {
                stage = m_stages[cell(s, p)];
            }
            out << number12(stage) << number12(discharge) << "\n";
        }
    }
    out << "\n";
}

void Wsp::print(std::ostream& out) const { writeTable(out, false); }

void writeWspText(std::ostream& out, const Wsp& set) { set.writeTable(out, true); }
