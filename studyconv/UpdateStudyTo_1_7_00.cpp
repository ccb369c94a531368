/*
 * Converts the study in its own folder to the new tables, with the old files set aside in a backup
 * folder as the source. updateDb drives it: it opens the trace, moves the old database files and
 * the study file away, creates an empty study in their place, lets updateDatabase fill it, and
 * writes the new version last. The data pass gives each parameter kind to its IdList, and
 * translate and oldCategoryId ask those lists for ids. Files that could not be converted are
 * gathered in two member lists, which updateDatabase tests after each pass. Once the new study is
 * being created, a failure ends in restoreOldStudy.
 */
#include "UpdateStudyTo_1_7_00.h"

#include "FileOutStream.h"
#include "HostServices.h"
#include "IdListFamily.h"
#include "NextIdMgr.h"
#include "CurrentDate.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyCreation.h"
#include "StudyParameters.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"

#include <cctype>
#include <ctime>
#include <fstream>
#include <iostream>

#include <cstdio>
#include <filesystem>
#include <sstream>

UpdateStudyTo_1_7_00::UpdateStudyTo_1_7_00(Study& study) : m_study(study) {}

UpdateStudyTo_1_7_00::~UpdateStudyTo_1_7_00() = default;

// Each call replaces the lists, and the ids held by the earlier ones go with them. The reach,
// occupancy type and structure lists get a pointer to this object, so it must stay at its address
// while they live. A kind without a line here keeps a null slot.
UpdateStudyTo_1_7_00::IdListTable& UpdateStudyTo_1_7_00::buildIdLists()
{
    m_idLists[kPlan] = std::make_unique<IdList>();
    m_idLists[kYear] = std::make_unique<IdListYear>();
    m_idLists[kStream] = std::make_unique<IdList>();
    m_idLists[kReach] = std::make_unique<IdListReach>(this);
    m_idLists[kCategory] = std::make_unique<IdListCat>();
    m_idLists[kOccType] = std::make_unique<IdListOcctype>(this);
    m_idLists[kStructGroup] = std::make_unique<IdListStrucGroup>();
    m_idLists[kStructures] = std::make_unique<IdListStructures>(this);
    m_idLists[kWsp] = std::make_unique<IdListWsp>();
    m_idLists[kProbFunc] = std::make_unique<IdListProbFunc>();
    m_idLists[kRatingCurve] = std::make_unique<IdListRateCurve>();
    m_idLists[kLevee] = std::make_unique<IdListLevee>();
    m_idLists[kAgDamage] = std::make_unique<IdListAgDamg>();
    m_idLists[kEad] = std::make_unique<IdListEad>();
    m_idLists[kWspProb] = std::make_unique<IdListWspProb>();
    m_idLists[kStudy] = std::make_unique<IdListStudy>();
    m_idLists[kEconParm] = std::make_unique<IdListEconParm>();
    return m_idLists;
}

// Null means either a kind outside 0 to kKinds - 1 or a slot that buildIdLists has not filled yet.
// The range is tested while the kind is still signed, since -1 cast to size_t would become a huge
// index.
IdList* UpdateStudyTo_1_7_00::getIdList(int kind) const
{
    if (kind < 0 || kind >= kKinds)
        return nullptr;
    return m_idLists[static_cast<std::size_t>(kind)].get();
}

// Gives -1 when there is no list for the kind; otherwise the answer, also for an unknown id, is
// whatever the list's newIdOf returns.
int UpdateStudyTo_1_7_00::translate(int kind, int oldId) const
{
    const IdList* list = getIdList(kind);
    return list != nullptr ? list->newIdOf(oldId) : -1;
}

int UpdateStudyTo_1_7_00::oldCategoryId(int newId) const
{
    const IdList* list = getIdList(kCategory);
    return list != nullptr ? list->oldIdOf(newId) : -1;
}

// ---- Data-file pass ----------------------------------------------------------------------------

