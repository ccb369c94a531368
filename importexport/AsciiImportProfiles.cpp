// Import of water surface profile sets: the set's header ("WSP_Name"), the exceedance
// probabilities of its profiles ("WSP_Probability") and its cross-sections ("WSP_Station").

#include "AsciiImport.h"

#include "CharacterCut.h"
#include "StatusCodes.h"
#include "Study.h"
#include "WspAssignManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void AsciiImport::importProfileSet()
{
    WSPimportExport& set = m_workWspImport;
    tellRefusedSetWithoutSections();
    m_profileTypeState = -100;
    set.clear();
    clearCurrentNames();
    m_profileLine = m_lineNumber;
    const std::string name = readName(field(kProfileSet, 0));
    if (hasColumn(kProfileSet, 0)) {
        noteRefused(set.setName(name));
        if (m_traceLevel > 0) logLine("Wsp Name: " + name);
    }
    // A header read past its key record's headings is refused: nothing of it is added, assigned
    // or stored, and the set it begins is refused whole with its cross-sections.
    if (m_pastHeadingsRefused) {
        m_lineRefused = true;
        m_sectionIndex = 0;
        return;
    }
    if (hasColumn(kProfileSet, 1)) noteRefused(set.setDescription(readDescription(field(kProfileSet, 1))));
    if (hasColumn(kProfileSet, 2)) m_currentPlan = readName(field(kProfileSet, 2));
    if (hasColumn(kProfileSet, 3)) m_currentYear = trimmedBlanks(field(kProfileSet, 3)).substr(0, kYearNameWidth);
    if (hasColumn(kProfileSet, 4)) m_currentStream = readName(field(kProfileSet, 4));
    if (hasColumn(kProfileSet, 5)) {
        const std::string type = trimmedBlanks(field(kProfileSet, 5)).substr(0, 19);
        if (equalNoCase(type, "stage") || equalNoCase(type, "s") || equalNoCase(type, "STAGE_FREQUENCY") ||
            equalNoCase(type, "STAGE_FREQ")) {
            noteRefused(set.setDataType(0));
            m_profileTypeState = 0;
        } else if (equalNoCase(type, "assign")) {
            m_profileTypeState = -1;
        } else {
            noteRefused(set.setDataType(1));
            m_profileTypeState = 1;
        }
    }
    if (hasColumn(kProfileSet, 6)) {
        std::string notes = trimmedBlanks(field(kProfileSet, 6));
        if (notes.size() > static_cast<std::size_t>(Wsp::kNotesWidth)) {
            logWarning(m_lineNumber, "the notes of the profile set \"" + name + "\" are longer than 255 characters; "
                                     "they were cut to 255.");
            notes = std::string(cutAtCharacter(notes, static_cast<std::size_t>(Wsp::kNotesWidth)));
        }
        std::replace(notes.begin(), notes.end(), '|', '\n');
        set.setNotes(notes);
    }
    logLine("\nPrepare to assign Water Surface Profile.");
    ensureCurrentNames(kProfileSet, false, m_lineNumber);
    if (m_profileTypeState == -1 && mp_wspManager)
        assignStoredFunction(mp_wspManager, "Failure to assign the following Water Surface Profile Data: ",
                             "Water Surface Profile", name, false, false, [&](const RecordKey& key) {
                                 return mp_wspManager->assignByIds(name, key.plan, key.year, key.stream, -1, -1);
                             });
    m_sectionIndex = 0;
}

// The study's probability table gets the probabilities of the record in their order, each once:
// a discharge-frequency set lists every probability twice (for its stage and its discharge
// columns), and the table holds each probability once.
void AsciiImport::importProfileProbabilities()
{
    const int fields = fieldCount();
    m_probabilityFieldCount = fields;
    m_rawProbabilities.clear();
    m_workProbabilities.allocate(fields);
    std::vector<double> distinct;
    for (int i = 0; i < fields; ++i) {
        const std::string cell = trimmedBlanks(fieldAt(i));
        if (cell.empty()) continue;
        const double p = readNumber(cell, getKeyword(kProfileProbabilities, 0));
        if (p <= 1.0e-7) continue;
        m_workProbabilities.addProbability(p);
        m_rawProbabilities.push_back(p);
        bool held = false;
        for (double q : distinct) held = held || std::fabs(q - p) < WspProbabilities::kSearchTolerance;
        if (!held) distinct.push_back(p);
    }
    m_workProbabilities.sortDescending();
    // A refused record writes nothing.
    if (m_lineRefused) return;
    Study* study = getStudy();
    if (study && study->mp_wspProbabilities && study->mp_wspProbabilities->isOpen()) {
        WspProbabilities& table = *study->mp_wspProbabilities;
        table.setProbabilities(static_cast<int>(distinct.size()), distinct.data());
        if (const int rc = table.writeTable()) {
            // The table is replaced whole or not at all: it keeps the probabilities it held, and
            // the study's list is read back from it.
            countFailed();
            static_cast<void>(table.readTable());
            log() << "The profile probabilities could not be written to the study's probability table; it keeps "
                     "the probabilities it held.\n"
                  << statusCodeText(rc) << "\n";
            logInputLine(m_lineNumber);
            // A file of the study that could not be written is told where it first shows.
            for (const std::string& file : m_damagedNotes.take()) log() << file << "\n";
        }
    }
}

