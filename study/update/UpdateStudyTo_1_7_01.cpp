/*
 * Brings the tables of a study from an older layout to the current one: the old files move to a
 * backup folder, empty tables take their place in the study folder, and one converter per table
 * reads the backup through OldTable and fills the new table. run() fixes that order, since the
 * converters need both the moved files and the created tables. m_moved and m_created record what
 * was done to the study folder, and restore() undoes it from them after a failure. A single record
 * that cannot be added is reported and counted without failing the run.
 */
#include "UpdateStudyTo_1_7_01.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "DbfFileZbLookupManager.h"
#include "EADResult.h"
#include "EadResultData.h"
#include "EconGlobalParameters.h"
#include "ErrorDistribution.h"
#include "FileOps.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "LookupKey.h"
#include "OldTable.h"
#include "StatusCodes.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"
#include "WspAssignManager.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Becomes the version label of each carried result, whatever the old record holds.
constexpr const char* kResultLabel = "Version 1.4, Sep 2014, Less Simple Method (0.010)";

// A memo grid of an old record, column after column, with its size.
struct OldGrid {
    std::vector<double> values;
    int rows = 0;
    int columns = 0;

    // An unknown field or one that is not a memo gives no values and a size of 0 by 0, so a grid
    // can be built for any name and judged afterwards with holds().
    OldGrid(const OldTable& table, std::string_view name) { values = table.gridOf(name, rows, columns); }
    // The first n values of column c (n <= rows).
    std::vector<double> column(int c, int n) const
    {
        // Starts as n zeros, so rows or a column the grid lacks read as 0 and the caller gets n
        // values in any case; a negative n gives an empty vector. With 4 rows, row 2 of column 1
        // is found at 2 + 1 * 4 = 6.
        std::vector<double> out(static_cast<std::size_t>(std::max(n, 0)), 0.0);
        if (c < columns)
            for (int r = 0; r < n && r < rows; ++r) out[static_cast<std::size_t>(r)] = values[static_cast<std::size_t>(r + c * rows)];
        return out;
    }
    // n rows of `count` columns from column `first` on, column after column.
    std::vector<double> block(int first, int count, int n) const
    {
        // block(1, 2, 3) gives six values: rows 0 to 2 of column 1, then rows 0 to 2 of column 2.
        // A count of 0 or less gives an empty vector.
        std::vector<double> out;
        for (int c = first; c < first + count; ++c) {
            const std::vector<double> col = column(c, n);
            out.insert(out.end(), col.begin(), col.end());
        }
        return out;
    }
    // A count of 0 or less is not held, so the setter of an empty table is not called. Surplus
    // rows and columns do no harm, as the readers take only the first n rows.
    bool holds(int n, int cols) const { return n > 0 && rows >= n && columns >= cols; }
};

// The content of a file, when it is there.
std::optional<std::string> contentOf(const fs::path& path)
{
    // The error_code form keeps a missing or unreadable path from throwing; the stream is binary
    // so that the bytes can be written back exactly as they were.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<int> wholeNumbers(const std::vector<double>& values, double nudge)
{
    // The cast cuts toward zero, so the nudge lifts values that fell just short of a whole number:
    // 2.9996 becomes 3 with a nudge of 0.001. A nudge of 0.5 rounds a positive value to the
    // nearest whole number, 2.7 to 3.
    std::vector<int> out;
    out.reserve(values.size());
    for (double v : values) out.push_back(static_cast<int>(v + nudge));
    return out;
}


}  // namespace

// The standard fields of a study object, by the names of one old table.
void UpdateStudyTo_1_7_01::readStandardFields(const OldTable& old, ZbObjectData& object, const char* id,
                                              const char* name, const char* desc, const char* sort)
{
    object.setId(old.intOf(id));
    // A refused name or description is reported and the remaining fields are still read, so one
    // bad value does not cost the whole record.
    noteRefused(object.setName(old.textOf(name)));
    noteRefused(object.setDescription(old.textOf(desc)));
    if (sort) object.setSortOrder(old.intOf(sort));
    object.setSortClass(old.intOf("SORT_CLASS"));
    object.setNewRecord(old.intOf("NEW_RECORD"));
    // A table without DATE or FL_VALID leaves the object's own value in place. The columns read
    // without this test become 0 or empty text when the table lacks them.
    if (old.hasField("DATE")) noteRefused(object.setDate(old.textOf("DATE")));
    if (old.hasField("FL_VALID")) object.setValidity(old.intOf("FL_VALID"));
    object.setOutOfDate(old.intOf("FL_OUTDATD"));
    object.setMetaData(old.textOf("META_DATA"));
}

UpdateStudyTo_1_7_01::UpdateStudyTo_1_7_01(Study& study) : m_study(study), m_studyFolder(study.getDirectory())
{
    mp_eadData = std::make_unique<EadResultData>();
    mp_modules = std::make_unique<StructureModuleAssignManager>(m_studyFolder);
    mp_structures = std::make_unique<StructureList>();
    mp_occupancyTypes = std::make_unique<DamageFunctionList>();
    mp_reaches = std::make_unique<DamageReachList>();
    mp_econParameters = std::make_unique<EconGlobalParameters>();
    mp_studyParameters = std::make_unique<StudyParameters>();
    mp_profiles = std::make_unique<WspAssignManager>(m_studyFolder);
    mp_frequencyFunctions = std::make_unique<FreqFuncAssignManager>(m_studyFolder);
    // Only folder and file name are given here. The tables are created and opened later, once the
    // old files of the same names have left the study folder.
    mp_eadData->set(m_studyFolder, EadResultData::kTableName);
    mp_structures->set(m_studyFolder, "struct");
    mp_occupancyTypes->set(m_studyFolder, "Occtype");
    mp_reaches->set(m_studyFolder, "Imparea");
    mp_econParameters->set(m_studyFolder, EconGlobalParameters::kTableName);
    mp_studyParameters->set(m_studyFolder, "Study");
}

