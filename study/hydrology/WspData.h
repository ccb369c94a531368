#pragma once
// The table WspData.dbf: one record per water surface profile set, its stations, inverts,
// stages, discharges and probabilities kept as memo grids.

#include "LookDataTable.h"
#include "Wsp.h"

#include <string_view>

class WspData : public LookDataTable<Wsp, NextIdCounter::Wsp> {
public:
    static constexpr const char* kTableName = "WspData";

    WspData();
    ~WspData() override = default;

    void defineStructure() override;
    void bindFields() override;

    [[nodiscard]] int appendLookObject(ZbObjectDataLook& object) override;

    // Reads the current record into the set: 0, or the failed read's code (13 without a table,
    // 31 off the records), the set then untouched.
    [[nodiscard]] int readCurrentWsp(Wsp& set) { return readCurrentObject(set); }
    [[nodiscard]] int readWspAt(int recordNo, Wsp& set) { return readObjectAt(recordNo, set); }
    [[nodiscard]] int readWspByName(std::string_view name, Wsp& set) { return readObjectByName(name, set); }
    [[nodiscard]] int readWspById(int id, Wsp& set) { return readObjectById(id, set); }
    // Stores a new set: 0, 69 (no probabilities and a profile count unlike the standard list's),
    // or a write code; a failure gives the id back.
    [[nodiscard]] int appendWsp(Wsp& set);
    [[nodiscard]] int replaceWspAt(int recordNo, Wsp& set);
    // The untyped conversions of the base stay callable beside the typed ones.
    using LookDataTable<Wsp, NextIdCounter::Wsp>::objectToRecord;
    using LookDataTable<Wsp, NextIdCounter::Wsp>::recordToObject;
    [[nodiscard]] int objectToRecord(Wsp& set) override;
    [[nodiscard]] int recordToObject(Wsp& set) override;
    // A set without probabilities takes the study's standard probabilities when their count is
    // its number of profiles: 0, else 69.
    [[nodiscard]] int fillMissingProbabilities(Wsp& set);

private:
    int m_dataTypeField = -1;
    int m_sectionsField = -1;
    int m_profilesField = -1;
    int m_notesField = -1;
    int m_probabilitiesField = -1;
    int m_stationsField = -1;
    int m_invertsField = -1;
    int m_stagesField = -1;
    int m_dischargesField = -1;
};
