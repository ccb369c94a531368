// The values a record resets when it writes over an object the study holds: each column (for an
// occupancy type, each row kind) its block leaves out in which the stored object held another
// value than the one written. Nothing is changed here; the log says once per block what was
// reset, on how many objects, and whether the import-update option would have kept it.

#include "AsciiImport.h"

#include "NumberConversion.h"
#include "TextUtil.h"

#include <algorithm>

namespace {

// The objects of a kind, as the note counts them.
std::string objectsOf(int kind, int count)
{
    const bool one = count == 1;
    switch (kind) {
    case AsciiImportExport::kPlan: return one ? "plan" : "plans";
    case AsciiImportExport::kStream: return one ? "stream" : "streams";
    case AsciiImportExport::kReach: return one ? "damage reach" : "damage reaches";
    case AsciiImportExport::kCategory: return one ? "damage category" : "damage categories";
    case AsciiImportExport::kOccupancyType: return one ? "occupancy type" : "occupancy types";
    case AsciiImportExport::kModule: return one ? "structure module" : "structure modules";
    case AsciiImportExport::kStructure: return one ? "structure" : "structures";
    default: return one ? "object" : "objects";
    }
}

bool sameDistribution(const ErrorDistribution* a, const ErrorDistribution* b)
{
    if (!a || !b) return a == b;
    return a->getType() == b->getType() && a->getStdDev() == b->getStdDev() &&
           a->getTriangularLow() == b->getTriangularLow() && a->getTriangularHigh() == b->getTriangularHigh();
}

// The row codes of a component's uncertainty of the type, as an occupancy-type block writes them.
std::string uncertaintyRows(char letter, int type)
{
    const std::string l(1, letter);
    switch (type) {
    case 1: return l + "N rows";
    case 2: return l + "L rows";
    case 3: return l + "TL and " + l + "TU rows";
    default: return l + "U rows";
    }
}

}  // namespace

void AsciiImport::noteReset(int kind, std::string_view column, std::string_view object, bool keptByOption)
{
    m_resetKind = kind;
    m_resetKeyLine = m_keyLine;
    auto found = std::find_if(m_resetColumns.begin(), m_resetColumns.end(),
                              [&](const ResetColumn& reset) { return reset.label == column; });
    if (found == m_resetColumns.end()) {
        m_resetColumns.push_back({std::string(column), 0, std::string(object), keptByOption});
        found = m_resetColumns.end() - 1;
    }
    ++found->objects;
    if (std::find(m_resetObjects.begin(), m_resetObjects.end(), object) == m_resetObjects.end())
        m_resetObjects.emplace_back(object);
}

void AsciiImport::noteLeftOut(int kind, int keyword, std::string_view object, const std::string& stored,
                              const std::string& written, bool keptByOption)
{
    if (hasColumn(kind, keyword) || stored == written) return;
    noteReset(kind, getKeyword(kind, keyword), object, keptByOption);
}

void AsciiImport::tellResetColumns()
{
    if (m_resetColumns.empty()) return;
    const int objects = static_cast<int>(m_resetObjects.size());
    std::vector<std::string> columns, labels, kept, notKept;
    for (const ResetColumn& reset : m_resetColumns) {
        labels.push_back(reset.label);
        // On one object the columns say it all; on several, how many each and the first.
        columns.push_back(objects == 1 ? reset.label
                                       : reset.label + " on " + std::to_string(reset.objects) + " (" +
                                             (reset.objects > 1 ? "the first \"" : "\"") + reset.first + "\")");
        (reset.keptByOption && !m_updateSwitch ? kept : notKept).push_back(reset.label);
    }
    const std::string overWhat =
        objects == 1 ? "the " + objectsOf(m_resetKind, 1) + " \"" + m_resetObjects.front() + "\""
                     : std::to_string(objects) + " " + objectsOf(m_resetKind, objects);
    std::string text = "the " + getKeyword(m_resetKind, 0) + " block of the key record on this line wrote over " +
                       overWhat + " the study held" +
                       (objects == 1 ? "" : " (the first, \"" + m_resetObjects.front() + "\")") +
                       " and reset what the block leaves out: " + listed(columns) +
                       (columns.size() == 1 ? " now holds" : " now hold") + " what a new one holds.";
    if (!kept.empty())
        text += " The study's import-update option would have kept " + listed(kept) +
                ": it is set in the window program, File > Import Study Data, \"Update existing data\", and econload "
                "reads it from the study.";
    if (!notKept.empty())
        text += m_resetKind == kReach
                    ? " The import-update option does not keep a damage reach's values: give every column to keep them."
                    : " The import-update option does not keep " + listed(notKept) + ": give them in the block to "
                      "keep them.";
    logNote(m_resetKeyLine, text);
    m_resetNotes.push_back({m_resetKeyLine, getKeyword(m_resetKind, 0),
                            overWhat + (objects == 1 ? "" : " (the first, \"" + m_resetObjects.front() + "\")"),
                            std::move(labels)});
    m_resetColumns.clear();
    m_resetObjects.clear();
}

