// Import of water surface profile sets: the set's header ("WSP_Name"), the exceedance
// probabilities of its profiles ("WSP_Probability") and its cross-sections ("WSP_Station").

#include "AsciiImport.h"

#include "CharacterCut.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"
#include "WspAssignManager.h"

#include <algorithm>
#include <cmath>

// Begins a new set in the shared working object and resets the per-set state. The working
// probabilities are left alone here, so a probability record read earlier keeps counting until
// another one replaces it.
void AsciiImport::importProfileSet()
{
    WSPimportExport& set = m_workWspImport;
    // Must come before the resets below: it reads the previous set's name, header line and owed
    // flag, which are overwritten from here on.
    tellSetWithoutSections();
    m_profileOwed = false;
    m_setProbabilityLine = 0;
    // -100 means the header gave no type. The other values are -1 for a set that is only assigned,
    // 0 for stages alone and 1 for stages with discharges; storeProfileSet applies the type only
    // when it is 0 or more.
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
        // The text is cut to 19 characters before the comparison; the longest word compared,
        // "STAGE_FREQUENCY", has 15 and so is not affected.
        const std::string type = trimmedBlanks(field(kProfileSet, 5)).substr(0, 19);
        if (sameIgnoringCase(type, "stage") || sameIgnoringCase(type, "s") || sameIgnoringCase(type, "STAGE_FREQUENCY") ||
            sameIgnoringCase(type, "STAGE_FREQ")) {
            noteRefused(set.setDataType(0));
            m_profileTypeState = 0;
        } else if (sameIgnoringCase(type, "assign")) {
            m_profileTypeState = -1;
        } else {
            // Whatever is not one of the words above, an empty field included, counts as a set
            // with discharges. The headings of the station key record settle the type again in
            // mapProfileColumns.
            noteRefused(set.setDataType(1));
            m_profileTypeState = 1;
        }
    }
    if (hasColumn(kProfileSet, 6)) {
        std::string notes = trimmedBlanks(field(kProfileSet, 6));
        if (notes.size() > static_cast<std::size_t>(Wsp::kNotesWidth)) {
            logWarning(m_lineNumber, "the notes of the profile set \"" + name + "\" are longer than 255 characters; "
                                     "they were cut to 255.");
            // The cut comes before the bars become line breaks. That replacement is one character
            // for one, so the length stays within the limit.
            notes = std::string(cutAtCharacter(notes, static_cast<std::size_t>(Wsp::kNotesWidth)));
        }
        std::replace(notes.begin(), notes.end(), '|', '\n');
        set.setNotes(notes);
    }
    logLine("\nPrepare to assign Water Surface Profile.");
    // A set the header begins is owed its cross-sections; one assigned alone is not.
    m_profileOwed = m_profileTypeState != -1;
    // An "assign" header names a function that is already stored, so the work is done here through
    // the manager with the plan, year and stream read above, and no cross-sections are awaited.
    if (m_profileTypeState == -1 && mp_wspManager)
        assignStoredFunction(mp_wspManager, kProfileSet, "Failure to assign the following Water Surface Profile Data: ",
                             "Water Surface Profile", name, false, false, [&](const RecordKey& key) {
                                 return mp_wspManager->assignByIds(name, key.plan, key.year, key.stream, -1, -1);
                             });
    // Cross-sections of the new set are placed from index 0.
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
        // An empty field takes no place in the raw list: 0.5, empty, 0.2 gives two values, and 0.2
        // then belongs to the second profile heading.
        if (cell.empty()) continue;
        // A record written with another separator would be read as its first number alone.
        if (const char other = separatorNotSplit(cell)) {
            refuseCutRecord("the probability field \"" + cell + "\" holds " + separatorNamed(other) +
                            ", a separator other than the file's (" + fileSeparatorWords() +
                            "): the line is written with another separator; the record is refused.");
            break;
        }
        const double p = readNumber(cell, getKeyword(kProfileProbabilities, 0));
        // Zero, negative and vanishingly small values are passed over and, like empty fields, take
        // no place in the raw list.
        if (p <= 1.0e-7) continue;
        m_workProbabilities.addProbability(p);
        m_rawProbabilities.push_back(p);
        bool held = false;
        // Equality is judged within the search tolerance, so two spellings of one probability that
        // differ only by rounding are held once.
        for (double q : distinct) held = held || std::fabs(q - p) < WspProbabilities::kSearchTolerance;
        if (!held) distinct.push_back(p);
    }
    // Sorting changes the profile numbers, so a profile must be looked up by its probability and
    // not by its place in the record. The raw list is deliberately left unsorted.
    m_workProbabilities.sortDescending();
    // Kept even for a refused record, since the messages of mapProfileColumns name this line.
    m_probabilityLine = m_lineNumber;
    // A refused record writes nothing.
    if (m_lineRefused) return;
    Study* study = getStudy();
    // Without a study or an open table only the working probabilities are set; the profiles of the
    // import can still be read with them.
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
        } else {
            // The list is the study's now, whatever becomes of the set it came with.
            m_setProbabilityLine = m_lineNumber;
            // The list is kept as text such as "0.5, 0.2" for the note that is due if the set
            // itself is not stored.
            m_setProbabilities.clear();
            for (double p : distinct)
                m_setProbabilities += (m_setProbabilities.empty() ? "" : ", ") + numconv::shortest(p);
        }
    }
}