const std::array<UpdateStudyTo_1_7_00::PassStep, UpdateStudyTo_1_7_00::kKinds>& UpdateStudyTo_1_7_00::passOrder()
{
    // The percent is shown when a step starts, so the gap to the next one is the share given to
    // the step: agricultural damage starts at 20 and the next kind at 86, which leaves it 66
    // points. A list gets the path of its old table only in its own step, so a kind whose ids
    // another one translates has to stand before it. The array has kKinds places, and an entry
    // left out would still compile, so a new kind needs its line here as well as in buildIdLists.
    static const std::array<PassStep, kKinds> order = {{
        {kYear, 1}, {kWspProb, 1}, {kPlan, 1}, {kStream, 1}, {kReach, 1}, {kCategory, 1},
        {kOccType, 1}, {kStructGroup, 2}, {kStructures, 2}, {kWsp, 4}, {kProbFunc, 6},
        {kRatingCurve, 13}, {kLevee, 19}, {kAgDamage, 20}, {kEad, 86}, {kStudy, 98}, {kEconParm, 98},
    }};
    return order;
}

// Without a trace the line is dropped, so callers need not test mp_trace first.
void UpdateStudyTo_1_7_00::traceLine(const std::string& line)
{
    if (mp_trace != nullptr)
        mp_trace->writeLine(line);
}

void UpdateStudyTo_1_7_00::traceDuration()
{
    std::ostringstream block;
    writeDuration(block, m_timer.elapsedSoFar());
    if (mp_trace != nullptr)
        mp_trace->write(block.str());
}

std::string UpdateStudyTo_1_7_00::elapsedText() { return m_timer.formatDuration(m_timer.elapsedSoFar()); }

// Tells a table the old study never had from one that is there but failed to open. Only the second
// is recorded and gives true; an absent file is no failure, and its kind simply has no old table
// to read. The whole file name has to match, extension included: "Plan.dbf" finds "PLAN.DBF" but
// not "PLAN.DBT".
bool UpdateStudyTo_1_7_00::noteUnreadableOldFile(const std::string& path)
{
    // Old file names are matched without regard to case, as the engine opens them.
    const std::filesystem::path wanted(path);
    std::string wantedName = wanted.filename().string();
    for (char& c : wantedName)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With the error code, a folder that cannot be listed gives an empty loop, and so false,
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == wantedName) {
            traceLine("The old file " + entry.path().string() +
                      " is there but cannot be read: its data cannot be converted.");
            // The name is only noted here, so the pass goes on and the trace can name further
            // unreadable files before updateDatabase stops the conversion.
            m_unreadableOldFiles.push_back(entry.path().string());
            return true;
        }
    }
    return false;
}

// What is kept is the path of the old file whose records found no place, not the path of the new
// table. One entry is enough to make updateDatabase fail after the running pass.
void UpdateStudyTo_1_7_00::noteUnwritableNewTable(const std::string& oldPath)
{
    traceLine("The new table for the records of " + oldPath + " is not open: they cannot be converted.");
    m_unwritableNewTables.push_back(oldPath);
}

// Writes to the trace which old field feeds each new one. It has to follow matchOldFields, which
// sets up the links that getOldFieldOf reports.
void UpdateStudyTo_1_7_00::writeFieldMap(IdList& list)
{
    DbfFileManager* table = list.getNewTable();
    if (table == nullptr)
        return;
    traceLine("Old File: " + list.getPath());
    traceLine("New File: " + table->getPath());
    traceLine("");
    char line[128];
    // The heading and the rows below share the same widths, 8 + 2 + 12 + 10 + 6 + 10 = 48
    // characters, so a width changed in one format must change in the other. Longer values widen
    // the row, and snprintf cuts it at the buffer's end.
    std::snprintf(line, sizeof line, "%8s  %12s%10s%6s%10s", "Field #", "Field Name", "OldField", "Type", "MemStyNew");
    traceLine(line);
    std::vector<DbfFieldValue>& fields = table->getFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DbfFieldValue& f = fields[i];
        if (f.getName().empty())
            continue;
        const std::string kind = f.getType() == 'M' ? std::to_string(f.getMemoKind()) : " ";
        const std::string type(1, f.getType());
        std::snprintf(line, sizeof line, "%8d  %12s%10d%6s%10s", static_cast<int>(i), f.getName().c_str(),
                      list.getOldFieldOf(static_cast<int>(i)), type.c_str(), kind.c_str());
        traceLine(line);
    }
}

