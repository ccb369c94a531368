#pragma once
// The key of one assignment: plan, analysis year, stream, damage reach and damage
// category ids with their names, and the id and name of the assigned object.

#include <string>
#include <string_view>

class StudySelection;

class LookupKey {
public:
    static constexpr int kNameWidth = 32;

    LookupKey();

    // clearNames and clearIds.
    void clear();
    // The six names emptied, the key text 32 blanks.
    void clearNames();
    // The six ids -1.
    void clearIds();

    void setIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    void setPlanId(int id) { m_planId = id; }
    void setYearId(int id) { m_yearId = id; }
    void setStreamId(int id) { m_streamId = id; }
    void setReachId(int id) { m_reachId = id; }
    void setCategoryId(int id) { m_categoryId = id; }
    void setFunctionId(int id) { m_functionId = id; }
    int getPlanId() const { return m_planId; }
    int getYearId() const { return m_yearId; }
    int getStreamId() const { return m_streamId; }
    int getReachId() const { return m_reachId; }
    int getCategoryId() const { return m_categoryId; }
    int getFunctionId() const { return m_functionId; }
    // Whether the other key names the same plan, year, stream and damage reach (by id).
    bool atSameReach(const LookupKey& other) const
    {
        return m_planId == other.m_planId && m_yearId == other.m_yearId && m_streamId == other.m_streamId &&
               m_reachId == other.m_reachId;
    }
    // Whether the other key names the same plan, year, stream, damage reach and category (by id).
    bool atSameKey(const LookupKey& other) const { return atSameReach(other) && m_categoryId == other.m_categoryId; }

    // Copy the name (cut or blank-padded to 32) and set the id from the study's list
    // of that kind (-1 when absent); each returns the id. A reach name is resolved
    // within the key's stream when the key holds a stream name (see studyReachIdByName).
    int setPlanName(std::string_view name);
    int setYearName(std::string_view name);
    int setStreamName(std::string_view name);
    int setReachName(std::string_view name);
    int setCategoryName(std::string_view name);
    // All five names with their ids (the stream before the reach).
    void setNames(std::string_view plan, std::string_view year, std::string_view stream,
                  std::string_view reach, std::string_view category);
    void setNamesAndIds(std::string_view plan, std::string_view year, std::string_view stream,
                        std::string_view reach, std::string_view category)
    {
        setNames(plan, year, stream, reach, category);
    }
    // Copies the name only.
    void setFunctionName(std::string_view name);

    const std::string& getPlanName() const { return m_planName; }
    const std::string& getYearName() const { return m_yearName; }
    const std::string& getStreamName() const { return m_streamName; }
    const std::string& getReachName() const { return m_reachName; }
    const std::string& getCategoryName() const { return m_categoryName; }
    const std::string& getFunctionName() const { return m_functionName; }
    const std::string& getKeyText() const { return m_keyText; }

    // Clears the names, then writes the name of each of the five ids from its list
    // (blank-filled when the id is absent).
    void fillNamesFromIds();
    // Sets each of the five ids from its name.
    void fillIdsFromNames();
    // Takes the five ids of a selection.
    void copyIdsFrom(const StudySelection& selection);

private:
    int m_planId = -1;
    int m_yearId = -1;
    int m_streamId = -1;
    int m_reachId = -1;
    int m_categoryId = -1;
    int m_functionId = -1;
    std::string m_planName;
    std::string m_yearName;
    std::string m_streamName;
    std::string m_reachName;
    std::string m_categoryName;
    std::string m_functionName;
    std::string m_keyText;
};
