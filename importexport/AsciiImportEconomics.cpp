// Import of occupancy types (several records each: stages, depth-damage values with their
// uncertainty, and the value uncertainties of the "Struct" line) and of structures (one record
// each).

#include "AsciiImport.h"

#include "DamageFunctionList.h"
#include "HostServices.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "UnsetValue.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>

namespace {

struct ParameterCode {
    const char* code;
    int component;  // -1 for the stage row and the STRUCT row
    int column;     // 0 damage value, 1 first uncertainty value, 2 second
    int type;       // uncertainty type the code gives its component; -1 none
};

// In the order the codes are tried and listed.
constexpr ParameterCode kParameterCodes[] = {
    {"STAGE", -1, 0, -1}, {"S", 0, 0, 0},   {"C", 1, 0, 0},   {"O", 2, 0, 0},   {"A", 3, 0, 0},
    {"SN", 0, 1, 1},      {"CN", 1, 1, 1},  {"ON", 2, 1, 1},  {"AN", 3, 1, 1},  {"STU", 0, 2, 3},
    {"STL", 0, 1, 3},     {"CTU", 1, 2, 3}, {"CTL", 1, 1, 3}, {"OTU", 2, 2, 3}, {"OTL", 2, 1, 3},
    {"ATU", 3, 2, 3},     {"ATL", 3, 1, 3}, {"SL", 0, 1, 2},  {"CL", 1, 1, 2},  {"OL", 2, 1, 2},
    {"AL", 3, 1, 2},      {"SU", 0, 1, 4},  {"CU", 1, 1, 4},  {"OU", 2, 1, 4},  {"AU", 3, 1, 4},
    {"STRUCT", -1, 0, -1},
};
constexpr int kParameterCodeCount = static_cast<int>(sizeof kParameterCodes / sizeof kParameterCodes[0]);
constexpr int kStructCode = kParameterCodeCount - 1;
constexpr int kStageCode = 0;

// The index of the code that fills the column of the component under the uncertainty type; -1
// when none does.
int parameterCodeOf(int component, int column, int type)
{
    for (int i = 0; i < kParameterCodeCount; ++i)
        if (kParameterCodes[i].component == component && kParameterCodes[i].column == column &&
            kParameterCodes[i].type == type)
            return i;
    return -1;
}

// Value-uncertainty groups of the "Struct" line: first-floor elevation, structure, content, other
// and car value.
constexpr int kStructGroups = 5;
constexpr const char* kStructGroupNames[kStructGroups] = {"the first-floor elevation", "the structure value",
                                                          "the content value", "the other value", "the car value"};

std::string withoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

// Whether a comma of the number's text is no thousands separator: one not followed by exactly
// three digits and then the end of the number, another comma or the decimal point.
bool holdsNoThousandsComma(std::string_view text)
{
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
        const std::size_t end = at + 4;
        if (end > text.size()) return true;
        for (std::size_t i = at + 1; i < end; ++i)
            if (!isDigit(text[i])) return true;
        // A digit or an exponent goes on with the number.
        if (end < text.size() && (isDigit(text[end]) || text[end] == 'e' || text[end] == 'E')) return true;
    }
    return false;
}

// Whether the number's text holds one comma, followed by exactly three digits, and no decimal
// point ("50,775"): read as a thousands separator, it may as well be a decimal comma.
bool holdsLoneThousandsComma(std::string_view text)
{
    const std::size_t at = text.find(',');
    if (at == std::string_view::npos || text.find(',', at + 1) != std::string_view::npos) return false;
    return text.find('.') == std::string_view::npos && !holdsNoThousandsComma(text);
}

int distributionType(std::string_view letter)
{
    if (letter.empty()) return 0;
    switch (std::toupper(static_cast<unsigned char>(letter[0]))) {
    case 'N': return 1;
    case 'L': return 2;
    case 'T': return 3;
    case 'U': return 4;
    default: return 0;
    }
}

}  // namespace

// ---- Occupancy types ----------------------------------------------------------------------------

const std::vector<std::string_view>& AsciiImport::occupancyParameterCodes()
{
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> all;
        for (const ParameterCode& code : kParameterCodes) all.emplace_back(code.code);
        return all;
    }();
    return codes;
}

void AsciiImport::resetOccupancyComponents()
{
    for (OccupancyComponent& component : m_occComponents) {
        component.stageCount = 0;
        component.valueCount = 0;
        component.uncertaintyType = 0;
        component.stages.assign(kOccupancyValues, -901.0);
        for (auto& column : component.columns) column.assign(kOccupancyValues, -901.0);
        component.lines = {};
        component.stageLine = 0;
    }
}