void UpdateStudyTo_1_7_00::updateZbDataFiles()
{
    // updateDatabase has built the lists already; this serves a call that comes without it.
    // Building them again here would throw away lists in use.
    if (getIdList(0) == nullptr)
        buildIdLists();
    // The durations run from the start of the whole conversion.
    if (!m_timer.isStarted())
        m_timer.start();
    const std::string rule(132, '=');
    traceLine(rule);
    traceLine("updateZbDataFiles");
    // Stands in when there is no trace, because transferRecordsZbData takes a reference and cannot
    // be given null. It is not opened here.
    static FileOutStream noTrace;
    FileOutStream& trace = mp_trace != nullptr ? *mp_trace : noTrace;

    for (const PassStep& step : passOrder()) {
        m_currentKind = step.kind;
        conversionStatusPercentInt(step.percent);
        // The result is used without a test, so each kind in passOrder needs its entry among the
        // parameter types.
        const IdList::ParameterType& type = *IdList::parameterType(step.kind);
        std::string typeName = type.name;
        // Pads or cuts the name to 11 characters to keep the status lines even: a name of 4
        // letters gets 7 blanks, one of 13 loses its last 2.
        typeName.resize(11, ' ');
        traceLine("\n\n");
        traceLine(rule);
        traceLine("Process Parameter Type: " + typeName);
        m_progress.setInterval(10);
        conversionStatusMessage("Process File: " + typeName);

        IdList& list = *getIdList(step.kind);
        // The counter has to be switched before the list transfers its records, or the one
        // selected for the previous kind would still be in use.
        if (m_study.mp_nextIdMgr)
            m_study.mp_nextIdMgr->selectCounter(step.kind);
        list.setParameterType(step.kind);
        list.setConversionTrace(mp_trace);
        list.setProgress(&m_progress);
        // The path must be set before openOldFile. When updateDatabase runs the pass, m_oldFolder
        // is the backup folder, because the old tables no longer lie in the study folder.
        list.setPath((std::filesystem::path(m_oldFolder) / type.oldTable).string());
        m_oldFileOpened = list.openOldFile() == 1;
        // The year list reads its text file on its own.
        if (!m_oldFileOpened && step.kind != kYear)
            noteUnreadableOldFile(list.getPath());

        // The old tables are the only copy of the old study: they are read as they are, deleted
        // records passed over, and never packed.
        const std::string kept = "Old file is read as it is; deleted records are passed over.  " + elapsedText();
        conversionStatusMessage(kept);
        traceLine(kept);

        // These steps need an open old table and build on one another: the old fields are
        // described first, then matched to the new ones, and only then can the field map be
        // written.
        if (m_oldFileOpened) {
            DbfFileManager* table = list.getNewTable();
            traceLine("");
            traceLine(std::string("BuildDataIdListAndStore for file: ") + type.newTable);
            traceLine("Old File: " + list.getPath());
            traceLine("New File: " + (table != nullptr ? table->getPath() : std::string()));
            traceLine("Determine Field Descriptors.");
            list.describeOldFields();
            traceLine("Determine Tag Descriptors.");
            list.describeOldTags();
            traceLine("Build List Id Old.");
            list.buildListIdOld();
            traceLine("Build pointers to old fields.");
            list.matchOldFields();
            writeFieldMap(list);
        }
        traceLine("Prepare to transfer records.");
        traceDuration();
        conversionStatusMessage("Prepare to transfer records.  " + elapsedText());

        traceLine("\n\nCall transferRecordsZbData " + list.getPath());
        // Called even when no old table was opened, which the year list depends on, since its data
        // comes from a text file.
        list.transferRecordsZbData(trace);

        traceLine("Transfer completed.");
        traceDuration();
        conversionStatusMessage("Transfer completed.  " + elapsedText() + "\n");
        // Written out after each kind, so the trace of the finished kinds survives if a later one
        // breaks the run off.
        if (mp_trace != nullptr)
            mp_trace->flush();
    }
    traceLine("\nAll Data Files Processed");
}

