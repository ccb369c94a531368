/*
 * Holds the import, export and computation options in one state shared by all ImportExportOptions
 * objects, which are counted as its users. The first user loads the state: study values from the
 * options source, then the plan and year switches, then the keyword file laid over the defaults.
 * Setters for the file's options mark the state changed, and the next destructor to run writes the
 * file. When the last user goes the state returns to its defaults, apart from the separator, plan
 * and year, so the next user loads again.
 */
#include "ImportExportOptions.h"

#include "CheckedOutFile.h"
#include "ComputationOptionsSource.h"
#include "FieldSplitter.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

// The position in this table is the meaning of a keyword: 0 and 1 are the two single options, and
// position k from 2 on is export flag k - 2. The value list in writeOptionsFile follows the same
// order, so a keyword added or moved here has to be matched there.
const char* const ImportExportOptions::kKeywords[kKeywordCount] = {
    "UseTestError",       "UpdateDataByImport", "ExportAsciiAll",        "ExportAsciiPlans",
    "ExportAsciiYears",   "ExportAsciiStreams", "ExportAsciiReaches",    "ExportAsciiCategories",
    "ExportAsciiOccTypes", "ExportAsciiModules", "ExportAsciiStructs",   "ExportAsciiWSP",
    "ExportAsciiFreqFrun", "ExportAsciiRatingCurve", "ExportAsciiLevee"};

