#pragma once
// A list of exceedance probabilities of water surface profiles, and the manager of the one-column
// table WspProbV.dbf (the study's current probabilities). Every profile set owns one as its list;
// the study's standard probabilities (WspProbs.dbf) are kept by WspStandardProbabilities.

#include "DbfFileGeneric.h"

#include <vector>

class WspProbabilities : public DbfFileGeneric {
public:
    static constexpr double kEmptySlot = 0.999999;
    static constexpr double kSearchTolerance = 1.0e-7;
    static constexpr double kEqualTolerance = 0.00001;
    static constexpr int kDefaultCount = 8;
    static const double kDefaults[kDefaultCount];

    WspProbabilities();
    WspProbabilities(const WspProbabilities& other);
    WspProbabilities& operator=(const WspProbabilities& other);
    ~WspProbabilities() override;

    void defineStructure() override;
    void bindFields() override;

    // ---- List ----------------------------------------------------------------------------
    void clearList();
    // Clears the list and creates n slots of 0.999999; the count stays 0.
    void allocate(int n);
    // Room for n (growing in steps); a growth re-creates the list empty, otherwise every slot
    // is reset to 0.999999 and the count stays.
    void reserveReset(int n, int step);
    // Room for n, keeping the probabilities in use.
    void growKeep(int n, int step);
    // These answer the count of the list (copyTo: whether anything was copied), not a status.
    int setProbabilities(int n, const double* values);
    void setCount(int n) { m_count = n; }
    int setValues(const double* values);
    void copyFrom(const WspProbabilities& other);
    // 0 (the other emptied) when this list is empty, else 1.
    int copyTo(WspProbabilities& other) const;
    int getCount() const { return m_count; }
    int getCapacity() const { return static_cast<int>(m_values.size()); }
    const double* getProbabilities(int& count) const;
    const double* getProbabilityArray() const { return m_values.empty() ? nullptr : m_values.data(); }
    double getProbability(int index) const;
    // Appends p unless a probability within 1e-7 is held; returns the array.
    const double* addProbability(double p);
    int isNew(double p) const;
    [[nodiscard]] int find(double p) const;
    [[nodiscard]] int findWithin(double p, double tolerance) const;
    [[nodiscard]] int equals(const WspProbabilities& other) const;
    int sortDescending();
    // The study's standard probabilities, or the eight defaults; returns the count.
    int setStandardProbabilities();

    // ---- Table ---------------------------------------------------------------------------
    // The table's records become the list, in record order; 0 (13 without an open table, or a
    // failed read, with the list unchanged).
    [[nodiscard]] int readTable();
    // The list becomes the table's records, the table replaced whole: 0 with the new list stored,
    // or 13 with the old list kept (two probabilities that the table's unique key cannot tell
    // apart, a number its field cannot hold, or a failed write). A write the file system refused
    // is noted by the table's name (DamagedFiles.h), and so is an index file not written after the
    // records were: the list is stored, and the index is built from it at the next open.
    [[nodiscard]] int writeTable();

    // The table operations on another list, for the standard-probability manager.
    [[nodiscard]] static int readTableInto(DbfFileManager& table, WspProbabilities& list);
    [[nodiscard]] static int writeTableFrom(DbfFileManager& table, const WspProbabilities& list);
    // The list's records as the table stores them, one after another: 0, or 13 (no open table, or
    // a number its field cannot hold, whose place in the list goes into refused when given).
    [[nodiscard]] static int recordsOf(DbfFileManager& table, const WspProbabilities& list, std::vector<char>& records,
                                       int* refused = nullptr);

private:
    int m_count = 0;
    std::vector<double> m_values;
};
