#pragma once
// The current plan, analysis year, stream, damage reach and damage category of one
// table, with their names as the study's lists give them; it also builds the default
// name of a new object. The study's five lists are reached through the study links
// (StudyLists.h).

#include "StudyLists.h"

#include <string>
#include <string_view>

class DbfFileZbDataManager;

class StudySelection {
public:
    static constexpr int kNameWidth = 32;
    // Short-name widths of the five lists: plan 7, year 4, stream 0, reach 7, category 5.
    static constexpr int kPlanWidth = 7;
    static constexpr int kYearWidth = 4;
    static constexpr int kStreamWidth = 0;
    static constexpr int kReachWidth = 7;
    static constexpr int kCategoryWidth = 5;

    StudySelection();

    // Takes the five list managers from the open study.
    void bindStudyLists();
    DbfFileZbDataManager* getList(StudyList kind) const;

    // Keep the id and copy its name from the list (blank-filled when absent).
    void setPlanId(int id);
    void setYearId(int id);
    void setStreamId(int id);
    void setReachId(int id);
    void setCategoryId(int id);
    // The five setters, each only for an id above 0.
    void setIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    // Ids -1, names and padded texts emptied.
    void reset();

    int getPlanId() const { return m_ids[0]; }
    int getYearId() const { return m_ids[1]; }
    int getStreamId() const { return m_ids[2]; }
    int getReachId() const { return m_ids[3]; }
    int getCategoryId() const { return m_ids[4]; }
    const std::string& getPlanName() const { return m_names[0]; }
    const std::string& getYearName() const { return m_names[1]; }
    const std::string& getStreamName() const { return m_names[2]; }
    const std::string& getReachName() const { return m_names[3]; }
    const std::string& getCategoryName() const { return m_names[4]; }

    // n of 1 or more: a zeroed buffer of n bytes; negative: the buffer emptied in place;
    // 0: freed. The used length becomes 0.
    void setNameBufferSize(int n);
    // Grows the buffer to n + 1 bytes when it holds fewer.
    void reserveNameBuffer(int n);
    int getNameBufferSize() const { return m_nameBufferSize; }

    // The first 7 characters of the plan name, 4 of the year name, nothing of the stream
    // name, 7 of the reach name and 5 of the category name, each blank-padded to its
    // width, then the id printed with nine digits: 32 characters.
    const std::string& defaultName(int id, int n = 33);

    // min(n, 32) characters of the text, cut or blank-padded (blanks for an empty text).
    const std::string& paddedText(int n, std::string_view text);
    // paddedText with the list's short-name width, of the text or, when it is empty, of
    // the selection's own name of that list.
    const std::string& paddedPlanName(std::string_view text);
    const std::string& paddedYearName(std::string_view text);
    const std::string& paddedStreamName(std::string_view text);
    const std::string& paddedReachName(std::string_view text);
    const std::string& paddedCategoryName(std::string_view text);

private:
    void setId(StudyList kind, int id);
    const std::string& paddedInto(std::string& result, int width, std::string_view text, int which);

    DbfFileZbDataManager* m_lists[5] = {};
    int m_ids[5] = {-1, -1, -1, -1, -1};
    std::string m_names[5];
    std::string m_nameBuffer;
    int m_nameBufferSize = 101;
    std::string m_paddedWork;
    std::string m_paddedResults[5];
};
