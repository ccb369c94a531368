#pragma once
// The manager of WspProbs.dbf, the study's standard probabilities, which seed every new profile
// set and complete stored sets that have none.

#include "WspProbabilities.h"

// The manager of WspProbs.dbf, the study's standard probabilities, with its list.
class WspStandardProbabilities : public DbfFileGeneric {
public:
    WspStandardProbabilities();
    ~WspStandardProbabilities() override;

    void defineStructure() override;
    void bindFields() override;

    // The eight defaults; returns 8.
    int setDefaults();
    [[nodiscard]] int load() { return readTable(); }
    [[nodiscard]] int save() { return writeTable(); }
    // As WspProbabilities::readTable and writeTable, with the standard list: a refused write
    // keeps the table's old list.
    [[nodiscard]] int readTable();
    [[nodiscard]] int writeTable();

    WspProbabilities& getList() { return m_list; }
    const WspProbabilities& getList() const { return m_list; }

private:
    WspProbabilities m_list;
};

// The open study's standard-probability manager (the study installs it with its managers and
// removes it at close); none while no study is open.
WspStandardProbabilities* studyStandardProbabilities();
WspStandardProbabilities* setStudyStandardProbabilities(WspStandardProbabilities* manager);
