#include "StudyCreation.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamagedFiles.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "DbfFileManager.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EquivalentResultsStorage.h"
#include "FileOps.h"
#include "OwnFile.h"
#include "WorkingFolder.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
#include "Plan.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyLogs.h"
#include "StudyOpening.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "YearList.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndent = "             ";
constexpr int kTableSteps = 17;

// The first failing code of a pair (0 when both succeeded).
int firstFailure(int first, int second) { return first != 0 ? first : second; }

// Creates a table; the code of the engine (0 created and open).
int createTable(DbfFileManager* table) { return table ? table->create() : failWith(kStatusNoMemory); }

// Creates the data table, then the lookup table, of an assignment manager, and binds the lookup
// table's keys to the manager's level.
int createAssigned(DbfFileZbAssignedManager* manager)
{
    if (!manager) return failWith(kStatusNoMemory);
    const int dataRc = createTable(manager->getDataManager());
    int lookupRc = createTable(manager->getLookupManager());
    if (lookupRc == 0) lookupRc = manager->getLookupManager()->bindKeyFieldPointers(manager->getLevel());
    return firstFailure(dataRc, lookupRc);
}

// The table step of the creation: the table (or pair) of the step and the work done with it.
int createTablesOfStep(Study& study, int step)
{
    switch (step) {
    case 0: return createTable(study.mp_damageCategoryList.get());
    case 1: {
        const int rc = createTable(study.mp_planList.get());
        return rc == 0 ? study.mp_planList->setOrder(DbfFileZbDataManager::kOrderName) : rc;
    }
    case 2: return createTable(study.mp_streamList.get());
    case 3: return createTable(study.mp_yearList.get());
    case 4: return createTable(study.mp_damageReachList.get());
    case 5: return createTable(study.mp_damageFunctionList.get());
    case 6: return createAssigned(study.mp_structureModuleAssignedManager.get());
    case 7: return createTable(study.mp_structureList.get());
    case 8: {
        WspStandardProbabilities* standard = study.mp_wspStandardProbabilities.get();
        WspProbabilities* current = study.mp_wspProbabilities.get();
        int rc = createTable(standard);
        if (rc == 0) {
            standard->setDefaults();
            rc = standard->writeTable();
        }
        int currentRc = createTable(current);
        if (currentRc == 0) {
            current->setProbabilities(WspProbabilities::kDefaultCount, WspProbabilities::kDefaults);
            currentRc = current->writeTable();
        }
        return firstFailure(rc, currentRc);
    }
    case 9: return createAssigned(study.mp_theWspAssignedManager.get());
    case 10: return createAssigned(study.mp_theFreqFuncAssignedManager.get());
    case 11: return createAssigned(study.mp_theAggDamageAssignedManager.get());
    case 12: return createAssigned(study.mp_theRatingCurveAssignedManager.get());
    case 13: return createAssigned(study.mp_theLeveeAssignedManager.get());
    case 14: return createAssigned(study.mp_theEadResultsAssignedManager.get());
    case 15: return createTable(study.mp_equivalentResults.get());
    case 16: {
        EconCalcParameters* options = study.getEconCalcParams();
        if (!options) return failWith(kStatusNoMemory);
        const int parmRc = options->getEconParm()->createWithDefaults();
        const int pyRc = createTable(options->getEconPy());
        return firstFailure(pyRc, parmRc);
    }
    default: return failWith(kStatusInvalidArgument);
    }
}

// NextId.dbf with the general counter at 0 and every table counter at 1.
int createNextIds(NextIdMgr* nextIds)
{
    if (const int rc = createTable(nextIds)) return rc;
    nextIds->setWriteThrough(0);
    nextIds->setNextId(0);
    for (int counter = static_cast<int>(NextIdCounter::Plan); counter < NextIdMgr::kCounterCount; ++counter)
        nextIds->setCounter(static_cast<NextIdCounter>(counter), 1);
    nextIds->setWriteThrough(1);
    return nextIds->writeRecord();
}