UpdateStudyTo_1_7_01::~UpdateStudyTo_1_7_01() = default;

// ---- Status ------------------------------------------------------------------------------------

void UpdateStudyTo_1_7_01::status(const std::string& text) { host().conversionStatusMessage(text); }

void UpdateStudyTo_1_7_01::noteRefused(int code, std::string_view what)
{
    // Code 0 means the value was taken and says nothing. Other codes only produce a message; they
    // do not reach the outcome of the run.
    if (code != 0)
        status("A value of an old " + std::string(what) + " was not taken: " + std::string(statusCodeText(code)) + "\n");
}

void UpdateStudyTo_1_7_01::percent(int value)
{
    host().conversionStatusPercentInt(value);
    status("\n");
}

void UpdateStudyTo_1_7_01::recordNotCarried()
{
    // The count feeds the closing message of run() and leaves its return code alone.
    ++m_notCarried;
}

int UpdateStudyTo_1_7_01::keepFirst(int& first, int rc)
{
    // Results of 0, 5 and 7 in that order leave 5 in first. The answer is the code just passed in,
    // not the one kept.
    if (first == 0 && rc != 0) first = rc;
    return rc;
}

// ---- Files -------------------------------------------------------------------------------------

int UpdateStudyTo_1_7_01::makeBackupFolder()
{
    // The member is filled only at the end, once the folder is known to exist, so a name in it
    // means the folder was made and a second call has nothing to do.
    if (!m_backupFolder.empty()) return 0;
    StudyParameters* parameters = m_study.mp_studyParameters.get();
    if (!parameters) return failWith(kStatusFileError);
    parameters->makeOldDbCopyFolder();
    // Without a free copy folder the copy path would name a folder outside the study's place.
    if (parameters->getCopyFolder().empty()) {
        status("No backup folder could be made beside the study: every name up to _999 is taken.\n");
        return failWith(kStatusFileError);
    }
    const std::string& copyPath = parameters->createCopyFolder();
    std::error_code ec;
    // The returned path alone is no proof that the folder was made, so the disk is asked before
    // any old file is sent there.
    if (copyPath.empty() || !fs::is_directory(copyPath, ec)) {
        status("The backup folder could not be made: " + copyPath + "\n");
        return failWith(kStatusFileError);
    }
    m_backupFolder = copyPath;
    return 0;
}

int UpdateStudyTo_1_7_01::moveFiles(const std::string& base)
{
    std::error_code ec;
    const std::string wanted = upperCased(base);
    // The matches are collected before the first rename, because changing a folder while iterating
    // over it leaves open which entries the iteration still delivers.
    std::vector<fs::path> matches;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_studyFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path name = entry.path().filename();
        // Comparing the stem takes a table's companion files along: "struct" matches STRUCT.DBF as
        // well as struct.cdx and struct.fpt. A file without an extension is left where it is.
        if (upperCased(name.stem().string()) == wanted && name.has_extension()) matches.push_back(entry.path());
    }
    if (ec) {
        status("The study folder could not be read: " + m_studyFolder + "\n");
        return failWith(kStatusFileError);
    }
    for (const fs::path& from : matches) {
        const fs::path to = fs::path(m_backupFolder) / from.filename();
        fs::rename(from, to, ec);
        if (ec) {
            status("The file " + from.string() + " could not be moved to " + to.string() + ": " + ec.message() + "\n");
            return failWith(kStatusFileError);
        }
        // Entered only after its rename succeeded. When a later file fails, the list therefore
        // names exactly the files that restore() has to bring back.
        m_moved.push_back(from.filename().string());
    }
    return 0;
}

void UpdateStudyTo_1_7_01::restore()
{
    std::error_code ec;
    status("\nThe update failed: the study is put back as it was; the backup folder stays: " + m_backupFolder + "\n");
    // The new files must go before the old ones return. Both sets share their stems, so removing
    // afterwards would delete the files just put back.
    for (const std::string& base : m_created) {
        const std::string wanted = upperCased(base);
        for (const fs::directory_entry& entry : fs::directory_iterator(m_studyFolder, ec)) {
            const fs::path name = entry.path().filename();
            if (upperCased(name.stem().string()) == wanted && name.has_extension()) fs::remove(entry.path(), ec);
        }
    }
    for (const std::string& name : m_moved) {
        // Copied rather than moved, so the backup folder stays complete. A file that cannot be put
        // back is reported and the remaining ones are still tried.
        fs::copy_file(fs::path(m_backupFolder) / name, fs::path(m_studyFolder) / name, fs::copy_options::overwrite_existing,
                      ec);
        if (ec) status("The file " + name + " could not be put back from " + m_backupFolder + ": " + ec.message() + "\n");
    }
    // With both lists empty, another call would neither remove nor copy a file.
    m_created.clear();
    m_moved.clear();
}

int UpdateStudyTo_1_7_01::createTable(DbfFileManager& table, const char* leadingText)
{
    // Noted before create() runs, so that whatever a failed creation leaves behind is removed by
    // restore() as well. The stem is enough, since restore() removes every file with that stem and
    // an extension.
    m_created.push_back(fs::path(table.getPath()).stem().string());
    const int rc = table.create();
    status(std::string(leadingText) + table.getPath());
    if (rc != 0) status("\nThe table could not be created: " + table.getPath() + "\n");
    return rc;
}