void AsciiImport::importOccupancyRecord()
{
    const bool startsAnother = isNewOccupancyType();
    bool pending = false;
    for (const OccupancyComponent& component : m_occComponents)
        pending = pending || (component.stageCount > 0 && component.valueCount > 0);
    // A refused type is told when the next begins, even when it collected no values.
    if (startsAnother && (pending || m_kindRefused[kOccupancyType])) storeOccupancyType();
    if (startsAnother) startOccupancyType();
    if (!readOccupancyHeader()) return;
    if (m_occCode == kStructCode)
        importOccupancyStructRow();
    else if (m_occCode >= 0)
        importOccupancyRow();
}

bool AsciiImport::isNewOccupancyType()
{
    const std::string name = readName(field(kOccupancyType, 0));
    if (name.empty()) return false;
    const bool another = !sameIgnoringCase(name, m_occPendingName);
    m_occPendingName = name;
    return another;
}

void AsciiImport::startOccupancyType()
{
    DamageFunction& type = m_workDamageFunction;
    bool keepStored = false;
    m_occStoredRead = false;
    if (mp_occupancyTypes && !m_occPendingName.empty()) {
        mp_occupancyTypes->savePosition();
        // The table's own order, which it has.
        static_cast<void>(mp_occupancyTypes->setOrder(DbfFileZbDataManager::kOrderName));
        // No category filter: nothing to refuse.
        static_cast<void>(mp_occupancyTypes->setWantedCategory(-1));
        m_occStoredRead = mp_occupancyTypes->readByName(m_occPendingName, type) == 0;
        if (m_occStoredRead) m_occStored = type;
        keepStored = m_occStoredRead && m_updateSwitch;
        // The position saved above is taken back.
        static_cast<void>(mp_occupancyTypes->restorePosition());
    }
    resetOccupancyComponents();
    if (keepStored) {
        m_occDirect = type.getDirectDollar() != 0;
        for (int i = 0; i < 4; ++i)
            if (const UncertainPairedData* table = type.getComponentTable(i))
                m_occComponents[static_cast<std::size_t>(i)].uncertaintyType = table->getErrorType();
    } else {
        type.clear();
        // An empty text is always taken.
        static_cast<void>(type.setName(""));
        static_cast<void>(type.setDescription(""));
        type.setDirectDollar(0);
        m_occDirect = false;
        UncertainPairedData empty;
        empty.clear();
        ErrorDistribution none;
        none.setType(0);
        for (int i = 0; i < 4; ++i) noteRefused(type.setComponentTable(i, empty));
        for (int i = 0; i < DamageFunction::kDistributionCount; ++i) noteRefused(type.setErrorDistribution(i, none));
    }
    m_occNewType = false;
    m_occLine = m_lineNumber;
    m_occStructLine = 0;
    m_occCategory.clear();
    m_occCategoryLine = 0;
    m_occDescriptionGiven = false;
}

bool AsciiImport::readOccupancyHeader()
{
    DamageFunction& type = m_workDamageFunction;
    std::string code = trimmedBlanks(field(kOccupancyType, 3)).substr(0, 16);
    if (code.find('$') != std::string::npos) {
        m_occDirect = true;
        std::replace(code.begin(), code.end(), '$', ' ');
        code = trimmedBlanks(code);
    }
    const std::string name = readName(field(kOccupancyType, 0));
    if (hasColumn(kOccupancyType, 0) && !name.empty()) noteRefused(type.setNameAndDirect(name, m_occDirect ? 1 : 0));
    if (hasColumn(kOccupancyType, 1)) {
        const std::string description = field(kOccupancyType, 1);
        if (!trimmedBlanks(description).empty()) {
            noteRefused(type.setDescription(readDescription(description)));
            m_occDescriptionGiven = true;
        }
    }
    if (hasColumn(kOccupancyType, 2)) {
        // Taken when the type is stored: a type refused adds no category.
        const std::string category = readName(field(kOccupancyType, 2));
        if (!category.empty()) {
            m_occCategory = category;
            m_occCategoryLine = m_lineNumber;
        }
    }
    if (!hasColumn(kOccupancyType, 3) || code.empty()) return true;
    for (int i = 0; i < kParameterCodeCount; ++i) {
        if (!sameIgnoringCase(code, kParameterCodes[i].code)) continue;
        m_occCode = i;
        m_occComponent = kParameterCodes[i].component;
        m_occColumn = kParameterCodes[i].column;
        m_occType = kParameterCodes[i].type;
        if (m_occComponent >= 0 && m_occType >= 0)
            m_occComponents[static_cast<std::size_t>(m_occComponent)].uncertaintyType = m_occType;
        return true;
    }
    // A row the type cannot take leaves it incomplete: the type is refused whole, as a function
    // with a row of a bad number is, and the stored one stays.
    m_kindRefused[kOccupancyType] = true;
    m_kindRefusedWhy[kOccupancyType] = "a line of it holds a parameter code the import does not know";
    const std::string message = " Error, unrecognized parameter code (" + code + ") for Occupancy Code (" +
                                trimmedBlanks(type.getName()) + ").";
    importStatusAppend(message);
    logLine(message);
    logLine("Valid Codes are: ");
    for (const ParameterCode& valid : kParameterCodes) log() << '\t' << valid.code << "\n";
    logInputLine(m_lineNumber);
    return false;
}