// ---- The whole conversion -------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

std::string lowerText(std::string text)
{
    // The cast matters for letters outside ASCII: where char is signed they are negative, and
    // tolower is undefined for such values.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The files of an old study folder that belong to the database: tables and memo files
// ("*.db?"), index files ("*.mdx") and the year file ("year.*").
bool isDatabaseFile(const fs::path& file)
{
    // ".dbf" and ".dbt" match, while ".db" and ".dbase" do not, because the extension must be four
    // characters with its dot. "YEAR.TXT" matches and "years.txt" does not. The study file, its
    // ".styBackup" copy and the trace file are not matched: the first two are handled on their
    // own, and the open trace stays where it is while the tables move.
    const std::string name = lowerText(file.filename().string());
    const std::string extension = lowerText(file.extension().string());
    if (extension.size() == 4 && extension.compare(0, 3, ".db") == 0)
        return true;
    if (extension == ".mdx")
        return true;
    return name.rfind("year.", 0) == 0;
}

std::vector<fs::path> databaseFilesOf(const fs::path& folder)
{
    // The names are collected before anything is done with them, because the callers move or
    // remove these files, and changing a folder while it is being listed can skip or repeat
    // entries. Subfolders are not entered, and a folder that cannot be read gives an empty list.
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && isDatabaseFile(entry.path()))
            files.push_back(entry.path());
    return files;
}

// A move that works across file systems too; false when the file is not at the target after.
bool moveFile(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // A rename fails between file systems; the copy and removal below then do the same work.
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    ec.clear();
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec))
        return false;
    // If the source cannot be removed the answer is false although the copy was made. The caller
    // then treats the file as not moved, which holds for the study folder, where the original
    // still lies.
    fs::remove(from, ec);
    return !ec;
}

// The date and time in the C library's fixed form, with its line end.
std::string fixedDateText()
{
    return getClockText(true) + "\n";
}

}  // namespace

// Either the whole set is moved or what was moved is put back. If the third of five tables fails,
// the first two return, the last two are not touched and the study file is not tried.
bool UpdateStudyTo_1_7_00::moveOldFiles()
{
    const fs::path studyFolder(m_studyFolder);
    const fs::path backup(m_backupPath);
    std::vector<std::pair<fs::path, fs::path>> moved;
    bool ok = true;
    for (const fs::path& file : databaseFilesOf(studyFolder)) {
        const fs::path target = backup / file.filename();
        if (moveFile(file, target)) {
            moved.emplace_back(file, target);
        } else {
            traceLine("The file " + file.string() + " could not be moved to " + target.string());
            ok = false;
            break;
        }
    }
    if (ok) {
        // The study file goes last, after the tables, and into m_backupFolder itself, while the
        // tables go into m_backupPath. restoreOldStudy must look for them in the same two places.
        const fs::path sty(m_styPath);
        const fs::path target = fs::path(m_backupFolder) / sty.filename();
        if (moveFile(sty, target)) {
            moved.emplace_back(sty, target);
        } else {
            traceLine("The study file " + sty.string() + " could not be moved to " + target.string());
            ok = false;
        }
    }
    if (!ok) {
        // Nothing is created where an unmoved old table lies: put back what was moved.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            if (!moveFile(it->second, it->first))
                traceLine("The file " + it->second.string() + " could not be moved back to " + it->first.string());
    }
    return ok;
}

