#include "SidImport.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "HostServices.h"
#include "NextSteps.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "StructureTypeRule.h"
#include "Study.h"
#include "StudyLinks.h"
#include "StudyParameters.h"
#include "DamagedFiles.h"
#include "NumberFields.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr double kUnset = -901.0;
constexpr double kStationShift = 0.0001;

// The text of columns first to last (counted from 1) without the blanks and tabs at its ends;
// columns beyond the line are blank.
std::string columns(const std::string& line, int first, int last)
{
    const auto from = static_cast<std::size_t>(first - 1);
    if (from >= line.size()) return {};
    const std::string part = line.substr(from, static_cast<std::size_t>(last - first + 1));
    const auto begin = part.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const auto end = part.find_last_not_of(' ');
    return part.substr(begin, end - begin + 1);
}

bool present(const std::string& line, int first, int last) { return !columns(line, first, last).empty(); }


std::string dateLine()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    if (asctime_r(&local, text) == nullptr) return "\n";
    return text;
}

// The number in the columns, read as number() reads it, without a word of what follows it: for the
// first pass, whose lines the second tells of.
double quietNumber(const std::string& line, int first, int last)
{
    return numconv::readDouble(columns(line, first, last)).value;
}

// A "DR" record's index station, and an "SO" record's station: a value this near 0 is unset.
double reachIndexStation(double value) { return std::fabs(value) < 0.0000001 ? kUnset : value; }
double structureStation(double value) { return std::fabs(value) < 0.00001 ? kUnset : value; }

// A name (a reach's on a stream, a category's) as the study looks it up: without case, trailing
// blanks dropped.
std::string nameKey(const std::string& name) { return upperCased(trimmedTrailingBlanks(name)); }

// The ten value fields of "DP", "PC" and "DD" records.
constexpr int kValueColumns[10][2] = {{3, 8},   {9, 16},  {17, 24}, {25, 32}, {33, 40},
                                      {41, 48}, {49, 56}, {57, 64}, {65, 72}, {73, 80}};

} // namespace

SidImport::SidImport()
{
    if (Study* study = getStudy()) m_studyFolder = study->getDirectory();
    setInputFile(kDefaultInputName);
    setOutputFile(kDefaultOutputName);
    noteRefused(m_table.allocate(0, 0));
    selectOrders();
}

SidImport::~SidImport()
{
    if (m_input.is_open()) m_input.close();
    if (m_output.is_open()) m_output.close();
}

std::string SidImport::resolvePath(std::string_view name) const
{
    const fs::path path{std::string(name)};
    if (path.is_absolute() || m_studyFolder.empty()) return path.string();
    return (fs::path(m_studyFolder) / path).string();
}

void SidImport::setInputFile(std::string_view name) { m_inputPath = resolvePath(name); }

void SidImport::setOutputFile(std::string_view name) { m_outputPath = resolvePath(name); }

void SidImport::selectOrders()
{
    Study* study = getStudy();
    if (!study) return;
    // The table's own order, which it has.
    if (study->mp_damageReachList) static_cast<void>(study->mp_damageReachList->setOrder(DbfFileZbDataManager::kOrderName));
    if (study->mp_damageCategoryList) static_cast<void>(study->mp_damageCategoryList->setOrder(DbfFileZbDataManager::kOrderName));
    if (study->mp_damageFunctionList) static_cast<void>(study->mp_damageFunctionList->setOrder(DbfFileZbDataManager::kOrderId));
    // The table's own order, which it has.
    if (study->mp_structureList) static_cast<void>(study->mp_structureList->selectSortOrder(1));
    if (study->mp_structureModuleAssignedManager && study->mp_structureModuleAssignedManager->getModuleData())
        // The table's own order, which it has.
        static_cast<void>(study->mp_structureModuleAssignedManager->getModuleData()->setOrder(DbfFileZbDataManager::kOrderName));
}

void SidImport::write(std::string_view text)
{
    // After its first failed write the file holds what came before it, and no line after a gap.
    if (m_output.is_open() && !m_output.failed()) {
        m_output << text << '\n';
        m_output.flush();
    }
}

double SidImport::number(const std::string& line, int first, int last)
{
    // Read as the C locale reads it, whatever locale the program runs under.
    const std::string text = columns(line, first, last);
    const numconv::Reading reading = numconv::readDouble(text);
    if (!reading.rest.empty())
        write("Warning, line " + std::to_string(m_lineNumber) + ": " + numberFieldWarning(text, reading));
    return reading.value;
}

int SidImport::integer(const std::string& line, int first, int last)
{
    const std::string text = columns(line, first, last);
    const numconv::IntegerReading reading = numconv::readInteger(text);
    const int value = numconv::toInt(reading);
    if (!reading.rest.empty())
        write("Warning, line " + std::to_string(m_lineNumber) + ": " + wholeNumberFieldWarning(text, reading, value));
    return value;
}

void SidImport::noteRefused(int code, std::string_view what)
{
    if (code != 0)
        write("Warning, line " + std::to_string(m_lineNumber) + ": " + std::string(what) + ": " +
              std::string(statusCodeText(code)) + ".");
}

void SidImport::notStored(std::string_view text)
{
    write(text);
    ++m_notStored;
    writeFilesNotWritten();
}

void SidImport::noteNotStored(int code, std::string_view what)
{
    noteRefused(code, what);
    if (code == 0) return;
    ++m_notStored;
    writeFilesNotWritten();
}

void SidImport::writeFilesNotWritten()
{
    // A file of the study that could not be written (a full disk) is the cause of the failure
    // told above and of those that follow it: told once, where it first shows.
    for (const std::string& file : m_damagedNotes.take()) write(file);
}

std::string SidImport::outputFailureText() const
{
    return systemReason(m_outputError) + " (" + m_outputPath + ")";
}