namespace {

// The initial values also serve as the reset state once the last user is gone. loaded tells
// whether the source was read, changed whether the options file is due to be written.
struct SharedOptions {
    int userCount = 0;
    int loaded = 0;
    int changed = 0;
    std::string path;
    int useTestError = 0;
    int updateDataByImport = 0;
    int exportFlags[ImportExportOptions::kExportFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int numSimulations = 0;
    int minIntervals = 0;
    int maxIntervals = 0;
    int traceLevel = 0;
    int structDetails = 0;
    int appendTrace = 0;
    int stdDevTrace = 0;
    int appendStructDetail = 0;
    int intervalCeiling = ImportExportOptions::kIntervalCeiling;
    std::string separatorText;
    char separator = '\t';
    int separatorBlank = 0;
    std::string planName;
    std::string yearName;
    int useImpAreaName = 0;
    int useReferenceFlood = 0;
    int useRisk = 1;
};

SharedOptions& shared()
{
    static SharedOptions state;
    return state;
}

// Minimum and maximum at least 2 each, in order, and (when a ceiling is given) at most it.
void orderIntervals(SharedOptions& s, int ceiling)
{
    // The swap comes before the ceiling, so a reversed pair is put right first: 40 and 1 with a
    // ceiling of 30 become 40 and 2, then 2 and 40, then 2 and 30.
    s.minIntervals = std::max(s.minIntervals, 2);
    s.maxIntervals = std::max(s.maxIntervals, 2);
    if (s.minIntervals > s.maxIntervals) std::swap(s.minIntervals, s.maxIntervals);
    if (ceiling > 0) {
        s.minIntervals = std::min(s.minIntervals, ceiling);
        s.maxIntervals = std::min(s.maxIntervals, ceiling);
    }
}

// The leading decimal integer of a text (after an optional sign); 0 when there is none.
int leadingInteger(const std::string& text)
{
    // Reading stops at the first character that is not a digit: "12abc" gives 12, "-3" gives -3,
    // and a sign alone gives 0.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        any = true;
        if (value < 1000000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

ImportExportOptions::ImportExportOptions()
{
    SharedOptions& s = shared();
    ++s.userCount;
    // A load whose source could not be read leaves loaded at 0, so the next object made tries
    // again.
    if (!s.loaded) load();
}

ImportExportOptions::~ImportExportOptions()
{
    SharedOptions& s = shared();
    // Written before the reset below, which clears both the path and the changed mark. Each user
    // that goes writes pending changes, not just the last.
    if (s.changed) writeOptionsFile();
    if (--s.userCount <= 0) {
        // The separator last read and the current plan and year outlive the users.
        SharedOptions fresh;
        fresh.separator = s.separator;
        fresh.separatorBlank = s.separatorBlank;
        fresh.planName = s.planName;
        fresh.yearName = s.yearName;
        s = fresh;
    }
}

void ImportExportOptions::load()
{
    SharedOptions& s = shared();
    ComputationOptionValues values;
    ComputationOptionsSource& source = computationOptionsSource();
    // A failed read leaves the state untouched.
    if (!source.read(values)) return;
    s.loaded = 1;
    s.path.clear();
    // The path has to be set before readOptionsFile is called at the end of the load, since that
    // returns at once on an empty path.
    setFileName(kFileName);
    s.intervalCeiling = kIntervalCeiling;

    // A value below the allowed range stands for not set and takes a default. Zero simulations are
    // kept as zero, while zero ordinates become 20 and 30.
    s.numSimulations = values.econSdNumSim < 0 ? 100 : values.econSdNumSim;
    s.minIntervals = values.minSdOrds < 1 ? 20 : values.minSdOrds;
    s.maxIntervals = values.maxSdOrds < 1 ? 30 : values.maxSdOrds;
    s.traceLevel = values.econTraceLevel < 0 ? 1 : values.econTraceLevel;
    s.structDetails = std::max(values.econStrucDetails, 0);
    s.appendTrace = std::max(values.econTraceStageDamage, 0);
    s.stdDevTrace = std::max(values.econTraceStdDev, 0);
    s.appendStructDetail = std::max(values.appendStrucDetail, 0);

    // A star ends the list of separators: ",;*x" gives ",;". A list that is empty, or empty before
    // the star, becomes tab and bar.
    std::string separators = values.separators.substr(0, 19);
    const std::size_t star = separators.find('*');
    if (star != std::string::npos) separators.resize(star);
    if (separators.empty()) separators = "\t|";
    s.separatorText = separators.substr(0, 5);

    s.useImpAreaName = 0;
    s.useReferenceFlood = 0;
    s.useRisk = 1;
    // The plan and year may be known from earlier users, as they survive the reset. The switches
    // are taken only when the source answers 0; otherwise the defaults just set remain.
    if (!s.planName.empty() && !s.yearName.empty()) {
        int a = 0, b = 0, c = 1;
        if (source.readPlanYearSwitches(s.planName, s.yearName, a, b, c) == 0) {
            s.useImpAreaName = a;
            s.useReferenceFlood = b;
            s.useRisk = c;
        }
    }

    // The file may name only some options, so the defaults go in first and the file's values over
    // them.
    s.useTestError = 0;
    s.updateDataByImport = 0;
    std::fill(std::begin(s.exportFlags), std::end(s.exportFlags), 1);
    readOptionsFile();
}

int ImportExportOptions::getNumSimulations() const { return shared().numSimulations; }
int ImportExportOptions::getMinNumIntervals() const { return shared().minIntervals; }
int ImportExportOptions::getMaxNumIntervals() const { return shared().maxIntervals; }
int ImportExportOptions::getTraceLevel() const { return shared().traceLevel; }
int ImportExportOptions::getWriteStructDetails() const { return shared().structDetails; }
int ImportExportOptions::getAppendTrace() const { return shared().appendTrace; }
int ImportExportOptions::getAppendStdDevTrace() const { return shared().stdDevTrace; }
int ImportExportOptions::getAppendStructDetail() const { return shared().appendStructDetail; }
int ImportExportOptions::getUseTestError() const { return shared().useTestError; }
int ImportExportOptions::getUseImpAreaName() const { return shared().useImpAreaName; }
int ImportExportOptions::getUseReferenceFlood() const { return shared().useReferenceFlood; }
int ImportExportOptions::getUseRisk() const { return shared().useRisk; }
int ImportExportOptions::getUpdateDataByImport() const { return shared().updateDataByImport; }

void ImportExportOptions::setUpdateDataByImport(int flag)
{
    shared().updateDataByImport = flag != 0 ? 1 : 0;
    shared().changed = 1;
}

void ImportExportOptions::setUseTestError(int n)
{
    shared().useTestError = std::max(0, n);
    shared().changed = 1;
}

void ImportExportOptions::setExportFlag(int index, int value)
{
    SharedOptions& s = shared();
    // Index 0 stands for all exports and sets every flag to the value, its own included. An index
    // out of range changes no flag.
    if (index == 0)
        std::fill(std::begin(s.exportFlags), std::end(s.exportFlags), value);
    else if (index > 0 && index < kExportFlagCount)
        s.exportFlags[index] = value;
    s.changed = 1;
}

int ImportExportOptions::getExportFlag(int index) const
{
    return index >= 0 && index < kExportFlagCount ? shared().exportFlags[index] : 0;
}

int ImportExportOptions::setPlanAndYear(std::string_view planName, std::string_view yearName)
{
    // A refused call leaves the current plan and year as they were; the code tells which name was
    // empty.
    if (planName.empty()) return 1;
    if (yearName.empty()) return 2;
    shared().planName.assign(planName);
    shared().yearName.assign(yearName);
    readEconPyFlags();
    return 0;
}

int ImportExportOptions::setPlan(std::string_view planName)
{
    if (planName.empty()) return 1;
    shared().planName.assign(planName);
    // The switches are read again only if a year is already held; without one they stay as they
    // are.
    readEconPyFlags();
    return 0;
}

void ImportExportOptions::readEconPyFlags()
{
    SharedOptions& s = shared();
    if (s.planName.empty() || s.yearName.empty()) return;
    int a = 0, b = 0, c = 1;
    // A plan and year without switches keep the defaults above.
    static_cast<void>(computationOptionsSource().readPlanYearSwitches(s.planName, s.yearName, a, b, c));
    s.useImpAreaName = a;
    s.useReferenceFlood = b;
    s.useRisk = c;
}

void ImportExportOptions::reloadStudyOptions()
{
    SharedOptions& s = shared();
    ComputationOptionValues values;
    // Refreshes just what the source holds, taking the values as stored, without the defaults that
    // load puts in. The export flags, the path and the plan switches stay, and nothing is marked
    // changed because none of these values goes into the options file.
    if (!computationOptionsSource().read(values)) return;
    s.numSimulations = values.econSdNumSim;
    s.minIntervals = values.minSdOrds;
    s.maxIntervals = values.maxSdOrds;
    s.traceLevel = values.econTraceLevel;
    s.structDetails = values.econStrucDetails;
    s.appendTrace = values.econTraceStageDamage;
    s.stdDevTrace = values.econTraceStdDev;
    s.appendStructDetail = values.appendStrucDetail;
    s.separatorText = values.separators.substr(0, 5);
}

const std::string& ImportExportOptions::getSeparatorText() const { return shared().separatorText; }

void ImportExportOptions::readSeparator(int& blankFlag, char& separator)
{
    ComputationOptionValues values;
    computationOptionsSource().read(values);
    const std::string text = values.separators.substr(0, 9);
    blankFlag = 0;
    // A tab among the first nine characters wins wherever it stands: a comma followed by a tab
    // gives the tab, ",;" gives the comma. An empty text gives a blank with the flag at 1, which
    // tells it from a blank that was stored as the separator.
    if (text.find('\t') != std::string::npos) {
        separator = '\t';
    } else if (!text.empty()) {
        separator = text[0];
    } else {
        separator = ' ';
        blankFlag = 1;
    }
    shared().separator = separator;
    shared().separatorBlank = blankFlag;
}

void ImportExportOptions::getSeparator(int& blankFlag, char& separator) const
{
    // Answers from the last readSeparator without asking the source; before the first one it is a
    // tab with the flag at 0.
    blankFlag = shared().separatorBlank;
    separator = shared().separator;
}

void ImportExportOptions::setFileName(std::string_view name)
{
    SharedOptions& s = shared();
    // A name with a slash of either kind is taken as a full path; a bare name is put in the study
    // folder, or stands alone when there is no folder.
    if (name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos) {
        s.path.assign(name);
        return;
    }
    const std::string folder = trimmedTrailingBlanks(computationOptionsSource().studyFolder());
    s.path = folder.empty() ? std::string(name) : (std::filesystem::path(folder) / std::string(name)).string();
}

const std::string& ImportExportOptions::getFileName() const { return shared().path; }

void ImportExportOptions::readOptionsFile()
{
    SharedOptions& s = shared();
    // With changes pending the file is written from memory instead of being read.
    if (s.changed) {
        writeOptionsFile();
        return;
    }
    if (s.path.empty()) return;
    // In binary mode the carriage return stays at the end of each line. The splitter leaves
    // control characters out of a field's ends, so "UseTestError  =  1" still gives the plain
    // value "1".
    std::ifstream in(s.path, std::ios::binary);
    if (!in) return;

    FieldSplitter splitter;
    splitter.setDelimiters("=");
    std::string line;
    while (std::getline(in, line)) {
        // The reader's line buffer holds 79 characters; the rest of a longer line names nothing.
        if (line.size() > 79) line.resize(79);
        const int fields = splitter.split(line);
        int option = -1;
        for (int f = 0; f < fields; ++f) {
            const std::string& text = splitter.getFieldText(f);
            // Even fields are keywords and odd fields their values. An unknown keyword leaves
            // option at -1, so its value is passed over.
            if (f % 2 == 0) {
                option = -1;
                for (int k = 0; k < kKeywordCount; ++k) {
                    if (sameIgnoringCase(text, kKeywords[k])) {
                        option = k;
                        break;
                    }
                }
                continue;
            }
            if (option < 0 || text.empty()) continue;
            const int value = leadingInteger(text);
            if (option == 0) {
                setUseTestError(value);
            } else if (option == 1) {
                s.updateDataByImport = value != 0 ? 1 : 0;
                s.changed = 1;
            } else {
                // ExportAsciiAll is option 2, hence index 0, and overwrites every flag read before
                // it. The order of lines therefore matters: ExportAsciiAll = 0 followed by
                // ExportAsciiWSP = 1 leaves only flag 9 set. The file is written with
                // ExportAsciiAll first, so the single flags after it come back as they were.
                setExportFlag(option - 2, value);
            }
        }
    }
    orderIntervals(s, s.intervalCeiling);
    // Even a plain read marks the options changed, so the file is written again with all its
    // keywords when a user goes.
    s.changed = 1;
}

void ImportExportOptions::writeOptionsFile()
{
    SharedOptions& s = shared();
    if (s.path.empty()) return;
    // The file is read back: one the system refused to write in full notes itself (a full disk)
    // and stays changed, to be written again.
    zebos::CheckedOutFile out;
    if (!out.open(s.path, std::ios::binary | std::ios::trunc)) return;
    // A ceiling of 0 sets no upper limit here; the pair is only raised to 2 and put in order.
    orderIntervals(s, 0);
    const int values[kKeywordCount] = {s.useTestError,    s.updateDataByImport, s.exportFlags[0],  s.exportFlags[1],
                                       s.exportFlags[2],  s.exportFlags[3],     s.exportFlags[4],  s.exportFlags[5],
                                       s.exportFlags[6],  s.exportFlags[7],     s.exportFlags[8],  s.exportFlags[9],
                                       s.exportFlags[10], s.exportFlags[11],    s.exportFlags[12]};
    for (int k = 0; k < kKeywordCount; ++k) out << kKeywords[k] << "  =  " << values[k] << "\r\n";
    // The mark is cleared only after a successful close, because buffered text may reach the disk
    // as late as that.
    if (!out.close()) return;
    s.changed = 0;
}

int ImportExportOptions::userCount() { return shared().userCount; }
bool ImportExportOptions::isLoaded() { return shared().loaded != 0; }
bool ImportExportOptions::isChanged() { return shared().changed != 0; }
