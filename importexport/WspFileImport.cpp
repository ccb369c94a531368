/*
 * Reads water surface profiles from a text file into a Wsp set, in one of several layouts told
 * apart by their first lines. importFile opens the input and the log, lets getVariableNames find
 * the layout and the number of header lines, and hands over to the reader of that layout. The
 * readers of the two table layouts go through the same stream more than once, rewinding it each
 * time: sizes are found first, since the set is allocated before values are stored. Values pass
 * from the parsed line to storeValues through members that also hold the current cross-section and
 * profile, both counted from 0.
 */
#include "WspFileImport.h"

#include "AsciiImport.h"
#include "CurrentDate.h"
#include "NumberFields.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The value station, stage, discharge and invert hold until a line of the file gives them one.
constexpr double kUnset = -901.0;

// Blank lines part the cross-sections of a summary printout, so a line of blanks and tabs must
// count as blank too. readLine has already taken off the carriage return, which would otherwise
// make the line count as data.
bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The local date and time as "Www Mmm dd hh:mm:ss yyyy" and a line end.
std::string dateLine()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // asctime_r fills at least 26 characters, its own line end and the closing zero included; the
    // buffer leaves room beyond that.
    char text[64] = {};
    if (asctime_r(&local, text) == nullptr) return "\n";
    return text;
}

// Takes off blanks and tabs at both ends and keeps those within, so "  Q Total " gives "Q Total".
// A text of nothing else gives an empty string.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

importWSP::importWSP()
{
    // The folder has to be known before the two default names are resolved, as resolvePath reads
    // it. Without an open study it stays empty and relative names are left as they are.
    if (Study* study = getStudy()) m_studyFolder = study->getDirectory();
    m_inputPath = resolvePath(kDefaultInputName);
    m_outputPath = resolvePath(kDefaultOutputName);
    reset();
}

importWSP::~importWSP()
{
    closeInput();
    closeOutput();
}

// A relative name is taken from the study folder, not from the working directory; an absolute one
// is passed through.
std::string importWSP::resolvePath(std::string_view name) const
{
    const fs::path path{std::string(name)};
    if (path.is_absolute() || m_studyFolder.empty()) return path.string();
    return (fs::path(m_studyFolder) / path).string();
}

// Returns 1 for a blank name and keeps the path set before. The new path only counts at the next
// opening, since openInput does not reopen a stream that is already open.
int importWSP::setFileName(std::string_view name)
{
    if (trimmed(name).empty()) return 1;
    m_inputPath = resolvePath(name);
    return 0;
}

int importWSP::setOutputFileName(std::string_view name)
{
    if (trimmed(name).empty()) return 1;
    m_outputPath = resolvePath(name);
    return 0;
}

// Clears what a scan finds, not the paths or the open streams. The layout set here is provisional:
// getVariableNames starts again from kNotRecognised.
void importWSP::reset()
{
    m_layout = kRiverTable;
    m_headerLines = 0;
    m_headerLine = -1;
    m_titleLine = -1;
    m_frequencyLine = -1;
    m_linesRead = 0;
    m_names.clear();
    m_numProfiles = 0;
    m_numXsections = 0;
    m_traceLevel = 0;
    m_currentXsection = -1;
    m_currentProfile = -1;
}

// Leaves the stream at the first line with the line count at 0, whether it was just opened or was
// open before. Returns 1 when the file cannot be opened.
int importWSP::openInput()
{
    if (!m_input.is_open()) m_input.open(m_inputPath, std::ios::in | std::ios::binary);
    if (!m_input.is_open()) return 1;
    rewind();
    return 0;
}

void importWSP::closeInput()
{
    if (m_input.is_open()) m_input.close();
}

// Returns 2 on failure, against 1 from openInput. A log already open is kept as it is, so the
// choice between appending and truncating is made only when it is really opened.
int importWSP::openOutput()
{
    if (m_output.is_open()) return 0;
    const auto mode = m_options.getAppendTrace() ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc;
    m_output.open(m_outputPath, mode);
    return m_output.is_open() ? 0 : 2;
}