bool AsciiImport::isProfileHeading(std::string_view text)
{
    return sameIgnoringCase(text, "Q") || sameIgnoringCase(text, "Stage");
}

// Gives the zero-based positions of the first and last profile headings, both included, or -1 and
// -1 when there are none. With the latter, the check between them in mapProfileColumns runs over
// nothing.
std::pair<int, int> AsciiImport::profileHeadingSpan() const
{
    int first = -1, last = -1;
    for (std::size_t j = 0; j < m_keyHeadingTexts.size(); ++j) {
        if (!isProfileHeading(m_keyHeadingTexts[j])) continue;
        if (first < 0) first = static_cast<int>(j);
        last = static_cast<int>(j);
    }
    return {first, last};
}

std::string AsciiImport::profileName(int profile) const
{
    return "the profile " + numconv::shortest(m_workProbabilities.getProbability(profile));
}

// Ties each "Stage" or "Q" heading to a profile by counting: the nth profile heading takes the nth
// raw probability, which is then looked up among the sorted ones. Only the first fault found is
// kept, and it refuses the whole set at the end.
void AsciiImport::mapProfileColumns()
{
    WSPimportExport& set = m_workWspImport;
    // Columns of an earlier key record must not remain, or a profile missing from this one would
    // be read from an old position.
    set.clearColumns();
    const int profiles = m_workProbabilities.getCount();
    // One entry for each heading of the key record; -1 marks a heading that belongs to no profile.
    m_stationColumnProfiles.assign(m_keyHeadingTexts.size(), -1);
    // Each profile is read at its column: a column the key record does not tell apart from the
    // others would put every profile after it into the next one's place.
    std::string fault;
    const auto [first, last] = profileHeadingSpan();
    // Only headings strictly between the first and last profile columns are checked, so others may
    // stand before or after them. Empty headings pass here; importProfileStation refuses a line
    // that has a value under one.
    for (int j = first + 1; j < last && fault.empty(); ++j) {
        const std::string& heading = m_keyHeadingTexts[static_cast<std::size_t>(j)];
        if (!heading.empty() && !isProfileHeading(heading))
            fault = "the heading \"" + heading + "\" in column " + std::to_string(j + 1) +
                    " stands among the profile columns and is neither \"Stage\" nor \"Q\": the profiles are "
                    "counted among those headings, so those after it cannot be told apart";
    }
    const std::string probabilityRecord =
        m_probabilityLine > 0 ? "the probability record of line " + std::to_string(m_probabilityLine) + " gives " +
                                    std::to_string(m_rawProbabilities.size()) + " value(s), one a column"
                              : "no probability record comes before it in the file";
    // For each profile, the field index of its column, or -1 while none is found. A negative count
    // is taken as zero so that the size stays valid.
    std::vector<int> stageColumn(static_cast<std::size_t>(std::max(profiles, 0)), -1);
    std::vector<int> flowColumn(stageColumn.size(), -1);
    int column = 0;
    bool anyDischarge = false;
    for (int j = 0; j < static_cast<int>(m_keyHeadingTexts.size()); ++j) {
        const std::string& text = m_keyHeadingTexts[static_cast<std::size_t>(j)];
        if (!isProfileHeading(text)) continue;
        const bool discharge = sameIgnoringCase(text, "Q");
        // Counts profile headings only. With the headings Station, Invert, Q, Stage, Q, Stage and
        // the raw values 0.5, 0.5, 0.2, 0.2, the second Q is field index 4 but profile column 3,
        // and so takes 0.2.
        ++column;
        int profile = 0;
        if (column <= static_cast<int>(m_rawProbabilities.size())) {
            profile = m_workProbabilities.find(m_rawProbabilities[static_cast<std::size_t>(column - 1)]);
            // Profile 0 stands in for a probability that is not found, which keeps the index
            // valid. If profile 0 already has a column with this heading, the check below reports
            // the clash.
            if (profile < 0) profile = 0;
        } else if (fault.empty()) {
            fault = "the heading \"" + text + "\" in column " + std::to_string(j + 1) + " is profile column " +
                    std::to_string(column) + " and no probability is given for it (" + probabilityRecord + ")";
        }
        set.reserveColumns(profile);
        std::vector<int>& columns = discharge ? flowColumn : stageColumn;
        // The guard matters when there are no probabilities: profile is then 0 and the vectors are
        // empty.
        if (profile < static_cast<int>(columns.size())) {
            int& held = columns[static_cast<std::size_t>(profile)];
            // A second column with the same heading for one profile is a fault, since one of the
            // two would be lost. A "Stage" and a "Q" column for the same profile do not clash, as
            // they are kept apart.
            if (held >= 0 && fault.empty())
                fault = "the heading \"" + text + "\" in column " + std::to_string(j + 1) + " names " +
                        profileName(profile) + ", whose \"" + text + "\" column is column " + std::to_string(held + 1);
            held = j;
        }
        m_stationColumnProfiles[static_cast<std::size_t>(j)] = profile;
        if (discharge) {
            set.setFlowColumn(profile, j);
            anyDischarge = true;
        } else {
            set.setStageColumn(profile, j);
        }
    }
    // Every profile has its "Stage" column, and its "Q" column in a set with discharges.
    for (int profile = 0; profile < profiles && fault.empty(); ++profile) {
        const auto p = static_cast<std::size_t>(profile);
        // "Q" is asked for only if some "Q" heading was seen, so a set with eight "Stage" columns
        // is complete, while one with eight "Stage" and seven "Q" columns is refused.
        const char* lacking = stageColumn[p] < 0 ? "Stage" : anyDischarge && flowColumn[p] < 0 ? "Q" : nullptr;
        if (lacking)
            fault = profileName(profile) + " has no \"" + lacking + "\" heading (" + probabilityRecord +
                    "): the key record gives fewer profile columns than the probabilities";
    }
    // The headings decide the type over the header's word: a single "Q" column makes it a set with
    // discharges.
    noteRefused(set.setDataType(anyDischarge ? 1 : 0));
    m_profileTypeState = anyDischarge ? 1 : 0;
    if (fault.empty()) return;
    logWarning(m_lineNumber, fault + "; the profile set is refused.");
    // The refusal is only marked here; storeProfileSet or tellSetWithoutSections finds it through
    // refusedPending and gives up the set.
    m_kindRefused[kProfileStations] = true;
    m_kindRefusedWhy[kProfileStations] =
        "its WSP_Station key record (line " + std::to_string(m_lineNumber) + ") does not tell its profiles apart";
}

