#pragma once
// The conversion of a version 1.602 study database to the current layout.
//
// The converter keeps one id list per kind of old table (plans, analysis years, streams,
// reaches, categories, occupancy types, structure modules, structures, profiles, frequency
// functions, stage-discharge functions, levees, aggregated stage-damage functions,
// expected-annual-damage results, profile probabilities, the study record and the economic
// parameters, in that order). After a kind's old table has been carried, references to its old
// ids translate to the new ids through the list:
//     UpdateStudyTo_1_7_00 converter(study);
//     converter.buildIdLists();
//     ... carry the tables ...
//     int reach = converter.newReachId(oldReachId);   // -1 when the old id is not listed

#include "IdList.h"

#include "ProgressStatus.h"
#include "Timer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileOutStream;
class Study;

class UpdateStudyTo_1_7_00 {
public:
    enum Kind : int {
        kPlan = 0, kYear, kStream, kReach, kCategory, kOccType, kStructGroup, kStructures, kWsp,
        kProbFunc, kRatingCurve, kLevee, kAgDamage, kEad, kWspProb, kStudy, kEconParm,
    };
    static constexpr int kKinds = IdList::kParameterTypeCount;
    using IdListTable = std::array<std::unique_ptr<IdList>, kKinds>;

    explicit UpdateStudyTo_1_7_00(Study& study);
    ~UpdateStudyTo_1_7_00();
    UpdateStudyTo_1_7_00(const UpdateStudyTo_1_7_00&) = delete;
    UpdateStudyTo_1_7_00& operator=(const UpdateStudyTo_1_7_00&) = delete;

    // Builds the 17 id lists, each of its kind's class, and answers the table.
    IdListTable& buildIdLists();
    IdList* getIdList(int kind) const;

    // New id of an old id of the kind; -1 when the old id is not in the kind's list.
    int newPlanId(int oldId) const { return translate(kPlan, oldId); }
    // The old id of a year is its number.
    int newYearId(int yearNumber) const { return translate(kYear, yearNumber); }
    int newStreamId(int oldId) const { return translate(kStream, oldId); }
    int newReachId(int oldId) const { return translate(kReach, oldId); }
    int newCategoryId(int oldId) const { return translate(kCategory, oldId); }
    int newOccTypeId(int oldId) const { return translate(kOccType, oldId); }
    int newModuleId(int oldId) const { return translate(kStructGroup, oldId); }
    int newWspId(int oldId) const { return translate(kWsp, oldId); }
    int newFreqFuncId(int oldId) const { return translate(kProbFunc, oldId); }
    int newRatingCurveId(int oldId) const { return translate(kRatingCurve, oldId); }
    int newLeveeId(int oldId) const { return translate(kLevee, oldId); }
    int newAggDamgFuncId(int oldId) const { return translate(kAgDamage, oldId); }
    int newEadId(int oldId) const { return translate(kEad, oldId); }
    // Old id of a new damage category id; -1 when none.
    int oldCategoryId(int newId) const;

    // ---- The whole conversion ------------------------------------------------------------------
    // Converts the database of the open study's place: the old tables, index, memo and year
    // files move into the backup folder "<study folder>_oldDb_Copy_NNN/<study name>" and the
    // study file into "<study folder>_oldDb_Copy_NNN" (checked file-system moves); an empty
    // current study is created in their place and filled from the backup; the version "1.701"
    // is written into the study file and its copy last, only when everything was converted.
    // Answers 0, or a code after which the old study is back in its place (the backup stays):
    // 13 when no backup folder can be made (nothing is moved then) or a file cannot be moved,
    // the code of the creation, or 63 when the old data could not all be converted. The trace
    // "Zeb_TraceConversion.txt" in the study folder tells what happened.
    int updateDb();
    // The passes over the old data: 0 when every pass ran, else a code.
    int updateDatabase();
    const std::string& getBackupFolder() const { return m_backupFolder; }
    const std::string& getBackupPath() const { return m_backupPath; }

