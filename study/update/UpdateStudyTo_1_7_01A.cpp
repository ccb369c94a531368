/*
 * Finds the tables of an open study that need rebuilding and carries their records into newly
 * created ones, one table at a time. run makes all its checks first, then one backup folder if a
 * check asked for it, and passes each flagged table to rebuild. That method moves the old files
 * away, creates the table and calls a copy method through a member pointer. The rebuilds share the
 * lists of moved and created files, so they must run one after another. The first failing code
 * stops the later rebuilds, while tables already rebuilt keep their new layout.
 */
#include "UpdateStudyTo_1_7_01.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "DbfFileZbLookupManager.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "HostServices.h"
#include "OldTable.h"
#include "Plan.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "Stream.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyParameters.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspData.h"
#include "WspProbabilities.h"
#include "Year.h"
#include "YearList.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The fields of one list table: id, name, description, short name, sort order.
struct ListFields {
    // Base name without extension: scanList and copyList add ".dbf" to it, and rebuild moves the
    // files of that name whatever their extension.
    const char* table;
    const char* title;
    const char* id;
    const char* name;
    const char* desc;
    const char* shortName;
    const char* sort;
};

// The position in this array is the list kind. The table arrays in run and copyList and the switch
// in copyList use the same order, so a change here must be made in all of them. The field names
// must match the spelling in the tables: a dBASE field name holds at most ten characters, which is
// why the sort field is ORDR_STREA and not ORDR_STREAM.
const ListFields kLists[5] = {
    {"Plan", "Plan List", "ID_PLAN", "NM_PLAN", "DE_PLAN", "SN_PLAN", "ORDR_PLAN"},
    {"Year", "Year List", "ID_YEAR", "NM_YEAR", "DE_YEAR", "SN_YEAR", "ORDR_YEAR"},
    {"Stream", "Stream List", "ID_STREAM", "NM_STREAM", "DE_STREAM", "SN_STREAM", "ORDR_STREA"},
    {"ImpArea", "Reach List", "ID_IMPAREA", "NM_IMPAREA", "DE_IMPAREA", "SN_IMPAREA", "ORDR_IMPAR"},
    {"Category", "Category List", "ID_CATEGRY", "NM_CATEGRY", "DE_CATEGRY", "SN_CATEGRY", "ORDR_CATEG"},
};

// Fills up with blanks on the right; a text already at or beyond the width comes back uncut.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}


// Takes column c out of a grid stored column after column. With 4 rows, row 1 of column 2 is at 1
// + 2 * 4 = 9. The index is not checked here, so callers compare c with the grid's column count
// first; zero rows give an empty vector.
std::vector<double> column(const std::vector<double>& grid, int rows, int c)
{
    std::vector<double> out(static_cast<std::size_t>(rows), 0.0);
    for (int r = 0; r < rows; ++r) out[static_cast<std::size_t>(r)] = grid[static_cast<std::size_t>(r + c * rows)];
    return out;
}

}  // namespace

// The base constructor has run by now, so m_studyFolder is filled and mp_reaches exists. The other
// four list managers belong to this class and are made here before they are pointed at the study
// folder.
UpdateStudyTo_1_7_01A::UpdateStudyTo_1_7_01A(Study& study) : UpdateStudyTo_1_7_01(study)
{
    mp_plans = std::make_unique<PlanList>();
    mp_years = std::make_unique<YearList>();
    mp_streams = std::make_unique<StreamList>();
    mp_categories = std::make_unique<DamageCategoryList>();
    mp_plans->set(m_studyFolder, PlanList::kTableName);
    mp_years->set(m_studyFolder, YearList::kTableName);
    mp_streams->set(m_studyFolder, StreamList::kTableName);
    mp_categories->set(m_studyFolder, DamageCategoryList::kTableName);
    mp_reaches->set(m_studyFolder, DamageReachList::kTableName);
}

// Defined here and not in the header because the header only declares the list classes forward,
// and unique_ptr needs their full definitions to delete them.
UpdateStudyTo_1_7_01A::~UpdateStudyTo_1_7_01A() = default;

