/*
 * Defines the table of water surface profile sets and converts between a Wsp object and its
 * record. The constructor declares fields and tags and then binds field numbers, which both
 * conversions use to reach the columns. Single values go into plain fields, while probabilities,
 * stations, inverts, stages and discharges go into memo grids, written row after row with one row
 * per section (per profile for the probabilities). On reading, the stage grid, when it has cells,
 * decides the final counts, and the other section grids are fitted to it.
 */
#include "WspData.h"

#include "StatusCodes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kNotDeleted = ".NOT. DELETED()";

// bindFields finds its columns by the description texts here, not by the field names, so a changed
// description must be changed there too. The row with the empty name closes the list.
const DbfFieldDefinition kFields[] = {
    {"ID_WSP", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_WSP", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_WSP", 'C', 64, 0, 0, "DESC                ", 0},
    {"SORT_KEY", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
    {"ID_YEAR", 'N', 10, 0, 0, "YEAR ID             ", 0},
    {"ID_STREAM", 'N', 10, 0, 0, "STREAM ID           ", 0},
    {"ZEB_REF", 'N', 4, 0, 0, "NUM REFS            ", 0},
    {"DATA_TYPE", 'N', 1, 0, 0, "DATA TYPE           ", 0},
    {"NU_XSECT", 'N', 6, 0, 0, "NUM X-SECTIONS      ", 0},
    {"NU_PROFILE", 'N', 4, 0, 0, "NUM PROFILES        ", 0},
    {"NOTE_WSP", 'M', 10, 0, 0, "NOTES               ", 0},
    {"PROB_WSP", 'M', 10, 0, 0, "PROBABILITIES       ", 1},
    {"WSP_STATN", 'M', 10, 0, 0, "STATIONS_FUNC       ", 1},
    {"WSP_INVERT", 'M', 10, 0, 0, "INVERTS_FUNC        ", 1},
    {"FU_STAGES", 'M', 10, 0, 0, "STAGES_FUNC         ", 1},
    {"FU_DISCH", 'M', 10, 0, 0, "DISCHARGES_FUNC     ", 1},
    {"", 0, 0, 0, 0, "", 0},
};

// Each real tag leaves deleted records out of its index. Numbers in text keys are written at a
// fixed width so that they sort as numbers: class 1 with id 25 gives "1", eight blanks and "25" in
// IDSORT_T, ahead of id 100 in the same class. Names are put in upper case, so their order does
// not depend on case.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_WSP,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_WSP)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(SORT_KEY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_WSP,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_WSP)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"PLAN_ID", "ID_PLAN", kNotDeleted, 0, 0, "PLAN ID             "},
    {"YEAR_ID", "ID_YEAR", kNotDeleted, 0, 0, "YEAR ID             "},
    {"STREAM_ID", "ID_STREAM", kNotDeleted, 0, 0, "STREAM ID           "},
    {"NUM_REFS", "ZEB_REF", kNotDeleted, 0, 0, "NUM REFS            "},
    {"DATA TYPE", "DATA_TYPE", kNotDeleted, 0, 0, "DATA TYPE           "},
    {"", "", "", 0, 0, ""},
};

// Both counts include the closing empty row.
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
constexpr int kTagCount = static_cast<int>(sizeof kTags / sizeof kTags[0]);

}  // namespace

WspData::WspData()
{
    setFileName(kTableName);
    setLevel('S');
    // The calls are qualified because a constructor runs this class's versions in any case. Fields
    // must be defined before they are bound, as binding searches for them.
    WspData::defineStructure();
    WspData::bindFields();
}

void WspData::defineStructure()
{
    defineFields(kFieldCount, kFields);
    defineTags(kTagCount, kTags);
}

void WspData::bindFields()
{
    // The base binds the columns common to such tables; the lines after it add those of this
    // table. An index below 0 is treated by the conversions as a column that is not there.
    DbfFileZbDataLookManager::bindFields();
    m_dataTypeField = findFieldByDescription("DATA TYPE");
    m_sectionsField = findFieldByDescription("NUM X-SECTIONS");
    m_profilesField = findFieldByDescription("NUM PROFILES");
    m_notesField = findFieldByDescription("NOTES");
    m_probabilitiesField = findFieldByDescription("PROBABILITIES");
    m_stationsField = findFieldByDescription("STATIONS_FUNC");
    m_invertsField = findFieldByDescription("INVERTS_FUNC");
    m_stagesField = findFieldByDescription("STAGES_FUNC");
    m_dischargesField = findFieldByDescription("DISCHARGES_FUNC");
}