// Reads one cross-section into the working set. The line is checked in full before a value is
// written, and a refused line moves neither the index nor the count.
void AsciiImport::importProfileStation()
{
    WSPimportExport& set = m_workWspImport;
    // A field past the key record's headings was told: nothing of the line is read.
    if (m_pastHeadingsRefused) {
        m_lineRefused = true;
        return;
    }
    // Every value of the line stands under its heading: a field under no heading, or a profile's
    // field left empty, means a separator missing or one too many, which shifts the profiles.
    for (int j = 0; j < static_cast<int>(m_keyHeadingTexts.size()) && !m_lineRefused; ++j) {
        const std::string& heading = m_keyHeadingTexts[static_cast<std::size_t>(j)];
        const std::string cell = trimmedBlanks(textUpToNul(fieldAt(j)));
        const std::string where = "column " + std::to_string(j + 1) + " of its WSP_Station key record (line " +
                                  std::to_string(m_keyLine) + ")";
        if (heading.empty() && !cell.empty()) {
            logWarning(m_lineNumber, "the field \"" + cell + "\" stands under no heading, in " + where +
                                         ": a stray separator shifts the profiles of the line; the profile set is "
                                         "refused.");
            m_lineRefused = true;
        } else if (isProfileHeading(heading) && cell.empty()) {
            // Relies on mapProfileColumns having run for the current key record: it gives every
            // profile heading a profile, so the entry is not -1 here.
            const int profile = m_stationColumnProfiles[static_cast<std::size_t>(j)];
            logWarning(m_lineNumber, "the \"" + heading + "\" field of " + profileName(profile) + " is empty, in " +
                                         where + ": every profile takes its value at every cross-section (-901 "
                                         "for none), and a separator missing or one too many shifts the profiles "
                                         "of the line; the profile set is refused.");
            m_lineRefused = true;
        }
    }
    if (m_lineRefused) {
        // A reason noted earlier, such as a key record at fault, is kept because it is the cause
        // nearest the start.
        if (!m_kindRefused[kProfileStations])
            m_kindRefusedWhy[kProfileStations] = "a cross-section line of it gives a value outside its key record's "
                                                 "headings or leaves a profile's value out";
        return;
    }
    const int profiles = m_workProbabilities.getCount();
    // Room is made for one section more than those counted, before any setter writes at the
    // current index.
    noteRefused(set.reserve(m_sectionCount + 1, profiles, 5000), "the profile set has no room for its values");
    // Gives -901, the mark for no value, when the column is absent or its field is empty. The text
    // passed along names the value for readNumber.
    auto cellNumber = [&](int index, const std::string& what) {
        if (index < 0) return -901.0;
        const std::string cell = trimmedBlanks(fieldAt(index));
        return cell.empty() ? -901.0 : readNumber(cell, what);
    };
    auto keywordNumber = [&](int keyword) {
        // Keyword columns are counted from 1, while cellNumber takes a field index from 0. A
        // keyword in column 3 is read at index 2, and column 0 becomes -1, which yields -901.
        return cellNumber(getKeywordColumn(kProfileStations, keyword) - 1, getKeyword(kProfileStations, keyword));
    };
    if (hasColumn(kProfileStations, 0)) noteRefused(set.setStation(m_sectionIndex, keywordNumber(0)));
    if (hasColumn(kProfileStations, 1)) noteRefused(set.setInvert(m_sectionIndex, keywordNumber(1)));
    for (int profile = 0; profile < profiles; ++profile) {
        auto value = [&](int index, const char* heading) {
            return cellNumber(index, std::string(heading) + " (" + profileName(profile) + ", column " +
                                         std::to_string(index + 1) + ")");
        };
        // Values are fetched by profile number through the mapped columns, so the order of the
        // columns in the file does not matter.
        const double stage = value(set.getStageColumn(profile), "Stage");
        const double discharge = value(set.getFlowColumn(profile), "Q");
        noteRefused(set.setStageAndDischarge(m_sectionIndex, profile, stage, discharge));
    }
    // The index is where the next section goes and starts over with each header; the count tells
    // whether there is a set to store and is cleared by storeProfileSet.
    ++m_sectionIndex;
    ++m_sectionCount;
    set.setNumSections(m_sectionCount);
}