std::string SidImport::notStoredText() const
{
    return std::to_string(m_notStored) + (m_notStored == 1 ? " record was" : " records were") +
           " not stored in the data base";
}

int SidImport::import(std::string_view fileName, std::string_view streamName, std::string_view moduleName)
{
    if (!fileName.empty()) setInputFile(fileName);
    m_streamName = std::string(streamName.substr(0, 32));
    m_moduleName = std::string(moduleName.substr(0, 32));
    return run();
}

int SidImport::begin()
{
    Study* study = getStudy();
    if (!study || !study->mp_damageReachList || !study->mp_damageCategoryList || !study->mp_damageFunctionList ||
        !study->mp_structureList || !study->mp_structureModuleAssignedManager)
        return failWith(kStatusNoStudyOpen);

    m_input.open(m_inputPath);
    if (!m_input.is_open()) {
        showNotice("The structure inventory file could not be opened:\n" + m_inputPath);
        return failWith(kStatusFileNotOpened);
    }
    const auto mode = m_options.getAppendTrace() ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc;
    m_output.open(m_outputPath, mode);
    if (!m_output.is_open()) {
        m_input.close();
        showNotice("The output file of the structure inventory import could not be opened:\n" + m_outputPath);
        return failWith(kStatusFileNotOpened);
    }
    m_traceLevel = m_options.getTraceLevel();
    selectOrders();

    StructureModuleAssignManager& modules = *study->mp_structureModuleAssignedManager;
    StructureModuleData* moduleData = modules.getModuleData();
    StructureModule module;
    if (moduleData && moduleData->readByName(m_moduleName, module) != 0) {
        if (!m_moduleName.empty()) {
            module = StructureModule();
            noteRefused(module.setName(m_moduleName));
            noteRefused(module.setDescription(kModuleDescription));
            noteNotStored(moduleData->addModule(module), "the structure module could not be stored");
        } else {
            std::string baseName;
            if (modules.getModuleName(modules.getBaseModuleId(), baseName) == 0) m_moduleName = baseName;
        }
    }
    if (m_traceLevel > 0) writeHeader();
    return 0;
}

void SidImport::writeHeader()
{
    const Study* study = getStudy();
    const StudyParameters* parameters = study ? study->mp_studyParameters.get() : nullptr;
    write(std::string(80, '=') + "\nEconomics Imported from SID data file.");
    // The date line ends with its own line end.
    std::string opened = "File: " + m_inputPath + " opened on " + dateLine();
    if (!opened.empty() && opened.back() == '\n') opened.pop_back();
    write(opened);
    write("Import File:   \t" + m_inputPath);
    write("Output File:   \t" + m_outputPath);
    write("");
    write("Study:        \t" + (parameters ? parameters->getStudyName() : std::string()));
    write("Description:  \t" + (parameters ? parameters->getStudyDescription() : std::string()));
    write("Pathname:     \t" + m_studyFolder);
    write("");
}