int WspData::appendLookObject(ZbObjectDataLook& object)
{
    // Probabilities are filled in before the base appends, so a set refused with 69 never reaches
    // the base's append. An object of another kind goes to the base as it is.
    if (auto* set = dynamic_cast<Wsp*>(&object)) {
        if (const int rc = fillMissingProbabilities(*set)) return rc;
    }
    return DbfFileZbDataLookManager::appendLookObject(object);
}

int WspData::fillMissingProbabilities(Wsp& set)
{
    // A set with probabilities of its own is left alone, whatever their count.
    if (set.probabilities().getCount() > 0) return 0;
    WspProbabilities standard;
    standard.setStandardProbabilities();
    // The counts must agree because each profile needs one probability: with a standard list of 8,
    // a set of 8 profiles takes it and a set of 7 is refused unchanged.
    if (standard.getCount() != set.getNumProfiles()) return failWith(69);
    set.setProbabilities(standard);
    return 0;
}

// Goes through appendLookObject and not straight to the base, so missing probabilities are filled
// here as well.
int WspData::appendWsp(Wsp& set) { return appendLookObject(set); }

int WspData::replaceWspAt(int recordNo, Wsp& set) { return replaceLookObjectAt(recordNo, set); }

int WspData::objectToRecord(Wsp& set)
{
    set.validateFields();
    if (const int rc = DbfFileZbDataLookManager::lookObjectToRecord(set)) return rc;
    // A column that was not bound gives null, and each write below then skips it without failing
    // the record.
    auto field = [this](int index) { return index >= 0 ? getField(index) : nullptr; };
    const int n = set.getNumSections();
    const int m = set.getNumProfiles();
    if (auto* f = field(m_dataTypeField)) f->setInt(set.getDataType());
    if (auto* f = field(m_sectionsField)) f->setInt(n);
    if (auto* f = field(m_profilesField)) f->setInt(m);
    if (auto* f = field(m_notesField)) f->setText(set.getNotes());

    // A negative count is taken as 0 here, since its conversion to an unsigned size would ask for
    // an enormous vector.
    std::vector<double> probabilities(static_cast<std::size_t>(std::max(m, 0)), -901.0);
    for (int p = 0; p < m; ++p) probabilities[static_cast<std::size_t>(p)] = set.probabilities().getProbability(p);
    std::vector<double> stations(static_cast<std::size_t>(std::max(n, 0)), -901.0), inverts = stations;
    // Sections counted beyond the set's capacity are not read from it; their stations and inverts
    // keep -901.0.
    for (int s = 0; s < n && s < set.getSectionCapacity(); ++s) {
        stations[static_cast<std::size_t>(s)] = set.stationAt(s);
        inverts[static_cast<std::size_t>(s)] = set.invertAt(s);
    }
    std::vector<double> stages = set.stageGrid();
    std::vector<double> discharges = set.dischargeGrid();
    // Both grids are brought to exactly sections times profiles, as setGridByRows gets a bare
    // pointer and the two counts. For 3 sections and 8 profiles that is 24 cells; a shorter grid
    // is filled up with -901.0 and a longer one cut.
    const std::size_t cells = static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(std::max(m, 0));
    stages.resize(cells, -901.0);
    discharges.resize(cells, -901.0);
    if (auto* f = field(m_probabilitiesField)) f->setGridByRows(probabilities.data(), m, 1);
    if (auto* f = field(m_stationsField)) f->setGridByRows(stations.data(), n, 1);
    if (auto* f = field(m_invertsField)) f->setGridByRows(inverts.data(), n, 1);
    if (auto* f = field(m_stagesField)) f->setGridByRows(stages.data(), n, m);
    if (auto* f = field(m_dischargesField)) f->setGridByRows(discharges.data(), n, m);
    return 0;
}

