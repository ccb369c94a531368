#pragma once
// Import of a water surface profile file into a profile set for the profile editor. Three
// layouts are told apart in the first 50 lines:
//   1 the summary printout of the older profile program: a title line "T A B R O", a header
//     line of variable names holding "SECNO" (optionally followed by a line with the profile
//     frequencies), then groups of data lines, one group per cross-section and one line per
//     profile, groups separated by empty lines. The columns "SECNO" (station, first line of a
//     group), "CWSEL" (stage), "Q" (discharge) and "ELMIN" (invert) are read.
//   2 the exported table of the river-hydraulics program: a line holding "KOV-TUL", optionally
//     "# Profiles          = n", a header line holding "River Sta." (the line after it holds the
//     units), then one line per cross-section and profile. Columns are separated by tabs when the
//     header line holds one, else by runs of two or more blanks. "River Sta.", "Q Total",
//     "Min Ch El" and "W.S. Elev" are read; successive lines of one station are its profiles.
//   3 a keyword text file with profile-set records ("WSP_Name"): handed to the keyword import,
//     then the set assigned at the editor's plan, year and stream is read back.
// A file that holds a "SECNO" header line followed by data but no title is refused (64) and
// leaves the set untouched. The run writes its log into the output file.

#include "CheckedOutFile.h"
#include "ImportExportOptions.h"
#include "TextUtil.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class Wsp;

class importWSP {
public:
    enum Layout : int { kNotRecognised = 0, kSummaryPrintout = 1, kRiverTable = 2, kKeywordRecords = 3 };
    static constexpr const char* kDefaultInputName = "ZEB_ImportWSP.txt";
    static constexpr const char* kDefaultOutputName = "ZEB_ImportWSPOut.txt";
    static constexpr int kScanLines = 50;

    importWSP();
    ~importWSP();
    importWSP(const importWSP&) = delete;
    importWSP& operator=(const importWSP&) = delete;

    // An absolute name is taken as it stands, a relative one in the study folder. 0; 1 (the path
    // unchanged) for an empty name.
    [[nodiscard]] int setFileName(std::string_view name);
    [[nodiscard]] int setOutputFileName(std::string_view name);
    const std::string& getFileName() const { return m_inputPath; }
    const std::string& getOutputFileName() const { return m_outputPath; }

    // Reads the profile file into the set: 0; 15 when the profile file or the output file cannot
    // be opened; 64 for a "SECNO" file without its title; for a keyword file the keyword import's
    // failure code, or the code of reading back the set assigned at the plan, year and stream
    // (43 when the file stored none there).
    [[nodiscard]] int importFile(Wsp& set, std::string_view planName, std::string_view yearName,
                                 std::string_view streamName);

    // Decides the layout from the first lines: the number of variable names (4 for a river
    // table, 0 when none), or 64 as above.
    int getVariableNames();
    // Summary printout: the number of profiles (the values of the frequency line, else the
    // study's standard probabilities) and of cross-sections (groups of data lines).
    int getNumProfiles();
    int getNumXsections();
    // The station, stage, discharge and invert of the current data line.
    void parseDataLine(std::string_view line);

    [[nodiscard]] int openInput();
    void closeInput();
    [[nodiscard]] int openOutput();
    void closeOutput();
    void reset();

    int getLayout() const { return m_layout; }
    int getHeaderLineCount() const { return m_headerLines; }
    const std::vector<std::string>& getVariableNameList() const { return m_names; }
    int getNumberOfProfiles() const { return m_numProfiles; }
    int getNumberOfXsections() const { return m_numXsections; }

private:
    bool readLine(std::string& line);
    void rewind();
    void logLine(int number, std::string_view line);
    void write(std::string_view text);
    // The number at the front of a field of the current line; characters after it are told in
    // the output.
    double toNumber(std::string_view text);
    // The values of the current line into the set; a value the set refuses is told in the output
    // and the line is ignored.
    void storeValues(Wsp& set, int lineNumber);
    std::string resolvePath(std::string_view name) const;
    [[nodiscard]] int readSummaryData(Wsp& set);
    [[nodiscard]] int readRiverTable(Wsp& set);
    [[nodiscard]] int readKeywordFile(Wsp& set, std::string_view planName, std::string_view yearName,
                                      std::string_view streamName);
    // The columns of a river-table line.
    std::vector<std::string> riverColumns(std::string_view line) const;

    TextUtilRef m_textUtil;
    ImportExportOptions m_options;
    int m_traceLevel = 0;
    std::string m_studyFolder;
    std::string m_inputPath;
    std::string m_outputPath;
    std::ifstream m_input;
    // Never written through a link at its name, nor into another user's file.
    zebos::CheckedOutFile m_output;

    int m_layout = kRiverTable;
    int m_headerLines = 0;
    int m_headerLine = -1;
    int m_titleLine = -1;
    int m_frequencyLine = -1;
    int m_linesRead = 0;
    std::vector<std::string> m_names;
    int m_numProfiles = 0;
    int m_numXsections = 0;
    int m_currentXsection = -1;
    int m_currentProfile = -1;
    bool m_firstLineOfGroup = false;
    double m_station = -901.0;
    double m_stage = -901.0;
    double m_discharge = -901.0;
    double m_invert = -901.0;
    // River table: the profile count of its count line (0 when none), the header's column
    // positions of "River Sta.", "River" and "Reach" (-1 when absent) and its column separator.
    int m_riverProfiles = 0;
    int m_riverStationPos = -1;
    int m_riverPos = -1;
    int m_reachPos = -1;
    bool m_riverTabs = false;
    std::string m_riverHeader;
};