std::string UpdateStudyTo_1_7_01::oldPath(const std::string& table) const
{
    return (fs::path(m_backupFolder) / table).string();
}

int UpdateStudyTo_1_7_01::openOld(OldTable& table, const std::string& name, const char* firstMessage)
{
    const std::string path = oldPath(name);
    if (!table.open(path)) {
        // A table the old study did not have contributes nothing; one it had must be read.
        std::error_code ec;
        // A failed open has two meanings, told apart by the backup folder. If no file there has
        // the table's stem, letter case ignored, the answer is kNothingToCarry, which the
        // converters recognise as a negative code and do not treat as a failure. If one exists,
        // old data would be lost silently, so the answer is an error.
        const std::string wanted = upperCased(fs::path(name).stem().string());
        bool present = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_backupFolder, ec))
            if (upperCased(entry.path().stem().string()) == wanted) present = true;
        if (!present) {
            status(std::string(firstMessage) + path + "\nThe old study has no such table; nothing is carried from it.\n");
            return kNothingToCarry;
        }
        status(std::string(firstMessage) + path + "\nThe old table could not be read.\n");
        return failWith(kStatusFileNotOpened);
    }
    status(std::string(firstMessage) + path);
    status("Number of Fields: " + std::to_string(table.fieldCount()) + "\tNumber of Records: " +
           std::to_string(table.recordCount()));
    return 0;
}

// ---- The run -----------------------------------------------------------------------------------

int UpdateStudyTo_1_7_01::moveOldTables()
{
    // Must come first: moveFiles() takes its destination from m_backupFolder. Any failure in this
    // method ends it at once, and restore() then works from the files moved so far.
    if (const int rc = makeBackupFolder()) return rc;
    for (const char* base : {"eaddata", "sgrpdata", "struct", "occtype", "imparea"})
        if (const int rc = moveFiles(base)) return rc;
    // The ".sty" file keeps its old version until the update has succeeded; a copy goes to the
    // copy folder.
    StudyParameters* parameters = m_study.mp_studyParameters.get();
    const fs::path sty = parameters->getStyFile().getPath();
    std::error_code ec;
    fs::copy_file(sty, fs::path(parameters->getCopyFolder()) / sty.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) {
        status("The file " + sty.string() + " could not be copied to " + parameters->getCopyFolder() + "\n");
        return failWith(kStatusFileError);
    }
    for (const char* base : {"SgrpLook", "EconParm", "Study"})
        if (const int rc = moveFiles(base)) return rc;
    return 0;
}

int UpdateStudyTo_1_7_01::createNewTables()
{
    int rc = 0;
    // Each step runs only while rc is still 0, so the first table that cannot be created ends the
    // work and its code is returned.
    if (!rc) rc = createTable(*mp_eadData, "\nCreate file: ");
    if (!rc) rc = createTable(*mp_modules->getDataManager(), "Create file: ");
    if (!rc) rc = createTable(*mp_structures, "\nCreate file: ");
    if (!rc) rc = createTable(*mp_occupancyTypes, "\nCreate file: ");
    if (!rc) rc = createTable(*mp_reaches, "\nCreate file: ");
    if (!rc) rc = createTable(*mp_modules->getLookupManager(), "Create file: ");
    if (!rc) {
        // This table is made by createWithDefaults() and so does not pass through createTable();
        // its name has to be entered by hand for restore() to remove it.
        m_created.push_back(EconGlobalParameters::kTableName);
        mp_econParameters->setDefaults();
        rc = mp_econParameters->createWithDefaults();
        status("Create file: " + mp_econParameters->getPath());
    }
    if (!rc) rc = createTable(*mp_studyParameters, "Create file: ");
    return rc;
}

int UpdateStudyTo_1_7_01::run()
{
    percent(0);
    int rc = moveOldTables();
    if (rc == 0) rc = createNewTables();
    // Every converter runs; the first failure decides the outcome.
    if (rc == 0) {
        keepFirst(rc, convertStudyParameters());
        percent(2);
        keepFirst(rc, convertEconParameters());
        percent(3);
        keepFirst(rc, convertEadResults());
        percent(20);
        // The lookup has to be converted before the modules, because convertModules() counts each
        // module's assignments in the new lookup table.
        keepFirst(rc, convertModuleLookup());
        keepFirst(rc, convertModules());
        percent(22);
        keepFirst(rc, convertStructures());
        percent(75);
        keepFirst(rc, convertOccupancyTypes());
        percent(95);
        keepFirst(rc, convertReaches());
        percent(99);
    }
    StudyParameters* parameters = m_study.mp_studyParameters.get();
    // The study is marked as current only after all converters have succeeded. An earlier failure
    // skips this block and leaves the version in the ".sty" file untouched.
    if (rc == 0) {
        const fs::path sty = parameters->getStyFile().getPath();
        fs::path styBackup = fs::path(m_studyFolder) / (sty.stem().string() + ".styBackup");
        // Looks for an existing file under any letter case, so that on a case-sensitive file
        // system the file actually present is the one read and put back.
        if (const fs::path found = zebos::findNoCase(m_studyFolder, styBackup.filename().string()); !found.empty())
            styBackup = found;
        // Read before the version is written, as the text is needed again if the write fails. No
        // value means that there was no such file, in which case one left by the failed write is
        // removed below.
        const std::optional<std::string> oldStyBackup = contentOf(styBackup);
        if (parameters->writeStyVersion() != 0 || parameters->writeStyBackup() != 0) {
            status("The version of the study could not be written into " + sty.string() + " and " +
                   styBackup.string() + "\n");
            // Setting rc here makes the restore() below run, so the tables go back together with
            // the version files.
            rc = kStatusFileError;
            // Both files go back to what they said before, so the study is not taken as current.
            std::error_code ec;
            fs::copy_file(fs::path(parameters->getCopyFolder()) / sty.filename(), sty,
                          fs::copy_options::overwrite_existing, ec);
            if (ec) status("The file " + sty.string() + " could not be put back: " + ec.message() + "\n");
            if (oldStyBackup) {
                std::ofstream out(styBackup, std::ios::binary | std::ios::trunc);
                out << *oldStyBackup;
                if (!out.flush()) status("The file " + styBackup.string() + " could not be put back.\n");
            } else if (fs::is_regular_file(styBackup, ec)) {
                fs::remove(styBackup, ec);
            }
        }
    }
    if (m_notCarried > 0)
        status("\n" + std::to_string(m_notCarried) + " record(s) could not be carried over; see the lines above.\n");
    // Reached for a failure at any stage, from moving the files to writing the version. Records
    // counted in m_notCarried do not set rc and therefore do not lead here.
    if (rc != 0) restore();
    // Sent after a failure too, so the progress display comes to its end either way.
    percent(100);
    return rc == 0 ? 0 : failWith(rc);
}