// The base structure module, then the "Without" plan, whose id the study parameters keep.
int addBaseModuleAndWithoutPlan(Study& study)
{
    study.trace("Add the Base Module.");
    StructureModule base;
    // Names and descriptions of ours that fit their fields.
    static_cast<void>(base.setName(StructureModuleAssignManager::kBaseName));
    static_cast<void>(base.setDescription("Base Module"));
    static_cast<void>(base.setShortName(StructureModuleAssignManager::kBaseName, 4));
    base.setSortClass(0);
    // A failed append gives its id back to the counter.
    if (const int rc = study.mp_structureModuleAssignedManager->getModuleData()->appendObject(base)) {
        study.trace("The base module could not be added: " + std::string(statusCodeText(rc)));
        return failWith(rc);
    }

    study.trace("Add the Without Plan.");
    Plan without;
    static_cast<void>(without.setName(StudyParameters::kWithoutPlanName));
    static_cast<void>(without.setShortName(StudyParameters::kWithoutPlanName, 7));
    static_cast<void>(without.setDescription("Without project condition Default"));
    without.setSortClass(0);
    if (const int rc = study.mp_planList->append(without)) {
        study.trace("The Without plan could not be added: " + std::string(statusCodeText(rc)));
        return failWith(rc);
    }

    study.trace("Get the Without Plan ID.");
    const int planId = study.mp_planList->findIdByName(StudyParameters::kWithoutPlanName);

    study.trace("Set the Without Plan ID in the study parameters.");
    StudyParameters& parameters = *study.mp_studyParameters;
    parameters.setWithoutPlanIdRaw(planId);
    parameters.setWriteThrough(1);
    const int rc = parameters.writeRecord();
    parameters.setWriteThrough(0);
    return rc == 0 ? 0 : failWith(rc);
}

// Step 4: the study folder made (an existing one kept) and made the working folder for the
// change's scope.
int enterStudyFolder(const std::string& folder, zebos::WorkingFolderChange& workingFolder)
{
    std::error_code made;
    fs::create_directory(folder, made);
    const std::error_code entered = workingFolder.enter(folder);
    if (!entered) return 0;
    noteDamagedFile("The study folder " + folder + " could not be made: " + (made ? made : entered).message() + ".");
    std::error_code existsError;
    return failWith(fs::exists(folder, existsError) ? kStatusFileError : kStatusBadPath);
}

// What a place held before a new study was made there, so that a creation that cannot be
// completed takes away what it made and gives back what it moved, and leaves the place as it
// found it.
class PlaceBeforeCreation {
public:
    // styJustMade: the ".sty" file there is the empty one the creation's lock made.
    PlaceBeforeCreation(const std::string& folder, const std::string& styPath, bool styJustMade)
        : m_folder(folder), m_sty(styPath)
    {
        std::error_code error;
        const fs::path sty = zebos::existingNoCase(styPath);
        m_styThere = !styJustMade && fs::exists(sty, error);
        // A study file there (of no complete study) is written over by the creation.
        if (m_styThere && fs::is_regular_file(sty, error)) {
            std::ifstream in(sty, std::ios::binary);
            m_styText.assign(std::istreambuf_iterator<char>(in), {});
            m_styKept = !in.bad();
        }
        m_folderThere = fs::exists(folder, error);
        if (fs::is_directory(folder, error)) {
            const std::vector<std::string> names = zebos::listFolder(folder, error);
            m_entries.insert(names.begin(), names.end());
        }
    }