std::string AsciiImport::structureValueText(const Structure& s, int keyword)
{
    auto number = [](double value) { return numconv::shortest(value); };
    switch (keyword) {
    case 1: return s.getDescription();
    case 3: return std::to_string(s.getCategoryId());
    case 4: return std::to_string(s.getStreamId());
    case 5: return std::to_string(s.getOccupancyTypeId());
    case 6: return number(s.getStation());
    case 7: return std::to_string(s.getBank());
    case 8: return std::to_string(s.getYearInPlace());
    case 9: case 10: case 11: case 12: return number(s.getValueQuiet(keyword - 9));
    case 13: return std::to_string(s.getFirstFloorFlag());
    case 14: case 15: case 16: case 17: case 18: return number(s.elevation(keyword - 14));
    case 19: return s.getStreet();
    case 20: return s.getCity();
    case 21: return s.getState();
    case 22: return s.getZipCode();
    case 23: return number(s.northing);
    case 24: return number(s.easting);
    case 25: return number(s.zone);
    case 26: return std::to_string(s.numberOfStructures);
    case 27: return s.getMetaData();
    case 28: return std::to_string(s.getModuleId());
    case 29: return std::to_string(s.getUserReachId());
    case 30: return s.getImageFileName();
    case 31: return std::to_string(s.numberOfCars);
    case 32: return s.getParcelNumber();
    // The name is the record's, and the date is the store's.
    default: return {};
    }
}

void AsciiImport::noteStructureReset(const Structure& stored, const Structure& written, std::string_view name)
{
    for (int k = 1; k < getKeywordCount(kStructure); ++k)
        noteLeftOut(kStructure, k, name, structureValueText(stored, k), structureValueText(written, k), true);
}

void AsciiImport::noteOccupancyTypeReset(const DamageFunction& written, std::string_view name)
{
    if (!m_occStoredRead) return;
    const DamageFunction& stored = m_occStored;
    // The description and the category stand on one line of a type's block: left out when no line
    // gives them.
    if (!m_occDescriptionGiven && stored.getDescription() != written.getDescription())
        noteReset(kOccupancyType, getKeyword(kOccupancyType, 1), name, true);
    if (m_occCategory.empty() && stored.getCategoryId() != written.getCategoryId())
        noteReset(kOccupancyType, getKeyword(kOccupancyType, 2), name, true);
    // A component's table is written from the block's rows, the option set or not.
    constexpr char kLetters[] = {'S', 'C', 'O', 'A'};
    for (int i = 0; i < 4; ++i) {
        const UncertainPairedData* before = stored.getComponentTable(i);
        const UncertainPairedData* after = written.getComponentTable(i);
        if (!before || before->getNumRows() == 0 || !after) continue;
        if (after->getNumRows() == 0)
            noteReset(kOccupancyType, std::string(1, kLetters[i]) + " rows", name, false);
        else if (before->getErrorType() != 0 && after->getErrorType() == 0)
            noteReset(kOccupancyType, uncertaintyRows(kLetters[i], before->getErrorType()), name, false);
    }
    if (m_occStructLine > 0) return;
    // Without a STRUCT row the option keeps the value uncertainties, but a component's rows set its
    // distribution of the same index to none, and the content ratio to 0.5.
    bool reset = false, kept = true;
    for (int group = 0; group < DamageFunction::kDistributionCount; ++group) {
        if (sameDistribution(stored.errorDistribution(group), written.errorDistribution(group))) continue;
        reset = true;
        if (group < 4 && m_occComponents[static_cast<std::size_t>(group)].stageCount > 0) kept = false;
    }
    if (stored.getContentRatio() != written.getContentRatio()) {
        reset = true;
        kept = false;
    }
    if (stored.getOtherRatio() != written.getOtherRatio()) reset = true;
    if (reset) noteReset(kOccupancyType, "the STRUCT row", name, kept);
}