int AsciiImport::readOccupancyValues(std::vector<double>& values)
{
    values.assign(kOccupancyValues, -901.0);
    const int start = getKeywordColumn(kOccupancyType, 4);
    if (start <= 0) return 0;
    // The values end at the line's 100th field: with "Start_Data" in the fifth, 96 are read.
    const int last = std::min(fieldCount(), kOccupancyValues) - 1;
    int lastGiven = fieldCount() - 1;
    while (lastGiven > last && trimmedBlanks(fieldAt(lastGiven)).empty()) --lastGiven;
    warnValuesLeftOut(static_cast<std::size_t>(std::max(lastGiven - start + 2, 0)), std::max(last - start + 2, 0),
                      "a row's values end at the line's 100th field");
    int count = 0;
    for (int index = start - 1, k = 0; index <= last && k < kOccupancyValues; ++index, ++k) {
        const std::string cell = trimmedBlanks(fieldAt(index));
        if (cell.empty()) continue;
        values[static_cast<std::size_t>(k)] = readNumber(cell, kParameterCodes[m_occCode].code);
        ++count;
    }
    return count;
}

void AsciiImport::importOccupancyRow()
{
    std::vector<double> values;
    const int count = readOccupancyValues(values);
    if (m_occCode == kStageCode) {
        m_occStageRow = values;
        m_occStageCount = count;
        m_occStageLine = m_lineNumber;
    } else {
        OccupancyComponent& component = m_occComponents[static_cast<std::size_t>(m_occComponent)];
        component.columns[static_cast<std::size_t>(m_occColumn)] = values;
        component.lines[static_cast<std::size_t>(m_occColumn)] = m_lineNumber;
        if (component.stageCount == 0) {
            component.stages = m_occStageRow;
            component.stageCount = m_occStageCount;
            component.stageLine = m_occStageLine;
        }
        component.valueCount = component.valueCount > 0 ? std::min(component.valueCount, count) : count;
        ErrorDistribution none;
        none.setType(0);
        noteRefused(m_workDamageFunction.setErrorDistribution(m_occComponent, none));
    }
    m_workDamageFunction.setContentRatio(0.5);
}

// The "Struct" line: four cells (distribution letter, ratio, two parameters) for each of the five
// value uncertainties, the car value's included, as the export writes them.
void AsciiImport::importOccupancyStructRow()
{
    int structCell = -1;
    for (int i = 0; i < fieldCount(); ++i)
        if (sameIgnoringCase(trimmedBlanks(textUpToNul(fieldAt(i))), "STRUCT")) structCell = i;
    if (structCell < 0) return;
    // A code cut at a NUL is told as every field's.
    static_cast<void>(fieldUpToNul(structCell, "row code"));
    m_occStructLine = m_lineNumber;
    DamageFunction& type = m_workDamageFunction;
    for (int group = 0; group < kStructGroups; ++group) {
        const int first = structCell + 1 + 4 * group;
        const std::string letter = trimmedBlanks(fieldAt(first));
        auto cellNumber = [&](int index) {
            const std::string cell = trimmedBlanks(fieldAt(index));
            return cell.empty() ? -901.0 : readNumber(cell, "Struct");
        };
        const double ratio = cellNumber(first + 1);
        const double p1 = cellNumber(first + 2);
        const double p2 = cellNumber(first + 3);
        const int kind = distributionType(letter);
        ErrorDistribution distribution;
        distribution.setType(kind);
        if (kind == 1 || kind == 2) noteRefused(distribution.setStdDev(p1));
        if (kind == 3 || kind == 4) noteRefused(distribution.setTriangularBounds(p1, p2));
        noteRefused(type.setErrorDistribution(group, distribution));
        if (group == DamageFunction::kContentValue) type.setContentRatio(ratio);
        if (group == DamageFunction::kOtherValue) type.setOtherRatio(ratio);
    }
}

