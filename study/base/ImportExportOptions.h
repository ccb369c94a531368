#pragma once
// The run options shared by the stage-damage engine, the import and export code and a few model
// routines: the stage-damage settings of the study's computation options, the per-plan-and-year
// switches, the field separator of text output, and the switches kept in the options file
// "Zeb_SdOptions.txt" of the study folder (one option a line: keyword, "  =  ", value, CR LF).
//
// Every object serves one process-wide state: the first object constructed while a study is
// open loads it, the last one to go frees it. An object whose destruction finds the state
// changed rewrites the options file in full first.

#include <string>
#include <string_view>

class ImportExportOptions {
public:
    static constexpr int kExportFlagCount = 13;
    static constexpr int kKeywordCount = 15;
    static constexpr int kIntervalCeiling = 60;
    static constexpr const char* kFileName = "Zeb_SdOptions.txt";
    // The keywords of the file, in file order.
    static const char* const kKeywords[kKeywordCount];

    ImportExportOptions();
    ~ImportExportOptions();
    ImportExportOptions(const ImportExportOptions&) = delete;
    ImportExportOptions& operator=(const ImportExportOptions&) = delete;

    int getNumSimulations() const;
    int getMinNumIntervals() const;
    int getMaxNumIntervals() const;
    int getTraceLevel() const;
    int getWriteStructDetails() const;
    int getAppendTrace() const;
    int getAppendStdDevTrace() const;
    int getAppendStructDetail() const;
    int getUseTestError() const;
    int getUseImpAreaName() const;
    int getUseReferenceFlood() const;
    int getUseRisk() const;
    int getUpdateDataByImport() const;
    void setUpdateDataByImport(int flag);

    // Stores max(0, n).
    void setUseTestError(int n);
    // Index 0 sets all 13 flags, any other index (1 to 12) that flag.
    void setExportFlag(int index, int value);
    int getExportFlag(int index) const;

    // 1 empty plan name, 2 empty year name, else stores both and reloads the switches; 0.
    [[nodiscard]] int setPlanAndYear(std::string_view planName, std::string_view yearName);
    // 1 empty plan name, else stores it (the year stays) and reloads the switches; 0.
    [[nodiscard]] int setPlan(std::string_view planName);
    void readEconPyFlags();

    // The settings and separator text of the computation options again, as stored.
    void reloadStudyOptions();
    const std::string& getSeparatorText() const;
    // The separator character of the computation options (tab, their first character, or a
    // blank with the blank flag 1); kept for getSeparator.
    void readSeparator(int& blankFlag, char& separator);
    // The kept pair (tab and 0 until the first read).
    void getSeparator(int& blankFlag, char& separator) const;

    // A name holding a folder separator is the whole path; any other is taken in the study folder.
    void setFileName(std::string_view name);
    const std::string& getFileName() const;
    void readOptionsFile();
    void writeOptionsFile();

    // The shared state, for inspection.
    static int userCount();
    static bool isLoaded();
    static bool isChanged();

private:
    void load();
};
