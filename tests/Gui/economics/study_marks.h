#pragma once
// The out-of-date marks the open study holds: the "VALIDITY" and "OUT OF DATE" fields of every
// stage-damage function, expected-annual-damage result and equivalent result record, read from
// the study's own tables, so that a test compares them before and after a store.

#include "AggDamgFuncAssignManager.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "Study.h"

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct StudyMarks {
    // "TABLE RECORD VALIDITY/OUTOFDATE", one per record in table order.
    std::vector<std::string> records;
    // The stage-damage functions marked out of date.
    int outOfDateFunctions = 0;

    bool operator==(const StudyMarks& other) const { return records == other.records; }
};

inline void PrintTo(const StudyMarks& marks, std::ostream* out)
{
    for (const std::string& record : marks.records) *out << "\n  " << record;
}

inline StudyMarks studyMarks()
{
    StudyMarks marks;
    Study* study = getStudy();
    if (!study) return marks;
    auto walk = [&marks](DbfFileManager* table, const char* name, bool functions) {
        if (!table || !table->isOpen()) return;
        DATA4* d = table->getTable();
        FIELD4* validity = table->getFieldHandleByDescription("VALIDITY");
        FIELD4* outOfDate = table->getFieldHandleByDescription("OUT OF DATE");
        for (int rc = d4top(d); rc == 0 && !d4eof(d); rc = d4skip(d, 1)) {
            if (d4deleted(d)) continue;
            const long valid = validity ? f4long(validity) : -1;
            const long old = outOfDate ? f4long(outOfDate) : -1;
            marks.records.push_back(std::string(name) + " " + std::to_string(d4recNo(d)) + " " + std::to_string(valid) +
                                    "/" + std::to_string(old));
            if (functions && old == 1) ++marks.outOfDateFunctions;
        }
    };
    walk(study->mp_theAggDamageAssignedManager->getDataManager(), "SdmgData", true);
    walk(study->mp_theEadResultsAssignedManager->getDataManager(), "EadData", false);
    walk(study->mp_equivalentResults.get(), "Equivalent", false);
    return marks;
}

} // namespace testsupport