// ---- Converters --------------------------------------------------------------------------------

// Opens the new table and the old one and hands every old record to `carry`, which adds one
// object and answers the add's status and the object's name; a record not carried is reported.
int UpdateStudyTo_1_7_01::carryRecords(DbfFileManager& table, const std::string& oldName, const char* kind,
                                       const std::function<int(const OldTable&, std::string&)>& carry)
{
    // The new table may still be closed after its creation, so it is opened on demand; a table
    // already open is used as it is.
    if (!table.isOpen() && table.open() != 0) return failWith(kStatusFileNotOpened);
    OldTable old;
    const int rc = openOld(old, oldName);
    if (rc == 0) {
        for (bool more = old.first(); more; more = old.next()) {
            std::string name;
            // A nonzero answer concerns this record alone: it is named, counted and passed over,
            // and rc stays 0. The callback fills in the name before its add, so that the message
            // can show it.
            if (carry(old, name) != 0) {
                status(std::string("The ") + kind + " " + name + " could not be carried over.");
                recordNotCarried();
            }
        }
    }
    // The old table was only read: its close writes nothing.
    static_cast<void>(old.close());
    // A table whose records cannot be written out on closing has not been carried.
    const int closed = table.close();
    // Checked only after both tables are closed, so an old table that cannot be read does not
    // leave the new one open. A negative rc, meaning there is no old table, passes on and ends as
    // success with nothing carried.
    if (rc > 0) return rc;
    if (closed != 0) {
        status("\nThe table could not be written: " + table.getPath() + "\n");
        return failWith(kStatusFileError);
    }
    return 0;
}

int UpdateStudyTo_1_7_01::convertStudyParameters()
{
    OldTable old;
    if (!mp_studyParameters->isOpen() && mp_studyParameters->open() != 0) return failWith(kStatusFileNotOpened);
    int rc = openOld(old, "Study.dbf");
    // A study without this table is no failure. first() answers false on a table that is not open,
    // so the block that carries the record is skipped.
    if (rc < 0) rc = 0;
    StudyParameters& p = *mp_studyParameters;
    p.resetToDefaults();
    // Off while the fields are set one after another, and on again just before the single
    // writeRecord() that stores them together.
    p.setWriteThrough(0);
    if (rc == 0 && old.first()) {
        // Comes from this constant and not from the old record, as the carried row now belongs to
        // the current layout.
        p.setDatabaseVersion("1.701");
        noteRefused(p.setStudyName(old.textOf("STY_NAME")));
        noteRefused(p.setStudyDescription(old.textOf("STY_DESC")));
        noteRefused(p.setStudyNotes(old.textOf("STY_NOTES")));
        noteRefused(p.setSystemUnits(old.intOf("STY_SUNITS")));
        noteRefused(p.setMonetaryUnits(old.textOf("STY_MUNITS")));
        noteRefused(p.setProjectLife(old.intOf("STY_PLIFE")));
        noteRefused(p.setDiscountRate(old.doubleOf("STY_DRATE")));
        noteRefused(p.setPriceYear(old.intOf("STY_PYEAR")));
        noteRefused(p.setPriceIndex(old.doubleOf("STY_PNDX")));
        noteRefused(p.setBasePriceYear(old.intOf("STY_BPYEAR")));
        noteRefused(p.setBasePriceIndex(old.doubleOf("STY_BPNDX")));
        p.setWithoutPlanIdRaw(old.intOf("STY_WOPLAN"));
        p.setWriteThrough(1);
        rc = p.writeRecord();
        // Flushing here brings a write error to light while the converter can still report it;
        // without the check only the close below could tell.
        if (rc == 0 && p.flushTable() != 0) rc = kStatusFileError;
    }
    const int closed = p.close();
    // An earlier failure outranks the code of the close, which counts only when all went well
    // before it.
    return rc != 0 ? rc : closed;
}