// Settles a set that ends with no cross-section read, either as refused or as incomplete. It is
// the counterpart of storeProfileSet, which returns at once for such a set.
void AsciiImport::tellSetWithoutSections()
{
    if (m_sectionCount > 0) return;
    const std::string name = trimmedBlanks(m_workWspImport.getName());
    // Asked first, so that a refused set is not also reported as lacking its cross-sections.
    const bool refused = refusedPending({kProfileSet, kProfileProbabilities, kProfileStations},
                                        "Water Surface Profile Data", name, m_profileLine);
    if (!refused && m_profileOwed) {
        logWarning(m_profileLine, "the profile set \"" + name +
                                      "\" ends without cross-sections: no WSP_Station record follows its header; it "
                                      "is not stored.");
        logFailure("Failure to store the following Water Surface Profile Data: ", name, kStatusRecordIncomplete,
                   m_profileLine);
    }
    if (refused || m_profileOwed) noteProbabilitiesWithoutSet(name);
    // Cleared so that a second call does not report the same set again.
    m_profileOwed = false;
}

void AsciiImport::noteProbabilitiesWithoutSet(const std::string& name)
{
    // Zero means that this set's record did not change the study's list, or that the note was
    // already given.
    if (m_setProbabilityLine <= 0) return;
    logNote(m_setProbabilityLine, "the study's profile-probability list now holds " + m_setProbabilities +
                                      ", written from this probability record, though the profile set \"" + name +
                                      "\" it came with was not stored; the profile editor and new profile sets "
                                      "start from this list.");
    m_setProbabilityLine = 0;
}

