#pragma once
// The links of a study that holds the five lists and the computation options: the lists by kind,
// the reach questions and the options' trace level, answered from the typed lists and the options
// holder that a study (or a test) gives. The assignment managers and the other operations are
// left to the study's own links.

#include "StudyLinks.h"

class StudyListLinks : public StudyLinks {
public:
    DbfFileZbDataManager* list(StudyList kind) override;
    // "ECON TRACE LEVEL" of the options holder; 0 without one.
    [[nodiscard]] int econTraceLevel() override;
    [[nodiscard]] int reachIdInStream(int streamId, std::string_view reachName) override;
    [[nodiscard]] int streamOfReach(int reachId) override;
};