int UpdateStudyTo_1_7_01::convertEconParameters()
{
    // Old field name, field number of the current layout.
    static const std::pair<const char*, int> kCarried[] = {
        {"NU_SIM", 1},      {"MIN_NU_INT", 2},  {"MAX_NU_INT", 3},  {"TRACE_LEV", 4},   {"FL_DETAILS", 6},
        {"FL_APDETAI", 7},  {"FL_STDDEV", 8},   {"TRACE", 10},      {"UPD_IMPORT", 13}, {"EXP_PLAN", 16},
        {"EXP_YEAR", 17},   {"EXP_STRM", 18},   {"EXP_RCH", 19},    {"EXP_CAT", 20},    {"EXP_OCCTYP", 21},
        {"EXP_MODULE", 22}, {"EXP_STRUCT", 23}, {"EXP_WSP", 24},    {"EXP_FREQFN", 25}, {"EXP_RATING", 26},
        {"EXP_LEVEE", 27},  {"TRACEL_EAD", 29}, {"MAXEADSIM", 30},  {"MINEADSIM", 31},  {"USENEWORDR", 32},
        {"USEMATCH", 33},   {"PROBMATLOW", 34}, {"PROBMATHI", 35},  {"STO_EADRES", 42}, {"STO_QFRES", 43},
        {"STO_QSRES", 44},  {"STO_SDRES", 45},  {"STO_FDRES", 46},  {"STO_SFRES", 47},  {"STO_NOVLT", 48},
        {"STO_LIMCL", 49},  {"STO_ORDER", 50},  {"STO_INPFUN", 51}, {"STO_EADIST", 52}, {"STO_EADCAT", 53},
        {"STO_AEPDIS", 54}, {"STO_EADINP", 55}, {"STO_EVTDIS", 56}, {"EADCALCLEV", 57}, {"NUMREPSTOR", 58},
    };
    OldTable old;
    int rc = openOld(old, "EconParm.dbf");
    if (rc < 0) rc = 0;
    EconGlobalParameters& p = *mp_econParameters;
    if (!p.isOpen() && p.open() != 0) return failWith(kStatusFileNotOpened);
    // Field numbers that kCarried does not list keep what this call gives them, unless they are
    // set separately below.
    p.clearValues();
    if (rc == 0 && old.first()) {
        for (const auto& [name, number] : kCarried) {
            // Numbers 34 and 35 are read as doubles, because intOf() would cut a value such as
            // 0.95 to 0. The others are read as whole numbers, and one the old table lacks becomes
            // 0.
            if (number == 34 || number == 35)
                p.setValue(number, old.hasField(name) ? old.doubleOf(name) : 0.0);
            else
                p.setValue(number, old.intOf(name));
        }
        // The stored text as it stands (blanks are separator characters too).
        if (old.hasField("SEPARATORS")) p.setSeparators(old.rawTextOf("SEPARATORS"));
        // Number 28 has no entry in kCarried; with an old record present it is set to 0 whatever
        // that record holds.
        p.setValue(28, 0);
    }
    // The old table was only read: its close writes nothing.
    static_cast<void>(old.close());
    // Also runs when there was no old record, so the cleared values are saved and the table is
    // closed in that case too.
    const int storeRc = p.saveAndClose();
    return rc != 0 ? rc : storeRc;
}

