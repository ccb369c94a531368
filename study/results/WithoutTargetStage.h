#pragma once
// A plan other than the "Without" plan measures its project performance at a damage reach where it
// has no levee against a target stage taken from the Without plan's stored result of the same
// analysis year, stream and reach (a plan with a levee there measures against the levee's top). The
// computation takes that stage only from a Without result that is stored and current, and a
// Without result stored with another stage marks those plans' results there out of date. While the
// Without result is absent, not valid or out of date, such a plan's target stage and project
// performance there were measured against a result that no longer holds: the reports show them out
// of date, whatever the plan's own result says.
//
// This is the one rule of which results take their target stage from a Without result and whether
// that result holds, for the computation, its marks, the reports and the lines that send the user
// on. It only reads, and leaves the last status code as it found it.

#include "ResultCurrency.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>

class EADResult;
class Study;

class WithoutTargetStage {
public:
    // Over the study given. Without a study, or in a study that names no Without plan, no result
    // takes its target stage from a Without result.
    explicit WithoutTargetStage(Study* study);

    // Whether the plan's result at the year, stream and reach (ids) takes its target stage from
    // the Without plan's result there: the plan is not the Without plan and has no levee assigned
    // at that key. False for an id below 1.
    bool takesStageFromWithout(int planId, int yearId, int streamId, int reachId);

    // The Without plan's result of the year, stream and reach (names): 0 when it is stored and
    // current (ResultCurrency); else the read's code, or 43 for a result that is not current (no
    // current result to take a target stage from).
    int readCurrentWithout(EADResult& result, std::string_view year, std::string_view stream, std::string_view reach);

    // Whether the plan's target stage and project performance at the year, stream and reach (names)
    // were measured against a Without result that is absent, not valid or out of date: the plan
    // takes its stage from the Without result there and that result is not current. The Without
    // result's state is read once per key for the life of this object (a report's run, which
    // stores nothing).
    bool measuredAgainstStaleWithout(std::string_view plan, std::string_view year, std::string_view stream,
                                     std::string_view reach);

    // The Without plan's name (trailing blanks cut; empty when the study names none).
    const std::string& withoutName() const { return m_withoutName; }

private:
    Study* mp_study;
    ResultCurrency m_currency;
    int m_withoutId = -1;
    std::string m_withoutName;
    std::map<std::tuple<std::string, std::string, std::string>, bool> m_withoutCurrent;
};
