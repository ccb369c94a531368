#pragma once
// A damage reach: a stretch of one stream, on its left bank, right bank or both,
// between a beginning and an ending station, with the index station at which the
// reach's stage-discharge and frequency functions apply.

#include "ZbObjectData.h"

class DamageReach : public ZbObjectData {
public:
    static constexpr int kShortNameWidth = 7;
    static constexpr double kUnset = -901.0;
    // Station codes: the code order is not the member order.
    enum StationCode { kBeginning = 0, kIndex = 1, kEnding = 2 };
    enum Bank { kLeftBank = 0, kRightBank = 1, kBothBanks = 2 };

    DamageReach();
    DamageReach(const DamageReach& other) = default;
    DamageReach& operator=(const DamageReach& other) = default;
    ~DamageReach() override = default;

    // The base clear, then no stream, every station, coordinate and table elevation
    // -901, and bank 2 (both banks).
    void clear() override;
    [[nodiscard]] int setNames(std::string_view name, std::string_view shortName, int length) override;
    // A negative length means the reach short-name width, 7.
    [[nodiscard]] int setShortName(std::string_view text, int length) override;
    // The base validation, then the station order (34), an ending station of 0 (25)
    // and a missing stream (25).
    [[nodiscard]] int validate() override;

    // The station of code 0, 1 or 2; another code shows the notice and yields 27.
    double getStation(int code) const;
    // 0, or 27 with the notice for another code.
    [[nodiscard]] int setStation(int code, double value);

    int getStreamId() const { return m_streamId; }
    // A negative id: no stream, a blank stream name, 52. Otherwise the id is kept
    // (the name is not refreshed) and 0 returned.
    [[nodiscard]] int setStreamId(int id);
    // The name of the stream of the reach's id, read from the stream list and kept;
    // no text for a negative id or an id the list does not hold.
    std::string getStreamName();
    // The name kept by the last lookup, without reading the list.
    const std::string& getStoredStreamName() const { return m_streamName; }
    // Takes id and name of the stream of that name: 0; an unknown name blanks the
    // stream name, keeps the id and gives 52.
    [[nodiscard]] int setStreamByName(std::string_view name);

    int getBank() const { return m_bank; }
    void setBank(int bank) { m_bank = bank; }
    double getNorthing() const { return m_northing; }
    void setNorthing(double v) { m_northing = v; }
    double getEasting() const { return m_easting; }
    void setEasting(double v) { m_easting = v; }
    double getMinTableElevation() const { return m_minTableElevation; }
    void setMinTableElevation(double v) { m_minTableElevation = v; }
    double getMaxTableElevation() const { return m_maxTableElevation; }
    void setMaxTableElevation(double v) { m_maxTableElevation = v; }
    double getTableElevationStep() const { return m_tableElevationStep; }
    void setTableElevationStep(double v) { m_tableElevationStep = v; }

private:
    int m_streamId = -1;
    std::string m_streamName;
    int m_bank = kLeftBank;
    double m_beginningStation = kUnset;
    double m_endingStation = kUnset;
    double m_indexStation = kUnset;
    double m_northing = kUnset;
    double m_easting = kUnset;
    double m_minTableElevation = kUnset;
    double m_maxTableElevation = kUnset;
    double m_tableElevationStep = kUnset;
};
