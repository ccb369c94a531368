#pragma once
// The reader of a profile table exported as text by the river-hydraulics program, for one stream
// and eight profiles: eight profile lines per station (one plan with eight profiles, or eight
// plans with one profile each), each holding the station, the discharge ("Q Total"), the channel
// invert ("Min Ch El") and the water surface elevation ("W.S. Elev"). It fills a profile set of
// the discharge-frequency kind with one cross section per station, in ascending station order.
//
// The file: line 1 begins with "Profile", line 2 is ignored, lines 3 to 8 may give the counts
// ("# Rivers            =", "# Plans             =", "# Profiles          ="; a count that is
// not given is 0), lines 9 to 11 hold the column headings ("River Sta" places the station,
// "Q Total" minus 3 the data fields). The rest is read in blocks of eight counted lines: a line
// too short for the data column or without a number there is skipped; a line with one or two
// numbers, or a block whose first line has no station number (a bridge label), drops its block.
// Lines may end with CR LF or LF; a last line without a line end is read like any other.

#include <functional>
#include <string>
#include <vector>

class Wsp;

// One cross section as the reader collects it: every value unset (-901) until read, a discharge
// and a stage for each profile.
struct RiverTableSection {
    explicit RiverTableSection(int profiles = 0);
    double station = -901.0;
    double invert = -901.0;
    std::vector<double> discharge;
    std::vector<double> stage;
};

// Tells why a file is refused (the reader's own literal texts).
using RiverTableRefusal = std::function<void(const std::string& text)>;

// Reads the file into the empty set: 0 when the set was filled, 1 when the file was refused (the
// refusal told first; the set is then to be discarded).
int readRiverTable(const std::string& path, Wsp& set, const RiverTableRefusal& refuse);