namespace {

// A grid read from its memo, row after row; rows and columns as read.
std::vector<double> gridByRows(DbfFieldValue* field, int& rows, int& columns)
{
    // Without a field the result is an empty grid of 0 by 0, which callers notice by the counts.
    rows = columns = 0;
    if (!field) return {};
    const std::vector<double>& held = field->getGridWithSize(rows, columns);
    std::vector<double> values(static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(columns, 0)), -901.0);
    const bool columnMajor = field->isColumnMajor();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Turns either storage order into rows. In a grid of 2 rows and 3 columns, the cell at
            // row 0, column 1 is element 2 when held by columns (0 + 1 * 2) and element 1 when
            // held by rows (0 * 3 + 1).
            const std::size_t from = columnMajor ? static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * static_cast<std::size_t>(rows)
                                                 : static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c);
            // A grid holding fewer values than its counts promise leaves the remaining cells at
            // -901.0.
            if (from < held.size()) values[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)] = held[from];
        }
    return values;
}

}  // namespace

int WspData::recordToObject(Wsp& set)
{
    if (const int rc = DbfFileZbDataLookManager::recordToLookObject(set)) return rc;
    // A stored value the object does not take (an unset type, a count out of range) leaves the
    // object's own: the record is read either way.
    auto field = [this](int index) { return index >= 0 ? getField(index) : nullptr; };
    if (auto* f = field(m_dataTypeField)) {
        const int type = f->getInt();
        if (type == 0 || type == 1) static_cast<void>(set.setDataType(type));
    }
    if (auto* f = field(m_sectionsField)) set.setNumSections(f->getInt());
    if (auto* f = field(m_profilesField)) set.setNumProfiles(f->getInt());
    if (auto* f = field(m_notesField)) set.setNotes(f->getText());
    // Room is made once both counts are set, and again below if the stage grid brings other
    // counts.
    static_cast<void>(set.allocateForCounts());

    int rows = 0, columns = 0;
    const int m = set.getNumProfiles();
    WspProbabilities list;
    if (m >= 1) {
        std::vector<double> probabilities = gridByRows(field(m_probabilitiesField), rows, columns);
        // The shorter of the two counts is used: 8 profiles with 5 stored rows give 5
        // probabilities. Only the first column is taken, hence the step of one whole row in the
        // loop.
        const int count = std::min(m, rows);
        if (count > 0 && columns >= 1) {
            std::vector<double> firstColumn(static_cast<std::size_t>(count));
            for (int p = 0; p < count; ++p)
                firstColumn[static_cast<std::size_t>(p)] = probabilities[static_cast<std::size_t>(p) * static_cast<std::size_t>(columns)];
            list.setProbabilities(count, firstColumn.data());
        }
    }
    // Copied even when nothing was read, so that a set used before does not keep its former
    // probabilities.
    set.probabilities().copyFrom(list);

    int n = 0;
    std::vector<double> stages = gridByRows(field(m_stagesField), n, columns);
    // From here the stage grid's size replaces the counts stored in the record. Without stage
    // cells, the stored counts stand and stations, inverts and discharges are not read.
    if (n >= 1 && columns >= 1) {
        set.setNumSections(n);
        set.setNumProfiles(columns);
        static_cast<void>(set.allocateForCounts());
        int r = 0, c = 0;
        std::vector<double> stations = gridByRows(field(m_stationsField), r, c);
        stations.resize(static_cast<std::size_t>(n), -901.0);
        std::vector<double> inverts = gridByRows(field(m_invertsField), r, c);
        inverts.resize(static_cast<std::size_t>(n), -901.0);
        int dr = 0, dc = 0;
        std::vector<double> discharges = gridByRows(field(m_dischargesField), dr, dc);
        // A discharge grid of another shape is dropped whole, not resized. With stages of 3 by 2
        // and discharges of 2 by 3, both have 6 cells, yet read in rows of 2 the values would fall
        // to the wrong sections.
        if (dr != n || dc != columns) discharges.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(columns), -901.0);
        static_cast<void>(set.setStations(n, stations.data()));
        static_cast<void>(set.setInverts(n, inverts.data()));
        static_cast<void>(set.setStages(n, columns, stages.data()));
        const int type = set.getDataType();
        // Discharges are stored for both kinds of set; a stage-frequency set keeps them too.
        static_cast<void>(set.setDataType(1));
        static_cast<void>(set.setDischarges(n, columns, discharges.data()));
        // The type is put back after the discharges are in. One that is neither 0 nor 1 is not,
        // and the 1 set above stands.
        if (type == 0 || type == 1) static_cast<void>(set.setDataType(type));
    }
    return 0;
}
