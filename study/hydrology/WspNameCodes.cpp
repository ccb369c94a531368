/*
 * Reads a text file that gives plans, years and reaches short codes, and joins the three codes
 * into one composed name. Reading fills a list of entries per kind and the length of its longest
 * code; find looks entries up by name, and compose pads each code to that length plus one. The
 * remaining methods tell which entries would give the same composed text, and search backwards for
 * a code that yields a wanted one.
 */
#include "WspNameCodes.h"

#include "FieldSplitter.h"
#include "TextUtil.h"

#include <algorithm>
#include <fstream>
#include <istream>

namespace fs = std::filesystem;

namespace {

// The order must be that of the Kind values, which are used as the index here.
constexpr const char* kKindLabels[WspNameCodes::kKindCount] = {"PLAN", "YEAR", "REACH"};


}  // namespace

const char* WspNameCodes::label(Kind kind) { return kKindLabels[kind]; }

void WspNameCodes::clear()
{
    for (auto& kind : m_entries) kind.clear();
    std::fill(std::begin(m_longest), std::end(m_longest), 0);
}

void WspNameCodes::read(std::istream& in)
{
    clear();
    FieldSplitter splitter;
    splitter.setDelimiters(",|\t");
    splitter.setQuotes("\"'");
    // The kind and the name outlive the line: a code is stored with the kind word and the name
    // last seen, whichever line they stood on.
    int current = -1;
    std::string pendingName;
    std::string text;
    while (std::getline(in, text)) {
        // Lines ending in CR LF keep the CR after getline where the stream does not translate it;
        // left in, it would become part of the code and its length.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        const int count = splitter.split(text);
        for (int field = 0; field < count && field < 3; ++field) {
            const std::string value = splitter.getFieldText(field);
            if (value.empty()) continue;
            if (field == 0) {
                const std::string word = upperCased(value);
                for (int kind = 0; kind < kKindCount; ++kind) {
                    if (word == label(static_cast<Kind>(kind))) {
                        current = kind;
                        // The kind word alone opens an entry, still empty. If no code follows,
                        // find passes over it.
                        m_entries[kind].push_back({});
                    }
                }
            } else if (field == 1) {
                pendingName = value;
            } else if (current >= 0 && !m_entries[current].empty()) {
                m_longest[current] = std::max(m_longest[current], static_cast<int>(value.size()));
                m_entries[current].back() = {pendingName, value};
            }
        }
    }
}

fs::path WspNameCodes::readFile(const fs::path& secondFolder, std::vector<fs::path>* tried)
{
    clear();
    // The working folder first, as the program always looked there; then the folder of the
    // ".sty" file, which the program's own lines name as the file's place.
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path working = fs::current_path(ec);
    candidates.push_back(ec ? fs::path(kFileName) : working / kFileName);
    if (!secondFolder.empty()) {
        const fs::path second = secondFolder / kFileName;
        // Compared in resolved form, so that a folder which is the working folder written
        // differently is not tried twice.
        if (fs::weakly_canonical(second, ec) != fs::weakly_canonical(candidates.front(), ec))
            candidates.push_back(second);
    }
    for (const fs::path& candidate : candidates) {
        if (tried) tried->push_back(candidate);
        std::ifstream in(candidate);
        // The first file that opens is the one used, even if it holds no entries. The list of
        // tried paths ends with it; when none opens, the result is an empty path and the entries
        // stay cleared.
        if (!in) continue;
        read(in);
        return candidate;
    }
    return {};
}

const WspNameCodes::CodeEntry* WspNameCodes::find(Kind kind, std::string_view name) const
{
    const std::string wanted = trimmedBlanks(name);
    const auto& list = m_entries[kind];
    // Entries without a code do not count, and of several with the same name the first wins. The
    // pointer returned leads into the list, so it holds only until the list is changed.
    const auto it = std::find_if(list.begin(), list.end(), [&](const CodeEntry& entry) {
        return !entry.code.empty() && sameIgnoringCase(entry.name, wanted);
    });
    return it == list.end() ? nullptr : &*it;
}