// Copies from the backup and does not move, so the old study still exists there if a copy fails
// halfway. A failed step is traced and the next one is still tried, to bring back as much as
// possible.
void UpdateStudyTo_1_7_00::restoreOldStudy()
{
    traceLine("The conversion failed: the new tables are removed and the old study is copied back from " +
              m_backupFolder + " (the backup stays).");
    if (mp_trace != nullptr)
        mp_trace->flush();
    // Tables must be closed before their files go; they go whatever their close wrote.
    static_cast<void>(m_study.close());
    std::error_code ec;
    // The new files are removed before the old ones return, since overwriting alone would leave
    // behind new tables whose names the old study did not have.
    for (const fs::path& file : databaseFilesOf(m_studyFolder)) {
        fs::remove(file, ec);
        if (ec)
            traceLine("The new file " + file.string() + " could not be removed.");
    }
    for (const fs::path& file : databaseFilesOf(m_backupPath)) {
        const fs::path target = fs::path(m_studyFolder) / file.filename();
        if (!fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec))
            traceLine("The old file " + file.string() + " could not be copied back.");
    }
    const fs::path sty(m_styPath);
    if (!fs::copy_file(fs::path(m_backupFolder) / sty.filename(), sty, fs::copy_options::overwrite_existing, ec))
        traceLine("The old study file could not be copied back to " + sty.string());
    putBackStyBackup();
}

std::string UpdateStudyTo_1_7_00::styBackupPath() const
{
    const std::string name = m_study.mp_studyParameters->getStudyFileName() + ".styBackup";
    return (fs::path(m_studyFolder) / name).string();
}

