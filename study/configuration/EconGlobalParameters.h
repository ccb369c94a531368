#pragma once
// The study's computation options (EconParm.dbf, one record): the stage-damage settings,
// the separator and selection flags of the ASCII import and export, and the settings and
// storage switches of the expected-annual-damage computation. Setters change the values
// held; the table receives them when the record is stored.

#include "DbfFileSingleRecord.h"

#include <array>
#include <string>
#include <string_view>

class EconGlobalParameters : public DbfFileSingleRecord {
public:
    static constexpr const char* kTableName = "EconParm";
    static constexpr int kFieldCount = 58;
    static constexpr int kSeparatorWidth = 20;

    EconGlobalParameters();
    ~EconGlobalParameters() override = default;

    // The 58 fields, no tags.
    void defineStructure() override;
    // The 48 bound fields, found by description.
    void bindFields() override;

    // Every bound field its default, the separator one tab character.
    void setDefaults();
    // Creates EconParm.dbf and stores the record of the values held; the create's status.
    [[nodiscard]] int createWithDefaults(int mode = 0);
    // Reads every field of the current record; the separator keeps its first character.
    [[nodiscard]] int loadRecord();
    // Rewrites record 1 (added when missing) and flushes: 0, or 13.
    [[nodiscard]] int storeRecord(int mode = 0);
    // storeRecord (its failure: the last status code), then a flush: 0, or 13.
    [[nodiscard]] int writeAndFlush(int mode = 0);
    // writeAndFlush, then closes the table; 0.
    [[nodiscard]] int saveAndClose(int mode = 0);
    // Whether a value held differs from the record as last loaded or stored.
    bool changedSinceStored() const { return m_values != m_storedValues || m_separators != m_storedSeparators; }

    int getEconSdNumSim() const { return intOf(1); }
    int getMinSdOrds() const { return intOf(2); }
    int getMaxSdOrds() const { return intOf(3); }
    int getEconTraceLevel() const { return intOf(4); }
    int getEconStrucDetails() const { return intOf(6); }
    int getAppendStrucDetail() const { return intOf(7); }
    int getEconTraceStdDev() const { return intOf(8); }
    int getEconTraceStageDamage() const { return intOf(10); }
    const std::string& getSeparators() const { return m_separators; }
    int getEconUpdateImport() const { return intOf(13); }
    int getExportPlans() const { return intOf(16); }
    int getExportYears() const { return intOf(17); }
    int getExportStreams() const { return intOf(18); }
    int getExportReaches() const { return intOf(19); }
    int getExportCategories() const { return intOf(20); }
    int getExportOccTypes() const { return intOf(21); }
    int getExportModules() const { return intOf(22); }
    int getExportStructures() const { return intOf(23); }
    int getExportWsp() const { return intOf(24); }
    int getExportProbFuncs() const { return intOf(25); }
    int getExportRatingFuncs() const { return intOf(26); }
    int getExportLevees() const { return intOf(27); }
    int getExportStageDamage() const { return intOf(28); }
    int getEadTraceLevel() const { return intOf(29); }
    int getEadMaxSim() const { return intOf(30); }
    int getEadMinSim() const { return intOf(31); }
    int getEadUseNewOrder() const { return intOf(32); }
    int getEadUseMatch() const { return intOf(33); }
    double getEadProbMatchLo() const { return m_values[34]; }
    double getEadProbMatchHi() const { return m_values[35]; }