    // ---- Data-file pass ------------------------------------------------------------------------
    // The folder of the old tables (the backup of the old study) and the conversion trace.
    void setOldFolder(const std::string& folder) { m_oldFolder = folder; }
    const std::string& getOldFolder() const { return m_oldFolder; }
    void setTrace(FileOutStream* trace) { mp_trace = trace; }
    // Carries every old data file into the new study's tables, kind after kind, with the
    // status percents and trace blocks of each kind; the id lists are built first when they
    // are not there. Old tables are read as they are (never packed or rewritten). No step stops
    // the pass.
    void updateZbDataFiles();
    // The kinds in the order of the pass and the status percent shown at the start of each.
    struct PassStep {
        int kind;
        int percent;
    };
    static const std::array<PassStep, kKinds>& passOrder();
    int getCurrentKind() const { return m_currentKind; }
    bool getOldFileOpened() const { return m_oldFileOpened; }

    // ---- Lookup-file pass (LookupConversion.cpp) -------------------------------------------
    // Carries the assignments of the old lookup files and the per-plan-and-year flags into the
    // new study's lookup tables, every id translated through the id lists of the data-file pass.
    void updateZbLookFiles();

    // ---- Equivalent-annual-damage pass (EquivalentConversion.cpp) ---------------------------
    // Carries the old equivalent annual damage (one record per plan and reach with its
    // category values in a second file) into one equivalent result per plan and reach.
    void updateEquivAnnualDamageFiles();

    Study& getStudy() const { return m_study; }

private:
    // Helpers of the lookup-file pass (LookupConversion.cpp) go here.
    // One old lookup file as its own file describes it (defined in LookupConversion.cpp).
    struct OldLookupFile;
    // Opens old lookup file i of the pass, names its fields and pairs the new table's fields
    // with them: the new table, or none when the file name names none.
    DbfFileManager* openFilesLookup(OldLookupFile& old, int index);
    // The assignment records of an old lookup file into a new lookup table.
    void transferLookupRecords(OldLookupFile& old, DbfFileManager& table);
    // The per-plan-and-year flags of the old file into the new table, one record per old record.
    void transferFlagRecords(OldLookupFile& old, DbfFileManager& table);
    // The new id of an old id of the kind a lookup field holds (by description, or by name for
    // the function field); -1 when none.
    int newLookupId(const std::string& description, const std::string& fieldName, int oldId) const;

    // Helpers of the equivalent-annual-damage pass (EquivalentConversion.cpp) go here.

    // An old file that is there but could not be opened is a failure of the conversion (its
    // data would be lost), unlike a file that is not there: traced and kept. True when so.
    bool noteUnreadableOldFile(const std::string& path);
    // A new table that cannot take the old records of a file (not open) is a failure too.
    void noteUnwritableNewTable(const std::string& oldPath);

    void traceLine(const std::string& line);
    void traceDuration();
    void writeFieldMap(IdList& list);
    std::string elapsedText();
    bool moveOldFiles();
    void restoreOldStudy();
    // The ".styBackup" copy of the study file in the study folder, kept as the old study had it
    // (or not there) until everything is converted.
    std::string styBackupPath() const;
    void keepStyBackup();
    void putBackStyBackup();
    void markBaseModule();

    int translate(int kind, int oldId) const;

    Study& m_study;
    IdListTable m_idLists;
    std::string m_oldFolder;
    std::string m_studyFolder;
    std::string m_styPath;
    std::string m_backupFolder;
    std::string m_backupPath;
    FileOutStream* mp_ownTrace = nullptr;
    std::unique_ptr<FileOutStream> mp_traceFile;
    FileOutStream* mp_trace = nullptr;
    ProgressStatus m_progress;
    Timer m_timer;
    int m_currentKind = -1;
    bool m_oldFileOpened = false;
    std::vector<std::string> m_unreadableOldFiles;
    std::vector<std::string> m_unwritableNewTables;
    std::optional<std::string> m_oldStyBackup;
};