void AsciiImport::storeOccupancyType()
{
    bool pending = false;
    for (const OccupancyComponent& component : m_occComponents) pending = pending || component.stageCount > 0;
    DamageFunction& type = m_workDamageFunction;
    if (refusedPending({kOccupancyType}, "Occupancy Type", trimmedBlanks(type.getName()), m_occLine)) {
        for (OccupancyComponent& component : m_occComponents) {
            component.stageCount = 0;
            component.valueCount = 0;
        }
        return;
    }
    if (!pending || !mp_occupancyTypes) return;
    for (int i = 0; i < 4; ++i) {
        const OccupancyComponent& component = m_occComponents[static_cast<std::size_t>(i)];
        const int rows = std::max(0, std::min(component.stageCount, component.valueCount));
        UncertainPairedData table;
        noteRefused(table.allocate(rows, component.uncertaintyType));
        for (int j = 0; j < rows; ++j) {
            const auto r = static_cast<std::size_t>(j);
            const double stage = component.stages[r];
            const double value = component.columns[0][r];
            switch (component.uncertaintyType) {
            case 0: noteRefused(table.setRow(j, stage, value)); break;
            case 1:
            case 2: noteRefused(table.setRowWithStdDev(j, stage, value, component.columns[1][r])); break;
            default: noteRefused(table.setRowWithErrors(j, stage, value, component.columns[1][r], component.columns[2][r])); break;
            }
        }
        noteRefused(type.setComponentTable(i, table));
    }

    const std::string name = trimmedBlanks(type.getName());
    // The line of a row of the type: the line it was read from, or the type's first line.
    auto lineOf = [&](int line) { return line > 0 ? line : m_occLine; };
    // The triangular limits of the depth-damage rows ("STL" and "STU", and those of the other
    // components), then of the STRUCT row's value uncertainties.
    auto limitsReversed = [&] {
        for (int i = 0; i < 4; ++i) {
            const OccupancyComponent& component = m_occComponents[static_cast<std::size_t>(i)];
            if (component.uncertaintyType != 3) continue;
            const int low = parameterCodeOf(i, 1, 3), high = parameterCodeOf(i, 2, 3);
            if (warnReversedLimits("occupancy type", name,
                                   {component.columns[1], kParameterCodes[low].code, lineOf(component.lines[1]),
                                    component.columns[2], kParameterCodes[high].code, lineOf(component.lines[2]),
                                    type.getComponentTable(i)->getNumRows()}))
                return true;
        }
        std::vector<double> lows(kStructGroups, kUnsetValue), highs(kStructGroups, kUnsetValue);
        for (int group = 0; group < kStructGroups; ++group) {
            const ErrorDistribution* distribution = type.errorDistribution(group);
            if (!distribution || distribution->getType() != 3) continue;
            lows[static_cast<std::size_t>(group)] = distribution->getTriangularLow();
            highs[static_cast<std::size_t>(group)] = distribution->getTriangularHigh();
        }
        const int group = firstReversedRow(lows, highs, kStructGroups);
        const int structLine = lineOf(m_occStructLine);
        return group >= 0 && warnReversedLimits("occupancy type", name,
                                                {lows, kParameterCodes[kStructCode].code, structLine, highs,
                                                 kParameterCodes[kStructCode].code, structLine, kStructGroups},
                                                kStructGroupNames[group]);
    };
    int rc = type.checkSpreads();
    int unsetComponent = -1, unsetRow = -1;
    for (int i = 0; i < 4 && unsetRow < 0; ++i)
        if ((unsetRow = type.getComponentTable(i)->firstRowWithoutError()) >= 0) unsetComponent = i;
    // A row whose cells leave a position without its value (empty, or -901) before its last
    // value: the table takes as many positions as the row has values, so a stage or damage of the
    // type would be missing. A row that simply ends early gives a shorter table.
    int valuesComponent = -1, valuesRow = -1;
    for (int i = 0; i < 4 && valuesRow < 0; ++i)
        if ((valuesRow = type.getComponentTable(i)->firstRowWithoutValues()) >= 0) valuesComponent = i;
    if (valuesRow >= 0) {
        const OccupancyComponent& component = m_occComponents[static_cast<std::size_t>(valuesComponent)];
        const bool stage = isMissing(component.stages[static_cast<std::size_t>(valuesRow)]) != 0;
        const int code = stage ? kStageCode : parameterCodeOf(valuesComponent, 0, 0);
        warnUnsetError("occupancy type", name, kParameterCodes[code].code, valuesRow,
                       lineOf(stage ? component.stageLine : component.lines[0]), "every row needs a stage and a damage");
        rc = failWith(kStatusRecordIncomplete);
    } else if (rc != 0) {
        // The deviations of the first component that holds one below 0; else the STRUCT row's.
        int line = lineOf(m_occStructLine);
        for (int i = 0; i < 4; ++i)
            if (type.getComponentTable(i)->checkSpreads() != 0) {
                line = lineOf(m_occComponents[static_cast<std::size_t>(i)].lines[1]);
                break;
            }
        warnNegativeSpread("occupancy type", name, line);
    } else if (unsetRow >= 0) {
        // The code of the row that lacks the value: the deviation's, or the triangular limit's.
        const OccupancyComponent& component = m_occComponents[static_cast<std::size_t>(unsetComponent)];
        const int kind = component.uncertaintyType;
        const int column = kind == 3 && !isMissing(component.columns[1][static_cast<std::size_t>(unsetRow)]) ? 2 : 1;
        const int code = parameterCodeOf(unsetComponent, column, kind);
        warnUnsetError("occupancy type", name, code >= 0 ? kParameterCodes[code].code : "", unsetRow,
                       lineOf(component.lines[static_cast<std::size_t>(column)]));
        rc = failWith(kStatusRecordIncomplete);
    } else if (limitsReversed()) {
        rc = failWith(kStatusTriangularMaxBelowMin);
    } else {
        if (!m_occCategory.empty()) {
            bool added = false;
            ensureCategory(m_occCategory, &added);
            if (added) logAddedFor(kOccupancyType, "damage category", m_occCategory, m_occCategoryLine);
            noteRefused(type.setCategoryByName(m_occCategory));
        }
        mp_occupancyTypes->savePosition();
        // No category filter: nothing to refuse.
        static_cast<void>(mp_occupancyTypes->setWantedCategory(-1));
        int knownId = -1;
        if (m_occupancyTable.find(name, knownId) > 0 && knownId > 0) {
            // The table's own order, which it has.
            static_cast<void>(mp_occupancyTypes->setOrder(DbfFileZbDataManager::kOrderId));
            rc = mp_occupancyTypes->seekId(knownId) == 0 ? mp_occupancyTypes->replaceCurrent(type)
                                                        : mp_occupancyTypes->replaceDamageFunction(type);
        } else {
            // The table's own order, which it has.
            static_cast<void>(mp_occupancyTypes->setOrder(DbfFileZbDataManager::kOrderName));
            rc = mp_occupancyTypes->seekName(name) == 0 ? mp_occupancyTypes->replaceCurrent(type)
                                                       : mp_occupancyTypes->addDamageFunction(type);
            if (rc == 0) m_occupancyTable.add(name, type.getCategoryName(), type.getId());
        }
        // The position saved above is taken back.
        static_cast<void>(mp_occupancyTypes->restorePosition());
    }
    if (rc != 0) {
        countFailed();
        log() << "Failure to store Occupancy Type " << name << "\n" << statusCodeText(rc) << "\n";
        logInputLine(m_occLine);
    } else {
        noteOccupancyTypeReset(type, name);
        logLine("Occupancy Type " + name + " was successfully stored.");
        countStored(kCountOccupancyTypes);
    }
    for (OccupancyComponent& component : m_occComponents) {
        component.stageCount = 0;
        component.valueCount = 0;
    }
    checkCancel();
}

