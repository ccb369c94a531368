#pragma once
// The base that the keyword text export and import share: the table of record kinds and their
// field keywords, the bank words, the three file paths and streams (input, export, log), the run
// options with the field separator, the run's timer, progress lines and field splitter, and the
// work objects the import fills before it stores them. One object serves one run.
//
// The keyword text file: sections opened by a key record (a line of field keywords whose first
// keyword names the record kind), followed by the data records of that kind. Lines end with
// CR LF; readers accept LF as well.

#include "CheckedOutFile.h"
#include "CrLfOutStream.h"

#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageFunction.h"
#include "DamageReach.h"
#include "ErrorDistribution.h"
#include "FieldSplitter.h"
#include "FrequencyFunction.h"
#include "ImportExportOptions.h"
#include "Levee.h"
#include "Plan.h"
#include "ProgressStatus.h"
#include "RatingCurve.h"
#include "ReachLocator.h"
#include "Stream.h"
#include "Structure.h"
#include "StructureModule.h"
#include "TextUtil.h"
#include "Timer.h"
#include "UncertainPairedData.h"
#include "WSPimportExport.h"
#include "WspProbabilities.h"
#include "Year.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AsciiImportExport {
public:
    // The record kinds, by their index in the keyword table.
    enum RecordKind : int {
        kPlan = 0,
        kYear = 1,
        kStream = 2,
        kReach = 3,
        kCategory = 4,
        kOccupancyType = 5,
        kModule = 6,
        kStructure = 7,
        kProfileSet = 8,
        kProfileProbabilities = 9,
        kProfileStations = 10,
        kFrequencyFunction = 11,
        kRatingFunction = 12,
        kLevee = 13,
        kModuleAssignment = 14,
        kStageDamageFunction = 15,
    };
    static constexpr int kRecordKindCount = 16;
    static constexpr int kKeywordTotal = 107;
    static constexpr int kFolderWidth = 511;
    static constexpr int kCurrentNameWidth = 32;
    // Rows of each work component table of the import.
    static constexpr int kWorkTableRows = 100;
    static constexpr int kWorkTableCount = 4;

    static constexpr const char* kDefaultInputFile = "ZEB_ImportASCII.txt";
    static constexpr const char* kDefaultOutputFile = "ZEB_ExportASCII.txt";
    static constexpr const char* kDefaultLogFile = "ZEB_AsciiImportExport.txt";

    // Result codes of the open operations.
    static constexpr int kFileNotOpened = 1;
    static constexpr int kLogNotOpened = 2;

    // The study folder of the open study (empty without one), the options, the separator, the
    // default paths in the study folder, the keyword table and the bank words; the work structure
    // reset in full and the current names empty.
    AsciiImportExport();
    ~AsciiImportExport();
    AsciiImportExport(const AsciiImportExport&) = delete;
    AsciiImportExport& operator=(const AsciiImportExport&) = delete;

    // ---- Files -------------------------------------------------------------------------------
    // Replace the input, output or log path. An absolute name is taken as given; any other name
    // is joined to the study folder. 0; 1 (path unchanged) for an empty name.
    [[nodiscard]] int setInputFile(std::string_view name);
    [[nodiscard]] int setOutputFile(std::string_view name);
    [[nodiscard]] int setLogFile(std::string_view name);
    const std::string& getInputPath() const { return m_inputPath; }
    const std::string& getOutputPath() const { return m_outputPath; }
    const std::string& getLogPath() const { return m_logPath; }
    // The path a file name takes: as given when absolute, else in the study folder; empty for an
    // empty name.
    std::string composePath(std::string_view name) const;

    // Opens the input file for reading unless it is open: 1 when it is still not open, else 0
    // with the stream at its start.
    [[nodiscard]] int openInput();
    // Opens the export file new (for appending when the options' AppendTrace is set) unless it
    // is open: 1 when it is not open afterwards, else 0.
    [[nodiscard]] int openOutput();
    // The same for the log: 2 when it cannot be opened, else 0.
    [[nodiscard]] int openLog();
    // Why the last of these opens that failed did not open its file, in the system's words ("No
    // such file or directory"), or the words that say what stands at the name where it is not the
    // program's own to write; empty when none failed or the system gave no reason.
    std::string openFailureReason() const;
    void closeInput();
    void closeOutput();
    void closeLog();

    std::ifstream& inputStream() { return m_input; }
    // The export stream writes every line end as CR LF.
    CrLfOutStream& exportStream() { return m_export; }
    // A write to the log that fails notes the log as a file not written, with its reason.
    zebos::CheckedOutFile& logStream() { return m_log; }

    // ---- Keyword table ---------------------------------------------------------------------
    static int getKeywordCount(int kind);
    // The keyword text; empty outside the table.
    static const std::string& getKeyword(int kind, int index);
    static int getKeywordLength(int kind, int index);
    // The kind whose first keyword equals the text, letter case ignored; -1 when none.
    [[nodiscard]] static int findKindByFirstKeyword(std::string_view text);
    // The index of the keyword within the kind, letter case ignored; -1 when none.
    [[nodiscard]] static int findKeyword(int kind, std::string_view text);

    // The column (from 1) at which the keyword stood in the last key record of its kind; 0 when
    // absent.
    int getKeywordColumn(int kind, int index) const;
    void setKeywordColumn(int kind, int index, int column);
    void clearKeywordColumns(int kind);

    // "Left", "Right" or "Both" for the bank codes 0, 1 and 2; an empty text for any other.
    static const std::string& getBankWord(int bank);

    // ---- Options and separator -------------------------------------------------------------
    // Reads the separator character and the fixed-width flag from the study's options again.
    void readSeparator();
    char getSeparator() const { return m_separator; }
    // The separator as the log names it: "tab", "blank" or the character itself.
    std::string separatorWord() const;
    int getFixedWidth() const { return m_fixedWidth; }
    int getTraceLevel() const { return m_traceLevel; }
    ImportExportOptions& options() { return *mp_options; }
    const std::string& getStudyFolder() const { return m_studyFolder; }

    int getCancelFlag() const { return m_cancelFlag; }
    void setCancelFlag(int flag) { m_cancelFlag = flag; }

    // ---- Work objects of the import ----------------------------------------------------------
    // The work structure: empty name, id -1, one structure, empty notes and image file name;
    // with the full flag it is first made a new structure (no description, date or cars), then
    // every reference, location, value and elevation unset, year 1900, the study's base
    // structure module and no own reach.
    void resetWorkStructure(int full);
    // Empties the current plan, year, stream, reach, damage category and module names.
    void clearCurrentNames();

