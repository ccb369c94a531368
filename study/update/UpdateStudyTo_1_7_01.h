#pragma once
// study/update: the update of a 1.700 database, the check of a current one, the id lists of the
// conversion and the reads of old tables. The update works on the open study (Study,
// StudyParameters) above it.
//
// Bringing a study database forward inside the study-creation program.
//
// UpdateStudyTo_1_7_01 converts a version 1.700 database to 1.701: the tables whose layout
// changed are moved into a backup folder beside the study, created anew in the current layout,
// and every record of the old tables is carried over field by field, matched by name. The ".sty"
// file says "1.701" only once every table has been carried; when a step fails the new tables are
// removed, the old ones are put back and the failure is reported, so the study is left as found
// (the backup folder stays).
//
// UpdateStudyTo_1_7_01A checks a current database for tables of an older layout and for list
// records the lists cannot use, and rebuilds each such table the same way.
//
// Status lines and percents go through the host's conversion status services.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Study;
class OldTable;
class StudyParameters;
class EconGlobalParameters;
class EadResultData;
class StructureModuleAssignManager;
class StructureList;
class DamageFunctionList;
class DamageReachList;
class WspAssignManager;
class FreqFuncAssignManager;
class PlanList;
class YearList;
class StreamList;
class DamageCategoryList;
class DbfFileManager;
class DamageReach;
class ZbObjectData;

class UpdateStudyTo_1_7_01 {
public:
    // Records the open study; the managers of the new tables point at its folder.
    explicit UpdateStudyTo_1_7_01(Study& study);
    virtual ~UpdateStudyTo_1_7_01();
    UpdateStudyTo_1_7_01(const UpdateStudyTo_1_7_01&) = delete;
    UpdateStudyTo_1_7_01& operator=(const UpdateStudyTo_1_7_01&) = delete;

    // The whole update: 0; on failure the study is put back as found and the code is returned
    // (13 a file step failed, 40 a manager could not be made).
    [[nodiscard]] virtual int run();
    // Makes the backup folder and moves the old tables into it (the ".sty" file is copied).
    [[nodiscard]] virtual int moveOldTables();
    // Creates the new tables in the study folder.
    [[nodiscard]] virtual int createNewTables();

    // The converters: 0, or the code of a table that could not be opened or read. A record that
    // cannot be carried is reported and counted, and the converter goes on.
    [[nodiscard]] int convertStudyParameters();
    [[nodiscard]] int convertEconParameters();
    [[nodiscard]] int convertEadResults();
    [[nodiscard]] int convertModuleLookup();
    [[nodiscard]] int convertModules();
    [[nodiscard]] int convertStructures();
    [[nodiscard]] int convertOccupancyTypes();
    [[nodiscard]] int convertReaches();

    // The backup folder the tables went to (empty before the move).
    const std::string& getBackupFolder() const { return m_backupFolder; }

protected:
    // The backup folder (StudyParameters' copy folder): 0, or 13 when none can be made.
    [[nodiscard]] int makeBackupFolder();
    // Moves the study folder's files whose base name is `base` (case ignored, any extension)
    // into the backup folder, remembering them for a restore: 0, or 13.
    [[nodiscard]] int moveFiles(const std::string& base);
    // Removes the new tables made so far and moves the moved files back.
    void restore();
    // Creates one new table in the study folder and remembers it for a restore.
    [[nodiscard]] int createTable(DbfFileManager& table, const char* leadingText);
    std::string oldPath(const std::string& table) const;
    [[nodiscard]] int openOld(OldTable& table, const std::string& name, const char* firstMessage = "\nDatabase File: ");
    void status(const std::string& text);
    // An old value the new object did not take (a text longer than its field, a number out of its
    // range): told in the conversion's status lines; the record is carried with what was taken.
    void noteRefused(int code, std::string_view what = "record");
    void percent(int value);
    // Keeps the first failure in `first`; answers rc.
    int keepFirst(int& first, int rc);
    void recordNotCarried();
    // openOld's answer for a table the old study does not have.
    static constexpr int kNothingToCarry = -1;
    // Opens the new table and the old one named, hands every old record to `carry` (which adds
    // one object and answers the add's status and the object's name), reports each record not
    // carried, closes both: 0, or the code of a table that could not be opened or read.
    [[nodiscard]] int carryRecords(DbfFileManager& table, const std::string& oldName, const char* kind,
                                   const std::function<int(const OldTable&, std::string&)>& carry);
    // The standard fields of a study object from an old record, by the old table's names.
    void readStandardFields(const OldTable& old, ZbObjectData& object, const char* id, const char* name,
                            const char* desc, const char* sort);
    // The reach fields beyond the standard ones, shared by the update and the list copy.
    void fillReach(const OldTable& old, DamageReach& reach);

