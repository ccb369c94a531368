#pragma once
// The database versions a ".sty" file may name, the version number behind each, and the label
// that every stored expected-annual-damage result carries (program version and computation
// method, with the kind of uncertainty about the probability function).

#include <array>
#include <string>
#include <string_view>

class VersionInfo {
public:
    static constexpr const char* kProgramVersion = "Version 1.4.3, January 1, 2021";
    static constexpr const char* kCurrentVersionId = "1.701";
    static constexpr const char* kCorruptMark = "999999";
    static constexpr int kIdWidth = 32;
    static constexpr int kLabelWidth = 511;
    static constexpr int kIdCount = 13;

    VersionInfo();

    // The 1-based position of the first id that the text begins with (each id compared over
    // its own length, in table order), or 0 with a line on standard output. The text (at most
    // 32 characters) becomes the study's id text; a match gives the study's version number.
    int matchVersionId(std::string_view text);
    int getVersionNumber() const { return m_versionNumber; }
    const std::string& getVersionId() const { return m_versionId; }
    // The number of "1.701" (10).
    int getCurrentVersionNumber() const;
    int isOlderThanCurrent() const { return m_versionNumber < getCurrentVersionNumber() ? 1 : 0; }
    int isCorruptMark() const { return m_versionId.rfind(kCorruptMark, 0) == 0 ? 1 : 0; }

    // The program version, ";  " and the method: 0 "Order Statistics", 1 "Simple Method",
    // 2 "Less Simple Method  (" with the value "%5.3f" and ")", else "Unknown". Without a
    // method, the study's computation option "EAD USE NEW ORDER" names it.
    const std::string& makeResultLabel(double value);
    const std::string& makeResultLabel(double value, int method);
    const std::string& currentResultLabel() const { return m_resultLabel; }
    const std::string& getResultLabelCopy() const { return m_resultLabelCopy; }

    // 0 to 3: the uncertainty about the probability function; any other type empties it.
    const std::string& setUncertaintyLabel(int type);
    // From the frequency function assigned at the names (empty when none is).
    const std::string& makeUncertaintyLabel(std::string_view plan, std::string_view year, std::string_view stream,
                                            std::string_view reach);
    const std::string& getUncertaintyLabel() const { return m_uncertaintyLabel; }

    // The label stored with the result of the names (empty when any look-up fails); each
    // also makes the uncertainty label for the same names.
    const std::string& getResultLabelForReach(std::string_view plan, std::string_view year,
                                              std::string_view stream, std::string_view reach);
    // The reach (with its stream) of the first record of the reach table.
    const std::string& getResultLabelForPlanYear(std::string_view plan, std::string_view year);
    // The year of the first record of the year table, the reach as above.
    const std::string& getResultLabelForPlan(std::string_view plan);
    // The "Without" plan.
    const std::string& getResultLabelForYear(std::string_view year);
    const std::string& getResultLabel();

    // The result label with the uncertainty label: replacing everything from "Less Simple"
    // on, else after a tab.
    std::string mergeUncertaintyLabel() const;

    static std::string_view idAt(int position);
    static int numberAt(int position);

private:
    std::string m_versionId;
    int m_versionNumber = -1;
    std::string m_resultLabel;
    std::string m_resultLabelCopy;
    std::string m_uncertaintyLabel;
};

// The program version text, kept process-wide from the first VersionInfo on.
const std::string& programVersionText();