// ---- Structures ---------------------------------------------------------------------------------

void AsciiImport::importStructure()
{
    if (!mp_structures) return;
    Structure& s = m_workStructure;
    const std::string name = readName(field(kStructure, 0));
    noteRefused(s.setName(name));
    mp_structures->savePosition();
    // The table's own order, which it has.
    static_cast<void>(mp_structures->selectSortOrder(DbfFileZbDataManager::kOrderName));
    if (name.empty()) {
        countFailed();
        log() << "Structure has no name and was not written to the database. Record Number " << m_lineNumber << "\n";
        logLine(m_line);
        // The position saved above is taken back.
        static_cast<void>(mp_structures->restorePosition());
        return;
    }
    const bool exists = mp_structures->seekName(name) == 0;
    const int storedRecord = exists ? mp_structures->currentRecordNo() : -1;
    // The structure as it was stored: the functions it counted in are out of date once it changes.
    Structure previous;
    bool previousRead = false;
    if (exists) {
        mp_structures->goToRecord(mp_structures->currentRecordNo());
        previousRead = mp_structures->readCurrentStructure(previous) == 0;
    }
    if (exists && m_updateSwitch) {
        mp_structures->goToRecord(mp_structures->currentRecordNo());
        noteRefused(mp_structures->readCurrentStructure(s), "the stored structure could not be read");
    } else {
        resetWorkStructure(1);
        noteRefused(s.setName(name));
    }

    StructureNames names;
    std::string userReach;
    bool userReachGiven = false;
    bool dateGiven = false;
    for (int k = 0; k < getKeywordCount(kStructure); ++k) {
        if (!hasColumn(kStructure, k)) continue;
        const std::string text = trimmedBlanks(field(kStructure, k));
        if (text.empty() && !m_updateSwitch) continue;
        const bool given = !text.empty();
        // A comma that is no thousands separator is told with the value read, unless the field is
        // refused; so is a lone one before three digits in a stage, elevation or height (14 to 18),
        // which a file of decimal commas writes as well ("50,775" for 50.775).
        auto commaTold = [&](bool refusedBefore, std::string_view readAs) {
            if (!refusedBefore && m_lineRefused) return;
            warnNoThousandsComma(k, text, readAs);
            if (k >= 14 && k <= 18) warnStageThousandsComma(k, text, readAs);
        };
        // A number is refused when it is not finite or its structure field cannot hold it.
        auto number = [&](bool dropCommas) {
            if (!given) return -901.0;
            const bool refusedBefore = m_lineRefused;
            const double value = readNumber(dropCommas ? withoutCommas(text) : text, getKeyword(kStructure, k));
            if (dropCommas) commaTold(refusedBefore, numconv::shortest(value));
            return fitsStructureField(k, value, text) ? value : -901.0;
        };
        // A whole number is refused when it holds none, or its structure field cannot hold it.
        auto integer = [&](int unset) {
            if (!given) return unset;
            const bool refusedBefore = m_lineRefused;
            const int value = readInteger(withoutCommas(text), getKeyword(kStructure, k));
            commaTold(refusedBefore, std::to_string(value));
            return fitsStructureField(k, value, text) ? value : unset;
        };
        switch (k) {
        case 0: noteRefused(s.setName(name)); break;
        case 1: noteRefused(s.setDescription(given ? readDescription(text) : std::string())); break;
        case 2:
            noteRefused(s.setDate(text));
            dateGiven = given;
            break;
        // Made sure of when the line is written, below.
        case 3: names.category = given ? readName(text) : std::string(); break;
        case 4: names.stream = given ? readName(text) : std::string(); break;
        case 5: names.occupancyType = given ? readName(text) : std::string(); break;
        case 6: noteRefused(s.setStation(number(true))); break;
        case 7: {
            // "Both" (and the code 2) is both banks, as for a damage reach; right is 1, else left.
            const std::string bank = upperCased(text);
            int code = 0;
            if (bank == "BOTH" || bank == "2" || (!bank.empty() && bank[0] == 'B'))
                code = 2;
            else if (bank == "RIGHT" || bank == "R" || (!bank.empty() && bank[0] == 'R') || bank == "1")
                code = 1;
            noteRefused(s.setBank(code));
            break;
        }
        case 8: noteRefused(s.setYearInPlace(integer(Structure::kDefaultYear))); break;
        case 9: case 10: case 11: case 12: noteRefused(s.setValue(k - 9, number(true))); break;
        case 13: s.setFirstFloorFlag(integer(0)); break;
        case 14: case 15: case 16: case 17: case 18: noteRefused(s.setElevation(k - 14, number(true))); break;
        case 19: noteRefused(s.setStreet(text)); break;
        case 20: noteRefused(s.setCity(text)); break;
        case 21: s.setState(text); break;
        case 22: noteRefused(s.setZipCode(text)); break;
        case 23: s.northing = number(false); break;
        case 24: s.easting = number(false); break;
        case 25: s.zone = number(false); break;
        case 26: s.numberOfStructures = std::max(1, integer(1)); break;
        case 27: {
            std::string notes = field(kStructure, k);
            std::replace(notes.begin(), notes.end(), '|', '\n');
            s.setMetaData(given ? notes : std::string());
            break;
        }
        case 28: names.module = given ? readName(text) : std::string(); break;
        case 29:
            userReach = readName(text);
            userReachGiven = true;
            break;
        case 30: noteRefused(s.setImageFileName(text)); break;
        case 31: {
            const int cars = integer(0);
            s.numberOfCars = cars < 1 ? 0 : cars;
            break;
        }
        case 32: s.setParcelNumber(text); break;
        default: break;
        }
    }

    const double unset = Structure::kUnset;
    auto isGiven = [&](int index) { return s.elevation(index) != unset; };
    const bool firstFloor = isGiven(Structure::kFirstFloor);
    const bool ground = isGiven(Structure::kGround);
    const bool foundation = isGiven(Structure::kFoundationHeight);
    if ((s.getFirstFloorFlag() == 0 || firstFloor) && firstFloor && (!ground || !foundation))
        s.setFirstFloorFlag(1);
    else if (s.getFirstFloorFlag() != 0 && !firstFloor && ground && foundation)
        s.setFirstFloorFlag(0);

    // A line refused writes nothing: checked before the names it gives are made, and again after,
    // for a name the structure's field cannot hold.
    auto refused = [&] {
        if (!m_lineRefused) return false;
        // The position saved above is taken back.
        static_cast<void>(mp_structures->restorePosition());
        logFailure("Failure to append the following Structure Information in the Database: ", name,
                   kStatusInvalidArgument, m_lineNumber);
        resetWorkStructure(0);
        return true;
    };
    if (refused()) return;
    const std::string failure = std::string("Failure to ") + (exists ? "replace" : "append") +
                                " the following Structure Information in the Database: ";
    if (const int unresolved = resolveStructureNames(names, name)) {
        // The structure is stored with every name it gives, or not at all; the names added for it stay.
        // The position saved above is taken back.
        static_cast<void>(mp_structures->restorePosition());
        logFailure(failure, name, unresolved, m_lineNumber);
        resetWorkStructure(0);
        checkCancel();
        return;
    }
    if (userReachGiven) {
        // The reach on the structure's own stream first: reach names repeat across streams.
        int reachId = -1;
        bool ofAnotherStream = false;
        const std::string streamName = s.getStreamId() > 0 ? trimmedBlanks(s.getStreamName()) : std::string();
        if (!streamName.empty() && !userReach.empty() && m_reachLocator.find(streamName, userReach, reachId) == 0)
            ofAnotherStream = m_reachLocator.findReachByName(userReach, reachId) > 0;
        if (streamName.empty() || userReach.empty()) reachId = -1;
        if (reachId > 0)
            noteRefused(s.setUserReachId(reachId));
        else
            s.setUserReachIdRaw(-1);
        // Taken as it is, though the stage-damage computation takes a reach of the structure's own
        // stream only.
        std::string otherStream, otherReach;
        if (ofAnotherStream && reachId > 0 && m_reachLocator.findById(reachId, otherStream, otherReach) > 0)
            logWarning(m_lineNumber, "the SID_Rch \"" + userReach + "\" of the structure \"" + name +
                                         "\" names a damage reach of the stream \"" + trimmedBlanks(otherStream) +
                                         "\", not of the structure's stream \"" + streamName +
                                         "\"; the structure is stored with it as its inventory reach, but stagedmg "
                                         "takes an inventory reach of the structure's own stream only, so it counts "
                                         "the structure by its station alone, also with SIDREACHES 1.");
        // A reach of that name on any stream would be taken.
        int anyReach = -1;
        if (!userReach.empty() && reachId <= 0 && m_reachLocator.findReachByName(userReach, anyReach) <= 0)
            logWarning(m_lineNumber, "the SID_Rch \"" + userReach + "\" of the structure \"" + name +
                                         "\" names no damage reach of the study; the structure is stored without an "
                                         "inventory reach, so stagedmg counts it by its station alone, also with "
                                         "SIDREACHES 1.");
    }
    if (refused()) return;

    // The record the store writes over keeps its id, as it keeps its name.
    if (exists && previousRead) s.setId(previous.getId());
    // The functions it counts in now and counted in before are out of date before the write that
    // changes them, so that a run stopped after the write leaves no result looking current; each
    // is marked once in the run, at the first structure that counts in it. A structure whose
    // functions could not be marked is not written.
    if (const int marked = mp_structures->invalidateChange(previousRead ? &previous : nullptr, s, !exists,
                                                           &m_markedFunctions)) {
        // The position saved above is taken back.
        static_cast<void>(mp_structures->restorePosition());
        logNotMarked(failure, "Structure", name, marked, m_lineNumber);
        resetWorkStructure(0);
        checkCancel();
        return;
    }
    // A record whose file gives its date keeps it, so that an inventory exported and read back
    // is the inventory it was: the store writes that date in place of the run's, in the
    // structure's one write.
    s.keepDateAtStore(dateGiven);
    int rc = 0;
    if (!exists) {
        rc = mp_structures->appendRecord(s);
    } else {
        // Written whole at once: a refused write is the store's.
        rc = mp_structures->rewriteStructure(s, storedRecord);
        log() << "Replace record, failToStore: " << rc << "\n";
    }
    s.keepDateAtStore(false);
    // The position saved above is taken back.
    static_cast<void>(mp_structures->restorePosition());
    if (rc != 0) {
        logFailure(failure, name, rc, m_lineNumber);
    } else {
        if (exists && previousRead) noteStructureReset(previous, s, name);
        logLine("Structure " + name + " was successfully stored.");
        countStored(kCountStructures);
    }
    resetWorkStructure(0);
    checkCancel();
}