int SidImport::run()
{
    m_stopped = false;
    m_notStored = 0;
    m_damagedNotes.start();
    m_typeIdsNotStored.clear();
    m_categoriesRefused.clear();
    m_typeRefusal.clear();
    m_typeRefusedStructure.clear();
    m_typeRefusalOwn = false;
    m_reachNotOnStream.clear();
    m_directDataLines.clear();
    m_outputError = 0;
    // What a run before this one marked, or could not mark, may have been computed again since.
    m_markedFunctions.forget();
    forgetStructurePlaces();
    m_spanLines.clear();
    m_spanSteps.clear();
    m_reachesWidened.clear();
    m_reachesNotWidened.clear();
    if (const int rc = begin()) return rc;
    DamageReachList& reaches = *getStudy()->mp_damageReachList;
    // No stream filter: nothing to refuse.
    static_cast<void>(reaches.setStreamFilter(-1));

    // Work objects start afresh for each run.
    m_structure = Structure();
    noteRefused(m_structure.setBank(0));
    m_reach = DamageReach();
    m_category = DamageCategory();
    m_structureStation = kUnset;
    m_structureLine = 0;
    m_structureReachKey.clear();
    m_reachIndexStation = kUnset;
    m_pendingCategory = m_pendingFunction = m_pendingReach = m_pendingStructure = 0;
    m_structureData = false;

    int result = scanOccupancyCodes();
    if (result == 0) {
        m_input.close();
        m_input.clear();
        m_input.open(m_inputPath);
        std::string line;
        int number = 0;
        while (m_input.is_open() && std::getline(m_input, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ++number;
            if (m_traceLevel != 0) write("line " + std::to_string(number) + "->" + line);
            m_lineNumber = number;
            secondPassLine(line);
        }
        flushPending();
    }
    if (m_input.is_open()) m_input.close();
    if (result == 0) {
        // Each record that was not stored has its failure told above.
        if (m_notStored == 0) write("\nSID data have been imported and stored in the data base!");
        else write("\nThe SID data were imported in part: " + notStoredText() + ".");
        write("\tFilename:   " + m_inputPath);
        write("\tStream:     " + m_streamName);
        if (m_notStored != 0) result = failWith(kStatusRecordIncomplete);
    } else {
        write("\nThe SID data were not imported.");
        write("\tFilename:   " + m_inputPath);
    }
    if (const std::string limit = categoryLimitStep(StepAudience::Window); !limit.empty()) write("\n" + limit);
    // A write, flush or close that failed (EIO when the system gave no reason).
    if (!m_output.close() || m_output.failed()) m_outputError = m_output.systemError() != 0 ? m_output.systemError() : EIO;
    // No stream filter: nothing to refuse.
    static_cast<void>(reaches.setStreamFilter(-1));
    // The inventory is read again by the next reach store, whoever makes it.
    forgetStructurePlaces();
    m_spanSteps.clear();
    m_directDataLines.clear();
    return result;
}

void SidImport::knowStructurePlaces()
{
    if (m_places) return;
    Study& study = *getStudy();
    const int streamId = study.mp_streamList ? study.mp_streamList->findIdByName(m_streamName) : -1;
    DamageReachList::KnownStructurePlaces known;
    if (streamId > 0) {
        known.streams.push_back(streamId);
        known.places = studyLinks().structurePlaces(known.streams);
    }
    m_placeOfStructure.clear();
    for (std::size_t i = 0; i < known.places.size(); ++i) m_placeOfStructure[known.places[i].structureId] = i;
    m_places = std::move(known);
    study.mp_damageReachList->useStructurePlaces(&*m_places);
}

void SidImport::structureStored(bool stored)
{
    if (!m_places) return;
    if (!stored) {
        forgetStructurePlaces();
        return;
    }
    // (A place on a stream the places do not keep is passed over: that stream is read from the
    // inventory.)
    const StructurePlace place = m_structure.place();
    const auto known = m_placeOfStructure.find(place.structureId);
    if (known != m_placeOfStructure.end()) {
        m_places->places[known->second] = place;
    } else {
        m_placeOfStructure[place.structureId] = m_places->places.size();
        m_places->places.push_back(place);
    }
}

void SidImport::forgetStructurePlaces()
{
    if (Study* study = getStudy(); study && study->mp_damageReachList) study->mp_damageReachList->useStructurePlaces(nullptr);
    m_places.reset();
    m_placeOfStructure.clear();
}

// ---- First pass ----------------------------------------------------------------------------

bool SidImport::appendCombination(const ImportNameRecord& record)
{
    if (m_names.getCount() >= ImportNameTable::kCapacity) {
        // A full table would replace its last combination and give two codes one occupancy type.
        write("Error, more than " + std::to_string(ImportNameTable::kCapacity) +
              " occupancy code combinations (study and file together); combination " + record.getOccupancyName() +
              " " + record.getText(0) + " " + record.getText(1) + " " + record.getText(2) +
              " cannot be kept. The import stops.");
        m_stopped = true;
        return false;
    }
    m_names.append(record);
    return true;
}

int SidImport::loadOccupancyTypes()
{
    DamageFunctionList& list = *getStudy()->mp_damageFunctionList;
    list.savePosition();
    // No category filter: nothing to refuse.
    static_cast<void>(list.setWantedCategory(-1));
    // The table's own order, which it has.
    static_cast<void>(list.setOrder(DbfFileZbDataManager::kOrderId));
    DamageFunction type;
    for (int rc = list.goFirst(); rc == 0 && !m_stopped; rc = list.goNext()) {
        if (list.readCurrentDamageFunction(type) != 0) continue;
        ImportNameRecord record;
        noteRefused(record.setId(type.getId()));
        // A combination's texts are cut to their width, never refused (the setters answer 1 and
        // a code's length).
        static_cast<void>(record.setCategoryName(type.getCategoryName()));
        static_cast<void>(record.setOccupancyName(type.getName()));
        record.setDirectDollar(type.getDirectDollar());
        // 1 for a description that holds the codes, 0 for one without (no codes): both are taken.
        static_cast<void>(record.parseMarker(type.getDescription()));
        appendCombination(record);
    }
    // The position saved above is taken back.
    static_cast<void>(list.restorePosition());
    return m_names.getCount();
}

int SidImport::scanOccupancyCodes()
{
    m_names.reset();
    m_functionCodes.clear();
    loadOccupancyTypes();
    std::string line;
    int number = 0;
    while (!m_stopped && std::getline(m_input, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        firstPassLine(line, ++number);
    }
    if (m_stopped) return failWith(kStatusInvalidRecord);
    m_input.close();
    storeOccupancyTypes();
    gatherReachSpans();
    if (m_traceLevel != 0) {
        write("Number of Occupancy Code combinations is " + std::to_string(m_names.getCount()));
        ImportNameRecord record;
        for (int i = 0; i < m_names.getCount() && !m_output.failed(); ++i) {
            m_names.setCurrentIndex(i);
            if (m_names.getCurrent(record)) record.print(m_output, i);
        }
        if (!m_output.failed()) m_output.flush();
    }
    return 0;
}

void SidImport::firstPassLine(const std::string& line, int number)
{
    // A warning of this pass names the line it reads.
    m_lineNumber = number;
    const std::string code = upperCased(line.substr(0, std::min<std::size_t>(2, line.size())));
    keepSpanLine(code, line, number);
    Study& study = *getStudy();
    if (code == "DC") {
        // The first pass stores each category at once, so the combinations can name it.
        handleCategory(line);
        storeCategory(false);
    } else if (code == "OC") {
        const int direct = integer(line, 3, 8) != 0 ? 1 : 0;
        const std::string name = columns(line, 9, 24);
        const std::string category = columns(line, 25, 32);
        const std::string codes[3] = {columns(line, 33, 40), columns(line, 41, 48), columns(line, 49, 56)};
        // A combination's texts are cut to their width, never refused.
        ImportNameRecord record;
        if (m_names.findByCodesAndName(record, name, codes)) {
            if (record.getOccupancyName() != name) {
                static_cast<void>(record.setOccupancyName(name));
                m_names.replaceCurrent(record);
            }
            if (record.getCategoryName() != category) {
                static_cast<void>(record.setCategoryName(category));
                m_names.replaceCurrent(record);
            }
        } else {
            record.clear();
            static_cast<void>(record.setOccupancyName(name));
            record.setDirectDollar(direct);
            static_cast<void>(record.setCategoryName(category));
            for (int i = 0; i < 3; ++i) static_cast<void>(record.setText(i, codes[i]));
            appendCombination(record);
        }
    } else if (code == "DF") {
        m_functionCodes.push_back({columns(line, 3, 8).substr(0, 3), integer(line, 17, 24) >= 1 ? 1 : 0});
    } else if (code == "DD") {
        if (!m_functionCodes.empty()) m_functionCodes.back().direct = 1;
    } else if (code == "SD") {
        const StructureData data = structureData(line, number);
        const std::string& category = data.category;
        DamageCategoryList& categories = *study.mp_damageCategoryList;
        if (!category.empty() && !categoryRefused(category) && categories.findIdByName(category) == -1) {
            DamageCategory added;
            noteRefused(added.setName(category));
            // An empty text is always taken.
            static_cast<void>(added.setDescription(" "));
            categoryStored(category, categories.append(added));
        }
        bool direct = false;
        for (const FunctionCode& function : m_functionCodes)
            if (function.direct &&
                (function.code == data.codes[0] || function.code == data.codes[1] || function.code == data.codes[2]))
                direct = true;
        // The second pass looks the structure's type up as this one makes it.
        if (direct) m_directDataLines.push_back(number);
        const StructureTypeStep step = structureTypeStep(m_names, typeData({}, data, direct));
        if (step.kind == StructureTypeStep::Kind::Added) {
            appendCombination(step.record);
        } else if (step.kind == StructureTypeStep::Kind::Changed) {
            m_names.setCurrentIndex(step.index);
            m_names.replaceCurrent(step.record);
        }
    }
}

void SidImport::storeOccupancyTypes()
{
    DamageFunctionList& list = *getStudy()->mp_damageFunctionList;
    // The table's own order, which it has.
    static_cast<void>(list.setOrder(DbfFileZbDataManager::kOrderId));
    ImportNameRecord record;
    for (int i = 0; i < m_names.getCount(); ++i) {
        m_names.setCurrentIndex(i);
        if (!m_names.getCurrent(record)) continue;
        if (record.getId() > 0) {
            DamageFunction stored;
            if (list.readDamageFunctionById(record.getId(), stored) != 0) continue;
            DamageFunction type = stored;
            noteRefused(type.setNameAndDirect(record.getOccupancyName(), record.getDirectDollar()));
            noteRefused(type.setCategoryByName(record.getCategoryName()));
            std::string description = type.getDescription();
            record.buildMarker(description, 65);
            noteRefused(type.setDescription(description));
            // A type the combination leaves as it is stored is not written again, and marks nothing.
            if (list.writesAlike(stored, type)) continue;
            if (const int rc = list.replaceDamageFunction(type, &m_markedFunctions)) {
                notStored("Failure to replace the occupancy type " + record.getOccupancyName() + ": " +
                          std::string(statusCodeText(rc)));
                m_typeIdsNotStored.insert(record.getId());
            }
        } else if (record.getId() < 0) {
            DamageFunction type;
            noteRefused(type.setNameAndDirect(record.getOccupancyName(), record.getDirectDollar()));
            noteRefused(type.setCategoryByName(record.getCategoryName()));
            std::string description;
            record.buildMarker(description, 65);
            noteRefused(type.setDescription(description));
            UncertainPairedData empty;
            noteRefused(empty.allocate(0, 0));
            for (int component = 0; component < 3; ++component) noteRefused(type.setComponentTable(component, empty));
            if (const int rc = list.addDamageFunction(type)) {
                notStored("Failure to add the occupancy type " + record.getOccupancyName() + ": " +
                          std::string(statusCodeText(rc)));
                continue;
            }
            noteRefused(record.setId(type.getId()));
            m_names.setCurrentIndex(i);
            m_names.replaceCurrent(record);
        }
    }
}

// ---- The reaches' spans ---------------------------------------------------------------------

void SidImport::keepSpanLine(const std::string& code, const std::string& line, int number)
{
    SpanLine kept;
    kept.line = number;
    if (code == "DR") {
        kept.kind = SpanLine::Kind::Reach;
        kept.reachKey = nameKey(columns(line, 3, 8));
        kept.station = reachIndexStation(quietNumber(line, 73, 80));
    } else if (code == "SL") {
        kept.kind = SpanLine::Kind::Structure;
        kept.reachKey = nameKey(columns(line, 3, 8));
        kept.structureName = columns(line, 9, 16);
    } else if (code == "SO") {
        kept.kind = SpanLine::Kind::Station;
        kept.station = structureStation(quietNumber(line, 65, 72));
    } else if (code == "SD") {
        kept.kind = SpanLine::Kind::Data;
        kept.data = structureData(line, number);
    } else if (code == "DC" || code == "DF") {
        kept.kind = SpanLine::Kind::GroupEnd;
    } else {
        return;
    }
    m_spanLines.push_back(std::move(kept));
}

void SidImport::gatherReachSpans()
{
    // The second pass followed as far as a structure's widening goes: a group from its "SL" record
    // to the record that stores it, its last "SO" station, and whether its "SD" record gave it an
    // occupancy type it can be stored with (the state "SD" records leave, as m_typeRefusal carries
    // it from group to group, under the name the work structure has when the record comes).
    m_spanSteps.clear();
    Structure work;
    bool pending = false;
    const SpanLine* group = nullptr;
    double station = kUnset;
    bool typeRefused = false;
    const auto store = [&] {
        if (group && !typeRefused && station != kUnset)
            m_spanSteps[group->reachKey].push_back({group->line, station, false});
        // An empty text is always taken.
        if (pending) static_cast<void>(work.setName(""));
        pending = false;
        group = nullptr;
        station = kUnset;
    };
    ImportNameRecord record;
    for (const SpanLine& line : m_spanLines) {
        switch (line.kind) {
        case SpanLine::Kind::Reach:
            store();
            if (line.station != kUnset) m_spanSteps[line.reachKey].push_back({line.line, line.station, true});
            break;
        case SpanLine::Kind::GroupEnd:
            store();
            break;
        case SpanLine::Kind::Structure:
            store();
            group = &line;
            // A name of eight columns fits.
            static_cast<void>(work.setName(line.structureName));
            pending = true;
            break;
        case SpanLine::Kind::Station:
            station = line.station;
            pending = true;
            break;
        case SpanLine::Kind::Data:
            typeRefused = findOccupancyType(work.getName(), line.data, record) != TypeFound::Stored;
            pending = true;
            break;
        }
    }
    store();
    m_spanLines.clear();
    m_spanLines.shrink_to_fit();
}

SidImport::StructureData SidImport::structureData(const std::string& line, int number)
{
    StructureData data;
    data.line = number;
    data.dataName = columns(line, 9, 16);
    data.category = columns(line, 17, 24);
    data.codes[0] = columns(line, 25, 27);
    data.codes[1] = columns(line, 33, 35);
    data.codes[2] = columns(line, 41, 43);
    return data;
}

bool SidImport::directDollarData(int line) const
{
    return std::binary_search(m_directDataLines.begin(), m_directDataLines.end(), line);
}

StructureTypeData SidImport::typeData(std::string_view structureName, const StructureData& data, bool direct)
{
    StructureTypeData typed = data;
    typed.structureName = std::string(structureName);
    typed.direct = direct;
    return typed;
}

SidImport::TypeFound SidImport::findOccupancyType(std::string_view structureName, const StructureData& data,
                                                  ImportNameRecord& record)
{
    switch (structureTypeOf(m_names, typeData(structureName, data, directDollarData(data.line)), record)) {
    case StructureTypeFound::NoDirectType: return TypeFound::NoDirectType;
    case StructureTypeFound::NotDirect: return TypeFound::NotDirect;
    case StructureTypeFound::OnlyDirect: return TypeFound::OnlyDirect;
    case StructureTypeFound::Found: break;
    }
    // The type the combination stands for is not in the study as the file gives it when its store
    // failed.
    return record.getId() < 1 || m_typeIdsNotStored.count(record.getId()) != 0 ? TypeFound::NotStored
                                                                                : TypeFound::Stored;
}

std::string SidImport::typeRefusal(TypeFound found, const ImportNameRecord& record, const StructureData& data)
{
    std::string codes;
    for (int i = 0; i < 3; ++i)
        codes += (i == 0 ? "" : i == 1 ? ", " : " and ") + (data.codes[i].empty() ? std::string("none") : data.codes[i]);
    switch (found) {
    case TypeFound::NotStored: return "its occupancy type " + record.getOccupancyName() + " could not be stored.";
    case TypeFound::NoDirectType:
        return "it is direct-dollar, and the occupancy type " + data.dataName + " its SD record names stands for other "
               "codes than its " + codes + ".";
    case TypeFound::NotDirect:
        return "it is direct-dollar, and its codes " + codes + " stand for the occupancy type " +
               record.getOccupancyName() + ", which is not direct-dollar, in place of the type " + data.dataName +
               " its SD record names.";
    case TypeFound::OnlyDirect:
        if (record.getOccupancyName().empty()) return "no occupancy type stands for its codes " + codes + ".";
        return "it is not direct-dollar, and its codes " + codes + " stand for no occupancy type but the "
               "direct-dollar type " + record.getOccupancyName() + ".";
    case TypeFound::Stored: break;
    }
    return {};
}

bool SidImport::widenToHold(DamageReach& reach, double station)
{
    if (station == kUnset) return false;
    bool changed = false;
    const double beginning = reach.getStation(DamageReach::kBeginning);
    const double ending = reach.getStation(DamageReach::kEnding);
    if (beginning != kUnset && station < beginning) {
        noteRefused(reach.setStation(DamageReach::kBeginning, station));
        changed = true;
    }
    if (ending != kUnset && station > ending) {
        noteRefused(reach.setStation(DamageReach::kEnding, station));
        changed = true;
    }
    return takeIndexStation(reach, station) || changed;
}

bool SidImport::takeIndexStation(DamageReach& reach, double station)
{
    if (station == kUnset || reach.getStation(DamageReach::kIndex) != kUnset) return false;
    noteRefused(reach.setStation(DamageReach::kIndex, station));
    noteRefused(reach.setStation(DamageReach::kBeginning, station - kStationShift));
    noteRefused(reach.setStation(DamageReach::kEnding, station + kStationShift));
    return true;
}

void SidImport::widenNamedReach(int reachId)
{
    // Told once: the structures that name it are stored into it as it stands.
    if (m_reachesNotWidened.count(reachId) != 0) return;
    const bool first = m_reachesWidened.insert(reachId).second;
    if (!first && m_structureStation == kUnset) return;
    DamageReachList& reaches = *getStudy()->mp_damageReachList;
    reaches.savePosition();
    // The table's own order, which it has.
    static_cast<void>(reaches.setOrder(DbfFileZbDataManager::kOrderName));
    DamageReach reach;
    if (reaches.readById(reachId, reach) == 0) {
        bool changed = widenToHold(reach, m_structureStation);
        // The reach the file gives before any of its structures is stored (none of them then counts
        // in another reach first, and an import that ends part way leaves it whole): the steps
        // after this structure, in the order the second pass would take them. The structures after
        // it find it holding them.
        const auto steps = m_spanSteps.find(m_structureReachKey);
        if (first && steps != m_spanSteps.end()) {
            const std::vector<SpanStep>& all = steps->second;
            auto step = std::upper_bound(all.begin(), all.end(), m_structureLine,
                                         [](int line, const SpanStep& s) { return line < s.line; });
            for (; step != all.end(); ++step)
                changed = (step->indexStation ? takeIndexStation(reach, step->station)
                                              : widenToHold(reach, step->station)) ||
                          changed;
        }
        if (changed) {
            knowStructurePlaces();
            if (reaches.replace(reach) != 0) {
                m_reachesNotWidened.insert(reachId);
                notStored(reachRecordFailure(false, reach.getName()));
            }
        }
    }
    // The position saved above is taken back.
    static_cast<void>(reaches.restorePosition());
}

// ---- Second pass ---------------------------------------------------------------------------

void SidImport::secondPassLine(const std::string& line)
{
    const std::string code = upperCased(line.substr(0, std::min<std::size_t>(2, line.size())));
    if (code == "DC") {
        flushPending();
        handleCategory(line);
    } else if (code == "DF") {
        flushPending();
        handleFunction(line);
    } else if (code == "DP") {
        handleValues(line, m_depths);
    } else if (code == "PC" || code == "DD") {
        handleValues(line, m_damages);
    } else if (code == "DR") {
        flushPending();
        handleReach(line);
    } else if (code == "DT") {
        noteRefused(m_reach.setDescription(columns(line, 3, 80).substr(0, 48)));
        m_pendingReach = 1;
    } else if (code == "SE") {
        m_pendingReach = 1;
    } else if (code == "SL") {
        flushPending();
        handleLocation(line);
    } else if (code == "SD") {
        handleStructureData(line);
    } else if (code == "SO") {
        handleStation(line);
    }
}

void SidImport::handleCategory(const std::string& line)
{
    noteRefused(m_category.setName(columns(line, 9, 16)));
    noteRefused(m_category.setDescription(columns(line, 33, 80)));
    m_pendingCategory = 1;
}

void SidImport::handleFunction(const std::string& line)
{
    m_functionCode = columns(line, 6, 8);
    // A count of any size may stand in the columns: nothing is sized by it before the points
    // themselves are read.
    m_declaredPoints = std::max(0, integer(line, 9, 16));
    m_depths.clear();
    m_damages.clear();
    m_pendingFunction = 1;
}

void SidImport::handleValues(const std::string& line, std::vector<double>& values)
{
    for (const auto& field : kValueColumns)
        if (present(line, field[0], field[1])) values.push_back(number(line, field[0], field[1]));
    m_pendingFunction = 1;
}

int SidImport::reachIdOnStream(std::string_view name)
{
    Study& study = *getStudy();
    const int streamId = study.mp_streamList ? study.mp_streamList->findIdByName(m_streamName) : -1;
    if (streamId < 0) return -1;
    return study.mp_damageReachList->findIdByNameInStream(streamId, name);
}

void SidImport::handleReach(const std::string& line)
{
    DamageReachList& reaches = *getStudy()->mp_damageReachList;
    const std::string name = columns(line, 3, 8);
    m_reachIndexStation = reachIndexStation(number(line, 73, 80));
    noteRefused(reaches.setStreamFilterByName(m_streamName));
    // Only a reach of the chosen stream is this record's reach: a reach of that name on another
    // stream is left alone.
    const int id = reachIdOnStream(name);
    if (id >= 0 && reaches.readById(id, m_reach) == 0) {
        if (takeIndexStation(m_reach, m_reachIndexStation)) {
            knowStructurePlaces();
            if (reaches.replace(m_reach) != 0) write(reachRecordFailure(false, m_reach.getName()));
        }
    } else {
        // A new reach: nothing of the reach before it (its id above all) may carry over.
        m_reach = DamageReach();
        noteRefused(m_reach.setStation(DamageReach::kBeginning, m_reachIndexStation));
        noteRefused(m_reach.setStation(DamageReach::kIndex, m_reachIndexStation));
        noteRefused(m_reach.setStation(DamageReach::kEnding, m_reachIndexStation));
        m_reach.setBank(DamageReach::kBothBanks);
    }
    noteRefused(m_reach.setStreamByName(m_streamName));
    noteRefused(m_reach.setName(name));
    m_pendingReach = 1;
}

void SidImport::handleLocation(const std::string& line)
{
    noteRefused(m_structure.setStreamByName(m_streamName));
    noteRefused(m_structure.setModuleByName(m_moduleName));
    const std::string reachName = columns(line, 3, 8);
    const int reachTaken = m_structure.setUserReachByNames(m_streamName, reachName);
    // A reach the import's stream lacks (one of another stream, or of no stream) is told once the
    // structure is stored, as it stands, with no inventory reach.
    m_reachNotOnStream = reachTaken != 0 && !reachName.empty() ? reachName : std::string();
    if (m_reachNotOnStream.empty()) noteRefused(reachTaken);
    m_structureLine = m_lineNumber;
    m_structureReachKey = nameKey(reachName);
    noteRefused(m_structure.setName(columns(line, 9, 16)));
    m_structure.northing = present(line, 17, 24) ? number(line, 17, 24) : kUnset;
    m_structure.easting = present(line, 25, 32) ? number(line, 25, 32) : kUnset;
    const bool foundation = present(line, 65, 72) && std::fabs(number(line, 65, 72)) >= 0.0000001;
    if (foundation) {
        m_structure.setFirstFloorFlag(0);
        noteRefused(m_structure.setElevation(Structure::kFirstFloor, kUnset));
        noteRefused(m_structure.setElevation(Structure::kGround, number(line, 43, 48)));
        noteRefused(m_structure.setElevation(Structure::kFoundationHeight, number(line, 65, 72)));
    } else {
        m_structure.setFirstFloorFlag(1);
        noteRefused(m_structure.setElevation(Structure::kFirstFloor, present(line, 43, 48) ? number(line, 43, 48) : kUnset));
        noteRefused(m_structure.setElevation(Structure::kGround, kUnset));
        noteRefused(m_structure.setElevation(Structure::kFoundationHeight, kUnset));
    }
    noteRefused(m_structure.setElevation(Structure::kZeroDamageDepth, present(line, 49, 56) ? number(line, 49, 56) : kUnset));
    m_structure.numberOfStructures = std::max(1, integer(line, 76, 80));
    noteRefused(m_structure.setBank(0));
    noteRefused(m_structure.setStation(kUnset));
    m_structureStation = kUnset;
    m_structureData = false;
    m_typeRefusalOwn = false;
    m_pendingStructure = 1;
}

void SidImport::handleStructureData(const std::string& line)
{
    noteRefused(m_structure.setCategoryByName(columns(line, 17, 24)));
    const StructureData data = structureData(line, m_lineNumber);
    ImportNameRecord record;
    if (const TypeFound found = findOccupancyType(m_structure.getName(), data, record); found == TypeFound::Stored) {
        m_typeRefusal.clear();
        noteRefused(m_structure.setOccupancyTypeId(record.getId()));
        noteRefused(m_structure.setOccupancyTypeByName(record.getOccupancyName()));
    } else {
        // Not stored, nor the groups after it that keep its data.
        m_typeRefusal = typeRefusal(found, record, data);
        m_typeRefusedStructure = m_structure.getName();
        m_typeRefusalOwn = true;
    }
    const double structureValue = number(line, 28, 32);
    noteRefused(m_structure.setValue(Structure::kStructureValue, present(line, 28, 32) ? structureValue : kUnset));
    const double content = number(line, 36, 40);
    noteRefused(m_structure.setValue(Structure::kContentValue, content > 0.0 ? content : structureValue * content * -0.01));
    noteRefused(m_structure.setStreet(columns(line, 49, 80)));
    m_structureData = true;
    m_pendingStructure = 1;
}

void SidImport::handleStation(const std::string& line)
{
    const double station = structureStation(number(line, 65, 72));
    noteRefused(m_structure.setStation(station));
    m_structureStation = station;
    m_pendingStructure = 1;
}

// ---- Storing the groups --------------------------------------------------------------------

void SidImport::flushPending()
{
    if (m_pendingCategory) flushCategory();
    if (m_pendingFunction) flushFunction();
    if (m_pendingReach) flushReach();
    if (m_pendingStructure) flushStructure();
}

void SidImport::flushCategory() { storeCategory(true); }

void SidImport::storeCategory(bool logged)
{
    m_pendingCategory = 0;
    if (logged) write("Flush Damage Category " + m_category.getName());
    DamageCategoryList& categories = *getStudy()->mp_damageCategoryList;
    // Told and counted where its store was refused: not tried again in the run.
    if (categoryRefused(m_category.getName())) {
        m_category = DamageCategory();
        return;
    }
    categories.savePosition();
    // The table's own order, which it has.
    static_cast<void>(categories.setOrder(DbfFileZbDataManager::kOrderName));
    DamageCategory stored;
    int rc = 0;
    if (categories.readByName(m_category.getName(), stored) == 0) {
        // The file gives no price factor: the stored one stays.
        noteRefused(stored.setDescription(m_category.getDescription()));
        rc = categories.replace(stored);
    } else {
        DamageCategory added;
        noteRefused(added.setName(m_category.getName()));
        noteRefused(added.setDescription(m_category.getDescription()));
        rc = categories.append(added);
    }
    categoryStored(m_category.getName(), rc);
    m_category = DamageCategory();
    // The position saved above is taken back.
    static_cast<void>(categories.restorePosition());
}

bool SidImport::categoryRefused(const std::string& name) const { return m_categoriesRefused.count(nameKey(name)) != 0; }

void SidImport::categoryStored(const std::string& name, int code)
{
    if (code == 0) return;
    m_categoriesRefused.insert(nameKey(name));
    noteNotStored(code, name.empty() ? std::string("the damage category without a name could not be stored")
                                     : "the damage category " + name + " could not be stored");
}

void SidImport::flushFunction()
{
    m_pendingFunction = 0;
    write("Flush Damage Function " + m_functionCode);
    const int points =
        std::min({static_cast<int>(m_depths.size()), static_cast<int>(m_damages.size()), m_declaredPoints});
    noteRefused(m_table.allocate(points, 0));
    for (int i = 0; i < points; ++i)
        noteRefused(m_table.setRow(i, m_depths[static_cast<std::size_t>(i)], m_damages[static_cast<std::size_t>(i)]));
    ImportNameRecord record;
    for (int i = 0; i < m_names.getCount(); ++i) {
        m_names.setCurrentIndex(i);
        if (!m_names.getCurrent(record)) continue;
        if (record.getText(0) == m_functionCode || record.getText(1) == m_functionCode ||
            record.getText(2) == m_functionCode)
            assignDamageFunction(record);
    }
    m_functionCode.clear();
    m_declaredPoints = 0;
    m_depths.clear();
    m_damages.clear();
}

void SidImport::assignDamageFunction(const ImportNameRecord& record)
{
    DamageFunctionList& list = *getStudy()->mp_damageFunctionList;
    list.savePosition();
    // The table's own order, which it has.
    static_cast<void>(list.setOrder(DbfFileZbDataManager::kOrderId));
    DamageFunction stored;
    if (record.getId() > 0 && list.readDamageFunctionById(record.getId(), stored) == 0) {
        DamageFunction type = stored;
        for (int component = 0; component < 3; ++component)
            if (record.getText(component) == m_functionCode) noteRefused(type.setComponentTable(component, m_table));
        // A table the type holds already is not written again, and marks nothing.
        const int rc = list.writesAlike(stored, type) ? 0 : list.replaceDamageFunction(type, &m_markedFunctions);
        if (rc != 0)
            notStored("Failure to store damage function " + m_functionCode + " in the occupancy type " + type.getName() +
                      ": " + std::string(statusCodeText(rc)));
    }
    // The position saved above is taken back.
    static_cast<void>(list.restorePosition());
}

void SidImport::flushReach()
{
    m_pendingReach = 0;
    write("Flush Damage Reach " + m_reach.getName());
    DamageReachList& reaches = *getStudy()->mp_damageReachList;
    if (reaches.setStreamFilterByName(m_streamName) != 0) {
        notStored("Failure to set filter of streams for the ReachList,  Stream: " + m_streamName);
        write("\tReach will not be flushed to database");
        // No stream filter: nothing to refuse.
        static_cast<void>(reaches.setStreamFilter(-1));
    } else {
        reaches.savePosition();
        // The table's own order, which it has.
        static_cast<void>(reaches.setOrder(DbfFileZbDataManager::kOrderName));
        const int id = reachIdOnStream(m_reach.getName());
        knowStructurePlaces();
        if (id < 0) {
            m_reach.setId(-1);
            if (reaches.append(m_reach) != 0) notStored(reachRecordFailure(true, m_reach.getName()));
        } else {
            m_reach.setId(id);
            if (reaches.replace(m_reach) != 0) notStored(reachRecordFailure(false, m_reach.getName()));
        }
        // The position saved above is taken back.
        static_cast<void>(reaches.restorePosition());
    }
    resetWorkReach();
}

std::string SidImport::reachRecordFailure(bool append, const std::string& reach) const
{
    return std::string(append ? "Failure to append the reach record " : "Failure to replace the reach record ") + reach +
           " of stream " + m_streamName + (append ? " to the database" : " in the database");
}

void SidImport::resetWorkReach()
{
    m_reach = DamageReach();
    noteRefused(m_reach.setStreamByName(m_streamName));
    m_reach.setBank(DamageReach::kBothBanks);
    noteRefused(m_reach.setStation(DamageReach::kIndex, kUnset));
    m_reachIndexStation = kUnset;
}

void SidImport::flushStructure()
{
    m_pendingStructure = 0;
    Study& study = *getStudy();
    const std::string name = m_structure.getName();
    write("Flush Structure " + name);
    if (!m_structureData)
        write("Warning, structure " + name +
              " has no SD record: it keeps the damage category, occupancy type, values and street of the "
              "structure stored before it.");

    if (!m_typeRefusal.empty()) {
        const std::string kept = m_structureData ? "it keeps the occupancy type" : "it has no SD record, and keeps the data";
        notStored("Structure " + name + " was not stored: " +
                  (m_typeRefusalOwn ? m_typeRefusal
                                    : kept + " of structure " + m_typeRefusedStructure + " before it, which was not stored."));
        resetWorkStructure();
        return;
    }

    if (m_structure.getUserReachId() > 0) widenNamedReach(m_structure.getUserReachId());

    StructureList& structures = *study.mp_structureList;
    structures.clearFilters();
    noteRefused(structures.addFilterByName(StructureList::kFilterStream, m_streamName));
    structures.savePosition();
    // The table's own order, which it has.
    static_cast<void>(structures.selectSortOrder(1));
    int recordNo = -1;
    Structure stored;
    const bool exists =
        structures.findRecordByName(name, recordNo) == 0 && structures.readStructureAt(recordNo, stored) == 0;
    // A new structure has an id of its own, not that of the structure before it.
    m_structure.setId(exists ? stored.getId() : -1);
    // The stage-damage functions the structure counts in (a rewritten one: also those it counted
    // in before) are marked out of date before it is written, each once in the run, so that an
    // import stopped at any point leaves none of them current over a changed inventory. A
    // structure whose functions could not be marked is not written.
    if (const int marked = structures.invalidateChange(exists ? &stored : nullptr, m_structure, !exists,
                                                       &m_markedFunctions)) {
        notStored("Structure " + name + " was not stored: the stage-damage functions and results it counts in could "
                  "not be marked out of date (" + std::string(statusCodeText(marked)) + ").");
    } else if (exists) {
        const bool written = structures.rewriteStructure(m_structure, recordNo) == 0;
        structureStored(written);
        if (written) {
            write("Structure " + name + " replaced in DataBase.");
            writeReachNotOnStream(name);
        } else {
            notStored("Failure trying to replace Structure " + name + " in DataBase.");
        }
    } else {
        const bool written = structures.writeStructure(m_structure) == 0;
        structureStored(written);
        if (written) {
            write("Structure " + name + " Appended to file.");
            writeReachNotOnStream(name);
        } else {
            notStored("Failure trying to append Structure " + name + " to file.");
        }
    }
    // The position saved above is taken back.
    static_cast<void>(structures.restorePosition());
    resetWorkStructure();
}

void SidImport::resetWorkStructure()
{
    // An empty text is always taken.
    static_cast<void>(m_structure.setName(""));
    m_structure.setId(-1);
    noteRefused(m_structure.setUserReachId(-1));
    noteRefused(m_structure.setStation(kUnset));
    m_structure.northing = kUnset;
    m_structure.easting = kUnset;
    noteRefused(m_structure.setElevation(Structure::kFirstFloor, kUnset));
    noteRefused(m_structure.setElevation(Structure::kZeroDamageDepth, kUnset));
    noteRefused(m_structure.setElevation(Structure::kFoundationHeight, kUnset));
    m_structure.numberOfStructures = 1;
    noteRefused(m_structure.setBank(0));
    m_structureStation = kUnset;
    m_structureLine = 0;
    m_structureReachKey.clear();
    m_structureData = false;
    m_reachNotOnStream.clear();
}

void SidImport::writeReachNotOnStream(const std::string& name)
{
    if (!m_reachNotOnStream.empty())
        write("Warning, line " + std::to_string(m_structureLine) + ": reach " + m_reachNotOnStream +
              " is not a reach of stream " + m_streamName + ": structure " + name + " is stored with no inventory reach");
}