    void setEconSdNumSim(int v) { setInt(1, v); }
    void setMinSdOrds(int v) { setInt(2, v); }
    void setMaxSdOrds(int v) { setInt(3, v); }
    void setEconTraceLevel(int v) { setInt(4, v); }
    void setEconStrucDetails(int v) { setInt(6, v); }
    void setAppendStrucDetail(int v) { setInt(7, v); }
    void setEconTraceStdDev(int v) { setInt(8, v); }
    void setEconTraceStageDamage(int v) { setInt(10, v); }
    // Keeps the text up to its first asterisk (at most 19 characters); a text of 20 or
    // more characters before its asterisk keeps a tab followed by an asterisk.
    void setSeparators(std::string_view text);
    void setEconUpdateImport(int v) { setInt(13, v); }
    void setExportPlans(int v) { setInt(16, v); }
    void setExportYears(int v) { setInt(17, v); }
    void setExportStreams(int v) { setInt(18, v); }
    void setExportReaches(int v) { setInt(19, v); }
    void setExportCategories(int v) { setInt(20, v); }
    void setExportOccTypes(int v) { setInt(21, v); }
    void setExportModules(int v) { setInt(22, v); }
    void setExportStructures(int v) { setInt(23, v); }
    void setExportWsp(int v) { setInt(24, v); }
    void setExportProbFuncs(int v) { setInt(25, v); }
    void setExportRatingFuncs(int v) { setInt(26, v); }
    void setExportLevees(int v) { setInt(27, v); }
    void setExportStageDamage(int v) { setInt(28, v); }
    void setEadTraceLevel(int v) { setInt(29, v); }
    void setEadMaxSim(int v) { setInt(30, v); }
    void setEadMinSim(int v) { setInt(31, v); }
    void setEadUseNewOrder(int v) { setInt(32, v); }
    void setEadUseMatch(int v) { setInt(33, v); }
    void setEadProbMatchLo(double v) { m_values[34] = v; }
    void setEadProbMatchHi(double v) { m_values[35] = v; }
    void setEadStoEad(int v) { setInt(42, v); }
    void setEadStoQProb(int v) { setInt(43, v); }
    void setEadStoSQ(int v) { setInt(44, v); }
    void setEadStoSDamage(int v) { setInt(45, v); }
    void setEadStoProbDamage(int v) { setInt(46, v); }
    void setEadStoSProb(int v) { setInt(47, v); }
    void setEadVltStoNone(int v) { setInt(48, v); }
    void setGuiStoLimcl(int v) { setInt(49, v); }
    void setEadStoOrderStats(int v) { setInt(50, v); }
    void setEadStoInputFuncs(int v) { setInt(51, v); }
    void setEadStoEadDistrib(int v) { setInt(52, v); }
    void setEadStoEadByCat(int v) { setInt(53, v); }
    void setEadStoAep(int v) { setInt(54, v); }
    void setEadStoInp(int v) { setInt(55, v); }
    void setEadStoEventDist(int v) { setInt(56, v); }
    void setEadCalcLeveeMethod(int v) { setInt(57, v); }
    void setEadNumRepSto(int v) { setInt(58, v); }
    // The thirteen export flags (fields 16 to 28); "EXPORT ALL" is unchanged.
    void setAllExportFlags(int value);

    // The value held for a field by its number (1 to 58), and its field-object index (-1 unbound).
    double valueOf(int fieldNumber) const { return m_values[static_cast<std::size_t>(fieldNumber)]; }
    int fieldIndexOf(int fieldNumber) const { return m_fieldIndex[static_cast<std::size_t>(fieldNumber)]; }
    // The value of a field by its number (1 to 58); other numbers are ignored.
    void setValue(int fieldNumber, double value)
    {
        if (fieldNumber >= 1 && fieldNumber <= kFieldCount) m_values[static_cast<std::size_t>(fieldNumber)] = value;
    }
    // Every value 0, the two match probabilities -901, the separator text empty.
    void clearValues();

private:
    int intOf(int n) const { return static_cast<int>(m_values[static_cast<std::size_t>(n)]); }
    void setInt(int n, int v) { m_values[static_cast<std::size_t>(n)] = v; }
    // The values held into the field objects of the bound fields.
    void putValues();

    std::array<double, kFieldCount + 1> m_values{};
    std::array<int, kFieldCount + 1> m_fieldIndex{};
    std::string m_separators;
    // The values of the record as last loaded or stored.
    std::array<double, kFieldCount + 1> m_storedValues{};
    std::string m_storedSeparators;
};
