#pragma once
// Which function the study assigns where: for every plan and analysis year the structure
// modules; for every plan, year and stream the profile set; for every plan, year and damage
// reach the frequency function, stage-discharge function or levee; for every plan, year,
// reach and damage category the aggregated stage-damage function. The grid is filled by run
// from the study's lists and assignment managers; a place without an assignment (or whose
// function cannot be read) shows "*****", a function that fails its validation carries "*"
// before its name ("+" for a stage-damage function that must be recomputed).

#include "QueryObject.h"

#include <string>

// plan name, year, module name, module description.
class ModuleAssignmentsReport : public QueryObject {
public:
    ModuleAssignmentsReport();
    // 23 when there are no rows.
    int run() override;
    const char* nextItem() override;

private:
    ReportColumns m_columns;
};

// plan name, year, stream name, profile set name, profile set description; the plan and the
// year stand only in the first row of their blocks.
class WSPAssignmentsReport : public QueryObject {
public:
    WSPAssignmentsReport();
    int run() override;
    const char* nextItem() override;

private:
    ReportColumns m_columns;
};

// plan name, year, stream name, reach name, function name, function description.
class PYSRAssignmentsReport : public QueryObject {
public:
    PYSRAssignmentsReport();
    int run() override;
    const char* nextItem() override;
    // The function assigned at the key, its marked name and description into the texts: 0, or
    // the lookup's code with nothing written.
    virtual int describeAssignment(int planId, int yearId, int streamId, int reachId, std::string& name,
                                   std::string& description) = 0;

private:
    ReportColumns m_columns;
};

class FrequencyFunctionAssignmentsReport : public PYSRAssignmentsReport {
public:
    int describeAssignment(int planId, int yearId, int streamId, int reachId, std::string& name,
                           std::string& description) override;
};

class RatingCurveAssignmentsReport : public PYSRAssignmentsReport {
public:
    int describeAssignment(int planId, int yearId, int streamId, int reachId, std::string& name,
                           std::string& description) override;
};

class LeveeAssignmentsReport : public PYSRAssignmentsReport {
public:
    int describeAssignment(int planId, int yearId, int streamId, int reachId, std::string& name,
                           std::string& description) override;
};

// plan name, year, stream name, reach name, category name, function name, function description;
// stream and reach stand only in the first row of the reach's block.
class PYSRCAssignmentsReport : public QueryObject {
public:
    PYSRCAssignmentsReport();
    int run() override;
    const char* nextItem() override;
    virtual int describeAssignment(int planId, int yearId, int streamId, int reachId, int categoryId,
                                   std::string& name, std::string& description) = 0;

private:
    ReportColumns m_columns;
};

class AggregateDamageFunctionAssignmentsReport : public PYSRCAssignmentsReport {
public:
    int describeAssignment(int planId, int yearId, int streamId, int reachId, int categoryId, std::string& name,
                           std::string& description) override;
};
