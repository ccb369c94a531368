#pragma once
// study/economics: the structure inventory with its list and query, structure modules, occupancy
// types and their damage functions, and the aggregated stage-damage functions.
//
// One building (or group of like buildings) of the structure inventory: where it stands
// (stream, bank, station, the damage reach that contains it, address, coordinates), what it is
// (damage category, occupancy type, structure module) and the numbers its flood damage is
// computed from (elevations, values, number of cars). The object keeps the names of what it
// refers to next to their ids and refreshes them from the study's lists.

#include "CountingReaches.h"
#include "ZbObjectData.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class Structure : public ZbObjectData {
public:
    static constexpr double kUnset = -901.0;
    static constexpr int kDefaultYear = 1900;
    enum Elevation : int { kFirstFloor = 0, kGround = 1, kFoundationHeight = 2, kZeroDamageDepth = 3, kAutoDifference = 4 };
    static constexpr int kElevationCount = 5;
    enum ValueKind : int { kStructureValue = 0, kContentValue = 1, kOtherValue = 2, kCarValue = 3 };
    static constexpr int kValueCount = 4;
    // The automatic flags in member order.
    enum AutoFlag : int { kAutoStation = 0, kAutoStream, kAutoImpactArea, kAutoSubImpactArea, kAutoBank,
                          kAutoCoordinate, kAutoElevation };
    static constexpr int kAutoFlagCount = 7;

    Structure();
    Structure(const Structure&) = default;
    Structure& operator=(const Structure&) = default;
    ~Structure() override = default;

    // The object base's clear, then every member back to its initial value.
    void clear() override;
    // 25 incomplete (ids, bank, station, first floor, values), 36 bank above 2, 46 occupancy
    // type not in its table; the object base's codes first.
    [[nodiscard]] int validate() override;

    [[nodiscard]] int setYearInPlace(int year)
    {
        m_yearInPlace = year;
        return 0;
    }
    // The text's integer value, 1900 when below 1900.
    int setYearInPlaceText(std::string_view text);
    int getYearInPlace() const { return m_yearInPlace; }

    [[nodiscard]] int setCategoryByName(std::string_view name);
    [[nodiscard]] int setCategoryId(int id);
    std::string getCategoryName();
    int getCategoryId() const { return m_categoryId; }

    [[nodiscard]] int setStreamByName(std::string_view name);
    [[nodiscard]] int setStreamId(int id);
    std::string getStreamName();
    int getStreamId() const { return m_streamId; }

    // 0, 1 or 2; another bank gives a notice and 27.
    [[nodiscard]] int setBank(int bank);
    int getBank() const { return m_bank; }
    [[nodiscard]] int setStation(double station)
    {
        m_station = station;
        return 0;
    }
    double getStation() const { return m_station; }

    // What decides the reach the structure counts in.
    StructurePlace place() const { return {getId(), m_streamId, m_bank, m_station, m_userReachId}; }
    // The station reach of the structure as the stage-damage computation finds it (the study's
    // CountingReaches), kept as the calculated reach with its name; -1 when none.
    int computeCalculatedReach();
    // The reaches of the study the stage-damage computation counts the structure in, whichever way
    // it takes the reaches structures name (CountingReaches::reachesCountedIn).
    std::vector<int> reachesCountedIn() const;
    std::string getCalculatedReachName();
    [[nodiscard]] int setCalculatedReachId(int id);
    int getCalculatedReachId() const { return m_calcReachId; }
    [[nodiscard]] int setUserReachId(int id);
    [[nodiscard]] int setUserReachByNames(std::string_view streamName, std::string_view reachName);
    int getUserReachId() const { return m_userReachId; }

    [[nodiscard]] int setModuleByName(std::string_view name);
    [[nodiscard]] int setModuleId(int id);
    std::string getModuleName();
    int getModuleId() const { return m_moduleId; }

    int getFirstFloorFlag() const { return m_firstFloorFlag; }
    void setFirstFloorFlag(int flag) { m_firstFloorFlag = flag; }
    // Index 0-4; another index gives a notice and 27.
    [[nodiscard]] int setElevation(int index, double value);
    [[nodiscard]] int getElevation(int index, double& value) const;
    double elevation(int index) const { return index >= 0 && index < kElevationCount ? m_elevations[index] : kUnset; }

    [[nodiscard]] int setOccupancyTypeByName(std::string_view name);
    [[nodiscard]] int setOccupancyTypeId(int id);
    std::string getOccupancyTypeName();
    int getOccupancyTypeId() const { return m_occTypeId; }

    // Kind 0-3; another kind gives a notice and 27 (getValue: the number 27.0).
    [[nodiscard]] int setValue(int kind, double value);
    double getValue(int kind) const;
    // 0.0 for another kind, without a notice.
    double getValueQuiet(int kind) const;

    [[nodiscard]] int setStreet(std::string_view text);
    [[nodiscard]] int setCity(std::string_view text);
    [[nodiscard]] int setZipCode(std::string_view text);
    int setState(std::string_view text);
    const std::string& getStreet() const { return m_street; }
    const std::string& getCity() const { return m_city; }
    const std::string& getState() const { return m_state; }
    const std::string& getZipCode() const { return m_zip; }
    [[nodiscard]] int setImageFileName(std::string_view text)
    {
        m_imageFileName.assign(text);
        m_hasImage = true;
        return 0;
    }
    const std::string& getImageFileName() const { return m_imageFileName; }
    bool hasImageFileName() const { return m_hasImage; }
    int setParcelNumber(std::string_view text);
    const std::string& getParcelNumber() const { return m_parcel; }

    // Plain members.
    double northing = kUnset;
    double easting = kUnset;
    double zone = kUnset;
    int numberOfStructures = 1;
    std::array<char, kAutoFlagCount> autoFlags{1, 1, 1, 1, 1, 1, 1};
    int numberOfCars = 0;

    // Ids straight into the members, without name lookups (the table's record conversion).
    void setCategoryIdRaw(int id) { m_categoryId = id; }
    void setStreamIdRaw(int id) { m_streamId = id; }
    void setBankRaw(int bank) { m_bank = bank; }
    void setCalculatedReachIdRaw(int id) { m_calcReachId = id; }
    void setUserReachIdRaw(int id) { m_userReachId = id; }
    void setModuleIdRaw(int id) { m_moduleId = id; }
    void setOccupancyTypeIdRaw(int id) { m_occTypeId = id; }
    void setElevationRaw(int index, double value) { m_elevations[static_cast<std::size_t>(index)] = value; }
    void setValueRaw(int kind, double value) { m_values[static_cast<std::size_t>(kind)] = value; }

private:
    void resetMembers();
    // The study's reach id for an id given by the user or the table (shared by both reach setters).
    [[nodiscard]] int checkReachId(int id, int& stored, std::string* name);

    int m_yearInPlace = kDefaultYear;
    int m_categoryId = -1;
    std::string m_categoryName;
    int m_streamId = -1;
    std::string m_streamName;
    int m_bank = -1;
    double m_station = kUnset;
    int m_calcReachId = -1;
    std::string m_calcReachName;
    int m_userReachId = -1;
    std::string m_userReachName;
    int m_moduleId = -1;
    std::string m_moduleName;
    int m_firstFloorFlag = 0;
    std::array<double, kElevationCount> m_elevations{kUnset, kUnset, kUnset, kUnset, kUnset};
    int m_occTypeId = -1;
    std::string m_occTypeName;
    std::array<double, kValueCount> m_values{kUnset, kUnset, kUnset, kUnset};
    std::string m_street;
    std::string m_city;
    std::string m_state;
    std::string m_zip;
    std::string m_imageFileName;
    bool m_hasImage = false;
    std::string m_parcel;
};