std::string WspNameCodes::compose(std::string_view planName, std::string_view yearName,
                                  std::string_view reachName) const
{
    if (lengthSum() <= 0) return {};
    const std::string_view names[kKindCount] = {planName, yearName, reachName};
    std::string result;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const CodeEntry* entry = find(static_cast<Kind>(kind), names[kind]);
        // One name without a code makes the whole result empty; no partly composed name is given.
        if (!entry) return {};
        std::string code;
        // With longest codes of 2, 4 and 2 the parts are 3, 5 and 3 wide, so BA, 2020 and R1 give
        // "BA 2020 R1 ".
        copyPadded(code, entry->code, m_longest[kind] + 1);
        result += code;
    }
    return result;
}

bool WspNameCodes::composeAlike(Kind kind, const CodeEntry& a, const CodeEntry& b) const
{
    // Codes that differ only in case or in trailing blanks count as the same.
    return sameIgnoringCase(padded(a.code, m_longest[kind] + 1), padded(b.code, m_longest[kind] + 1));
}

std::vector<std::vector<const WspNameCodes::CodeEntry*>> WspNameCodes::entriesComposingAlike(
    Kind kind, const std::vector<std::string>& names) const
{
    std::vector<std::vector<const CodeEntry*>> groups;
    for (const std::string& name : names) {
        const CodeEntry* entry = find(kind, name);
        if (!entry) continue;
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<const CodeEntry*>& held) {
            return composeAlike(kind, *held.front(), *entry);
        });
        if (group == groups.end())
            groups.push_back({entry});
        else if (std::find(group->begin(), group->end(), entry) == group->end())
            group->push_back(entry);
    }
    std::erase_if(groups, [](const std::vector<const CodeEntry*>& group) { return group.size() < 2; });
    return groups;
}

std::string WspNameCodes::codeOf(Kind kind, std::string_view name) const
{
    const CodeEntry* entry = find(kind, name);
    return entry ? entry->code : std::string();
}

std::string WspNameCodes::codeComposing(Kind kind, std::string_view planName, std::string_view yearName,
                                        std::string_view reachName, std::string_view composed) const
{
    const std::string wanted = trimmedTrailingBlanks(std::string(composed));
    // The codes with the name's entry (a new one first where it has none) free to take each code
    // tried; the longest code of the kind is that of the other entries or the one tried.
    WspNameCodes tried = *this;
    std::vector<CodeEntry>& entries = tried.m_entries[kind];
    const std::string_view names[kKindCount] = {planName, yearName, reachName};
    const CodeEntry* held = tried.find(kind, names[kind]);
    const std::size_t at = held ? static_cast<std::size_t>(held - entries.data()) : 0;
    // The new entry goes to the front, at index 0, where find meets it first once it has a code.
    if (!held) entries.insert(entries.begin(), {trimmedBlanks(names[kind]), {}});
    std::size_t othersLongest = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != at) othersLongest = std::max(othersLongest, entries[i].code.size());
    // A code stands in the name as a run of its characters: each run of the name is tried, the
    // shorter first.
    for (std::size_t length = 1; length <= wanted.size(); ++length) {
        for (std::size_t from = 0; from + length <= wanted.size(); ++from) {
            const std::string code = wanted.substr(from, length);
            if (code.front() == ' ' || code.back() == ' ') continue;
            entries[at].code = code;
            // The padding depends on the code tried, so the longest length is worked out anew for
            // each one.
            tried.m_longest[kind] = static_cast<int>(std::max(othersLongest, code.size()));
            // For the plan in "BA 2020 R1", with the year and reach codes known, "B" would give "B
            // 2020 R1" if another plan code has 2 characters, and fails; "BA" gives the wanted
            // text and is returned. If another name has no code, compose is empty and no run can
            // match.
            if (trimmedTrailingBlanks(tried.compose(planName, yearName, reachName)) == wanted) return code;
        }
    }
    return {};
}