int AsciiImport::resolveStructureNames(const StructureNames& names, std::string_view structure)
{
    Structure& s = m_workStructure;
    bool created = false;
    static_cast<void>(takeNameWriteCode());
    // A name given that the study lacks and that cannot be added: told, and its refusal answered.
    auto notAdded = [&](std::string_view what, const std::string& name) {
        const int code = takeNameWriteCode();
        logNotAdded(what, name);
        return code != 0 ? code : failWith(kStatusFileError);
    };
    if (names.category) {
        const int id = ensureCategory(*names.category, &created);
        if (created) logAdded("damage category", *names.category, structure);
        if (id < 1 && !names.category->empty()) return notAdded("damage category", *names.category);
        if (id > 0) noteRefused(s.setCategoryId(id)); else s.setCategoryIdRaw(-1);
    }
    if (names.stream) {
        const int id = ensureStream(*names.stream, &created);
        if (created) logAdded("stream", *names.stream, structure);
        if (id < 1 && !names.stream->empty()) return notAdded("stream", *names.stream);
        if (id > 0) noteRefused(s.setStreamId(id)); else s.setStreamIdRaw(-1);
    }
    if (names.occupancyType) {
        // An occupancy type added is made in the structure's category.
        const int id = ensureOccupancyType(*names.occupancyType, s.getCategoryName(), &created);
        if (created) logAdded("occupancy type", *names.occupancyType, structure);
        if (id < 1 && !names.occupancyType->empty()) return notAdded("occupancy type", *names.occupancyType);
        if (id > 0) noteRefused(s.setOccupancyTypeId(id)); else s.setOccupancyTypeIdRaw(-1);
    }
    if (!names.module) return 0;
    int moduleId = -1;
    if (!names.module->empty() && mp_modules) {
        moduleId = mp_modules->findIdByName(*names.module);
        if (moduleId < 0) {
            StructureModule module;
            module.clear();
            noteRefused(module.setName(*names.module));
            // A text of ours that fits its field.
            static_cast<void>(module.setDescription("Added during import of Economics"));
            if (const int rc = mp_modules->addModule(module)) {
                m_nameWriteCode = rc;
                return notAdded("structure module", *names.module);
            }
            moduleId = module.getId();
            logAdded("structure module", *names.module, structure);
            m_modulesAdded.push_back({moduleId, *names.module, std::string(structure), m_lineNumber});
        }
    } else if (mp_moduleManager) {
        moduleId = mp_moduleManager->getBaseModuleId();
    }
    s.setModuleIdRaw(moduleId);
    return 0;
}

