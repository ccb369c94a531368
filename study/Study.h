#pragma once
// The open study of a program: its parameters, the managers of every study table and its text
// logs. It sets up the database engine and creates, opens, checks and closes a study. At most
// one Study exists at a time; everything reaches it through getStudy.
//
// The managers are members, created by allocateLists when a study is created or opened and
// destroyed at close; the parameters live as long as the Study.

#include "StudyLinks.h"
#include "StudyLogs.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class StudyParameters;
class NextIdMgr;
class PlanList;
class YearList;
class StreamList;
class DamageReachList;
class DamageCategoryList;
class EadResultAssignManager;
class EquivalentResultsStorage;
class DbfFileManager;
class EconCalcParameters;
class WspStandardProbabilities;
class WspProbabilities;
class WspAssignManager;
class FreqFuncAssignManager;
class DamageFunctionList;
class StructureModuleAssignManager;
class StructureList;
class RatingCurveAssignManager;
class LeveeAssignManager;
class AggDamgFuncAssignManager;
class DbfFileZbAssignedManager;
class ComputationOptionsSource;

class Study {
public:
    Study();
    ~Study();
    Study(const Study&) = delete;
    Study& operator=(const Study&) = delete;

    // The study folder (the directory of the study tables).
    const std::string& getDirectory() const;
    // The computation options of the open study; none while no study is open.
    EconCalcParameters* getEconCalcParams() const { return mp_econCalcParams.get(); }
    // The result label of the study's method for the value.
    std::string makeResultLabel(double value);

    // A new study at the folder, its ".sty" file beside it: 0, 12, 50 or 63 as open answers.
    [[nodiscard]] int createAt(const std::string& studyFolder, const std::string& styPath);
    // The study at the folder: 0, 12, 50 or 63 as open answers (and create, when one is made).
    [[nodiscard]] int openAt(const std::string& studyFolder, const std::string& styPath);
    // Creates the study at the place set (asking first when one is there), then opens it.
    [[nodiscard]] int create();
    // Opens the study at the place set: 0; 12 when none is there and none is made, or a
    // manager or a study could not be made; 63 for a database refused or not converted; 50
    // when the study has no "Without" plan (every table open).
    [[nodiscard]] int open();
    // The part of open that follows the version step, for a database of the current version:
    // removes the numerics log of the working folder, opens the logs, creates every manager
    // and opens every table. 0; 40 when a manager cannot be made; 50 without a "Without" plan.
    // A program that brings the database to the current version itself calls it in place of
    // open.
    [[nodiscard]] int openCurrentDatabase();
    // Closes the parameters (their failure ends the close with its code), then every manager,
    // then the logs. A second close does nothing.
    [[nodiscard]] int close();

    // Creates every manager (replacing those there) and gives each its tables in the study
    // folder: 0, or 40 with a notice when one cannot be made.
    [[nodiscard]] int allocateLists();
    // The tables that did not open at the last open, by their paths.
    const std::vector<std::string>& getTablesNotOpened() const { return m_tablesNotOpened; }
    // The manager of every table of the open study (none before allocateLists).
    std::vector<DbfFileManager*> tableManagers() const;
    // The tables opened at the last open and closed at the last close, by their paths, in the
    // order it reached them.
    const std::vector<std::string>& getTablesOpened() const { return m_tablesOpened; }
    const std::vector<std::string>& getTablesClosed() const { return m_tablesClosed; }

    // ---- Logs ----------------------------------------------------------------------------
    void openLogFiles();
    void closeLogFiles();
    StudyLogs& logs() { return m_logs; }
    // A line of the trace log.
    void trace(const std::string& line);
    // While the trace is held, its lines are not written but counted (a caller working ahead of
    // the order the trace shows does the work again in its turn when any came).
    void holdTrace(bool held)
    {
        m_traceHeld = held;
        m_heldTraceLines = 0;
    }
    int heldTraceLines() const { return m_heldTraceLines; }
    // "zeblog.txt" and "OrderStats.txt" for appending: in the numerics folder when a program
    // set one, else beside the ".sty" file.
    FileOutStream* openNumericsLog();
    void closeNumericsLog();
    FileOutStream* openOrderStatsFile();
    void closeOrderStatsFile();

    int getStudyExists() const { return m_studyExists; }