int UpdateStudyTo_1_7_01::convertEadResults()
{
    return carryRecords(*mp_eadData, "EadData.dbf", "result", [this](const OldTable& old, std::string& name) {
        EADResult result;
        result.clear();
        readStandardFields(old, result, "ID_EADRES", "NAME_EADRS", "DESC_EADRS", "SORT_KEY");
        status("Processing EadResult: " + result.getName());
        result.setLookupIds(old.intOf("ID_PLAN"), old.intOf("ID_YEAR"), old.intOf("ID_STREAM"), old.intOf("ID_IMPAREA"),
                            -1);
        result.setNumRefs(old.intOf("ZEB_REF"));
        result.setRunParameters(old.intOf("IUNC"), old.doubleOf("PTARG"), old.doubleOf("FDMTRG"));
        result.setFixedParameters(old.intOf("NYEARS"), old.doubleOf("DRATE"));
        result.setTargetStageResults(old.doubleOf("STARG"), old.doubleOf("PARGMN"), old.doubleOf("PARGMD"));
        // These counts are stored apart from the grids they describe. Each grid below must hold at
        // least what its counts claim before pointers to its values go to a setter, which relies
        // on the count it is given.
        const int interval = old.intOf("ISTICS");
        const int nstics = old.intOf("NSTICS");
        const int ncalc = old.intOf("NCALC");
        const int nfr = old.intOf("NFR");
        const int nevent = old.intOf("NEVENT");
        const int nevstp = old.intOf("NEVSTP");
        const int nrisk = old.intOf("NRISK");
        const int ncat = old.intOf("NCAT");
        const int netbl = old.intOf("NETBL");
        result.setStatsInterval(interval);
        // A stored table that does not hold what its counts say is left empty, and told.
        auto fits = [&](const OldGrid& g, const char* field, bool holds) {
            // A grid without rows draws no message, since a result may simply lack that table.
            // Only one that has rows but fewer rows or columns than its counts require is
            // reported.
            if (!holds && g.rows > 0)
                status("Result " + result.getName() + ": its table " + field +
                       " does not hold what its counts say and is left empty.");
            return holds;
        };

        // The vectors returned by column() are temporaries that live until the end of the whole
        // call expression, so their data() pointers stay valid while the setter runs. They must
        // not be kept beyond that.
        if (OldGrid g(old, "SIMSTATTBL"); fits(g, "SIMSTATTBL", g.holds(nstics, 3)))
            noteRefused(result.setStatsTable(interval, nstics, g.column(0, nstics).data(), g.column(1, nstics).data(),
                                 g.column(2, nstics).data()));
        if (OldGrid g(old, "EADCUM_TBL"); fits(g, "EADCUM_TBL", g.holds(ncalc, 3))) {
            // The setter takes its second column as integers, while the grid holds doubles:
            // 499.9995 plus 0.001 is cut to 500, where the plain cast would give 499.
            const std::vector<int> integers = wholeNumbers(g.column(1, ncalc), 0.001);
            noteRefused(result.setCumulativeEadTable(ncalc, g.column(0, ncalc).data(), integers.data(), g.column(2, ncalc).data()));
        }
        // Four fixed columns are followed by one for each of the ncat categories, so ncat = 3
        // needs seven columns. A negative ncat counts as 0, and without category columns the
        // setter receives a null pointer.
        if (OldGrid g(old, "SIMAVG_TBL"); fits(g, "SIMAVG_TBL", g.holds(nfr, 4 + std::max(ncat, 0)))) {
            const std::vector<double> damage = g.block(4, ncat, nfr);
            noteRefused(result.setAverageFunctionTable(nfr, g.column(0, nfr).data(), g.column(1, nfr).data(), g.column(2, nfr).data(),
                                           g.column(3, nfr).data(), ncat, damage.empty() ? nullptr : damage.data()));
        }
        if (OldGrid g(old, "PPNONEXTAR"); fits(g, "PPNONEXTAR", g.holds(nevent, 2)))
            noteRefused(result.setTargetEventTable(nevent, g.column(0, nevent).data(), g.column(1, nevent).data()));
        // nevstp counts the cells of all events together, so the rows per event come from a
        // division, and this test keeps nevent from being 0 there. With nevstp = 40 and nevent = 8
        // the grid needs 5 rows and 9 columns: column 0, then one for each event.
        if (nevent > 0) {
            const int stages = nevstp / nevent;
            if (OldGrid g(old, "PPNONEXTBL"); fits(g, "PPNONEXTBL", g.holds(stages, nevent + 1))) {
                const std::vector<double> values = g.block(1, nevent, stages);
                noteRefused(result.setEventTable(nevent, stages, g.column(0, stages).data(), values.data()));
            }
        }
        if (OldGrid g(old, "LTRISK_TBL"); fits(g, "LTRISK_TBL", g.holds(nrisk, 2)))
            noteRefused(result.setLongTermRiskTable(nrisk, g.column(0, nrisk).data(), g.column(1, nrisk).data()));
        // ncat is held between 1 and kMaxCategories before the setter is called. Column 0 holds
        // category ids stored as doubles, which the nudge of 0.5 rounds to the nearest whole
        // number.
        if (OldGrid g(old, "SIMEAD_TBL"); fits(g, "SIMEAD_TBL", ncat > 0 && ncat <= EADResult::kMaxCategories && g.holds(ncat, 2))) {
            const std::vector<int> ids = wholeNumbers(g.column(0, ncat), 0.5);
            noteRefused(result.setEadByCategoryTable(ncat, ids.data(), g.column(1, ncat).data()));
        }
        if (OldGrid g(old, "EADDISTTBL"); fits(g, "EADDISTTBL", g.holds(netbl, 2)))
            noteRefused(result.setEadDistributionTable(netbl, g.column(0, netbl).data(), g.column(1, netbl).data()));

        result.setVersionLabel(kResultLabel);
        // Set once more after the table setters and the label, so that the old record's date and
        // validity are the last ones given to the object before it is appended.
        if (old.hasField("DATE")) noteRefused(result.setDate(old.textOf("DATE")));
        if (old.hasField("FL_VALID")) result.setValidity(old.intOf("FL_VALID"));
        name = result.getName();
        return mp_eadData->appendResultKeepingDate(result, 1);
    });
}

int UpdateStudyTo_1_7_01::convertModuleLookup()
{
    OldTable old;
    DbfFileZbLookupManager& lookup = *mp_modules->getLookupManager();
    if (!lookup.isOpen() && lookup.open() != 0) return failWith(kStatusFileNotOpened);
    int first = openOld(old, "SgrpLook.dbf");
    // Without an old table the new lookup stays empty and the converter succeeds; a table that
    // exists but cannot be read passes its code on.
    if (first != 0) return first < 0 ? 0 : first;
    for (bool more = old.first(); more; more = old.next()) {
        const int plan = old.intOf("ID_PLAN");
        const int year = old.intOf("ID_YEAR");
        const int module = old.intOf("ID_SGRP");
        // An assignment needs all three ids. One with an id of 0 or less is passed over without a
        // message and without being counted as not carried.
        if (plan <= 0 || year <= 0 || module <= 0) continue;
        LookupKey key;
        // The ids are cleared first, so that only the three set below tell this key apart. The
        // module id takes the place of the function id.
        key.clearIds();
        key.setPlanId(plan);
        key.setYearId(year);
        key.setFunctionId(module);
        if (lookup.appendKey(key) != 0) {
            status("The structure module assignment of plan " + std::to_string(plan) + ", year " +
                   std::to_string(year) + " and module " + std::to_string(module) + " could not be carried over.");
            recordNotCarried();
        }
    }
    // first is 0 here, since refused keys are only counted. The lookup table is left open;
    // convertModules() closes it before reading it.
    return first;
}

