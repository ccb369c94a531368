#pragma once
// Per plan and analysis year, three switches of the stage-damage computation (EconPy.dbf).

#include "DbfFileGeneric.h"

#include <string_view>

class EconPyParameters : public DbfFileGeneric {
public:
    static constexpr const char* kTableName = "EconPy";

    EconPyParameters();
    ~EconPyParameters() override;

    // The 7 fields and the tag LOOKUP_TAG.
    void defineStructure() override;
    void bindFields() override;

    // The switches of a plan and year: 0; without a record 43 with 0, 0 and 1.
    [[nodiscard]] int readByIds(int planId, int yearId, int& useReachName, int& useReferenceFlood, int& useRisk);
    [[nodiscard]] int readByNames(std::string_view planName, std::string_view yearName, int& useReachName,
                                  int& useReferenceFlood, int& useRisk);
    // Rewrites the record of the plan and year, or appends one: 0, or 13.
    [[nodiscard]] int writeByIds(int planId, int yearId, int useReachName, int useReferenceFlood, int useRisk);
    [[nodiscard]] int writeByNames(std::string_view planName, std::string_view yearName, int useReachName,
                                   int useReferenceFlood, int useRisk);

    // Whether an instance exists (the system keeps one, the holder's).
    static bool instanceExists() { return s_instanceExists; }

private:
    // Seeks the plan and year on LOOKUP_TAG; true when found.
    bool seekPlanYear(int planId, int yearId);
    void putSwitches(int planId, int yearId, int useReachName, int useReferenceFlood, int useRisk);

    enum Field { kPlan = 0, kYear, kReach, kUseReachName, kUseReferenceFlood, kUseRisk, kInundation, kCount };
    int m_field[kCount] = {-1, -1, -1, -1, -1, -1, -1};
    static bool s_instanceExists;
};