void importWSP::closeOutput()
{
    if (m_output.is_open()) m_output.close();
}

void importWSP::rewind()
{
    // Reading to the end leaves the fail state set, and a seek on a failed stream does nothing, so
    // the state is cleared first.
    m_input.clear();
    m_input.seekg(0);
    m_linesRead = 0;
}

// Counts the line only once it has been read, so m_linesRead is the number, from 1, of the line in
// hand; its index from 0 is one less. The file is opened in binary, so the carriage return of a
// "\r\n" line end is removed here.
bool importWSP::readLine(std::string& line)
{
    if (!std::getline(m_input, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++m_linesRead;
    return true;
}

// Stores the value members at the current cross-section and profile. Station and invert belong to
// the cross-section but are set again with each of its lines. The first setter that fails ends the
// chain, and the import goes on with the next line. The line number is passed in because
// readRiverTable stores after the whole file is read, when m_linesRead stands at the last line.
void importWSP::storeValues(Wsp& set, int lineNumber)
{
    int rc = set.setStation(m_currentXsection, m_station);
    if (rc == 0) rc = set.setInvert(m_currentXsection, m_invert);
    if (rc == 0) rc = set.setStageAndDischarge(m_currentXsection, m_currentProfile, m_stage, m_discharge);
    if (rc != 0)
        write("line " + std::to_string(lineNumber) + ": the values of cross-section " +
              std::to_string(m_currentXsection + 1) + " could not be stored (" + std::string(statusCodeText(rc)) +
              "); the line is ignored.");
}

// Without an open log the text is dropped silently, so callers need no test of their own. The
// flush puts each message in the file before the next step runs.
void importWSP::write(std::string_view text)
{
    if (m_output.is_open()) {
        m_output << text << '\n';
        m_output.flush();
    }
}

// Reads at most the first 29 characters. Text left over after the number is logged but does not
// stop the import: the value read so far is returned. The warning names m_linesRead, so this must
// be called while the field's line is still the last one read.
double importWSP::toNumber(std::string_view text)
{
    const std::string_view field = text.substr(0, 29);
    const numconv::Reading reading = numconv::readDouble(field);
    if (!reading.rest.empty()) write("line " + std::to_string(m_linesRead) + ": " + numberFieldWarning(field, reading));
    return reading.value;
}

void importWSP::logLine(int number, std::string_view line)
{
    write("line " + std::to_string(number) + "->" + std::string(line));
}

// Finds the layout, the variable names and the header length from at most kScanLines lines.
// Returns the number of names, or kStatusTabroError when a SECNO header has no title before or
// after it within the lines scanned. As both come back as a plain int, the caller tests m_layout
// along with the result.
int importWSP::getVariableNames()
{
    m_names.clear();
    m_riverProfiles = 0;
    m_riverStationPos = m_riverPos = m_reachPos = -1;
    m_riverTabs = false;
    m_riverHeader.clear();
    m_headerLines = 0;
    m_headerLine = -1;
    m_titleLine = -1;
    m_frequencyLine = -1;
    m_layout = kNotRecognised;
    int result = 0;
    rewind();
    if (m_traceLevel != 0) write("\nEntering importWSP::getVariableNames");

    std::string line;
    int index = 0; // line index from 0
    for (; index < kScanLines && readLine(line); ++index) {
        if (m_traceLevel != 0) logLine(index + 1, line);
        const std::string up = upperCased(line);
        if (line.find("T A B R O") != std::string::npos) {
            m_titleLine = index;
        } else if (line.find("SECNO") != std::string::npos) {
            // A later SECNO line replaces the names of an earlier one. Their order matters:
            // parseDataLine pairs the tokens of a data line with them by position.
            m_names.clear();
            for (const TextToken& token : m_textUtil->splitTokens(line, 0, static_cast<int>(line.size()) - 1))
                m_names.push_back(line.substr(static_cast<std::size_t>(token.first),
                                              static_cast<std::size_t>(token.length)));
            m_headerLine = index;
            m_headerLines = index + 1;
        } else if (m_headerLine >= 0 && index == m_headerLine + 1 && m_layout != kRiverTable) {
            // Only the line directly below the SECNO header may give the frequencies. Counting it
            // as a header line keeps the data readers from taking it for a cross-section.
            if (up.find("FREQ") != std::string::npos) {
                m_frequencyLine = index;
                m_headerLines = index + 1;
            }
        } else if (line.find("KOV-TUL") != std::string::npos) {
            m_layout = kRiverTable;
        } else if (m_layout != kRiverTable) {
            // Until a KOV-TUL line has been met, only the keyword test is made here. A "River
            // Sta." title or a profile count above that line is therefore passed over.
            if (up.find("WSP_NAME") != std::string::npos) m_layout = kKeywordRecords;
        } else if (line.find("# ") != std::string::npos && m_headerLine < 0) {
            // "# Profiles          =" and the count from the 22nd character.
            if (up.size() >= 21 && up.compare(0, 21, "# PROFILES          =") == 0)
                m_riverProfiles = std::max(0, std::atoi(line.c_str() + 21));
        } else if (line.find("River Sta.") != std::string::npos) {
            // The order is fixed as station, discharge, invert, stage; readRiverTable relies on it
            // for its column numbers and row values.
            m_names = {"River Sta.", "Q Total", "Min Ch El", "W.S. Elev"};
            result = 4;
            m_headerLine = index;
            // The line below the titles is counted as a header line too, so rows are read from the
            // second line after the titles.
            m_headerLines = index + 2;
            m_riverHeader = line;
            m_riverTabs = line.find('\t') != std::string::npos;
            m_riverStationPos = static_cast<int>(line.find("River Sta."));
            // The station's title itself begins with "River", so that occurrence is skipped in the
            // search for a separate river column.
            for (std::size_t at = line.find("River"); at != std::string::npos; at = line.find("River", at + 1))
                if (static_cast<int>(at) != m_riverStationPos) {
                    m_riverPos = static_cast<int>(at);
                    break;
                }
            const auto reach = line.find("Reach");
            m_reachPos = reach == std::string::npos ? -1 : static_cast<int>(reach);
        } else if (up.find("WSP_NAME") != std::string::npos) {
            m_layout = kKeywordRecords;
        }

        // Lines read since the header, 0 on the header itself. A summary printout is settled only
        // at 2, after the line that may hold the frequencies has been looked at.
        const int after = m_headerLine >= 0 ? index - m_headerLine : 0;
        if (m_titleLine >= 0 && m_headerLine >= 0 && after > 1 && m_layout != kRiverTable) {
            m_layout = kSummaryPrintout;
            // A break skips the loop's own increment. Adding it here makes index the number of
            // lines read however the loop ends, which the tests below depend on.
            ++index;
            break;
        }
        if ((m_layout == kRiverTable && m_headerLine >= 0 && after > 3) || m_layout == kKeywordRecords) {
            ++index;
            break;
        }
    }

    if (m_traceLevel != 0) {
        if (index == 0) write("\nError, failure to open or sucessfully read Water Surface Profile file: " + m_inputPath);
        if (m_layout == kNotRecognised) {
            write("\nError, Format of Water Surface Profile import file not recognized.");
            write("        It must be either a KOV-2 TABRO file or a KOV-TUL ZEB file.");
        }
        if (m_layout == kRiverTable && m_names.empty())
            write("\nError, KOV-TUL Output must contain valid variable names and must include River Sta.");
        write("\nLeaving importWSP::getVariableNames");
    }

    // With the header at index 4 and lines read up to index 6, index is 7 and 7 - 1 - 4 = 2, so
    // the missing title is an error. With a single line after the header the result is 1, and the
    // file goes on as one of unrecognised layout.
    if (m_layout == kNotRecognised && m_titleLine < 0 && m_headerLine >= 0 && index - 1 - m_headerLine > 1)
        return kStatusTabroError;
    if (m_layout == kRiverTable) return result;
    return static_cast<int>(m_names.size());
}

// Counts the entries of the frequency line, or takes the number of standard probabilities when
// there is none. Needs getVariableNames to have run, and leaves the stream wherever it stopped, so
// the next reader must rewind.
int importWSP::getNumProfiles()
{
    if (m_traceLevel != 0) write("\nEntering importWSP::getNumProfiles");
    if (m_frequencyLine >= 0) {
        rewind();
        std::string line;
        bool found = false;
        while (readLine(line)) {
            if (m_linesRead - 1 == m_frequencyLine) {
                found = true;
                break;
            }
            if (m_traceLevel != 0) logLine(m_linesRead, line);
        }
        if (!found) {
            if (m_traceLevel != 0) {
                write("\nError, failure to find the profile frequencies.");
                write("\nLeaving importWSP::getNumProfiles");
            }
            return 0;
        }
        std::size_t from = std::string::npos;
        // The longer words come before their own beginnings: were "FREQ" tried first on a
        // "FREQUENCIES" line, the remaining "UENCIES" would be taken for an entry and add a
        // profile.
        for (const char* word : {"FREQUENCIES", "frequencies", "FREQ", "freq"}) {
            const auto at = line.find(word);
            if (at != std::string::npos) {
                from = at + std::string_view(word).size();
                break;
            }
        }
        if (from == std::string::npos) from = 1;
        m_numProfiles = from < line.size() ? static_cast<int>(
                                                 m_textUtil->splitTokens(line, static_cast<int>(from),
                                                                         static_cast<int>(line.size()) - 1)
                                                     .size())
                                           : 0;
    } else {
        WspProbabilities standard;
        m_numProfiles = standard.setStandardProbabilities();
    }
    if (m_traceLevel != 0) {
        write("\nNumber of Water Surface Profiles is " + std::to_string(m_numProfiles));
        write("\nLeaving importWSP::getNumProfiles");
    }
    return m_numProfiles;
}

// Counts the runs of non-blank lines after the header. Two lines, a blank one and three more make
// 2 cross-sections; several blank lines in a row part them no further. readSummaryData groups the
// lines in the same way, so the two must stay in step.
int importWSP::getNumXsections()
{
    if (m_traceLevel != 0) write("\nEntering importWSP::getNumXsections");
    rewind();
    std::string line;
    for (int i = 0; i < m_headerLines && readLine(line); ++i)
        if (m_traceLevel != 0) logLine(m_linesRead, line);
    int count = 0;
    bool inGroup = false;
    while (readLine(line)) {
        if (isBlankLine(line)) {
            inGroup = false;
            continue;
        }
        if (m_traceLevel > 50) logLine(m_linesRead, line);
        if (!inGroup) ++count;
        inGroup = true;
    }
    m_numXsections = count;
    if (m_traceLevel != 0) {
        write("\nNumber of Cross-Sections is " + std::to_string(count));
        write("\nLeaving importWSP::getNumXsections");
    }
    return count;
}

// Pairs the tokens from the third character on with the header names by position; surplus tokens
// or names are left out. A variable the line does not give keeps the value of the line before.
void importWSP::parseDataLine(std::string_view line)
{
    if (line.size() < 3) return;
    const std::vector<TextToken> tokens = m_textUtil->splitTokens(line, 2, static_cast<int>(line.size()) - 1);
    const std::size_t count = std::min(tokens.size(), m_names.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view token =
            line.substr(static_cast<std::size_t>(tokens[i].first), static_cast<std::size_t>(tokens[i].length));
        const std::string& name = m_names[i];
        if (name == "SECNO") {
            // The station is taken from the first line of a group only, so the first field of the
            // lines below cannot alter it.
            if (m_firstLineOfGroup) m_station = toNumber(token);
        } else if (name == "CWSEL") {
            m_stage = toNumber(token);
        } else if (name == "Q") {
            m_discharge = toNumber(token);
        } else if (name == "ELMIN") {
            m_invert = toNumber(token);
        }
    }
}

int importWSP::importFile(Wsp& set, std::string_view planName, std::string_view yearName, std::string_view streamName)
{
    // The count for a file without a frequency line, and the only one a file of unrecognised
    // layout gets, since readSummaryData calls getNumProfiles for a summary printout alone.
    m_numProfiles = WspProbabilities().setStandardProbabilities();
    m_traceLevel = m_options.getTraceLevel();
    // Nothing a line has not set is taken from an earlier run or an earlier file.
    m_station = m_stage = m_discharge = m_invert = kUnset;

    if (openInput() != 0) return failWith(kStatusFileNotOpened);
    if (openOutput() != 0) {
        closeInput();
        return failWith(kStatusFileNotOpened);
    }

    if (m_traceLevel > 0) {
        write(std::string(80, '=') + "\nEconomics Imported from Text file.");
        m_output << "File: " << m_inputPath << " opened on " << dateLine() << '\n';
        write("Import File:   \t" + m_inputPath);
        write("Output File:   \t" + m_outputPath);
        write("");
        const Study* study = getStudy();
        const StudyParameters* parameters = study ? study->mp_studyParameters.get() : nullptr;
        write("Study:        \t" + (parameters ? parameters->getStudyName() : std::string()));
        write("Description:  \t" + (parameters ? parameters->getStudyDescription() : std::string()));
        write("Pathname:     \t" + m_studyFolder);
        write("");
    }

    const int names = getVariableNames();
    // Only a header without its title ends the import here. Any other unrecognised file goes on to
    // readSummaryData.
    if (m_layout == kNotRecognised && names == kStatusTabroError) {
        write("\nError, the file holds a SECNO header line but not the title T A B R O: nothing is imported.");
        closeInput();
        closeOutput();
        return failWith(kStatusTabroError);
    }
    if (m_layout == kKeywordRecords) {
        const int rc = readKeywordFile(set, planName, yearName, streamName);
        closeInput();
        closeOutput();
        return rc;
    }

    const int rc = m_layout == kRiverTable ? readRiverTable(set) : readSummaryData(set);
    if (rc == 0) set.setNotes(m_inputPath);
    if (rc == 0 && m_traceLevel > 0 && m_output.is_open()) set.print(m_output);
    closeInput();
    closeOutput();
    return rc;
}

int importWSP::readSummaryData(Wsp& set)
{
    // Must come before the allocation and before the rewind below, as it moves through the file
    // and may change the number of profiles.
    if (m_layout == kSummaryPrintout) getNumProfiles();
    // A file whose layout is not recognised is read as data after its header lines; without a
    // header line its first line is passed over.
    if (m_layout == kNotRecognised && m_headerLines < 1) m_headerLines = 1;
    getNumXsections();
    if (m_numXsections < 1 || m_numProfiles < 1) {
        write("\nError, the file holds no cross-section or no profile: nothing is imported.");
        return failWith(kStatusBadProfile);
    }

    // Discharges are read with the stages: a data type of the set's own.
    static_cast<void>(set.setDataType(1));
    if (const int rc = set.allocate(1, m_numXsections, m_numProfiles)) return rc;
    set.setNumSections(m_numXsections);
    set.setNumProfiles(m_numProfiles);

    rewind();
    std::string line;
    for (int i = 0; i < m_headerLines && readLine(line); ++i)
        if (m_traceLevel > 5) logLine(m_linesRead, line);

    // Both start at -1 because they are raised before use: the first data line becomes
    // cross-section 0, profile 0.
    m_currentXsection = -1;
    m_currentProfile = -1;
    bool inGroup = false;
    while (readLine(line)) {
        if (m_traceLevel > 5) logLine(m_linesRead, line);
        if (isBlankLine(line)) {
            inGroup = false;
            continue;
        }
        m_firstLineOfGroup = !inGroup;
        if (!inGroup) {
            ++m_currentXsection;
            m_currentProfile = -1;
            inGroup = true;
        }
        ++m_currentProfile;
        if (m_currentProfile >= m_numProfiles) {
            // More lines than profiles would grow the set past its probabilities.
            write("line " + std::to_string(m_linesRead) + ": cross-section " + std::to_string(m_currentXsection + 1) +
                  " has more lines than the " + std::to_string(m_numProfiles) + " profiles; the line is ignored.");
            continue;
        }
        parseDataLine(line);
        storeValues(set, m_linesRead);
    }
    return 0;
}

// The header decides between tabs and blanks, and titles and rows are split by the same rule, so a
// column number found in the titles fits the rows.
std::vector<std::string> importWSP::riverColumns(std::string_view line) const
{
    std::vector<std::string> columns;
    if (m_riverTabs) {
        // Every tab ends a column, even an empty one: "A", two tabs and "B" give "A", "" and "B".
        // Later columns keep their places and the caller can see that a value is missing.
        std::size_t start = 0;
        while (true) {
            const auto tab = line.find('\t', start);
            columns.push_back(trimmed(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start)));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        return columns;
    }
    // Columns aligned with blanks: a column title may hold single blanks, so two or more
    // blanks separate columns.
    std::size_t at = line.find_first_not_of(' ');
    while (at != std::string_view::npos) {
        std::size_t end = line.find("  ", at);
        columns.push_back(trimmed(line.substr(at, end == std::string_view::npos ? line.npos : end - at)));
        if (end == std::string_view::npos) break;
        // Blanks at the end of the line give npos here, which ends the loop without adding an
        // empty column.
        at = line.find_first_not_of(' ', end);
    }
    return columns;
}

int importWSP::readRiverTable(Wsp& set)
{
    if (m_names.empty()) {
        write("\nError, KOV-TUL Output must contain valid variable names and must include River Sta.");
        return failWith(kStatusBadProfile);
    }
    // The column of each variable in the header line.
    const std::vector<std::string> titles = riverColumns(m_riverHeader);
    // Indexed like m_names. Titles "Reach", "River Sta.", "Q Total", "Min Ch El" and "W.S. Elev"
    // give 1, 2, 3, 4. A title must match exactly, and the first match is used.
    int column[4] = {-1, -1, -1, -1};
    for (int v = 0; v < 4; ++v)
        for (std::size_t c = 0; c < titles.size(); ++c)
            if (titles[c] == m_names[static_cast<std::size_t>(v)]) {
                column[v] = static_cast<int>(c);
                break;
            }
    for (int v = 0; v < 4; ++v)
        if (column[v] < 0) {
            write("\nError, the KOV-TUL table has no column " + m_names[static_cast<std::size_t>(v)] + ".");
            return failWith(kStatusBadProfile);
        }

    // The rows: (station, discharge, invert, stage) per line, in file order.
    struct Row {
        int line;
        double value[4];
    };
    // The rows are collected before anything is stored, because the numbers of stations and
    // profiles come from them and the set is allocated with both.
    std::vector<Row> rows;
    rewind();
    std::string line;
    for (int i = 0; i < m_headerLines && readLine(line); ++i)
        if (m_traceLevel > 5) logLine(m_linesRead, line);
    while (readLine(line)) {
        if (m_traceLevel > 5) logLine(m_linesRead, line);
        if (isBlankLine(line)) continue;
        const std::vector<std::string> fields = riverColumns(line);
        Row row{m_linesRead, {kUnset, kUnset, kUnset, kUnset}};
        bool complete = true;
        for (int v = 0; v < 4; ++v) {
            const auto c = static_cast<std::size_t>(column[v]);
            // A short row or an empty field drops the whole row before it is counted, so it takes
            // up no profile.
            if (c >= fields.size() || fields[c].empty()) {
                complete = false;
                break;
            }
            row.value[v] = toNumber(fields[c]);
        }
        if (!complete) {
            write("line " + std::to_string(m_linesRead) + ": a value is missing; the line is ignored.");
            continue;
        }
        rows.push_back(row);
    }

    // Successive lines of one station are its profiles.
    int profiles = m_riverProfiles;
    // A count given in the file comes first. Otherwise the opening run of equal stations sets it:
    // stations 5, 5, 5, 4, 4, 4 give 3 profiles and, below, 2 cross-sections.
    if (profiles < 1) {
        profiles = 0;
        for (const Row& row : rows) {
            if (row.value[0] != rows.front().value[0]) break;
            ++profiles;
        }
    }
    // A cross-section starts wherever the station differs from that of the row before, so a
    // station that returns after another one counts again. The storing loop below uses the same
    // test and thus stays within the allocated number.
    int sections = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i].value[0] != rows[i - 1].value[0]) ++sections;
    m_numProfiles = profiles;
    m_numXsections = sections;
    if (sections < 1 || profiles < 1) {
        write("\nError, the file holds no cross-section or no profile: nothing is imported.");
        return failWith(kStatusBadProfile);
    }

    // Discharges are read with the stages: a data type of the set's own.
    static_cast<void>(set.setDataType(1));
    if (const int rc = set.allocate(1, sections, profiles)) return rc;
    set.setNumSections(sections);
    set.setNumProfiles(profiles);
    m_currentXsection = -1;
    m_currentProfile = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (i == 0 || row.value[0] != rows[i - 1].value[0]) {
            ++m_currentXsection;
            m_currentProfile = -1;
        }
        ++m_currentProfile;
        if (m_currentProfile >= profiles) {
            write("line " + std::to_string(row.line) + ": station " + numconv::fixed(row.value[0], 6) +
                  " has more lines than the " + std::to_string(profiles) + " profiles; the line is ignored.");
            continue;
        }
        m_station = row.value[0];
        m_discharge = row.value[1];
        m_invert = row.value[2];
        m_stage = row.value[3];
        storeValues(set, row.line);
    }
    // The table lists stations from upstream down; the set keeps them ascending.
    if (set.sortByStation()) write("\nWater Surface Profiles Sorted by ascending station.");
    return 0;
}

