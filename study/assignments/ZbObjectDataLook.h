#pragma once
// A study object that is assigned to a plan, an analysis year, a stream, a damage
// reach and a damage category, with the count of the assignments that use it.

#include "ZbObjectData.h"

class ZbObjectDataLook : public ZbObjectData {
public:
    ZbObjectDataLook() = default;
    ZbObjectDataLook(const ZbObjectDataLook& other) = default;
    ZbObjectDataLook& operator=(const ZbObjectDataLook& other) = default;
    ~ZbObjectDataLook() override;

    // The base clear, then count 0 and ids -1.
    void clear() override;

    void clearLookupIds();
    void setLookupIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    // Ids -1, then the id of every non-empty name from the study's list of that kind
    // (-1 for a name the list does not hold).
    void setLookupIdsFromNames(std::string_view planName, std::string_view yearName,
                               std::string_view streamName, std::string_view reachName,
                               std::string_view categoryName);

    int getPlanId() const { return m_planId; }
    int getYearId() const { return m_yearId; }
    int getStreamId() const { return m_streamId; }
    int getReachId() const { return m_reachId; }
    int getCategoryId() const { return m_categoryId; }
    void setPlanId(int id) { m_planId = id; }
    void setYearId(int id) { m_yearId = id; }
    void setStreamId(int id) { m_streamId = id; }
    void setReachId(int id) { m_reachId = id; }
    void setCategoryId(int id) { m_categoryId = id; }

    int getNumRefs() const { return m_numRefs; }
    void setNumRefs(int n) { m_numRefs = n < 0 ? 0 : n; }
    void initNumRefs(int n) { setNumRefs(n); }
    int incrementNumRefs() { return ++m_numRefs; }
    // Subtracts one, never below 0; returns the new count.
    int decrementNumRefs();

private:
    int m_planId = -1;
    int m_yearId = -1;
    int m_streamId = -1;
    int m_reachId = -1;
    int m_categoryId = -1;
    int m_numRefs = 0;
};