void AsciiImport::warnNoThousandsComma(int keyword, std::string_view text, std::string_view readAs)
{
    if (!holdsNoThousandsComma(text)) return;
    logWarning(m_lineNumber, "the number field \"" + std::string(text) + "\" of " + getKeyword(kStructure, keyword) +
                                 " holds a comma that is no thousands separator (which is followed by exactly three "
                                 "digits); the commas of a structure's numbers are taken out, so it was read as " +
                                 std::string(readAs) + ". A decimal comma is not read as a decimal point: save the "
                                 "file with decimal points.");
}

void AsciiImport::warnStageThousandsComma(int keyword, std::string_view text, std::string_view readAs)
{
    if (!holdsLoneThousandsComma(text)) return;
    std::string withPoint(text);
    withPoint[withPoint.find(',')] = '.';
    logWarning(m_lineNumber, "the number field \"" + std::string(text) + "\" of " + getKeyword(kStructure, keyword) +
                                 " holds a comma followed by exactly three digits, which is read as a thousands "
                                 "separator, so it was read as " + std::string(readAs) + ". If it is a decimal comma (" +
                                 withPoint + "), save the file with decimal points: a decimal comma is not read as a "
                                 "decimal point.");
}

void AsciiImport::tellModulesAssignedNowhere()
{
    if (!mp_modules || m_modulesAdded.empty()) return;
    mp_modules->savePosition();
    for (const AddedModule& added : m_modulesAdded) {
        // Its count of assignments: a module the file's SM_PLAN records assigned is not told.
        StructureModule module;
        if (mp_modules->readModuleById(added.id, module) != 0 || module.getNumRefs() > 0) continue;
        logWarning(added.line, "the structure module \"" + added.name + "\" that the import added for the "
                                   "structure \"" + added.structure + "\" is assigned to no plan or year, so the "
                                   "structures of it count in no computation: assign it to the plans and years it "
                                   "belongs to in the window program's Economics > Structure Module Assignment, or "
                                   "by SM_PLAN records (SM_PLAN, SM_YEAR, SM_MODULE).");
    }
    // The position saved above is taken back.
    static_cast<void>(mp_modules->restorePosition());
}

