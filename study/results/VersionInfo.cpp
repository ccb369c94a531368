/*
 * Matches a study's version text against a fixed table of ids and builds or looks up the labels
 * that go with stored damage results. The look-ups by plan or year narrow down to one reach: the
 * missing names are filled in from the Without plan and from the first records of the year and
 * reach tables, and getResultLabelForReach then reads the label. Results are kept in members and
 * returned by reference, so a later call on the same object changes the text an earlier reference
 * shows. mergeUncertaintyLabel joins whatever the last calls left in the result and uncertainty
 * labels.
 */
#include "VersionInfo.h"

#include "ComputationOptionsSource.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "DbfFileZbAssignedManager.h"
#include "Study.h"
#include "StudyLinks.h"
#include "StudyParameters.h"
#include "StudySelection.h"
#include "TextUtil.h"
#include "Year.h"
#include "YearList.h"
#include "NumberConversion.h"

#include <cstdio>
#include <iostream>

namespace {

// One known id with its number. The number is not the position in the table: "1.601" stands at
// position 7 with number 7, but "1.6" at position 9 with number 6.
struct VersionEntry {
    const char* id;
    int number;
};

// Matching order: "1.601" and "1.602" come before "1.6" because every id is compared over its
// own length only.
constexpr std::array<VersionEntry, VersionInfo::kIdCount> kVersions = {{
    {"1.0", 0},
    {"1.1", 1},
    {"1.2", 2},
    {"1.3", 3},
    {"1.4", 4},
    {"1.5", 5},
    {"1.601", 7},
    {"1.602", 8},
    {"1.6", 6},
    {"1.600", 6},
    {"1.700", 9},
    {"1.701", 10},
    {"1.702", 11},
}};

std::string g_programVersion;

std::string cutToLabel(std::string text)
{
    if (text.size() > static_cast<std::size_t>(VersionInfo::kLabelWidth)) text.resize(VersionInfo::kLabelWidth);
    return text;
}

// The method of the expected-annual-damage computation the study's options name.
int studyEadMethod() { return currentComputationOptions().eadUseNewOrder; }

// The name of the damage reach of the first record of the reach table and of its stream.
bool firstReach(std::string& reachName, std::string& streamName)
{
    // Fails on a closed table, an unreadable first record or a blank reach name; a blank stream
    // name is still accepted, and the caller passes it on to the look-up.
    DamageReachList* reaches = studyLinks().reachList();
    if (!reaches || !reaches->isOpen()) return false;
    DamageReach reach;
    if (reaches->readAtRecord(1, reach) != 0) return false;
    reachName = trimmedBlanks(reach.getName());
    streamName = trimmedBlanks(studyNameById(StudyList::Stream, reach.getStreamId()));
    return !reachName.empty();
}

bool firstYear(std::string& yearName)
{
    YearList* years = studyLinks().yearList();
    if (!years || !years->isOpen()) return false;
    Year year;
    if (years->readAtRecord(1, year) != 0) return false;
    yearName = trimmedBlanks(year.getName());
    return !yearName.empty();
}

std::string withoutPlanName()
{
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return {};
    return trimmedBlanks(study->mp_studyParameters->getWithoutPlanName());
}

} // namespace

const std::string& programVersionText()
{
    // Filled on first use, so callers get the text even before a VersionInfo has been constructed.
    if (g_programVersion.empty()) g_programVersion = VersionInfo::kProgramVersion;
    return g_programVersion;
}

VersionInfo::VersionInfo() { programVersionText(); }

std::string_view VersionInfo::idAt(int position)
{
    if (position < 1 || position > kIdCount) return {};
    return kVersions[static_cast<std::size_t>(position - 1)].id;
}

int VersionInfo::numberAt(int position)
{
    if (position < 1 || position > kIdCount) return -1;
    return kVersions[static_cast<std::size_t>(position - 1)].number;
}

int VersionInfo::matchVersionId(std::string_view text)
{
    // The id text is replaced before the search, so without a match it holds the new text while
    // the version number keeps its earlier value.
    m_versionId.assign(text.substr(0, std::min<std::size_t>(text.size(), kIdWidth)));
    for (int i = 0; i < kIdCount; ++i) {
        const std::string_view id = kVersions[static_cast<std::size_t>(i)].id;
        // Only the first characters of the text are compared, as many as the id has: "1.701 beta"
        // matches "1.701", returning position 12 and setting number 10. A text shorter than the id
        // cannot match it, so "1.7" finds nothing.
        if (m_versionId.compare(0, id.size(), id) == 0) {
            m_versionNumber = kVersions[static_cast<std::size_t>(i)].number;
            return i + 1;
        }
    }
    std::cout << "Old version not matched. Old version ID: " << m_versionId << std::endl;
    return 0;
}

int VersionInfo::getCurrentVersionNumber() const
{
    // The whole id must be equal here, unlike the prefix match of matchVersionId. Were the current
    // id not in the table, the -1 would make isOlderThanCurrent answer 0 for every table number.
    for (const VersionEntry& entry : kVersions) {
        if (std::string_view(entry.id) == kCurrentVersionId) return entry.number;
    }
    return -1;
}

const std::string& VersionInfo::makeResultLabel(double value) { return makeResultLabel(value, studyEadMethod()); }