// A table that does not open is damaged, not of an older layout: it is not rebuilt from itself
// (which would fail), and the check of the opened study names it or gives it its index again.
int UpdateStudyTo_1_7_01A::tableLacksField(const char* table, const char* field)
{
    OldTable t;
    if (!t.open((fs::path(m_studyFolder) / table).string())) return 0;
    // A table that opens but shows no fields counts as lacking the field, so it is rebuilt.
    if (t.fieldCount() < 1) return 1;
    return t.hasField(field) ? 0 : 1;
}

int UpdateStudyTo_1_7_01A::wspDataNeedsUpdate() { return tableLacksField("WspData.dbf", "FU_STAGES"); }

int UpdateStudyTo_1_7_01A::probDataNeedsUpdate() { return tableLacksField("ProbData.dbf", "PROBMATHI"); }

// Compares the version stored in the first record. An opened table without a first record is
// rebuilt too.
int UpdateStudyTo_1_7_01A::studyParametersNeedUpdate()
{
    OldTable t;
    if (!t.open((fs::path(m_studyFolder) / "study.dbf").string())) return 0;
    if (!t.first()) return 1;
    // Both sides are padded to 32 characters, so trailing blanks of the stored text do not matter:
    // "1.701" with or without them gives 0, while "1.700" gives 1. Leading blanks do make a
    // difference.
    return padded(t.textOf("STY_DBVER"), 32) == padded("1.701", 32) ? 0 : 1;
}

// Looks for an index tag and not a field: the layout is current when the table has the tag
// L_PY_TAG in whatever case. A table that opens without tags falls through the loop and is
// rebuilt.
int UpdateStudyTo_1_7_01A::moduleLookupNeedsUpdate()
{
    OldTable t;
    if (!t.open((fs::path(m_studyFolder) / "SgrpLook.dbf").string())) return 0;
    for (const std::string& tag : t.tagNames()) {
        std::string upperTag = tag;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char above 127 can be.
        for (char& c : upperTag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upperTag == "L_PY_TAG") return 0;
    }
    return 1;
}

int UpdateStudyTo_1_7_01A::structuresNeedUpdate()
{
    OldTable t;
    if (!t.open((fs::path(m_studyFolder) / "struct.dbf").string())) return 0;
    return t.hasField("PARCEL_NUM") ? 0 : 1;
}

int UpdateStudyTo_1_7_01A::scanList(const char* table)
{
    // Every record in record order, deleted ones included; unusable records are marked deleted
    // in the study's own table.
    OldTable t;
    if (!t.open((fs::path(m_studyFolder) / (std::string(table) + ".dbf")).string())) return 0;
    const long count = t.recordCount();
    const long stepped = t.markUnusable();
    // Only records the scan did not reach ask for a rebuild. With 10 records and 7 stepped the
    // answer is 3 and the list is rebuilt; with all 10 stepped it is 0, even when some of them
    // were marked deleted on the way.
    return static_cast<int>(count - stepped);
}

int UpdateStudyTo_1_7_01A::plansNeedCorrection() { return scanList("Plan"); }
int UpdateStudyTo_1_7_01A::yearsNeedCorrection() { return scanList("Year"); }
int UpdateStudyTo_1_7_01A::streamsNeedCorrection() { return scanList("Stream"); }
int UpdateStudyTo_1_7_01A::reachesNeedCorrection() { return scanList("ImpArea"); }
int UpdateStudyTo_1_7_01A::categoriesNeedCorrection() { return scanList("Category"); }

