#pragma once
// The table LevData.dbf: one record per levee, its top in a plain field and its five tables
// (geotechnical failure, exterior-interior, wave height, wave shape, wave exterior-interior) as
// memo grids. The wave-height grid keeps its three columns (stillwater, wave height, normal
// deviation); the log-normal deviations and triangular limits of the wave height are kept in a
// memo of their own, so no error type loses its values.

#include "LookDataTable.h"
#include "Levee.h"

#include <string_view>

class LeveeData : public LookDataTable<Levee, NextIdCounter::Levee> {
public:
    static constexpr const char* kTableName = "LevData";

    LeveeData();
    ~LeveeData() override = default;

    void defineStructure() override;
    void bindFields() override;


    // The untyped conversions of the base stay callable beside the typed ones.
    using LookDataTable<Levee, NextIdCounter::Levee>::objectToRecord;
    using LookDataTable<Levee, NextIdCounter::Levee>::recordToObject;
    [[nodiscard]] int recordToObject(Levee& levee) override;
    [[nodiscard]] int objectToRecord(Levee& levee) override;
    // Reads the current record into the levee: 0, or the failed read's code.
    [[nodiscard]] int readCurrentLevee(Levee& levee) { return readCurrentObject(levee); }
    [[nodiscard]] int readLeveeAtRecord(int recordNo, Levee& levee) { return readObjectAt(recordNo, levee); }
    // 43 when absent.
    [[nodiscard]] int readLeveeByName(std::string_view name, Levee& levee) { return readObjectByName(name, levee); }
    [[nodiscard]] int readLeveeById(int id, Levee& levee) { return readObjectById(id, levee); }
    [[nodiscard]] int appendLevee(Levee& levee) { return appendLookObject(levee); }
    [[nodiscard]] int replaceLeveeAt(int recordNo, Levee& levee) { return replaceLookObjectAt(recordNo, levee); }

private:
    // The wave-error memo of the open table; none for a table of the earlier layout.
    DbfFieldValue* waveErrorField();

    int m_topField = -1;
    int m_geoRowsField = -1;
    int m_intExtRowsField = -1;
    int m_waveRowsField = -1;
    int m_waveTypeField = -1;
    int m_shapeRowsField = -1;
    int m_waveIntExtRowsField = -1;
    int m_geoTableField = -1;
    int m_intExtTableField = -1;
    int m_waveTableField = -1;
    int m_shapeTableField = -1;
    int m_waveIntExtTableField = -1;
    int m_waveErrorTableField = -1;
};
