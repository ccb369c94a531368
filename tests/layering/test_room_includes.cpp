// The rooms of the study model and of the window program include one way: the window rooms
// (set-up, hydrology, levee, economic and result windows) are siblings over the shared function
// editor and the window framework and include nothing of each other; the table widget knows the
// kit alone; in the model, the lists and the assignment managers include nothing of each other
// and the ground floor nothing above it. Each source file's includes are read from the tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A room: a folder of the tree whose sources the rule reads.
struct Room {
    std::string folder;   // relative to the source tree
    bool withSubfolders;  // false: the files of the folder itself (the model's top floor)
};

struct Source {
    std::string path;  // relative to the source tree
    std::string room;
    std::vector<std::string> includes;
};

const fs::path kTree = ZEB_SOURCE_DIR;

bool isSource(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

std::vector<std::string> includesOf(const fs::path& file)
{
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, quoted)) found.push_back(fs::path(match[1].str()).filename().string());
    return found;
}

// Every source of the rooms, and for each header name the rooms that hold a header of that name.
class RoomIncludes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::vector<Room> rooms = {
            {"study", false},          {"study/base", true},         {"study/storage", true},
            {"study/assignments", true}, {"study/configuration", true}, {"study/hydrology", true},
            {"study/economics", true},  {"study/results", true},      {"study/update", true},
            {"platform/kit", true},     {"platform/graph", true},     {"Gui/table", true},
            {"Gui/framework", true},    {"Gui/functions", true},      {"Gui/study", true},
            {"Gui/hydrology", true},    {"Gui/levee", true},          {"Gui/economics", true},
            {"Gui/results", true},      {"Gui/app", true},
        };
        s_sources.clear();
        s_roomsOfHeader.clear();
        for (const Room& room : rooms) {
            const fs::path folder = kTree / room.folder;
            ASSERT_TRUE(fs::is_directory(folder)) << room.folder;
            std::vector<fs::path> files;
            if (room.withSubfolders) {
                for (const auto& entry : fs::recursive_directory_iterator(folder))
                    if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
            } else {
                for (const auto& entry : fs::directory_iterator(folder))
                    if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
            }
            for (const fs::path& file : files) {
                s_sources.push_back({fs::relative(file, kTree).string(), room.folder, includesOf(file)});
                if (file.extension() == ".h") s_roomsOfHeader[file.filename().string()].insert(room.folder);
            }
        }
    }

    // The includes of the room's sources that name a header held only by the forbidden rooms, as
    // "file -> header" lines.
    static std::vector<std::string> crossings(const std::string& room, const std::set<std::string>& forbidden)
    {
        std::vector<std::string> found;
        for (const Source& source : s_sources) {
            if (source.room != room) continue;
            for (const std::string& header : source.includes) {
                auto it = s_roomsOfHeader.find(header);
                if (it == s_roomsOfHeader.end() || it->second.count(room)) continue;
                bool allowed = false;
                for (const std::string& holder : it->second) allowed = allowed || !forbidden.count(holder);
                if (!allowed) found.push_back(source.path + " -> " + header);
            }
        }
        return found;
    }
    // The includes of the room's sources that name a header of the tree's rooms outside the allowed
    // ones.
    static std::vector<std::string> outside(const std::string& room, const std::set<std::string>& allowed)
    {
        std::set<std::string> forbidden;
        for (const auto& [header, holders] : s_roomsOfHeader)
            for (const std::string& holder : holders)
                if (holder != room && !allowed.count(holder)) forbidden.insert(holder);
        return crossings(room, forbidden);
    }

    static std::vector<Source> s_sources;
    static std::map<std::string, std::set<std::string>> s_roomsOfHeader;
};

std::vector<Source> RoomIncludes::s_sources;
std::map<std::string, std::set<std::string>> RoomIncludes::s_roomsOfHeader;

const std::vector<std::string> kWindowRooms = {"Gui/study", "Gui/hydrology", "Gui/levee", "Gui/economics",
                                               "Gui/results"};

TEST_F(RoomIncludes, TheRoomsAreReadAndTheirIncludesFound)
{
    // A tree read wrongly would pass every rule below.
    EXPECT_GT(s_sources.size(), 300u);
    EXPECT_EQ(s_roomsOfHeader["FunctionEditorDialog.h"], (std::set<std::string>{"Gui/functions"}));
    EXPECT_FALSE(crossings("Gui/levee", {"Gui/functions"}).empty());
}

TEST_F(RoomIncludes, WindowRoomsIncludeNothingOfEachOther)
{
    for (const std::string& room : kWindowRooms) {
        std::set<std::string> others(kWindowRooms.begin(), kWindowRooms.end());
        others.erase(room);
        EXPECT_EQ(crossings(room, others), std::vector<std::string>{}) << room;
    }
}

TEST_F(RoomIncludes, SharedFloorsIncludeNoWindowRoom)
{
    std::set<std::string> rooms(kWindowRooms.begin(), kWindowRooms.end());
    rooms.insert("Gui/app");
    EXPECT_EQ(crossings("Gui/functions", rooms), std::vector<std::string>{});
    rooms.insert("Gui/functions");
    EXPECT_EQ(crossings("Gui/framework", rooms), std::vector<std::string>{});
}

TEST_F(RoomIncludes, TheTableWidgetKnowsTheKitAlone)
{
    EXPECT_EQ(outside("Gui/table", {"platform/kit"}), std::vector<std::string>{});
}

TEST_F(RoomIncludes, ModelFloorsIncludeNothingAboveThem)
{
    struct Rule {
        const char* room;
        std::set<std::string> allowed;
    };
    const Rule rules[] = {
        {"study/base", {}},
        {"study/configuration", {"study/base", "study/storage"}},
        {"study/assignments", {"study/base", "study/storage", "study"}},
    };
    for (const Rule& rule : rules) EXPECT_EQ(outside(rule.room, rule.allowed), std::vector<std::string>{}) << rule.room;
}

}  // namespace
