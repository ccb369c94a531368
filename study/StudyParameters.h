#pragma once
// The one record of the study table study.dbf (database version, name, description, notes,
// units, the economic parameters and the id of the without-project plan "Without"), and where
// the study lives on disk: the study folder, the ".sty" file beside it that names the database
// version, and the folder for a copy of an old database.
//
// While the write-through flag is 1 every setter rewrites the record at once; it is 0 while a
// study is created or opened and while the record is read. A setter whose write is refused keeps
// the value it had and answers the write's code; with the flag 0 a setter only sets.

#include "DbfFileSingleRecord.h"
#include "FileNameManager.h"
#include "VersionInfo.h"

#include <string>
#include <string_view>

class StudyParameters : public DbfFileSingleRecord {
public:
    static constexpr const char* kTableName = "study";
    static constexpr const char* kWithoutPlanName = "Without";
    static constexpr int kNameWidth = 32;
    static constexpr int kDescriptionWidth = 64;
    static constexpr int kNotesWidth = 1024;
    static constexpr int kMonetaryUnitsWidth = 32;

    explicit StudyParameters(const std::string& tableName = kTableName);
    ~StudyParameters() override;

    void defineStructure() override;
    void bindFields() override;

    // ---- Record ------------------------------------------------------------------------------
    // Reads the record (none: the values stay) without writing it back; a project life below 1
    // becomes 51 and a discount rate below 0.01 becomes 7.5. A project life or discount rate
    // whose stored text is not a number is damage: noted by the table's name, 15, nothing taken.
    [[nodiscard]] int readRecord();
    // While the write-through flag is set: every value into the record (added when missing).
    [[nodiscard]] int writeRecord();
    void getValues();
    void putValues();
    // The values of a new study, then write-through on.
    void resetToDefaults();
    int getWriteThrough() const { return m_writeThrough; }
    void setWriteThrough(int flag) { m_writeThrough = flag; }

    // ---- Values ------------------------------------------------------------------------------
    // 27 with a notice for a text longer than its field (the first characters kept, nothing
    // written); trailing blanks are cut.
    [[nodiscard]] int setStudyName(std::string_view text);
    // A text longer than 64 characters is cut to 64: always 0.
    [[nodiscard]] int setStudyDescription(std::string_view text);
    [[nodiscard]] int setStudyNotes(std::string_view text);
    [[nodiscard]] int setMonetaryUnits(std::string_view text);
    [[nodiscard]] int setSystemUnits(int units);
    [[nodiscard]] int setPriceYear(int year);
    [[nodiscard]] int setPriceIndex(double index);
    // The study information's store of the price index: when the factor it gives the categories
    // without one of their own changes, the stage-damage functions the engine computed with the
    // old one (and their results) are marked out of date first; then setPriceIndex. The first
    // failed mark's code, else the setter's; either way a refused store keeps the old index
    // (the marks made stay: they only ask for a computation again).
    [[nodiscard]] int storePriceIndex(double index);
    [[nodiscard]] int setBasePriceYear(int year);
    [[nodiscard]] int setBasePriceIndex(double index);
    void setDatabaseVersion(std::string_view text);
    // A new value deletes every equivalent-annual-damage result of the open study first: they
    // were discounted with the old one. A delete refused (a mark, the flush or the pack) stores
    // nothing and answers its code: the results it did not reach stay, computed with the value
    // the study keeps, and those it reached are gone. Then the write's code: a refused write
    // keeps the old value (the results deleted stay deleted).
    [[nodiscard]] int setProjectLife(int years);
    [[nodiscard]] int setDiscountRate(double percent);
    // What a new period or rate did to the equivalent results before the write: nothing to
    // delete (the same values, or no results table open), every one deleted, or the delete
    // refused.
    enum class EquivalentResultsDelete { None, Made, Refused };
    // Both in one write of the record, or neither: a period or rate that differs from the one held
    // deletes every equivalent-annual-damage result first, as its setter does, and a delete
    // refused stores neither; a refused write keeps both old values (the results deleted stay
    // deleted). What the delete did goes into results when given.
    [[nodiscard]] int setPeriodAndRate(int years, double percent, EquivalentResultsDelete* results = nullptr);