int importWSP::readKeywordFile(Wsp& set, std::string_view planName, std::string_view yearName,
                               std::string_view streamName)
{
    // The sets go into the study first and are read back through its assignments, so this layout
    // cannot be imported without an open study.
    Study* study = getStudy();
    WspAssignManager* profiles = study ? study->mp_theWspAssignedManager.get() : nullptr;
    if (!profiles) return failWith(kStatusNoStudyOpen);

    // Sets stored by this run carry a date from its start on; an older set at the plan, year and
    // stream is not what the file held.
    const std::string runStart = getCurrentDate();
    // The keyword import writes its own log into the output file.
    closeInput();
    closeOutput();
    int rc = 0;
    int stored = 0;
    {
        // The block ends the importer's life before the log is opened again below; the stored
        // count is therefore copied out first.
        AsciiImport keywordImport;
        if (!m_inputPath.empty()) rc = keywordImport.setInputFile(m_inputPath);
        if (rc == 0 && !m_outputPath.empty()) rc = keywordImport.setLogFile(m_outputPath);
        if (rc == 0) rc = keywordImport.run();
        stored = keywordImport.getStoredCount(AsciiImport::kCountProfileSets);
    }
    // Opened for appending whatever the options say: openOutput could truncate the file and lose
    // the log the keyword import has just written.
    m_output.open(m_outputPath, std::ios::out | std::ios::app);

    const std::string where = "plan " + std::string(planName) + ", year " + std::string(yearName) + ", stream " +
                              std::string(streamName);
    if (rc != 0) {
        write("\nError, the keyword import of the profile file failed with code " + std::to_string(rc) + ".");
        // Codes 1 and 2 are reported as a file that could not be opened; any other code is passed
        // on unchanged.
        return failWith(rc == 1 || rc == 2 ? kStatusFileNotOpened : rc);
    }
    if (stored < 1) {
        write("\nError, the profile file stored no water surface profile set.");
        return failWith(kStatusNotFound);
    }
    // The lookup fills a copy, so the caller's set is untouched unless every check below is
    // passed.
    Wsp imported(set);
    rc = profiles->readAssignedByNames(imported, planName, yearName, streamName, "", "");
    if (rc != 0) {
        write("\nError, no water surface profile set of the file is assigned to " + where + ".");
        return failWith(rc);
    }
    // The dates are compared as text, which relies on a form whose text order is the order in
    // time. A date equal to the start counts as stored by this run.
    if (imported.getDate() < runStart) {
        write("\nError, the profile file stored no water surface profile set for " + where + ".");
        return failWith(kStatusNotFound);
    }
    set = imported;
    return 0;
}