// Replaces one table. The three texts announce the move, the creation and the copy, and each step
// runs only if the one before gave 0. The backup folder must exist before the call. The copy is a
// member without arguments, and a converter of the base class fits too, since a pointer to a base
// member converts to one of the derived class.
int UpdateStudyTo_1_7_01A::rebuild(const char* first, const char* base, const char* second, DbfFileManager& table,
                                   const char* createText, const char* third, int (UpdateStudyTo_1_7_01A::*copy)())
{
    status(first);
    status("Issue command to move files.");
    status(std::string("Move ") + (fs::path(m_studyFolder) / (std::string(base) + ".*")).string() + " to " +
           m_backupFolder);
    // restore works from these two lists. Clearing them limits a restore to this table; otherwise
    // a failure here would also undo the tables rebuilt earlier in the same run.
    m_moved.clear();
    m_created.clear();
    int rc = moveFiles(base);
    if (rc == 0) {
        status(second);
        rc = createTable(table, createText);
        // The new table is closed empty, to be opened by the copy: a close that fails fails it.
        const int closed = table.close();
        // The close is tried even after a failed creation, but the creation's code is kept, as it
        // came first.
        if (rc == 0) rc = closed;
    }
    if (rc == 0) {
        status(third);
        rc = (this->*copy)();
    }
    // Also reached when the move itself failed partway, so that files already moved go back.
    if (rc != 0) restore();
    status("\n");
    return rc;
}

// Goes through all the checks before the first table is moved, so the status lines give the full
// picture even if a rebuild fails later. Records that could not be carried are counted and
// reported but do not change the returned code.
int UpdateStudyTo_1_7_01A::run()
{
    percent(0);
    int rc = 0;
    status("\nCheck the study parameter file.");
    const int studyNeeds = studyParametersNeedUpdate();
    status(studyNeeds ? "Study Parameters database file must be updated." : "Study Parameter file meets criteria.");
    status("\nCheck SgrpLook.dbf file for tag L_PY_TAG");
    const int lookupNeeds = moduleLookupNeedsUpdate();
    status(lookupNeeds ? "Structure Group Look database file must be updated.\n"
                       : "Structure Group Look file meets criteria.\n");
    status("\nCheck the structure file");
    const int structuresNeed = structuresNeedUpdate();
    status(structuresNeed ? "Structure database file must be updated.\n" : "Structure file meets criteria.\n");
    const int profilesNeed = wspDataNeedsUpdate();
    status(profilesNeed ? "Water Surface Profile database file must be updated.\n"
                        : "Water Surface Profile database file meets criteria.\n");
    const int functionsNeed = probDataNeedsUpdate();
    status(functionsNeed ? "Probability Function database file must be uypdated.\n"
                         : "Probability Function database file meets criteria.\n");
    std::array<int, 5> listNeeds{};
    for (int k = 0; k < 5; ++k) {
        listNeeds[static_cast<std::size_t>(k)] = scanList(kLists[k].table);
        const std::string title = kLists[k].title;
        status(title + (listNeeds[static_cast<std::size_t>(k)] ? " database file must be corrected.\n"
                                                                 : " database file meets criteria.\n"));
    }
    const bool any = studyNeeds || lookupNeeds || structuresNeed || profilesNeed || functionsNeed ||
                     std::any_of(listNeeds.begin(), listNeeds.end(), [](int n) { return n != 0; });
    // One folder serves all the rebuilds, and none is made when every check is met. If it cannot
    // be made, rc is no longer 0 and each rebuild below is skipped.
    if (any) rc = makeBackupFolder();

    // Keeps the first failure: once rc is set, later codes do not replace it.
    auto keep = [&rc](int code) {
        if (rc == 0) rc = code;
    };
    if (rc == 0 && studyNeeds)
        keep(rebuild("Move study parameter files to backup.", "study", "\nCreate a new study parameter file.",
                     *mp_studyParameters, "\nCreate file: ",
                     "\nRead the old file and copy data to new study parameter file.",
                     &UpdateStudyTo_1_7_01A::convertStudyParameters));
    if (rc == 0 && lookupNeeds)
        keep(rebuild("Move Structure Group Look files to backup.", "SgrpLook",
                     "\nCreate a new Structure Group Look file.", *mp_modules->getLookupManager(), "\nCreate file: ",
                     "\nRead the old file and copy data to new Structure Group Look file.",
                     &UpdateStudyTo_1_7_01A::convertModuleLookupAndClose));
    percent(10);
    if (rc == 0 && structuresNeed)
        keep(rebuild("Move structure files to backup.", "struct", "\nCreate a new structure inventory file.",
                     *mp_structures, "\nCreate file: ", "\nRead the old file and copy data to new structure file.",
                     &UpdateStudyTo_1_7_01A::convertStructures));
    if (rc == 0 && profilesNeed)
        keep(rebuild("Move water surface profile files to backup.", "WspData",
                     "\nCreate a new water surface profile file.", *mp_profiles->getDataManager(), "",
                     "\nRead the old WspData.dbf file and copy data to new WspData.dbf file.",
                     &UpdateStudyTo_1_7_01A::copyProfiles));
    if (rc == 0 && functionsNeed)
        keep(rebuild("Move probability function files to backup.", "ProbData",
                     "\nCreate a new probability function file.", *mp_frequencyFunctions->getDataManager(), "",
                     "\nread the old ProbData.dbf file and copy data to new ProbData.dbf file.",
                     &UpdateStudyTo_1_7_01A::copyFrequencyFunctions));
    // Same order as kLists, because k picks both the field names and the table to create.
    DbfFileManager* listTables[5] = {mp_plans.get(), mp_years.get(), mp_streams.get(), mp_reaches.get(),
                                     mp_categories.get()};
    for (int k = 0; k < 5 && rc == 0; ++k) {
        if (!listNeeds[static_cast<std::size_t>(k)]) continue;
        const std::string title = kLists[k].title;
        // The member pointer given to rebuild takes no argument, so the kind travels through this
        // field. It must be set before the call, or copyCurrentList would fill the new table from
        // another list.
        m_copyKind = k;
        // The joined texts are temporaries that live until the end of this whole statement, so the
        // c_str pointers stay valid throughout rebuild. Keeping such a pointer for later use would
        // leave it dangling.
        keep(rebuild(("Move " + title + " files to backup.").c_str(), kLists[k].table,
                     ("\nCreate a new " + title + " file.").c_str(), *listTables[k], "\nCreate file: ",
                     ("\nRead the old " + title + " file and copy data to new " + title + " file.").c_str(),
                     &UpdateStudyTo_1_7_01A::copyCurrentList));
    }
    if (m_notCarried > 0)
        status("\n" + std::to_string(m_notCarried) + " record(s) could not be carried over; see the lines above.\n");
    percent(100);
    return rc == 0 ? 0 : failWith(rc);
}

