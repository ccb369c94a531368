#pragma once
// Small profile tables as the river-hydraulics program exports them, written by hand for the
// reader's tests and the scenario: line 1 "Profile ...", line 2 ignored, the header counts, the
// column headings ("River Sta" at column 18, "Q Total" at column 47, so the data column is 44) and
// one line per station and profile.

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct RiverTableStation {
    std::string station;          // the station text as the file holds it
    double invert = 0.0;
    std::vector<double> flows;    // one per profile line
    std::vector<double> stages;
};

// The header: lines 1 to 11 with the counts given (a negative count leaves its line out).
inline std::string riverTableHeader(int rivers = 1, int plans = 1, int profiles = 8)
{
    auto count = [](const char* label, int value) {
        return value < 0 ? std::string("\n") : std::string(label) + " " + std::to_string(value) + "\n";
    };
    std::string text = "Profile Output Table - Standard Table 1\n";
    text += "KOV-TUL export of the stream\n";
    text += count("# Rivers            =", rivers);
    text += "# Hydraulic Reaches = 1\n";
    text += "# River Stations    = 3\n";
    text += count("# Plans             =", plans);
    text += count("# Profiles          =", profiles);
    text += "\n";
    text += "Reach             River Sta       Profile      Q Total  Min Ch El  W.S. Elev\n";
    text += "                                              (cfs)      (ft)       (ft)\n";
    text += "\n";
    return text;
}

// One data line: the reach, the station text at column 18, the profile at 34, then the discharge,
// the invert and the water surface elevation from column 44 on.
inline std::string riverTableLine(const std::string& station, int profile, double flow, double invert, double stage)
{
    char line[160];
    std::snprintf(line, sizeof line, "%-18s%-16s%-10s%10.2f%11.2f%11.2f\n", "Bear Creek", station.c_str(),
                  ("PF " + std::to_string(profile + 1)).c_str(), flow, invert, stage);
    return line;
}

inline std::string riverTableLines(const RiverTableStation& s)
{
    std::string text;
    for (std::size_t k = 0; k < s.flows.size(); ++k)
        text += riverTableLine(s.station, static_cast<int>(k), s.flows[k], s.invert, s.stages[k]);
    return text;
}

// A station with the eight profiles of the demo study's profile set, the stages that high above
// the invert.
inline RiverTableStation demoStation(const std::string& station, double invert)
{
    static const double flows[8] = {2000, 3400, 4400, 5800, 6900, 8000, 9600, 10800};
    static const double rises[8] = {1.82, 2.5, 2.92, 3.45, 3.82, 4.18, 4.66, 5.0};
    RiverTableStation s{station, invert, {}, {}};
    for (int k = 0; k < 8; ++k) {
        s.flows.push_back(flows[k]);
        s.stages.push_back(invert + rises[k]);
    }
    return s;
}

} // namespace testsupport