    // The study must be closed first: its tables would be written back after their removal.
    void restore(const StudyParameters& parameters) const
    {
        std::error_code error;
        const fs::path sty = zebos::existingNoCase(m_sty);
        if (!m_styThere) fs::remove(sty, error);
        if (m_styKept) std::ofstream(sty, std::ios::binary | std::ios::trunc) << m_styText;
        if (!m_folderThere) {
            fs::remove_all(m_folder, error);
        } else if (fs::is_directory(m_folder, error)) {
            for (const std::string& name : zebos::listFolder(m_folder, error))
                if (!m_entries.count(name)) fs::remove_all(fs::path(m_folder) / name, error);
            giveBackEarlierTables(parameters);
        }
        conversionStatusMessage("The study could not be completed: what was made of it was removed: " + m_folder);
    }

private:
    // The tables of an earlier study that the creation moved into a backup folder go back.
    void giveBackEarlierTables(const StudyParameters& parameters) const
    {
        const std::string& copyPath = parameters.getCopyPath();
        const std::string& copyFolder = parameters.getCopyFolder();
        std::error_code error;
        if (copyFolder.empty() || !fs::is_directory(copyPath, error)) return;
        for (const std::string& name : zebos::listFolder(copyPath, error)) {
            const std::error_code moved = zebos::moveReplacing(fs::path(copyPath) / name, fs::path(m_folder) / name);
            if (moved)
                conversionStatusMessage("The table " + name + " of the earlier study stays in " + copyPath + ": " +
                                        moved.message());
        }
        // Only folders left empty go.
        fs::remove(copyPath, error);
        fs::remove(copyFolder, error);
    }

    std::string m_folder;
    std::string m_sty;
    bool m_styThere = false;
    bool m_styKept = false;
    std::string m_styText;
    bool m_folderThere = false;
    std::set<std::string> m_entries;
};

} // namespace

std::string styPathOf(const std::string& studyFolder) { return studyFolder + ".sty"; }

int createStudyAt(Study& study, const std::string& studyFolder, const std::string& styPath, bool styFileJustMade)
{
    StudyParameters& parameters = *study.mp_studyParameters;
    parameters.setWriteThrough(0);
    parameters.resetToDefaults();
    parameters.setWriteThrough(0);
    parameters.setFileName(StudyParameters::kTableName);
    parameters.setStudyFile(studyFolder, styPath);
    parameters.buildPath();
    parameters.setWriteThrough(1);
    return createStudy(study, CreationKind::kNewStudy, styFileJustMade);
}

// Table files of an earlier study in the folder (one whose ".sty" file was lost, say) would be
// written over by the new tables: they are moved into a backup folder beside the study first,
// so creating a study there loses no data. 0, or 13 when they cannot be moved.
int keepEarlierTables(StudyParameters& parameters, const std::string& folder)
{
    std::error_code ec;
    std::vector<fs::path> tables;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file(ec) && (extension == ".dbf" || extension == ".dbt" || extension == ".mdx"))
            tables.push_back(entry.path());
    }
    if (tables.empty()) return 0;
    parameters.makeOldDbCopyFolder();
    const std::string copyPath = parameters.createCopyFolder();
    if (parameters.getCopyFolder().empty() || !fs::is_directory(copyPath, ec)) {
        conversionStatusMessage("The folder holds tables of an earlier study and no backup folder could be made for "
                                "them; nothing was created: " + folder + "\n");
        return failWith(kStatusFileError);
    }
    for (const fs::path& table : tables) {
        fs::rename(table, fs::path(copyPath) / table.filename(), ec);
        if (ec) {
            conversionStatusMessage("The table " + table.string() + " could not be moved to " + copyPath + ": " +
                                    ec.message() + "\n");
            return failWith(kStatusFileError);
        }
    }
    conversionStatusMessage("The tables of an earlier study in this folder were moved to " + copyPath + "\n");
    return 0;
}

namespace {
// Makes the study's files and tables at the place set, with no check of what was there.
int makeStudy(Study& study, CreationKind kind);
} // namespace