// Unlike the copies built on carryRecords, which closes its tables itself, the lookup table is
// closed here, so that a failed close turns the rebuild into a failure and the old files are put
// back.
int UpdateStudyTo_1_7_01A::convertModuleLookupAndClose()
{
    const int rc = convertModuleLookup();
    DbfFileZbLookupManager& lookup = *mp_modules->getLookupManager();
    // close stands before the test of rc so that the table is closed even when the conversion
    // failed. In that case the conversion's own code is returned and the failed close is not
    // reported.
    if (lookup.isOpen() && lookup.close() != 0 && rc == 0) {
        status("\nThe table could not be written: " + lookup.getPath() + "\n");
        return failWith(kStatusFileError);
    }
    return rc;
}

int UpdateStudyTo_1_7_01A::copyCurrentList() { return copyList(m_copyKind); }

// Builds one profile set from each old record and appends it. A set whose section or profile count
// is zero or less is still carried, without its station, invert, stage and discharge tables.
int UpdateStudyTo_1_7_01A::copyProfiles()
{
    auto carry = [&](const OldTable& old, std::string& name) -> int {
        Wsp set;
        set.clear();
        readStandardFields(old, set, "ID_WSP", "NM_WSP", "DE_WSP", "SORT_KEY");
        // The old record supplies plan, year and stream; the fourth id, which is the reach in
        // copyFrequencyFunctions, and the fifth are set to -1.
        set.setLookupIds(old.intOf("ID_PLAN"), old.intOf("ID_YEAR"), old.intOf("ID_STREAM"), -1, -1);
        set.setNumRefs(old.intOf("ZEB_REF"));
        const int dataType = old.intOf("DATA_TYPE");
        noteRefused(set.setDataType(dataType));
        const int sections = old.intOf("NU_XSECT");
        const int profiles = old.intOf("NU_PROFILE");
        set.setNumSections(sections);
        set.setNumProfiles(profiles);
        set.setNotes(old.textOf("NOTE_WSP"));
        int rows = 0, columns = 0;
        std::vector<double> probabilities = old.gridOf("PROB_WSP", rows, columns);
        if (!probabilities.empty()) {
            WspProbabilities list;
            // The count is the size of the stored grid, not the profile count of the record.
            list.setProbabilities(static_cast<int>(probabilities.size()), probabilities.data());
            set.setProbabilities(list);
        }
        // Set before the checks below, because those can return early and carryRecords needs the
        // name to report the record that was left out.
        name = set.getName();
        if (sections > 0 && profiles > 0) {
            const std::vector<double> stations = old.rawDoublesOf("WSP_STATN");
            const std::vector<double> inverts = old.rawDoublesOf("WSP_INVERT");
            const std::vector<double> stages = old.rawDoublesOf("WSP_STAGES");
            const std::vector<double> discharges = old.rawDoublesOf("WSP_DISCH");
            // Both counts are above zero here, so the casts cannot turn a negative number into a
            // huge one, and multiplying as size_t avoids an int overflow. For 3 sections and 8
            // profiles, stages needs at least 24 values, and discharges needs 24 or none at all.
            const std::size_t cells = static_cast<std::size_t>(sections) * static_cast<std::size_t>(profiles);
            // The counts are checked against the stored tables before room is made for them.
            if (stations.size() < static_cast<std::size_t>(sections) || inverts.size() < static_cast<std::size_t>(sections) ||
                stages.size() < cells || (!discharges.empty() && discharges.size() < cells)) {
                status("The profile set " + set.getName() + " is left out: its stored tables are shorter than " +
                       std::to_string(sections) + " cross sections by " + std::to_string(profiles) + " profiles.");
                return kStatusRecordIncomplete;
            }
            // Room must be made before the setters below fill it. The data type comes from the set
            // and not from the old record, so it is the one the set holds after setDataType.
            if (const int rc = set.allocate(set.getDataType(), sections, profiles)) return rc;
            noteRefused(set.setStations(sections, stations.data()));
            noteRefused(set.setInverts(sections, inverts.data()));
            // Stored column after column (section r, profile c at r + c * sections).
            for (int r = 0; r < sections; ++r)
                for (int c = 0; c < profiles; ++c) {
                    // With 3 sections, section 2 of profile 1 is at 2 + 1 * 3 = 5. A set stored
                    // without discharges gets -901.0 in every cell; a discharge table that is
                    // present but too short was turned away above.
                    const std::size_t at = static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * sections;
                    noteRefused(set.setStageAndDischarge(r, c, stages[at], discharges.size() >= cells ? discharges[at] : -901.0));
                }
        }
        name = set.getName();
        return mp_profiles->getWspData()->appendWsp(set);
    };
    return carryRecords(*mp_profiles->getWspData(), "WspData.dbf", "profile set", carry);
}