int UpdateStudyTo_1_7_01::convertModules()
{
    // Assignments per module, from the new lookup table (closed by the module lookup's converter).
    DbfFileZbLookupManager& lookup = *mp_modules->getLookupManager();
    // Closing comes before the table is opened a second time through OldTable, so that the
    // appended assignments are in the file when they are counted.
    if (lookup.isOpen() && lookup.close() != 0) {
        status("\nThe table could not be written: " + lookup.getPath() + "\n");
        return failWith(kStatusFileError);
    }
    std::vector<std::pair<int, int>> counts;
    {
        OldTable newLookup;
        // If the table cannot be opened, counts stays empty and the modules are carried with 0
        // references instead of failing.
        if (newLookup.open(lookup.getPath()))
            for (bool more = newLookup.first(); more; more = newLookup.next()) {
                const int id = newLookup.intOf("ID_SGRP");
                // One pair for each module id, with its number of assignments: three records with
                // ID_SGRP 4 give the pair (4, 3).
                auto it = std::find_if(counts.begin(), counts.end(), [id](const auto& p) { return p.first == id; });
                if (it == counts.end())
                    counts.emplace_back(id, 1);
                else
                    ++it->second;
            }
    }
    StructureModuleData& modules = *mp_modules->getModuleData();
    return carryRecords(modules, "SgrpData.dbf", "structure module", [&](const OldTable& old, std::string& name) {
        StructureModule module;
        module.clear();
        readStandardFields(old, module, "ID_SGRP", "NM_SGRP", "DE_SGRP", "ORDR_SGRP");
        status("Processing Structure Group: " + module.getName());
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == module.getId(); });
        // A module without an assignment has no pair and gets 0. The number is counted afresh from
        // the new lookup and not taken from the old record.
        module.setNumRefs(it == counts.end() ? 0 : it->second);
        name = module.getName();
        return modules.addModule(module);
    });
}

int UpdateStudyTo_1_7_01::convertStructures()
{
    static const char* const kElevations[] = {"EL_1FLOOR", "EL_GROUND", "HT_FOUND", "DP_ZERODMG", "AUTODIFF"};
    static const char* const kValues[] = {"VAL_STRUC", "VAL_CONT", "VAL_OTHER", "VAL_CAR"};
    // Lives outside the callback, which captures it by reference, so it goes on counting from
    // record to record.
    long ordinal = 0;
    return carryRecords(*mp_structures, "STRUCT.dbf", "structure", [&](const OldTable& old, std::string& name) {
        const long total = old.recordCount();
    ++ordinal;
    Structure s;
    s.clear();
    s.setId(old.intOf("ID_STRUCT"));
    noteRefused(s.setName(old.textOf("NM_STRUCT")));
    noteRefused(s.setDescription(old.textOf("DE_STRUCT")));
    if (old.hasField("DATE")) noteRefused(s.setDate(old.textOf("DATE")));
    s.setMetaData(old.textOf("META_DATA"));
    // Limits the messages for large tables: 1200 records, none of them deleted, are announced at
    // 500, 1000 and 1200.
    if (ordinal % 500 == 0 || ordinal == total)
        status("Processing Structure: " + std::to_string(ordinal) + "\tName: " + s.getName());
    noteRefused(s.setYearInPlace(old.intOf("YEAR_SRVC")));
    s.setCategoryIdRaw(old.intOf("ID_CATEGRY"));
    s.setStreamIdRaw(old.intOf("ID_STREAM"));
    s.setBankRaw(old.intOf("BANK"));
    noteRefused(s.setStation(old.doubleOf("STA_STRUC")));
    s.setUserReachIdRaw(old.intOf("ID_IMPAREA"));
    s.setModuleIdRaw(old.intOf("ID_SGRP"));
    s.setFirstFloorFlag(old.intOf("FL_USE_FF"));
    // An absent column leaves the value that clear() gave. Without the test, the 0.0 that
    // doubleOf() answers for an unknown field would overwrite it. The value columns and the
    // optional columns further down follow the same rule.
    for (int i = 0; i < 5; ++i)
        if (old.hasField(kElevations[i])) s.setElevationRaw(i, old.doubleOf(kElevations[i]));
    s.setOccupancyTypeIdRaw(old.intOf("ID_OCCTYPE"));
    for (int k = 0; k < 4; ++k)
        if (old.hasField(kValues[k])) s.setValueRaw(k, old.doubleOf(kValues[k]));
    noteRefused(s.setStreet(old.textOf("STREET")));
    noteRefused(s.setCity(old.textOf("CITY")));
    s.setState(old.textOf("ID_STATE"));
    noteRefused(s.setZipCode(old.textOf("ZIP")));
    if (old.hasField("STR_NORTH")) s.northing = old.doubleOf("STR_NORTH");
    if (old.hasField("STR_EAST")) s.easting = old.doubleOf("STR_EAST");
    if (old.hasField("ST_ZONE")) s.zone = old.doubleOf("ST_ZONE");
    if (old.hasField("NUM_STRUCT")) s.numberOfStructures = old.intOf("NUM_STRUCT");
    if (old.hasField("IMAGE") && !old.textOf("IMAGE").empty()) noteRefused(s.setImageFileName(old.textOf("IMAGE")));
    if (old.hasField("NUM_CARS")) s.numberOfCars = old.intOf("NUM_CARS");
    s.setParcelNumber(old.textOf("PARCEL_NUM"));
        name = s.getName();
        const int rc = mp_structures->appendRecord(s);
        // This one code is handled here: the structure is named as left out and 0 is returned, so
        // carryRecords() neither reports it a second time nor counts it. Any other code goes back
        // as it is.
        if (rc != kStatusRecordIncomplete) return rc;
        status("Structure " + s.getName() + " is left out: the new table holds its id or its name.");
        return 0;
    });
}