// Completes the working set and saves it through the manager. Whether it is refused, failed or
// stored, the set and its counters are cleared before the function returns, ready for the next
// one.
void AsciiImport::storeProfileSet()
{
    if (m_sectionCount <= 0) return;
    WSPimportExport& set = m_workWspImport;
    // The name is copied because the set is cleared before the last use of its messages is past.
    const std::string name = trimmedBlanks(set.getName());
    m_profileOwed = false;
    if (refusedPending({kProfileSet, kProfileProbabilities, kProfileStations}, "Water Surface Profile Data", name,
                       m_profileLine)) {
        noteProbabilitiesWithoutSet(name);
        set.clear();
        m_sectionCount = 0;
        m_sectionIndex = 0;
        return;
    }
    if (m_traceLevel > 9) set.print(log());
    if (m_profileTypeState >= 0) noteRefused(set.setDataType(m_profileTypeState == 1 ? 1 : 0));
    // The set answers how many probabilities it took, not a status: nothing to note.
    static_cast<void>(set.setProbabilities(m_workProbabilities));
    // The profile count and section count are set before sorting and saving, so that both work on
    // the full extent of the data.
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
    // Only a set of exactly 8 profiles is stored. One with 7 logs "less than 8 (7)" and fails with
    // rc still 0, without the plan, year and stream being resolved.
    if (profiles != 8) {
        log() << (profiles < 8 ? "Number of profiles is less than 8 (" : "Number of profiles is greater than 8 (")
              << profiles << ")\n";
        failed = true;
    } else if ((rc = resolvedKeyCode(kProfileSet, false, m_profileLine)) != 0) {
        // A year the study cannot take names its years.
        if (m_currentKey.year < 0) rc = kStatusYearsAtMaximum;
        failed = true;
    } else if (mp_wspManager) {
        mp_wspManager->setFunctionName(name);
        const RecordKey& key = m_currentKey;
        // The set is saved under the ids that resolvedKeyCode has just settled, so that call must
        // come first.
        rc = mp_wspManager->saveByIds(set, 1, 0, key.plan, key.year, key.stream, -1, -1);
        storedThrough = mp_wspManager;
        failed = rc != 0;
    }
    if (failed) {
        // storedThrough is null when the failure came before the save, so the manager is handed
        // over only if it took part.
        logStoreFailed(storedThrough, "Failure to store the following Water Surface Profile Data: ",
                       "Water Surface Profile", name, rc, m_profileLine);
        noteProbabilitiesWithoutSet(name);
    } else {
        // The list now belongs to a stored set, so no note about it is due.
        m_setProbabilityLine = 0;
        logLine("Water Surface Profile " + name + " was successfully stored.");
        countStored(kCountProfileSets);
    }
    set.clear();
    m_sectionIndex = 0;
    m_sectionCount = 0;
    // Cancelling is looked at only here, after the outcome has been logged and the working state
    // cleared.
    checkCancel();
}