// Builds one frequency function from each old record. The order matters: the function type is set
// before the graph is looked at, and each graph or transform is given its room before its columns
// are filled. rows and columns are reused by the three grid reads, so one grid must be dealt with
// before the next is read.
int UpdateStudyTo_1_7_01A::copyFrequencyFunctions()
{
    auto carry = [&](const OldTable& old, std::string& name) -> int {
        FrequencyFunction f;
        f.clear();
        readStandardFields(old, f, "ID_PROBFU", "NM_PROBFU", "DE_PROBFU", "SORT_KEY");
        f.setLookupIds(old.intOf("ID_PLAN"), old.intOf("ID_YEAR"), old.intOf("ID_STREAM"), old.intOf("ID_IMPAREA"), -1);
        f.setNumRefs(old.intOf("NU_REFER"));
        noteRefused(f.setFunctionType(old.intOf("CALC_TYPE")));
        noteRefused(f.setDataType(old.intOf("DATA_TYPE")));
        noteRefused(f.setEquivalentRecordLength(old.intOf("REC_LENGTH")));
        // The stored values as they stand, whatever the function's type (the checked setter
        // refuses them on a graphical function and changes the data type and source).
        f.setLogMean(old.doubleOf("LOG_MEAN"));
        f.setStdDev(old.doubleOf("STD_DEV"));
        f.setSkew(old.doubleOf("SKEW"));
        f.setStatisticsSource(old.intOf("SOURCESTAT"));
        // Q_01 holds the 100-year discharge, Q_50 the 2-year one.
        f.setSyntheticFlow100Yr(old.doubleOf("Q_01"));
        f.setSyntheticFlow10Yr(old.doubleOf("Q_10"));
        f.setSyntheticFlow2Yr(old.doubleOf("Q_50"));
        // Tested because a table is sent here for lacking this very field; without it the function
        // keeps the value it has after clear.
        if (old.hasField("PROBMATHI")) f.setProbMatchHigh(old.doubleOf("PROBMATHI"));
        int rows = 0, columns = 0;
        std::vector<double> graph = old.gridOf("FU_GRAPH", rows, columns);
        // Only a graphical function keeps a graph (making room for one makes a function graphical).
        if (f.getFunctionType() == FrequencyFunction::kGraphical && rows > 0 && columns >= 2) {
            const int dataType = f.getDataType();
            // Data types 0 and 1 are passed on as they are, and another value becomes 1: a stored
            // 2 makes room for a graph of type 1. A failure leaves the record out, and
            // carryRecords reports it.
            if (const int rc = f.allocateGraph(dataType == 0 || dataType == 1 ? dataType : 1, rows)) return rc;
            // column returns a temporary, so its data pointer is valid only until the end of the
            // statement; the same holds for the other setters fed this way.
            f.setGraphProbabilities(rows, column(graph, rows, 0).data());
            f.setGraphValues(rows, column(graph, rows, 1).data());
            if (columns >= 6) {
                // probability, value, normal, log-normal, triangular high, triangular low
                status("Function " + f.getName() + ": graph of six columns copied column by column.");
                f.setGraphNormalStdDevs(rows, column(graph, rows, 2).data());
                f.setGraphLogNormalStdDevs(rows, column(graph, rows, 3).data());
                f.setGraphTriangularHighs(rows, column(graph, rows, 4).data());
                f.setGraphTriangularLows(rows, column(graph, rows, 5).data());
            } else {
                if (columns >= 3) {
                    f.setGraphNormalStdDevs(rows, column(graph, rows, 2).data());
                    // A narrower graph has a single column of deviations, index 2, which serves
                    // both the normal and the log-normal setter.
                    f.setGraphLogNormalStdDevs(rows, column(graph, rows, 2).data());
                }
                if (columns >= 5) f.setGraphTriangularHighs(rows, column(graph, rows, 4).data());
            }
        }
        f.setGraphUncertaintyType(old.intOf("FF_UNCERTY"));
        f.setTransformErrorType(old.intOf("PDF_TRANSQ"));
        std::vector<double> transform = old.gridOf("FU_TRANS", rows, columns);
        // A transform needs at least inflow and outflow; with fewer columns or no rows the
        // function is carried without one. Unlike the graph, it does not depend on the function
        // type.
        if (rows > 0 && columns >= 2) {
            f.allocateTransform(rows, old.intOf("PDF_TRANSQ"));
            f.setTransformInflows(rows, column(transform, rows, 0).data());
            f.setTransformOutflows(rows, column(transform, rows, 1).data());
            if (columns >= 6) {
                // inflow, outflow, normal, log-normal, triangular low, triangular high
                status("Function " + f.getName() + ": transform of six columns copied column by column.");
                f.setTransformNormalStdDevs(rows, column(transform, rows, 2).data());
                f.setTransformLogNormalStdDevs(rows, column(transform, rows, 3).data());
                f.setTransformTriangularLows(rows, column(transform, rows, 4).data());
                f.setTransformTriangularHighs(rows, column(transform, rows, 5).data());
            } else {
                // The tests add up: 3 columns give the normal deviations, 4 also the triangular
                // highs, 5 also the lows. The high comes before the low here, while the six-column
                // form has them the other way round.
                if (columns >= 3) f.setTransformNormalStdDevs(rows, column(transform, rows, 2).data());
                if (columns >= 4) f.setTransformTriangularHighs(rows, column(transform, rows, 3).data());
                if (columns >= 5) f.setTransformTriangularLows(rows, column(transform, rows, 4).data());
            }
        }
        std::vector<double> calc = old.gridOf("FU_CALCTAB", rows, columns);
        if (rows > 0 && columns >= 6) {
            // cols owns the six columns and pointers only refers to them, so cols must stay alive
            // and unchanged until setCalcTable has returned. Columns beyond the sixth are not
            // copied.
            std::array<std::vector<double>, 6> cols;
            std::array<const double*, 6> pointers{};
            for (int c = 0; c < 6; ++c) {
                cols[static_cast<std::size_t>(c)] = column(calc, rows, c);
                pointers[static_cast<std::size_t>(c)] = cols[static_cast<std::size_t>(c)].data();
            }
            noteRefused(f.setCalcTable(rows, pointers));
        }
        name = f.getName();
        return mp_frequencyFunctions->getFunctionData()->appendFunction(f);
    };
    return carryRecords(*mp_frequencyFunctions->getFunctionData(), "ProbData.dbf", "frequency function", carry);
}

