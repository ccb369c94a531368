/*
 * Holds the state that one import or export run works with and hands out its paths, streams and
 * keyword lookups. The constructor depends on order: the study folder comes first because
 * composePath joins the default names to it, and the options come before the trace level and the
 * separator read from them. The three open functions reuse a stream that is already open and
 * record a failure in the shared m_openError, which openFailureReason turns into words. Keyword
 * texts sit in one static table, while the columns at which they stood are kept per object in
 * vectors sized from that table.
 */
#include "AsciiImportExport.h"

#include "OwnFile.h"
#include "Study.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

// The keywords of each record kind, in the order the export writes them.
const std::vector<std::vector<std::string>>& keywordTable()
{
    // The row index is the RecordKind value, so the rows must keep the order of that enum. The
    // positions within a row are used as plain numbers by the import: field(kFrequencyFunction, 5)
    // reads "Yrs" and field(kLevee, 5) reads "ElTop". A keyword inserted in the middle of a row
    // would shift those reads without an error.
    static const std::vector<std::vector<std::string>> table = {
        {"Plan_Name", "Plan_Desc"},
        {"Year_Name"},
        {"Strm_Nme", "Strm_Desc"},
        {"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"},
        {"Cat_Name", "Cat_Description", "Cost_Factor"},
        {"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"},
        {"Mod_Name", "Mod_Desc"},
        {"Struc_Name", "Struc_Desc", "Date", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Bank", "Year",
         "Struc_Val", "Cont_Val", "Other_Val", "Car_Val", "Use_FF", "1F_Stage", "Grnd_Stage", "Found_Ht",
         "Begin_Damg", "Auto_Diff", "Street", "City", "State", "Zip", "North", "East", "Zone", "Num_Struct",
         "Notes", "Mod_Name", "SID_Rch", "ImageFName", "NUM_CARS", "PARCEL_NUM"},
        {"WSP_Name", "Description", "Plan", "Year", "Stream", "Type", "Notes"},
        {"WSP_Probability"},
        {"WSP_Station", "Invert", "Q", "Stage"},
        {"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "UncertType", "ProbMatHi",
         "Desc"},
        {"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType", "stageBase", "baseSd", "baseSdl", "baseLo",
         "baseHi", "Desc"},
        {"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop", "Desc"},
        {"SM_PLAN", "SM_YEAR", "SM_MODULE"},
        {"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"},
    };
    return table;
}

const std::string& emptyText()
{
    // getKeyword and getBankWord return references, so the empty result needs an object that
    // outlives the call.
    static const std::string empty;
    return empty;
}

} // namespace

AsciiImportExport::AsciiImportExport()
{
    if (Study* study = getStudy()) m_studyFolder = study->getDirectory();
    // The folder is cut to 511 characters before composePath uses it for the default paths below.
    if (m_studyFolder.size() > static_cast<std::size_t>(kFolderWidth)) m_studyFolder.resize(kFolderWidth);
    mp_options = std::make_unique<ImportExportOptions>();
    m_traceLevel = mp_options->getTraceLevel();
    readSeparator();
    m_inputPath = composePath(kDefaultInputFile);
    m_outputPath = composePath(kDefaultOutputFile);
    m_logPath = composePath(kDefaultLogFile);
    // One zero per keyword of the kind. The column accessors check an index against
    // getKeywordCount and then index these vectors directly, so the sizes must match the table.
    for (int kind = 0; kind < kRecordKindCount; ++kind)
        m_keywordColumns[static_cast<std::size_t>(kind)].assign(static_cast<std::size_t>(getKeywordCount(kind)), 0);
    // An empty text is always taken.
    static_cast<void>(m_workCategory.setName(""));
    static_cast<void>(m_workCategory.setDescription(""));
    static_cast<void>(m_workWsp.setName(""));
    static_cast<void>(m_workWsp.setDescription(""));
    resetWorkStructure(1);
    clearCurrentNames();
}

AsciiImportExport::~AsciiImportExport()
{
    closeLog();
    closeOutput();
    closeInput();
}