    const std::string& getDatabaseVersion() const { return m_versionId; }
    int getDatabaseVersionNumber() const { return m_versionNumber; }
    const std::string& getStudyName() const { return m_studyName; }
    const std::string& getStudyDescription() const { return m_description; }
    const std::string& getStudyNotes() const { return m_notes; }
    int getSystemUnits() const { return m_systemUnits; }
    const std::string& getMonetaryUnits() const { return m_monetaryUnits; }
    int getProjectLife() const { return m_projectLife; }
    double getDiscountRate() const { return m_discountRate; }
    int getPriceYear() const { return m_priceYear; }
    double getPriceIndex() const { return m_priceIndex; }
    int getBasePriceYear() const { return m_basePriceYear; }
    double getBasePriceIndex() const { return m_basePriceIndex; }

    // ---- The without-project plan ------------------------------------------------------------
    int getWithoutPlanId() const { return m_withoutPlanId; }
    // The plan's name from the plan list; empty without an open plan list.
    std::string getWithoutPlanName();
    // The seek status (43 when the plan list lacks the id); without a plan list -1 is stored.
    [[nodiscard]] int setWithoutPlanId(int id);
    int setWithoutPlanIdRaw(int id);
    // 50 when no plan of that name exists (or no plan list is open).
    [[nodiscard]] int setWithoutPlanByName(std::string_view name);
    // The without plan's id when the plan of that name is it, else 0.
    int isWithoutPlan(std::string_view name);
    // The stored id afterwards, found by the name "Without" when none is stored; a line to the
    // study's trace either way.
    [[nodiscard]] int checkWithoutPlan();

    // ---- Study files -------------------------------------------------------------------------
    // The table's folder, the ".sty" file and the study name derived from it; the copy path
    // and folder cleared. Returns the folder.
    const std::string& setStudyFile(const std::string& studyFolder, const std::string& styPath);
    // 1 when the ".sty" file can be read, the study folder exists and holds "study.dbf".
    [[nodiscard]] int checkStudyFiles();
    // "1.701" (no line end) into the ".sty" file, or into "<study name>.styBackup" in the
    // study folder, replacing what they held: 0, or 13.
    [[nodiscard]] int writeStyVersion();
    [[nodiscard]] int writeStyBackup();
    // The first of "<folder>_oldDb_Copy_000" to "..._999" that can be created becomes the copy
    // folder; the copy path is the copy folder and the study name.
    const std::string& makeOldDbCopyFolder();
    // Creates the copy path's folder; returns the copy path.
    const std::string& createCopyFolder();

    const FileNameManager& getStyFile() const { return m_styFile; }
    const std::string& getStudyFolder() const { return getDirectory(); }
    const std::string& getStudyFileName() { return m_styFile.getStudyName(); }
    const std::string& getCopyPath() const { return m_copyPath.getPath(); }
    const std::string& getCopyFolder() const { return m_copyFolder.getPath(); }
    int getStudyExists() const { return m_studyExists; }
    int getStyReadable() const { return m_styReadable; }
    int getFolderExists() const { return m_folderExists; }
    int getStudyTableExists() const { return m_studyTableExists; }
    VersionInfo& getVersionInfo() { return m_versionInfo; }

private:
    [[nodiscard]] int writeThrough();
    // The value set and written through; a refused write puts the old value back.
    template <class T>
    [[nodiscard]] int storeValue(T& member, T value);
    [[nodiscard]] int tooLong(std::string& member, std::string_view text, int width);

    FileNameManager m_styFile;
    FileNameManager m_copyPath;
    FileNameManager m_copyFolder;
    int m_studyExists = 0;
    int m_styReadable = 0;
    int m_folderExists = 0;
    int m_studyTableExists = 0;
    int m_writeThrough = 0;
    VersionInfo m_versionInfo;
    int m_versionNumber = -1;
    std::string m_versionId;
    std::string m_studyName;
    std::string m_description;
    std::string m_notes;
    int m_systemUnits = 1;
    std::string m_monetaryUnits = "$1,000";
    int m_projectLife = 51;
    double m_discountRate = 7.5;
    int m_priceYear = 2010;
    double m_priceIndex = 1.0;
    int m_basePriceYear = 2010;
    double m_basePriceIndex = 1.0;
    int m_withoutPlanId = -1;
    std::string m_withoutPlanName = kWithoutPlanName;
    int m_fieldIndex[13] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