    Study& m_study;
    std::string m_studyFolder;
    std::string m_backupFolder;
    std::vector<std::string> m_moved;    // file names moved into the backup folder
    std::vector<std::string> m_created;  // base names of tables created anew
    int m_notCarried = 0;                // records reported as not carried

    std::unique_ptr<EadResultData> mp_eadData;
    std::unique_ptr<StructureModuleAssignManager> mp_modules;
    std::unique_ptr<StructureList> mp_structures;
    std::unique_ptr<DamageFunctionList> mp_occupancyTypes;
    std::unique_ptr<DamageReachList> mp_reaches;
    std::unique_ptr<EconGlobalParameters> mp_econParameters;
    std::unique_ptr<StudyParameters> mp_studyParameters;
    std::unique_ptr<WspAssignManager> mp_profiles;
    std::unique_ptr<FreqFuncAssignManager> mp_frequencyFunctions;
};

class UpdateStudyTo_1_7_01A : public UpdateStudyTo_1_7_01 {
public:
    explicit UpdateStudyTo_1_7_01A(Study& study);
    ~UpdateStudyTo_1_7_01A() override;

    // 1 when the study's WspData.dbf has no field FU_STAGES (or no fields), else 0 (a table
    // that does not open is damaged, not of an older layout: 0, as in the checks below).
    [[nodiscard]] int wspDataNeedsUpdate();
    // 1 when the study's ProbData.dbf has no field PROBMATHI (or no fields), else 0.
    [[nodiscard]] int probDataNeedsUpdate();
    // The check and the rebuilding: 0, or the code of a rebuilding that failed (that table is
    // then put back as found).
    [[nodiscard]] int run() override;

    // 1 when the table must be rebuilt.
    [[nodiscard]] int studyParametersNeedUpdate();
    [[nodiscard]] int moduleLookupNeedsUpdate();
    [[nodiscard]] int structuresNeedUpdate();
    // The number of records the list scan did not reach (0: sound); records with an id below 1
    // or an empty name are marked deleted in the study's own table.
    [[nodiscard]] int plansNeedCorrection();
    [[nodiscard]] int yearsNeedCorrection();
    [[nodiscard]] int streamsNeedCorrection();
    [[nodiscard]] int reachesNeedCorrection();
    [[nodiscard]] int categoriesNeedCorrection();

    [[nodiscard]] int copyProfiles();
    [[nodiscard]] int copyFrequencyFunctions();
    // kind: 0 plans, 1 years, 2 streams, 3 reaches, 4 categories.
    [[nodiscard]] int copyList(int kind);

private:
    [[nodiscard]] int tableLacksField(const char* table, const char* field);
    [[nodiscard]] int scanList(const char* table);
    [[nodiscard]] int convertModuleLookupAndClose();
    [[nodiscard]] int copyCurrentList();
    [[nodiscard]] int rebuild(const char* first, const char* base, const char* second, DbfFileManager& table,
                              const char* createText, const char* third, int (UpdateStudyTo_1_7_01A::*copy)());

    std::unique_ptr<PlanList> mp_plans;
    std::unique_ptr<YearList> mp_years;
    std::unique_ptr<StreamList> mp_streams;
    std::unique_ptr<DamageCategoryList> mp_categories;
    int m_copyKind = 0;
};