protected:
    std::string m_studyFolder;
    std::string m_inputPath;
    std::string m_outputPath;
    std::string m_logPath;
    std::ifstream m_input;
    CrLfOutStream m_export;
    zebos::CheckedOutFile m_log;
    // The system's error number of the last open that failed (0 for none).
    int m_openError = 0;

    std::unique_ptr<ImportExportOptions> mp_options;
    int m_traceLevel = 1;
    char m_separator = '\t';
    int m_fixedWidth = 0;

    // Columns of the keywords of each kind in the last key record read (0 absent).
    std::array<std::vector<int>, kRecordKindCount> m_keywordColumns;
    int m_cancelFlag = 0;

    TextUtilRef m_textUtil;
    Timer m_timer;
    ProgressStatus m_progress;
    FieldSplitter m_fieldSplitter;

    // Work objects the import fills before storing them.
    Plan m_workPlan;
    Year m_workYear;
    Stream m_workStream;
    DamageReach m_workReach;
    DamageCategory m_workCategory;
    DamageFunction m_workDamageFunction;
    StructureModule m_workModule;
    Structure m_workStructure;
    Wsp m_workWsp;
    WSPimportExport m_workWspImport;
    WspProbabilities m_workProbabilities;
    FrequencyFunction m_workFrequencyFunction;
    RatingCurve m_workRatingCurve;
    Levee m_workLevee;
    AggregateDamageFunction m_workStageDamage;
    std::array<UncertainPairedData, 5> m_workComponentTables;
    std::array<ErrorDistribution, 5> m_workErrors;
    // Four component tables of kWorkTableRows rows: x, y, deviation (or lower bound), upper bound.
    struct WorkTable {
        std::array<double, kWorkTableRows> x{};
        std::array<double, kWorkTableRows> y{};
        std::array<double, kWorkTableRows> deviation{};
        std::array<double, kWorkTableRows> upper{};
        int rows = 0;
    };
    std::array<WorkTable, kWorkTableCount> m_workTables;
    ReachLocator m_reachLocator;

    std::string m_currentPlan;
    std::string m_currentYear;
    std::string m_currentStream;
    std::string m_currentReach;
    std::string m_currentCategory;
    std::string m_currentModule;
};
