#pragma once
// One set of water surface profiles of a stream: cross-sections at stations along the stream with
// the invert elevation of each, and for every cross-section the stage (and, for discharge-
// frequency sets, the discharge) of every profile. Each profile belongs to one exceedance
// probability of the set's own probability list, in profile order.

#include "WspProbabilities.h"
#include "ZbObjectDataLook.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class Wsp : public ZbObjectDataLook {
public:
    static constexpr int kNotesWidth = 255;
    static constexpr double kStationTolerance = 0.00005;

    // Data type -1, no arrays, the study's standard probabilities.
    Wsp();
    Wsp(const Wsp& other);
    Wsp& operator=(const Wsp& other);
    ~Wsp() override;

    // The base clear, then both counts 0 and the notes emptied (arrays, type, probabilities kept).
    void clear() override;
    // Completeness and monotony: 0, 25, 30, 36, 66 (a stage falls) or 67 (a discharge falls).
    [[nodiscard]] int validate() override;

    // 0 or 1; any other value: the notice and 27, the type kept.
    [[nodiscard]] int setDataType(int type);
    int getDataType() const { return m_dataType; }
    int setNotes(std::string_view notes);
    const std::string& getNotes() const { return m_notes; }

    int getNumSections() const { return m_numSections; }
    int getNumProfiles() const { return m_numProfiles; }
    void setNumSections(int n) { m_numSections = n; }
    void setNumProfiles(int n) { m_numProfiles = n; }
    int getSectionCapacity() const { return m_sectionCapacity; }
    int getProfileCapacity() const { return m_profileCapacity; }
    bool hasArrays() const { return !m_stations.empty(); }

    // Room for the counts, every value discarded (-901): 0 or 40. The counts in use stay.
    [[nodiscard]] int allocate(int type, int sections, int profiles);
    [[nodiscard]] int allocateForCounts() { return allocate(m_dataType, m_numSections, m_numProfiles); }
    void freeArrays();
    // Grows the capacities to hold the counts (sections in steps), keeping every value: 0, or 1
    // when no cell could be created.
    [[nodiscard]] int reserve(int sections, int profiles, int step);

    // ---- Cross-sections (0-based) ----------------------------------------------------------
    [[nodiscard]] int setStation(int index, double value);
    [[nodiscard]] int setInvert(int index, double value);
    [[nodiscard]] int setStations(int n, const double* values);
    [[nodiscard]] int setInverts(int n, const double* values);
    [[nodiscard]] int getStation(int index, double& value) const;
    [[nodiscard]] int getInvert(int index, double& value) const;
    double stationAt(int index) const;
    double invertAt(int index) const;

    // ---- Profiles (section, profile, 0-based) ----------------------------------------------
    [[nodiscard]] int setStageAndDischarge(int section, int profile, double stage, double discharge);
    // n sections by m profiles, row by row.
    [[nodiscard]] int setStages(int n, int m, const double* values);
    [[nodiscard]] int setDischarges(int n, int m, const double* values);
    // Discharge-frequency sets only.
    [[nodiscard]] int getStageAndDischarge(int section, int profile, double& stage, double& discharge) const;
    // Stage-frequency sets only.
    [[nodiscard]] int getStage(int section, int profile, double& stage) const;
    int getProfileNumber(int profile) const;

    // ---- At a station ----------------------------------------------------------------------
    [[nodiscard]] int getInvertAtStation(double station, double& value) const;
    [[nodiscard]] int getStageAtStation(double station, int profile, double& stage) const;
    [[nodiscard]] int getStageAndDischargeAtStation(double station, int profile, double& stage,
                                                    double& discharge) const;

    // ---- Probabilities ---------------------------------------------------------------------
    // The count of the probabilities taken.
    int setProbabilities(const WspProbabilities& list);
    [[nodiscard]] int getProbabilities(WspProbabilities& list) const;
    WspProbabilities& probabilities() { return m_probabilities; }
    const WspProbabilities& probabilities() const { return m_probabilities; }

    // Ascending station order for a set stored in descending order: 1 when it sorted, else 0.
    [[nodiscard]] int sortByStation();
    void print(std::ostream& out) const;

    // Row-by-row copies of the stages and discharges in use (sections x profiles).
    std::vector<double> stageGrid() const;
    std::vector<double> dischargeGrid() const;

private:
    std::size_t cell(int section, int profile) const
    {
        return static_cast<std::size_t>(section) * static_cast<std::size_t>(m_profileCapacity) +
               static_cast<std::size_t>(profile);
    }
    // Grows the arrays to the capacities, keeping the values in use (data type 1 afterwards).
    [[nodiscard]] int growTo(int sections, int profiles);
    [[nodiscard]] int ensureSection(int index);
    [[nodiscard]] int ensureCell(int section, int profile);
    bool badSection(int section) const;
    bool badProfile(int profile) const;
    // The interval of a station: lower and upper section and fraction.
    bool locateStation(double station, int& lower, int& upper, double& fraction) const;
    void writeTable(std::ostream& out, bool plainText) const;

    friend void writeWspText(std::ostream& out, const Wsp& set);

    int m_dataType = -1;
    std::string m_notes;
    int m_numSections = 0;
    int m_numProfiles = 0;
    int m_sectionCapacity = 0;
    int m_profileCapacity = 0;
    std::vector<double> m_stations;
    std::vector<double> m_inverts;
    std::vector<double> m_stages;
    std::vector<double> m_discharges;
    WspProbabilities m_probabilities;
};

// The set as a table (the ASCII import's trace output).
void writeWspText(std::ostream& out, const Wsp& set);
