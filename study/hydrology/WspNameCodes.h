#pragma once
// The short codes wspget names the functions it builds with, read from "nameCodes.txt": one entry
// a line, kind ("PLAN", "YEAR" or "REACH", any case), the name as the study holds it, and its
// code; fields are separated by ",", "|" or tabs and may be quoted with '"' or "'". A line whose
// first field is no kind renames the last entry of the kind in hand. Every generated name is the
// plan, year and reach code, each padded to the longest code of its kind, so all names have the
// same length. wspget reads them to build, and the lines that send the user to wspget to tell
// what it will store.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class WspNameCodes {
public:
    static constexpr const char* kFileName = "nameCodes.txt";
    static constexpr int kMaxNameLength = 32;
    enum Kind : int { kPlan = 0, kYear = 1, kReach = 2, kKindCount = 3 };

    // "PLAN", "YEAR" or "REACH".
    static const char* label(Kind kind);

    struct CodeEntry {
        std::string name;
        std::string code;
    };

    // Reads the file from the working folder, else from the second folder (that of the ".sty"
    // file): the path read, empty when neither opens (the tables are then empty). `tried` gets
    // the paths looked at.
    std::filesystem::path readFile(const std::filesystem::path& secondFolder,
                                   std::vector<std::filesystem::path>* tried = nullptr);
    // The same from an open stream (the tables are emptied first).
    void read(std::istream& in);
    // The generated name of the plan, year and reach; empty when one of them has no code or no
    // codes were read.
    std::string compose(std::string_view planName, std::string_view yearName, std::string_view reachName) const;
    // Whether an entry of the kind gives the name a code (names compared without regard to case).
    bool hasCode(Kind kind, std::string_view name) const { return find(kind, name) != nullptr; }
    // The code an entry of the kind gives the name; empty when none does.
    std::string codeOf(Kind kind, std::string_view name) const;
    // The code that, given to the name of the kind in place of the one these codes give it (or
    // lack), makes compose give `composed` (trailing blanks aside) for the plan, year and reach, the
    // other codes as they are: the code a generated name was built with. The shortest such code;
    // empty when none does.
    std::string codeComposing(Kind kind, std::string_view planName, std::string_view yearName,
                              std::string_view reachName, std::string_view composed) const;
    // The entry of the kind whose code the name takes: the first with a code for it (names compared
    // without regard to case); none when there is none.
    const CodeEntry* entryOf(Kind kind, std::string_view name) const { return find(kind, name); }
    // Whether the two entries of the kind give a generated name the same part: their codes are
    // equal once padded to the longest code of the kind, letter case aside (names are compared
    // without regard to case).
    bool composeAlike(Kind kind, const CodeEntry& a, const CodeEntry& b) const;
    // The entries that the names of the kind take (in the order the names are given), where the
    // codes of two or more of them compose alike: each such group in the order its entries are
    // first taken, an entry that several names take once. Names without a code are left out.
    std::vector<std::vector<const CodeEntry*>> entriesComposingAlike(Kind kind,
                                                                     const std::vector<std::string>& names) const;
    // Whether wspget builds with these codes at all: their lengths add up to 1 to 32 characters.
    bool usable() const { return lengthSum() >= 1 && lengthSum() <= kMaxNameLength; }

    int longest(Kind kind) const { return m_longest[kind]; }
    int lengthSum() const { return m_longest[kPlan] + m_longest[kYear] + m_longest[kReach]; }
    const std::vector<CodeEntry>& entries(Kind kind) const { return m_entries[kind]; }

private:
    void clear();
    // The first entry of the kind with a code for the name; none when there is none.
    const CodeEntry* find(Kind kind, std::string_view name) const;

    std::vector<CodeEntry> m_entries[kKindCount];
    int m_longest[kKindCount] = {0, 0, 0};
};