    // Whether opening a place that holds no study creates one (after asking; the default). A
    // program with nothing to work on in a new study sets false: the open then answers 12
    // without asking and creates nothing.
    void setCreateWhenMissing(bool create) { m_createWhenMissing = create; }
    // How the program holds the study it opens: take runs once open finds a study at its place,
    // before anything of the study is read or written (so that a study made meanwhile, by
    // another program or by the creation this open started, is not used without the program's
    // lock), its failure ending the opening with its code; giveBack runs before create starts
    // the creation program, which holds the study itself while it makes it.
    struct Hold {
        std::function<int()> take;
        std::function<void()> giveBack;
    };
    void setHold(Hold hold) { m_hold = std::move(hold); }
    // Why the last open refused the study, as one line (empty when it did not refuse one):
    // a study whose database must be converted first, or one without a "Without" plan.
    const std::string& getOpenRefusal() const { return m_openRefusal; }

    // ---- The managers ----------------------------------------------------------------------
    std::unique_ptr<StudyParameters> mp_studyParameters;
    std::unique_ptr<NextIdMgr> mp_nextIdMgr;
    std::unique_ptr<PlanList> mp_planList;
    std::unique_ptr<YearList> mp_yearList;
    std::unique_ptr<StreamList> mp_streamList;
    std::unique_ptr<DamageReachList> mp_damageReachList;
    std::unique_ptr<DamageCategoryList> mp_damageCategoryList;
    std::unique_ptr<DamageFunctionList> mp_damageFunctionList;
    std::unique_ptr<StructureModuleAssignManager> mp_structureModuleAssignedManager;
    std::unique_ptr<StructureList> mp_structureList;
    std::unique_ptr<WspStandardProbabilities> mp_wspStandardProbabilities;
    std::unique_ptr<WspProbabilities> mp_wspProbabilities;
    std::unique_ptr<WspAssignManager> mp_theWspAssignedManager;
    std::unique_ptr<FreqFuncAssignManager> mp_theFreqFuncAssignedManager;
    std::unique_ptr<RatingCurveAssignManager> mp_theRatingCurveAssignedManager;
    std::unique_ptr<LeveeAssignManager> mp_theLeveeAssignedManager;
    std::unique_ptr<AggDamgFuncAssignManager> mp_theAggDamageAssignedManager;
    std::unique_ptr<EadResultAssignManager> mp_theEadResultsAssignedManager;
    std::unique_ptr<EquivalentResultsStorage> mp_equivalentResults;
    std::unique_ptr<EconCalcParameters> mp_econCalcParams;

private:
    class Links;
    class OptionsSource;
    int openTables();
    void openTable(DbfFileManager* table);
    void openAssigned(DbfFileZbAssignedManager* manager);
    // A table that opened but cannot be read or bound is told as one not opened.
    void noteTableUnusable(DbfFileManager* table);
    // Closes every table: 0 or the first close that failed.
    [[nodiscard]] int closeManagers();
    // The assignment managers in close order.
    std::vector<DbfFileZbAssignedManager*> assignmentManagers() const;
    void destroyManagers();
    void installLinks();
    void removeLinks();
    // Starts "dbupgrade" on the study: 0, or its failure code. A failure goes to the trace, and to
    // a notice when the database needs the conversion.
    [[nodiscard]] int runUpgrade(bool conversionNeeded);
    // A database that must be converted and was not: the refusal told, the logs closed; 63.
    [[nodiscard]] int refuseConversion();
    // The folder of "zeblog.txt" and "OrderStats.txt": the numerics folder when a program set
    // one, else the folder of the ".sty" file.
    std::string numericsFilesFolder() const;
    // Whether a table of the study folder lacks a field the current database version added.
    bool tableLacksField(const char* table, const char* field);

    StudyLogs m_logs;
    std::unique_ptr<Links> mp_links;
    std::unique_ptr<OptionsSource> mp_optionsSource;
    StudyLinks* mp_previousLinks = nullptr;
    bool m_linksInstalled = false;
    bool m_optionsSourceInstalled = false;
    int m_studyExists = 0;
    bool m_creating = false;
    bool m_createWhenMissing = true;
    Hold m_hold;
    bool m_parametersRead = false;
    std::string m_openRefusal;
    bool m_closed = false;  // closed, and not created or opened since
    bool m_traceHeld = false;
    int m_heldTraceLines = 0;
    std::vector<std::string> m_tablesNotOpened;
    std::vector<std::string> m_tablesOpened;
    std::vector<std::string> m_tablesClosed;
    std::vector<std::string> m_pendingTrace;
};

// The open study, or none.
Study* getStudy();
// Fills the slot (the program's creating or opening of a study) or empties it (nullptr).
void setStudy(Study* study);