std::string AsciiImportExport::composePath(std::string_view name) const
{
    if (name.empty()) return {};
    const std::filesystem::path given{std::string(name)};
    // With the folder "C:\study" the name "in.txt" gives "C:\study\in.txt", while "D:\in.txt" is
    // returned as it is. Without a study folder a relative name also stays as given. Blanks at the
    // end of the folder are dropped before the join.
    if (given.is_absolute() || m_studyFolder.empty()) return given.string();
    std::string folder = m_studyFolder;
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    return (std::filesystem::path(folder) / given).string();
}

int AsciiImportExport::setInputFile(std::string_view name)
{
    if (name.empty()) return 1;
    m_inputPath = composePath(name);
    return 0;
}

int AsciiImportExport::setOutputFile(std::string_view name)
{
    if (name.empty()) return 1;
    m_outputPath = composePath(name);
    return 0;
}

int AsciiImportExport::setLogFile(std::string_view name)
{
    if (name.empty()) return 1;
    m_logPath = composePath(name);
    return 0;
}

int AsciiImportExport::openInput()
{
    if (!m_input.is_open()) {
        // Cleared so that a failed open does not report the number left behind by some earlier
        // call.
        errno = 0;
        // Binary mode hands the CR of each CR LF to the reader unchanged, whatever the platform.
        m_input.open(m_inputPath, std::ios::in | std::ios::binary);
        if (!m_input.is_open()) m_openError = errno;
    }
    if (!m_input.is_open()) return kFileNotOpened;
    // A stream read to its end carries failure flags, and seekg does nothing while the fail flag
    // stands. The flags therefore go first, which lets the same open file be read a second time
    // from the start.
    m_input.clear();
    m_input.seekg(0);
    return 0;
}

int AsciiImportExport::openOutput()
{
    if (!m_export.is_open()) {
        errno = 0;
        if (!m_export.open(m_outputPath, mp_options->getAppendTrace() ? std::ios::app : std::ios::out))
            m_openError = errno;
    }
    return m_export.is_open() ? 0 : kFileNotOpened;
}

int AsciiImportExport::openLog()
{
    if (!m_log.is_open()) {
        errno = 0;
        if (!m_log.open(m_logPath, mp_options->getAppendTrace() ? std::ios::app : std::ios::out | std::ios::trunc))
            m_openError = errno;
    }
    return m_log.is_open() ? 0 : kLogNotOpened;
}

std::string AsciiImportExport::openFailureReason() const
{
    // A later open that succeeds does not reset m_openError, so the reason of the last failure
    // remains readable.
    return m_openError != 0 ? zebos::fileErrorText(m_openError) : std::string();
}

void AsciiImportExport::closeInput()
{
    if (m_input.is_open()) m_input.close();
}

void AsciiImportExport::closeOutput()
{
    if (m_export.is_open()) m_export.close();
}

void AsciiImportExport::closeLog()
{
    if (m_log.is_open()) m_log.close();
}

int AsciiImportExport::getKeywordCount(int kind)
{
    // This check guards the other lookups as well. A kind outside the table has a count of 0, so
    // getKeyword, getKeywordColumn and setKeywordColumn turn away whatever index comes with it
    // before they touch a vector.
    if (kind < 0 || kind >= kRecordKindCount) return 0;
    return static_cast<int>(keywordTable()[static_cast<std::size_t>(kind)].size());
}

const std::string& AsciiImportExport::getKeyword(int kind, int index)
{
    if (index < 0 || index >= getKeywordCount(kind)) return emptyText();
    return keywordTable()[static_cast<std::size_t>(kind)][static_cast<std::size_t>(index)];
}

int AsciiImportExport::getKeywordLength(int kind, int index)
{
    return static_cast<int>(getKeyword(kind, index).size());
}

int AsciiImportExport::findKindByFirstKeyword(std::string_view text)
{
    // Only the first keyword identifies a kind. "Cat_Name" also stands in the occupancy type and
    // structure rows, but it opens the category row alone and so gives kCategory.
    for (int kind = 0; kind < kRecordKindCount; ++kind)
        if (sameIgnoringCase(text, getKeyword(kind, 0))) return kind;
    return -1;
}

int AsciiImportExport::findKeyword(int kind, std::string_view text)
{
    for (int index = 0; index < getKeywordCount(kind); ++index)
        if (sameIgnoringCase(text, getKeyword(kind, index))) return index;
    return -1;
}