int createStudy(Study& study, CreationKind kind, bool styFileJustMade)
{
    CODE4* context = DbfFileManager::getEngineContext();
    if (context) context->errDefaultUnique = 20;
    StudyParameters& parameters = *study.mp_studyParameters;
    const std::string folder = study.getDirectory();

    // A study file the creation's lock just made names no study.
    if (!styFileJustMade && parameters.checkStudyFiles()) {
        const std::string question = std::string("ZEB Warning, Study already exists at this location.\n") + kIndent +
                                     folder + "\n\nDo you want to open this existing study?";
        if (showCaution(question) == 0) return failWith(kStatusFileNotCreated);
        return openStudyInProcess(study);
    }
    // The target of a conversion is put back by the conversion itself when it fails.
    if (kind != CreationKind::kNewStudy) return makeStudy(study, kind);

    const PlaceBeforeCreation before(folder, parameters.getStyFile().getPath(), styFileJustMade);
    const int rc = makeStudy(study, kind);
    if (rc != 0) {
        // Nothing half made stays behind: its failure is the code returned.
        static_cast<void>(study.close());
        before.restore(parameters);
        lastStatusCode = rc;
    }
    return rc;
}

namespace {

int makeStudy(Study& study, CreationKind kind)
{
    CODE4* context = DbfFileManager::getEngineContext();
    StudyParameters& parameters = *study.mp_studyParameters;
    const std::string folder = study.getDirectory();

    // A place without a complete study is made anew; tables found there are kept in a backup.
    std::error_code folderError;
    if (kind == CreationKind::kNewStudy && fs::is_directory(folder, folderError))
        if (const int keepRc = keepEarlierTables(parameters, folder)) return keepRc;
    if (parameters.writeStyVersion() != 0) return failWith(kStatusFileError);
    // The tables are made in the study folder; the working folder the creation began in is the
    // working folder again when it ends, whatever step it ends at.
    zebos::WorkingFolderChange workingFolder;
    if (const int rc = enterStudyFolder(folder, workingFolder)) return rc;
    if (context) {
        context->errOpen = 1;
        context->safety = 0;
    }
    if (parameters.writeStyBackup() != 0) return failWith(kStatusFileError);

    // The study table with the new-study values; without it no program finds the study.
    int rc = parameters.create();
    if (rc == 0) rc = parameters.writeRecord();
    if (rc != 0) return failWith(rc);

    // The numerics log of an earlier study in this folder goes; anything else there (a link,
    // another user's file, a FIFO) stays, and the log's open names it.
    const int eraseError = zebos::removeOwnFile(StudyLogs::kNumericsLogName);

    study.openLogFiles();
    if (eraseError != 0 && eraseError != zebos::kNotOwnFile)
        study.trace(std::string("The numerics log ") + StudyLogs::kNumericsLogName +
                    " could not be removed: " + zebos::fileErrorText(eraseError));
    study.trace("Allocate Lists in create study.");
    if (const int listsRc = study.allocateLists()) return failWith(listsRc);
    if (context) context->autoOpen = 1;

    if (const int nextRc = createNextIds(study.mp_nextIdMgr.get())) {
        study.trace("Problem creating the study.");
        return failWith(nextRc);
    }

    for (int step = 0; step < kTableSteps; ++step) {
        const std::string line = "Create and open the file for case: " + std::to_string(step);
        study.trace(line);
        std::cout << line << std::endl;
        if (const int stepRc = createTablesOfStep(study, step)) {
            study.trace("Problem creating the study.");
            return failWith(stepRc);
        }
    }

    if (const std::error_code backError = workingFolder.restore())
        study.trace("The working folder could not be entered again: " + backError.message());
    study.trace("Do some cleanup.");

    if (kind == CreationKind::kNewStudy) {
        if (const int addRc = addBaseModuleAndWithoutPlan(study)) return addRc;
    }

    const int result = parameters.checkWithoutPlan() < 1 ? failWith(kStatusUnknownPlan) : 0;
    // As after an opening: changes of the study parameters are written at once.
    parameters.setWriteThrough(1);
    study.trace("Exiting the create method.");
    return result;
}

} // namespace