int UpdateStudyTo_1_7_01::convertOccupancyTypes()
{
    static const char* const kTables[] = {"FU_STRUC", "FU_CONT", "FU_OTHER", "FU_CAR"};
    static const char* const kRows[] = {"NUORD_STR", "NUORD_CON", "NUORD_OTR", "NUORD_CAR"};
    static const char* const kTypes[] = {"FL_STRDIST", "FL_CONDIST", "FL_OTRDIST", "FL_CARDIST"};
    // Distribution fields: type, standard deviation, low, high; the content low is read under its
    // true name and under the misspelt name some tables carry.
    static const char* const kDistributions[5][5] = {
        {"FL_FFDIST", "SD_EL_FF", "ERLO_FF", "ERHI_FF", nullptr},
        {"FL_SVALDIS", "SD_SVAL", "ERLO_SVAL", "ERHI_SVAL", nullptr},
        {"FL_CVALDIS", "SD_CVAL", "ERLO_CVAL", "ERHI_CVAL", "ERLO_CVALL"},
        {"FL_OVALDIS", "SD_OVAL", "ERLO_OVAL", "ERHI_OVAL", nullptr},
        {"FL_CRVDIS", "SD_CRVAL", "ERLO_CRVAL", "ERHI_CRVAL", nullptr},
    };
    return carryRecords(*mp_occupancyTypes, "Occtype.dbf", "occupancy type", [&](const OldTable& old, std::string& name) {
    DamageFunction type;
    type.clear();
    readStandardFields(old, type, "ID_OCCTYPE", "NM_OCCTYPE", "DE_OCCTYPE", "ORDR_OCCTY");
    status("Processing Occupandy Type: " + type.getName());
    type.setCategoryId(old.intOf("ID_CATEGRY"));
    if (old.hasField("RATIO_CONT")) type.setContentRatio(old.doubleOf("RATIO_CONT"));
    if (old.hasField("RATIO_OTHR")) type.setOtherRatio(old.doubleOf("RATIO_OTHR"));
    type.setDirectDollar(old.intOf("DF_DIRECT$"));
    // Entry k of kTables, kRows and kTypes belongs to the same component, in the order structure,
    // content, other, car. The three arrays and the index given to setComponentTable() must stay
    // in step.
    for (int k = 0; k < 4; ++k) {
        UncertainPairedData table;
        const int rows = old.intOf(kRows[k]);
        const int errorType = old.intOf(kTypes[k]);
        OldGrid g(old, kTables[k]);
        // The setter below takes six columns, so at least six and one row are required. The grid's
        // own row count is then used: a grid of 12 rows is carried with 12 even when the count
        // column of the record says 10.
        if (g.rows >= 1 && g.columns > 5) {
            const int n = g.rows;
            table.setTable(n, errorType, g.column(0, n).data(), g.column(1, n).data(), g.column(2, n).data(),
                           g.column(3, n).data(), g.column(4, n).data(), g.column(5, n).data());
        } else {
            // Without a full grid the table keeps the row count and error type of the record.
            noteRefused(table.setNumRows(std::max(rows, 0)));
            noteRefused(table.setErrorType(errorType));
        }
        // Runs for both cases above, so each of the four components is given a table, if only one
        // with a row count and an error type.
        noteRefused(type.setComponentTable(k, table));
    }
    for (int d = 0; d < 5; ++d) {
        const char* const* f = kDistributions[d];
        ErrorDistribution distribution;
        distribution.setType(old.intOf(f[0]));
        noteRefused(distribution.setStdDev(old.doubleOf(f[1])));
        // The fifth name is used only when the true one is absent and a second spelling exists.
        // Four of the five rows have none; there a missing column simply reads as 0.
        const double low = old.hasField(f[2]) || !f[4] ? old.doubleOf(f[2]) : old.doubleOf(f[4]);
        noteRefused(distribution.setTriangularBounds(low, old.doubleOf(f[3])));
        noteRefused(type.setErrorDistribution(d, distribution));
    }
        name = type.getName();
        return mp_occupancyTypes->addDamageFunction(type);
    });
}

int UpdateStudyTo_1_7_01::convertReaches()
{
    return carryRecords(*mp_reaches, "Imparea.dbf", "damage reach", [this](const OldTable& old, std::string& name) {
        DamageReach reach;
        reach.clear();
        readStandardFields(old, reach, "ID_IMPAREA", "NM_IMPAREA", "DE_IMPAREA", "ORDR_IMPAR");
        status("Processing Impact Area: " + reach.getName());
        // Adds the columns particular to reaches, after the standard fields have been read from
        // the same record.
        fillReach(old, reach);
        name = reach.getName();
        return mp_reaches->append(reach);
    });
}

void UpdateStudyTo_1_7_01::fillReach(const OldTable& old, DamageReach& reach)
{
    noteRefused(reach.setStreamId(old.intOf("ID_STREAM")));
    // Each of the three stations is checked and reported on its own, so a refused one does not
    // keep the others from being set.
    noteRefused(reach.setStation(DamageReach::kBeginning, old.doubleOf("STA_BEGIN")));
    noteRefused(reach.setStation(DamageReach::kIndex, old.doubleOf("STA_INDEX")));
    noteRefused(reach.setStation(DamageReach::kEnding, old.doubleOf("STA_END")));
    // Coordinates and table elevations are optional columns: a table without them leaves what
    // clear() put into the reach, where an unguarded read would store 0.
    if (old.hasField("IA_NORTH")) reach.setNorthing(old.doubleOf("IA_NORTH"));
    if (old.hasField("IA_EAST")) reach.setEasting(old.doubleOf("IA_EAST"));
    reach.setBank(old.intOf("BANK"));
    if (old.hasField("EL_MIN_TAB")) reach.setMinTableElevation(old.doubleOf("EL_MIN_TAB"));
    if (old.hasField("EL_MAX_TAB")) reach.setMaxTableElevation(old.doubleOf("EL_MAX_TAB"));
    if (old.hasField("EL_INC_TAB")) reach.setTableElevationStep(old.doubleOf("EL_INC_TAB"));
}