int AsciiImportExport::getKeywordColumn(int kind, int index) const
{
    if (index < 0 || index >= getKeywordCount(kind)) return 0;
    return m_keywordColumns[static_cast<std::size_t>(kind)][static_cast<std::size_t>(index)];
}

void AsciiImportExport::setKeywordColumn(int kind, int index, int column)
{
    if (index < 0 || index >= getKeywordCount(kind)) return;
    m_keywordColumns[static_cast<std::size_t>(kind)][static_cast<std::size_t>(index)] = column;
}

void AsciiImportExport::clearKeywordColumns(int kind)
{
    if (kind < 0 || kind >= kRecordKindCount) return;
    std::fill(m_keywordColumns[static_cast<std::size_t>(kind)].begin(),
              m_keywordColumns[static_cast<std::size_t>(kind)].end(), 0);
}

const std::string& AsciiImportExport::getBankWord(int bank)
{
    static const std::string words[3] = {"Left", "Right", "Both"};
    if (bank < 0 || bank > 2) return emptyText();
    return words[bank];
}

std::string AsciiImportExport::separatorWord() const
{
    return m_separator == '\t' ? "tab" : m_separator == ' ' ? "blank" : std::string(1, m_separator);
}

void AsciiImportExport::readSeparator()
{
    int fixedWidth = 0;
    char separator = '\t';
    // The locals hold 0 and a tab before the call; the members are replaced together after it.
    mp_options->readSeparator(fixedWidth, separator);
    m_fixedWidth = fixedWidth;
    m_separator = separator;
}

void AsciiImportExport::resetWorkStructure(int full)
{
    Structure& s = m_workStructure;
    // A new structure starts from the defaults of a new object, so that nothing of the structure
    // read before it (description, date, number of cars, automatic flags) carries over.
    if (full) s = Structure();
    // The defaults of a new structure (empty texts, no station, the default year) are always taken.
    static_cast<void>(s.setName(""));
    s.setId(-1);
    s.numberOfStructures = 1;
    s.setMetaData("");
    static_cast<void>(s.setImageFileName(""));
    // Without the full flag the reset ends here: category, stream, station, values, elevations,
    // address and module keep what the previous structure left in them.
    if (!full) return;
    s.setCategoryIdRaw(-1);
    s.setStreamIdRaw(-1);
    s.setOccupancyTypeIdRaw(-1);
    static_cast<void>(s.setStation(Structure::kUnset));
    s.setBankRaw(0);
    static_cast<void>(s.setYearInPlace(Structure::kDefaultYear));
    for (int kind = 0; kind < Structure::kValueCount; ++kind) s.setValueRaw(kind, Structure::kUnset);
    s.setFirstFloorFlag(0);
    for (int index = 0; index < Structure::kElevationCount; ++index) s.setElevationRaw(index, Structure::kUnset);
    static_cast<void>(s.setStreet(""));
    static_cast<void>(s.setCity(""));
    s.setState("");
    static_cast<void>(s.setZipCode(""));
    s.northing = Structure::kUnset;
    s.easting = Structure::kUnset;
    s.zone = Structure::kUnset;
    int moduleId = -1;
    // Without an open study or its module manager the id stays -1, so the work structure then
    // names no module.
    if (Study* study = getStudy(); study && study->mp_structureModuleAssignedManager) {
        StructureModuleAssignManager& modules = *study->mp_structureModuleAssignedManager;
        // The table's own order, which it has.
        if (StructureModuleData* data = modules.getModuleData()) static_cast<void>(data->setOrder(DbfFileZbDataManager::kOrderId));
        moduleId = modules.getBaseModuleId();
    }
    s.setModuleIdRaw(moduleId);
    s.setUserReachIdRaw(-1);
    s.setParcelNumber("");
}

// The function headers call this before they read their own names. A name whose column is absent
// from the key record is then empty instead of carried over from the record before.
void AsciiImportExport::clearCurrentNames()
{
    m_currentPlan.clear();
    m_currentYear.clear();
    m_currentStream.clear();
    m_currentReach.clear();
    m_currentCategory.clear();
    m_currentModule.clear();
}