bool AsciiImport::isProfileHeading(std::string_view text)
{
    return equalNoCase(text, "Q") || equalNoCase(text, "Stage");
}

void AsciiImport::mapProfileColumns()
{
    WSPimportExport& set = m_workWspImport;
    set.clearColumns();
    int column = 0;
    bool anyDischarge = false;
    for (int j = 0; j < fieldCount(); ++j) {
        const std::string text = trimmedBlanks(fieldUpToNul(j, "heading"));
        if (!isProfileHeading(text)) continue;
        const bool discharge = equalNoCase(text, "Q");
        ++column;
        int profile = 0;
        if (column <= static_cast<int>(m_rawProbabilities.size())) {
            profile = m_workProbabilities.find(m_rawProbabilities[static_cast<std::size_t>(column - 1)]);
            if (profile < 0) profile = 0;
        }
        set.reserveColumns(profile);
        if (discharge) {
            set.setFlowColumn(profile, j);
            anyDischarge = true;
        } else {
            set.setStageColumn(profile, j);
        }
    }
    noteRefused(set.setDataType(anyDischarge ? 1 : 0));
    m_profileTypeState = anyDischarge ? 1 : 0;
}

void AsciiImport::importProfileStation()
{
    WSPimportExport& set = m_workWspImport;
    const int profiles = m_workProbabilities.getCount();
    noteRefused(set.reserve(m_sectionCount + 1, profiles, 5000), "the profile set has no room for its values");
    auto cellNumber = [&](int index) {
        if (index < 0) return -901.0;
        const std::string cell = trimmedBlanks(fieldAt(index));
        return cell.empty() ? -901.0 : readNumber(cell, getKeyword(kProfileStations, 0));
    };
    if (hasColumn(kProfileStations, 0)) noteRefused(set.setStation(m_sectionIndex, cellNumber(getKeywordColumn(kProfileStations, 0) - 1)));
    if (hasColumn(kProfileStations, 1)) noteRefused(set.setInvert(m_sectionIndex, cellNumber(getKeywordColumn(kProfileStations, 1) - 1)));
    for (int profile = 0; profile < profiles; ++profile) {
        const double stage = cellNumber(set.getStageColumn(profile));
        const double discharge = cellNumber(set.getFlowColumn(profile));
        noteRefused(set.setStageAndDischarge(m_sectionIndex, profile, stage, discharge));
    }
    ++m_sectionIndex;
    ++m_sectionCount;
    set.setNumSections(m_sectionCount);
}

void AsciiImport::tellRefusedSetWithoutSections()
{
    if (m_sectionCount > 0) return;
    static_cast<void>(refusedPending({kProfileSet, kProfileProbabilities, kProfileStations},
                                     "Water Surface Profile Data", trimmedBlanks(m_workWspImport.getName()),
                                     m_profileLine));
}

void AsciiImport::storeProfileSet()
{
    if (m_sectionCount <= 0) return;
    WSPimportExport& set = m_workWspImport;
    const std::string name = trimmedBlanks(set.getName());
    if (refusedPending({kProfileSet, kProfileProbabilities, kProfileStations}, "Water Surface Profile Data", name,
                       m_profileLine)) {
        set.clear();
        m_sectionCount = 0;
        m_sectionIndex = 0;
        return;
    }
    ensureCurrentNames(kProfileSet, false, m_profileLine);
    const int yearId = m_currentKey.year;
    if (m_traceLevel > 9) set.print(log());
    if (m_profileTypeState >= 0) noteRefused(set.setDataType(m_profileTypeState == 1 ? 1 : 0));
    // The set answers how many probabilities it took, not a status: nothing to note.
    static_cast<void>(set.setProbabilities(m_workProbabilities));
    const int profiles = m_workProbabilities.getCount();
    set.setNumProfiles(profiles);
    set.setNumSections(m_sectionCount);
    if (set.sortByStation()) logLine("\nWater Surface Profiles Sorted by ascending station.");
    if (m_traceLevel > 49) set.print(log());
    if (m_traceLevel > 99) writeWspText(log(), set);

    int rc = 0;
    bool failed = false;
    // The manager the set was stored through, whose marks may have stopped it.
    const AssignedFunctionManager* storedThrough = nullptr;
    if (profiles != 8) {
        log() << (profiles < 8 ? "Number of profiles is less than 8 (" : "Number of profiles is greater than 8 (")
              << profiles << ")\n";
        failed = true;
    } else if (yearId < 0) {
        rc = kStatusYearsAtMaximum;
        failed = true;
    } else if ((rc = unresolvedKeyCode(false, false)) != 0) {
        failed = true;
    } else if (mp_wspManager) {
        mp_wspManager->setFunctionName(name);
        const RecordKey& key = m_currentKey;
        rc = mp_wspManager->saveByIds(set, 1, 0, key.plan, key.year, key.stream, -1, -1);
        storedThrough = mp_wspManager;
        failed = rc != 0;
    }
    if (failed) {
        logStoreFailed(storedThrough, "Failure to store the following Water Surface Profile Data: ",
                       "Water Surface Profile", name, rc, m_profileLine);
    } else {
        logLine("Water Surface Profile " + name + " was successfully stored.");
        countStored(kCountProfileSets);
    }
    set.clear();
    m_sectionIndex = 0;
    m_sectionCount = 0;
    checkCancel();
}