// Copies one of the five lists through a shared field table and a class of its own for each kind.
// kind indexes the arrays unchecked, so it must be 0 to 4.
int UpdateStudyTo_1_7_01A::copyList(int kind)
{
    const ListFields& fields = kLists[kind];
    DbfFileZbDataManager* tables[5] = {mp_plans.get(), mp_years.get(), mp_streams.get(), mp_reaches.get(),
                                       mp_categories.get()};
    // The return type is deduced, so the append calls of all the cases must answer the same type.
    // A new object is made for every record, so no value passes from one record to the next.
    auto carry = [&](const OldTable& old, std::string& name) {
        // Holds what the five kinds have in common, working on their base class. It also sets the
        // name, so the name is known before the append and a refused record can be reported by it.
        auto fill = [&](ZbObjectData& object) {
            readStandardFields(old, object, fields.id, fields.name, fields.desc, fields.sort);
            // Cut to the kind's width, as a record read from the table is.
            noteRefused(object.setShortName(old.textOf(fields.shortName), -1));
            name = object.getName();
        };
        switch (kind) {
        case 0: {
            Plan plan;
            fill(plan);
            return mp_plans->append(plan);
        }
        case 1: {
            Year year;
            fill(year);
            return mp_years->append(year);
        }
        case 2: {
            Stream stream;
            fill(stream);
            return mp_streams->append(stream);
        }
        case 3: {
            DamageReach reach;
            fill(reach);
            // Adds the reach's further fields after the common ones and before the append, since
            // the append writes the finished object.
            fillReach(old, reach);
            return mp_reaches->append(reach);
        }
        default: {
            DamageCategory category;
            fill(category);
            // A category table without this field leaves the price factor as the new object has
            // it.
            if (old.hasField("FACT_PRICE")) noteRefused(category.setPriceFactor(old.doubleOf("FACT_PRICE")));
            return mp_categories->append(category);
        }
        }
    };
    return carryRecords(*tables[kind], std::string(fields.table) + ".dbf", "record", carry);
}
