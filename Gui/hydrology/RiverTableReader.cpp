/*
 * Reads a text profile table into a Wsp in three stages: the eleven head lines are taken and their
 * counts checked, the data lines are gathered into blocks of eight, and the finished blocks are
 * sorted by station and copied into the set. takeNumber moves a view along a line, so successive
 * calls yield successive fields. A refusal goes through one lambda that tells the text and gives
 * back 1. Since the description and notes are written before the counts are checked, a refused set
 * may already be partly filled.
 */
#include "RiverTableReader.h"

#include "StatusCodes.h"

#include "Wsp.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kOpenError = "Error Reading or Openning WSP File";
constexpr int kProfileLines = 8;
constexpr int kMaximumBlocks = 300000;
constexpr std::size_t kLabelWidth = 21;
constexpr std::size_t kStationWidth = 16;
constexpr std::size_t kDefaultStationColumn = 18;
constexpr std::size_t kDefaultDataColumnOnePlan = 18;
constexpr std::size_t kDefaultDataColumnPlans = 35;

// A line without its line end (LF, or CR LF); false at the end of the file.
bool readLine(std::ifstream& in, std::string& line)
{
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void skipBlanks(std::string_view& text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
}

// The decimal number at the start of the text (after blanks), taken off the text; none when the
// text does not begin with one.
std::optional<double> takeNumber(std::string_view& text)
{
    skipBlanks(text);
    std::string_view digits = text;
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over on a copy of
    // the view.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc()) return std::nullopt;
    // Both views look at the same characters, so the distance from the start of text also covers a
    // skipped plus: for "+12.5 7" it is 5, and " 7" is left.
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// The integer after a header label, 0 when none reads.
int headerCount(std::string_view rest)
{
    skipBlanks(rest);
    int value = 0;
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    // from_chars leaves value alone when it fails, so text without a number and a number too large
    // for int both give 0.
    std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return value;
}

struct HeaderCounts {
    int rivers = 0;
    int plans = 0;
    int profiles = 0;
};

void readHeaderLine(const std::string& line, HeaderCounts& counts)
{
    // The length test keeps the label view within the line; a line of exactly 21 characters passes
    // with an empty rest, and its count reads as 0.
    if (line.empty() || line.front() != '#' || line.size() < kLabelWidth) return;
    const std::string_view label(line.data(), kLabelWidth);
    const std::string_view rest = std::string_view(line).substr(kLabelWidth);
    if (sameIgnoringCase(label, "# Rivers            =")) counts.rivers = headerCount(rest);
    else if (sameIgnoringCase(label, "# Plans             =")) counts.plans = headerCount(rest);
    else if (sameIgnoringCase(label, "# Profiles          =")) counts.profiles = headerCount(rest);
}

// The first check the counts fail, none when they pass.
const char* headerRefusal(const HeaderCounts& counts)
{
    if (counts.rivers > 1)
        return "File contains data for more than one stream.\nEdit file to include data for this stream only.";
    if (counts.plans < 1) return "File contains data for less than one Plan.\nEdit file to include data for one plan.";
    // One plan with 8 profiles or 8 plans with 1 profile get through. Two plans with 4 profiles
    // also make 8 lines, but are refused here.
    if (counts.plans > 1 && counts.profiles != 1)
        return "File contains data for more than one Plan.\nEdit file to include data for this plan only.";
    const long long lines = static_cast<long long>(counts.plans) * counts.profiles;
    if (lines < kProfileLines) return "File contains data for\n fewer than 8 profiles.";
    if (lines > kProfileLines) return "File contains data for\n too many profiles.";
    return nullptr;
}

} // namespace

RiverTableSection::RiverTableSection(int profiles)
    : discharge(static_cast<std::size_t>(profiles), -901.0), stage(static_cast<std::size_t>(profiles), -901.0)
{
}

int readRiverTable(const std::string& path, Wsp& set, const RiverTableRefusal& refuse)
{
    auto refused = [&refuse](const char* text) {
        if (refuse) refuse(text);
        return 1;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return refused(kOpenError);
    std::vector<std::string> head(11);
    for (std::string& line : head)
        if (!readLine(in, line)) return refused(kOpenError);
    if (head[0].compare(0, 7, "Profile") != 0) return refused(kOpenError);

    // A fixed description within the field's width: it cannot be refused.
    static_cast<void>(set.setDescription("Imported from KOV-TUL"));
    std::error_code ignored;
    // absolute gives an empty path on error instead of throwing, and the notes then take the path
    // as it was passed.
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    set.setNotes(full.empty() ? path : full.string());

    HeaderCounts counts;
    for (int i = 2; i < 8; ++i) readHeaderLine(head[static_cast<std::size_t>(i)], counts);
    if (const char* refusal = headerRefusal(counts)) return refused(refusal);
    const int n = counts.plans * counts.profiles;

    std::optional<std::size_t> stationColumn;
    std::optional<std::size_t> dataColumn;
    for (int i = 8; i < 11; ++i) {
        const std::string& line = head[static_cast<std::size_t>(i)];
        // The last of the three lines that holds a heading decides. "Q Total" found at column 30
        // puts the data at column 27.
        if (const std::size_t at = line.find("River Sta"); at != std::string::npos) stationColumn = at;
        // A heading that starts before column 3 puts the data column at the line's start.
        if (const std::size_t at = line.find("Q Total"); at != std::string::npos) dataColumn = at >= 3 ? at - 3 : 0;
    }
    const std::size_t stationAt = stationColumn.value_or(kDefaultStationColumn);
    const std::size_t dataAt = dataColumn.value_or(counts.plans > 1 ? kDefaultDataColumnPlans : kDefaultDataColumnOnePlan);

    std::vector<RiverTableSection> sections;
    RiverTableSection block(n);
    int k = 0;
    // Counts dropped blocks as well as finished ones, so the reading ends at kMaximumBlocks even
    // in a file that yields few sections; what was gathered by then is kept.
    int blocks = 0;
    auto dropBlock = [&] {
        block = RiverTableSection(n);
        k = 0;
        ++blocks;
    };
    std::string line;
    while (blocks < kMaximumBlocks && readLine(in, line)) {
        // substr throws when it starts past the end, so shorter lines are passed over first; the
        // test for 2 characters matters when dataAt is 0 or 1.
        if (line.size() < 2 || line.size() < dataAt) continue;
        std::string_view fields = std::string_view(line).substr(dataAt);
        double values[3] = {0.0, 0.0, 0.0};
        int read = 0;
        while (read < 3) {
            const std::optional<double> value = takeNumber(fields);
            if (!value) break;
            values[read++] = *value;
        }
        if (read == 0) continue;
        if (read < 3) {
            dropBlock();
            continue;
        }
        // Station and invert come from the block's first line; the other seven give discharge and
        // stage alone. A label instead of a station drops one line at a time, because k stays 0.
        if (k == 0) {
            std::string_view stationText;
            if (line.size() > stationAt) stationText = std::string_view(line).substr(stationAt, kStationWidth);
            const std::optional<double> station = takeNumber(stationText);
            if (!station) {
                dropBlock();
                continue;
            }
            block.station = *station;
            block.invert = values[1];
        }
        block.discharge[static_cast<std::size_t>(k)] = values[0];
        block.stage[static_cast<std::size_t>(k)] = values[2];
        if (++k == n) {
            sections.push_back(std::move(block));
            // The moved-from block no longer holds its eight values per vector, so it is built
            // anew before the next line writes to it. A block still short of eight lines at the
            // end of the file is not pushed.
            block = RiverTableSection(n);
            k = 0;
            ++blocks;
        }
    }
    // Ascending stations; a station met again stays after the ones read before it.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const RiverTableSection& a, const RiverTableSection& b) { return a.station < b.station; });

    // A value the set does not take (a number that is not finite) refuses the file with the set's
    // reason, as a file that cannot be read is refused.
    int rc = set.setDataType(1);
    if (rc == 0) rc = set.allocate(1, static_cast<int>(sections.size()), n);
    for (std::size_t i = 0; i < sections.size() && rc == 0; ++i) {
        const int s = static_cast<int>(i);
        rc = set.setStation(s, sections[i].station);
        if (rc == 0) rc = set.setInvert(s, sections[i].invert);
        for (int p = 0; p < n && rc == 0; ++p)
            rc = set.setStageAndDischarge(s, p, sections[i].stage[static_cast<std::size_t>(p)],
                                          sections[i].discharge[static_cast<std::size_t>(p)]);
    }
    // The std::string lives until the whole return expression is done, so the pointer is good
    // while refused uses it.
    if (rc != 0) return refused(std::string(statusCodeText(rc)).c_str());
    set.setNumSections(static_cast<int>(sections.size()));
    set.setNumProfiles(n);
    return 0;
}
