#pragma once
// An in-memory table of damage reaches (stream, reach name, bank, beginning and ending station)
// for fast answers: the reach of a stream name and reach name, the reach of a reach name alone,
// and the names of a reach id. The stage-damage engine and the ASCII import each own one for the
// length of their run. Searches walk the entries in the order they were added. (The reach a
// structure's station lies in is the study's CountingReaches' answer, which load takes its
// entries from.)

#include "TextUtil.h"

#include <string>
#include <string_view>
#include <vector>

class ReachLocator {
public:
    static constexpr int kNameWidth = 32;
    static constexpr int kGrowth = 50;

    ReachLocator() = default;

    // Adds every damage reach of the study (reaches already present are not added twice);
    // returns the reach table's record count.
    int load();
    // 1 when appended; 2 when a name is missing (reach id out -1) or the pair of names is there
    // already (reach id out: that entry's).
    int add(std::string_view streamName, std::string_view reachName, int streamId, int& reachId, int bank,
                          double beginStation, double endStation);
    // The 1-based index of the entry with both names (case ignored), 0 when none; reach id out
    // the entry's, or -1.
    [[nodiscard]] int find(std::string_view streamName, std::string_view reachName, int& reachId);
    [[nodiscard]] int contains(std::string_view streamName, std::string_view reachName)
    {
        int id = -1;
        return find(streamName, reachName, id);
    }
    // The reach id of the first entry of that reach name on any stream (also out); -1 when none.
    int findReachByName(std::string_view reachName, int& reachId);
    // The 1-based index of the first entry of the reach id with its names; 0 and empty names.
    [[nodiscard]] int findById(int reachId, std::string& streamName, std::string& reachName);

    int getCount() const { return m_count; }
    int getCapacity() const { return m_capacity; }
    int getCurrentEntry() const { return m_current; }

private:
    static std::string key(std::string_view name);
    void grow();

    TextUtilRef m_text;
    int m_count = 0;
    int m_capacity = 0;
    int m_current = -1;
    std::vector<int> m_reachIds;
    std::vector<int> m_streamIds;
    std::vector<std::string> m_streamNames;
    std::vector<std::string> m_reachNames;
    std::vector<int> m_banks;
    std::vector<double> m_begin;
    std::vector<double> m_end;
};