const std::string& VersionInfo::makeResultLabel(double value, int method)
{
    std::string label = programVersionText() + ";  ";
    switch (method) {
    case 0: label += "Order Statistics"; break;
    case 1: label += "Simple Method"; break;
    case 2: {
        label += "Less Simple Method  (";
        // With value 0.05 the label ends in "Less Simple Method  (0.050)". mergeUncertaintyLabel
        // searches for the words "Less Simple", so a change of this wording must be made there
        // too.
        label += numconv::format("%5.3f", value);
        label += ")";
        break;
    }
    default: label += "Unknown"; break;
    }
    m_resultLabel = cutToLabel(std::move(label));
    // The copy is set only here, so it still holds the last label made after a look-up has
    // overwritten m_resultLabel.
    m_resultLabelCopy = m_resultLabel;
    return m_resultLabel;
}

const std::string& VersionInfo::setUncertaintyLabel(int type)
{
    switch (type) {
    case 0: m_uncertaintyLabel = "No Uncertainty about Probability Function"; break;
    case 1: m_uncertaintyLabel = "User defined normal distribution of errors about Probability Function"; break;
    case 2: m_uncertaintyLabel = "User defined log-normal distribution of errors about Probability Function"; break;
    case 3: m_uncertaintyLabel = "User defined triangular distribution of errors about Probability Function"; break;
    default: m_uncertaintyLabel.clear(); break;
    }
    return m_uncertaintyLabel;
}

const std::string& VersionInfo::makeUncertaintyLabel(std::string_view plan, std::string_view year,
                                                     std::string_view stream, std::string_view reach)
{
    // Emptied first, so every early return below hands back an empty label, not that of an earlier
    // reach.
    m_uncertaintyLabel.clear();
    DbfFileZbAssignedManager* functions = studyLinks().assignManager(AssignKind::FreqFunc);
    if (!functions || !functions->getDataManager() || !functions->getDataManager()->isOpen()) return m_uncertaintyLabel;
    int lookupRecord = -1, dataRecord = -1;
    if (functions->locateByNames(plan, year, stream, reach, "", lookupRecord, dataRecord) != 0) return m_uncertaintyLabel;
    // The field is read from the data table's current record, so the names must be located before
    // this. A type outside 0 to 3 empties the label again.
    if (FIELD4* type = functions->getDataManager()->getFieldHandleByDescription("GRAPH UNCERT TYPE"))
        setUncertaintyLabel(static_cast<int>(f4long(type)));
    return m_uncertaintyLabel;
}

const std::string& VersionInfo::getResultLabelForReach(std::string_view plan, std::string_view year,
                                                       std::string_view stream, std::string_view reach)
{
    m_resultLabel.clear();
    // Made before the result is looked up, so the uncertainty label is set for these names even
    // when no result is stored for them.
    makeUncertaintyLabel(plan, year, stream, reach);
    DbfFileZbAssignedManager* results = studyLinks().assignManager(AssignKind::EadResult);
    if (!results || !results->getDataManager() || !results->getDataManager()->isOpen()) return m_resultLabel;
    int lookupRecord = -1, dataRecord = -1;
    if (results->locateByNames(plan, year, stream, reach, "", lookupRecord, dataRecord) != 0) return m_resultLabel;
    if (FIELD4* label = results->getDataManager()->getFieldHandleByDescription("VERSION DATE METHOD")) {
        std::string text = f4str(label);
        // The stored field text is stripped of its trailing blanks before it is cut to the label
        // width, so padding does not count towards the 511 characters.
        trimTrailingBlanks(text);
        m_resultLabel = cutToLabel(std::move(text));
    }
    return m_resultLabel;
}

const std::string& VersionInfo::getResultLabelForPlanYear(std::string_view plan, std::string_view year)
{
    std::string reach, stream;
    if (!firstReach(reach, stream)) {
        m_resultLabel.clear();
        return m_resultLabel;
    }
    return getResultLabelForReach(plan, year, stream, reach);
}

const std::string& VersionInfo::getResultLabelForPlan(std::string_view plan)
{
    std::string year;
    if (!firstYear(year)) {
        m_resultLabel.clear();
        return m_resultLabel;
    }
    return getResultLabelForPlanYear(plan, year);
}

const std::string& VersionInfo::getResultLabelForYear(std::string_view year)
{
    // An empty name, from a missing study, missing parameters or a blank plan name, ends in an
    // empty label without any table being searched.
    const std::string plan = withoutPlanName();
    if (plan.empty()) {
        m_resultLabel.clear();
        return m_resultLabel;
    }
    return getResultLabelForPlanYear(plan, year);
}

const std::string& VersionInfo::getResultLabel()
{
    const std::string plan = withoutPlanName();
    std::string year;
    // The plan is tested first, so the year table is not read when there is no Without plan name.
    if (plan.empty() || !firstYear(year)) {
        m_resultLabel.clear();
        return m_resultLabel;
    }
    return getResultLabelForPlanYear(plan, year);
}

std::string VersionInfo::mergeUncertaintyLabel() const
{
    const std::size_t at = m_resultLabel.find("Less Simple");
    // Everything from the method name on is dropped, the bracketed value included: "V;  Less
    // Simple Method  (0.050)" with type 0 becomes "V;  No Uncertainty about Probability Function".
    // Any other label is kept whole, and the tab follows it even when the uncertainty label is
    // empty.
    if (at != std::string::npos) return m_resultLabel.substr(0, at) + m_uncertaintyLabel;
    return m_resultLabel + "\t" + m_uncertaintyLabel;
}