// Must run before createStudy, while the old copy is still untouched. An empty optional means
// there was no such file, whereas a file of zero bytes is kept as an empty string, so
// putBackStyBackup can tell the two apart.
void UpdateStudyTo_1_7_00::keepStyBackup()
{
    m_oldStyBackup.reset();
    std::error_code ec;
    if (!fs::is_regular_file(styBackupPath(), ec))
        return;
    std::ifstream in(styBackupPath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_oldStyBackup = bytes.str();
}

void UpdateStudyTo_1_7_00::putBackStyBackup()
{
    // The copy of the study file names the current version only once everything is converted.
    const std::string path = styBackupPath();
    std::error_code ec;
    // With no old copy, the right state is no file at all. Removing one that does not exist sets
    // no error, so this can be called again, as it is when a failure follows the creation of the
    // study.
    if (!m_oldStyBackup) {
        fs::remove(path, ec);
        if (ec)
            traceLine("The file " + path + " could not be removed.");
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *m_oldStyBackup;
    // The flush also catches a file that did not open, because the write before it has then
    // already put the stream in a failed state.
    if (!out.flush())
        traceLine("The file " + path + " could not be written back.");
}

void UpdateStudyTo_1_7_00::markBaseModule()
{
    if (!m_study.mp_structureModuleAssignedManager)
        return;
    StructureModuleData* modules = m_study.mp_structureModuleAssignedManager->getModuleData();
    if (modules == nullptr)
        return;
    // Only the return code is used, with 0 for found; the record number is taken because the call
    // asks for it.
    int recordNo = -1;
    if (modules->findRecordByName("Base", recordNo) != 0)
        return;
    if (DbfFieldValue* sortClass = modules->getField(modules->findFieldByDescription("CLASS"))) {
        // The record is read before its class is changed, so that storing it writes its other
        // fields back with their own values.
        if (modules->readRecord() != 0)
            return;
        sortClass->setInt(0);
        if (modules->storeRecord(0) != 0) traceLine("The base module could not be marked as the base.");
    }
}

// Runs the three passes in order: data tables, look files, equivalent annual damage files. The id
// lists are built once at the start and stay in place for the later passes. The first pass that
// leaves a file unconverted ends the work with kStatusFileError, and updateDb then brings the old
// study back.
int UpdateStudyTo_1_7_00::updateDatabase()
{
    traceLine("Prepare to update the Database, method UpdateStudyTo_1_7_00::updateDatabase.");
    traceDuration();
    m_oldFolder = m_backupPath;
    buildIdLists();
    conversionStatusMessage("\nUpdate the data files");
    conversionStatusMessage(elapsedText());
    m_unreadableOldFiles.clear();
    m_unwritableNewTables.clear();
    // An old table that cannot be read stops the conversion after the pass that found it: a
    // study converted without its data would be taken for the whole study.
    auto unreadable = [this]() {
        // Both lists count over the whole conversion and are not cleared between passes, so a
        // single entry in either is enough to stop.
        if (m_unreadableOldFiles.empty() && m_unwritableNewTables.empty())
            return false;
        if (!m_unreadableOldFiles.empty())
            traceLine("The conversion cannot be completed: " + std::to_string(m_unreadableOldFiles.size()) +
                      " old file(s) could not be read.");
        if (!m_unwritableNewTables.empty())
            traceLine("The conversion cannot be completed: the records of " +
                      std::to_string(m_unwritableNewTables.size()) + " old file(s) found no open new table.");
        return true;
    };
    updateZbDataFiles();
    if (unreadable())
        return failWith(kStatusFileError);
    // Waits for the data pass, and comes only after its check, so nothing is marked in a study
    // that is about to be removed.
    markBaseModule();
    conversionStatusPercentInt(98);
    conversionStatusMessage("\nUpdate the look files");
    conversionStatusMessage(elapsedText());
    updateZbLookFiles();
    if (unreadable())
        return failWith(kStatusFileError);
    conversionStatusPercent(99.5f);
    conversionStatusMessage("\nUpdate the equivalent annual damage files");
    conversionStatusMessage(elapsedText());
    updateEquivAnnualDamageFiles();
    if (unreadable())
        return failWith(kStatusFileError);
    return 0;
}

// What a failure leaves depends on how far the work got. Before the move, nothing has to be
// undone; during the move, moveOldFiles puts the files back itself; from the creation of the new
// study on, restoreOldStudy copies them from the backup. The result is 0 or the code given to
// failWith.
int UpdateStudyTo_1_7_00::updateDb()
{
    StudyParameters& parameters = *m_study.mp_studyParameters;
    m_studyFolder = m_study.getDirectory();
    m_styPath = parameters.getStyFile().getPath();
    const std::string date = fixedDateText();

    mp_traceFile = std::make_unique<FileOutStream>();
    mp_traceFile->setDirectory(m_studyFolder);
    mp_traceFile->setFileName("Zeb_TraceConversion.txt");
    mp_traceFile->buildPath();
    mp_traceFile->open();
    // mp_traceFile owns the stream and mp_trace only points at it. From here on mp_trace is set,
    // so the flushes before the returns below need no test.
    mp_trace = mp_traceFile.get();

    const std::string rule(132, '=');
    traceLine(rule);
    conversionStatusMessage("Begin converting older databases to version 1.701 database.");
    conversionStatusPercentInt(0);
    traceLine("Begin converting older databases to version 1.701 database.");
    const std::string dateLine = "Date: " + date;
    std::cout << dateLine << std::endl;
    conversionStatusMessage(dateLine);
    conversionStatusPercentInt(0);
    // Uses write and not writeLine, because the date text already ends its line.
    if (mp_trace != nullptr)
        mp_trace->write(dateLine);
    m_timer.start();
    traceDuration();
    traceLine(rule);

    // The backup folder: the first free number; none free means nothing is touched.
    parameters.makeOldDbCopyFolder();
    m_backupFolder = parameters.getCopyFolder();
    if (m_backupFolder.empty()) {
        traceLine("No backup folder " + m_studyFolder + "_oldDb_Copy_000 to _999 could be made; nothing was moved.");
        showNotice("ZEB Error, No backup folder could be made for the old study:\n           " + m_studyFolder +
                   "_oldDb_Copy_000 to _999.\n           Nothing was changed.\n");
        traceLine("Leaving UpdateStudyTo_1_7_00::updateDb");
        mp_trace->flush();
        return failWith(kStatusFileError);
    }
    m_backupPath = parameters.createCopyFolder();
    std::error_code ec;
    // The folder itself is tested, not just the returned path, since moving files to a place that
    // does not exist would fail one by one.
    if (!fs::is_directory(m_backupPath, ec)) {
        traceLine("The backup folder " + m_backupPath + " could not be made; nothing was moved.");
        traceLine("Leaving UpdateStudyTo_1_7_00::updateDb");
        mp_trace->flush();
        return failWith(kStatusFileError);
    }

    conversionStatusMessage("Move existing files into backup subdirectory");
    conversionStatusPercentInt(1);
    traceLine("Move existing files into backup subdirectory");
    traceDuration();
    // A table of the study still open is closed before its file moves; one not written back
    // stops the conversion before anything moves.
    if (parameters.isOpen() && parameters.close() != 0) {
        traceLine("The study table " + parameters.getPath() + " could not be closed; nothing was converted.");
        mp_trace->flush();
        return failWith(kStatusFileError);
    }
    if (!moveOldFiles()) {
        showNotice("ZEB Error, The old study could not be moved into its backup folder:\n           " +
                   m_backupPath + "\n           Nothing was converted; see Zeb_TraceConversion.txt.\n");
        // A backup folder left empty takes no number from a later conversion.
        std::error_code removeError;
        // remove deletes a folder only when it is empty. If an old file could not be moved back,
        // the inner folder stays, and the outer one with it, so that file is not lost.
        if (fs::remove(m_backupPath, removeError))
            fs::remove(m_backupFolder, removeError);
        traceLine("Leaving UpdateStudyTo_1_7_00::updateDb");
        mp_trace->flush();
        return failWith(kStatusFileError);
    }

    conversionStatusMessage("Create a new study");
    conversionStatusPercentInt(1);
    traceLine("Create a new study");
    traceDuration();
    keepStyBackup();
    // The old files must be out of the folder by now, because the new tables are created in the
    // same place.
    const int created = createStudy(m_study, CreationKind::kConversionTarget);
    // A conversion target has no "Without" plan yet (50); anything else is a failure.
    if (created != 0 && created != kStatusUnknownPlan) {
        traceLine("The new study could not be created (code " + std::to_string(created) + ").");
        restoreOldStudy();
        traceLine("Leaving UpdateStudyTo_1_7_00::updateDb");
        mp_trace->flush();
        return failWith(created);
    }
    // Until everything is converted, the study file names the old version: an interrupted
    // conversion is never taken for a current study.
    {
        std::error_code copyError;
        if (!fs::copy_file(fs::path(m_backupFolder) / fs::path(m_styPath).filename(), m_styPath,
                           fs::copy_options::overwrite_existing, copyError))
            traceLine("The old study file could not be copied back to " + m_styPath + " during the conversion.");
        putBackStyBackup();
    }
    if (CODE4* context = DbfFileManager::getEngineContext())
        context->errDefaultUnique = 20;

    conversionStatusMessage("Begin converting the database");
    conversionStatusPercentInt(1);
    traceLine("Begin converting the database");
    traceDuration();
    int rc = updateDatabase();
    if (rc == 0) {
        traceLine("Finished converting the Database, method UpdateStudyTo_1_7_00::updateDatabase.");
        conversionStatusMessage("\nFinished converting the Database.");
        conversionStatusMessage(elapsedText());
        traceDuration();
        // The last step, since it is what makes the study count as current. The copy is written
        // only if the study file itself was; if either fails, rc sends the run into the restore
        // below, even though the tables are converted.
        if (parameters.writeStyVersion() != 0 || parameters.writeStyBackup() != 0) {
            traceLine("The version could not be written into the study file " + m_styPath);
            rc = kStatusFileError;
        }
    }
    if (rc != 0) {
        restoreOldStudy();
        traceLine("Leaving UpdateStudyTo_1_7_00::updateDb");
        mp_trace->flush();
        return failWith(rc);
    }
    traceLine("Leaving UpdateStudyTo_1_7_00::updateDb");
    mp_trace->flush();
    return 0;
}