// The structure fields of the keywords that hold numbers, by keyword index (the year in place
// is a text field of 4 characters, which holds the year's digits).
bool AsciiImport::fitsStructureField(int keyword, double value, std::string_view text)
{
    static const std::pair<int, const char*> kFields[] = {
        {6, "STREAM STATION"},      {8, "YEAR IN PLACE"},      {9, "STRUCTURE VALUE"},   {10, "CONTENT VALUE"},
        {11, "OTHER VALUE"},        {12, "CAR VALUE"},         {13, "FIRST FLOOR FLAG"}, {14, "FIRST FLOOR STAGE"},
        {15, "GROUND STAGE"},       {16, "FOUNDATION HEIGHT"}, {17, "ZERO DAMAGE DEPTH"}, {18, "AUTOMOBILE EL DIFF"},
        {23, "NORTHING"},           {24, "EASTING"},           {25, "ZONE"},             {26, "NUMBER OF STRUCTURES"},
        {31, "NUM CARS"},
    };
    if (!mp_structures || value == -901.0) return true;
    for (const auto& [index, description] : kFields) {
        if (index != keyword) continue;
        FIELD4* handle = mp_structures->getFieldHandleByDescription(description);
        if (!handle || f4numberFits(handle, value)) return true;
        refuseNumber(getKeyword(kStructure, keyword), trimmedBlanks(text),
                     "is too wide for its field (" + std::to_string(f4len(handle)) + " characters, " +
                         std::to_string(f4decimals(handle)) + " decimals)");
        return false;
    }
    return true;
}
