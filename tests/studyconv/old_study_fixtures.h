#pragma once
// Studies of the older database versions, written by this project's own engine in the old table
// layouts, for the tests that bring them forward with the study-creation program.
//
// Both studies hold the same small flood study (the 1.700 one a part of it: no "Shop", "Shop B",
// stage-discharge function with errors or levee), so that what arrives can be checked by hand:
//   plans "Without" and "Levee Plan"; analysis years 2000 and 2025; the stream "Muddy Creek"
//   with the reaches "Lower" (stations 0-1000) and "Upper" (1000-2000) and the stream
//   "Bear Run" without reaches; the damage categories "Commercial" and "Residential"; the
//   occupancy types "One story" (Residential) and "Shop" (Commercial); the structure modules
//   "Base" and "New homes"; the structures "House A" (module "Base", first floor 10.5) and
//   "Shop B" (module "New homes"); one profile set of two cross-sections (stations 400 and
//   1600) and three profiles (stages 9 to 13); for the "Without" plan in 2000 at each reach an
//   analytical frequency function, a stage-discharge function and one aggregated stage-damage
//   function per category (no uncertainty, so that the expected annual damage can be
//   integrated independently); for the "Levee Plan" in 2000 at "Lower" a graphical frequency
//   function, a stage-discharge function with normal errors and the levee "Ring levee", and
//   otherwise the functions of "Without" (in the 1.602 study).
//
// Version 1.602 (writeStudy1602): every table in the old layout with old ids that differ from
// the ones a new study hands out, a deleted record in several tables, the category
// "Residential" twice (two old ids that merge), the structure "House A" twice in two spellings
// (the second left out), the old analysis years in "year.txt", old assignments in the eight old
// lookup files (some of them pointing at records that are not converted), one stored
// expected-annual-damage result of raw single-precision arrays, and one equivalent result in
// "Equivclc.dbf" and "Equivcat.dbf".
//
// Version 1.700 (writeStudy1700): a study made by the current model (with a stored result of
// "Without" in 2000 at "Lower" and a graphical frequency function of six columns for the
// "Levee Plan") whose eight tables that the 1.700 update rebuilds are turned back into their
// 1.700 layouts (fields the newer layout added dropped, the content-value low bound under its old
// name "ERLO_CVALL", the module lookup without its tags), and whose profile and
// frequency-function tables lack the fields that the check of current studies looks for.

#include <filesystem>
#include <string>
#include <vector>

class FrequencyFunction;

namespace oldstudy {

namespace fs = std::filesystem;

// ---- The study's content ------------------------------------------------------------------

inline const std::string kWithout = "Without";
inline const std::string kLeveePlan = "Levee Plan";
inline const std::string kStream = "Muddy Creek";
inline const std::string kOtherStream = "Bear Run";
inline const std::vector<std::string> kReaches = {"Lower", "Upper"};
inline const std::vector<int> kYears = {2000, 2025};
// Damage categories in name order.
inline const std::vector<std::string> kCategories = {"Commercial", "Residential"};

// Analytical curve of the base-10 logarithms of discharge and its record length.
inline constexpr double kLogMean = 3.0, kLogSd = 0.25;
inline constexpr int kRecordLength = 40;
inline const std::vector<double> kRatingStage = {0, 5, 8, 11, 15, 18, 25, 30};
inline const std::vector<double> kRatingFlow = {10, 500, 1000, 2000, 5000, 10000, 50000, 200000};
// Total damage by stage of each category (name order) at "Lower"; "Upper" has twice as much.
inline const std::vector<std::vector<double>> kDamageStage = {{8, 12, 20}, {9, 10, 12, 15, 20, 30}};
inline const std::vector<std::vector<double>> kDamageValue = {{0, 100, 300}, {0, 10, 50, 200, 500, 1000}};
inline double reachFactor(int reach) { return reach == 0 ? 1.0 : 2.0; }

// The expected annual damage of one category at "Lower" without uncertainty, integrated
// independently of the numerics: damage against the expected exceedance probability of a
// record of kRecordLength years (the deviate z of the median curve has the expected probability
// of a Student t with N - 1 degrees of freedom at z sqrt(N / (N + 1))), trapezoids on a fine
// grid of deviates from 0.999 to 0.0001, the damage held beyond.
double referenceEad(int category);

// Makes `f` the study's analytical discharge curve (kLogMean, kLogSd, no skew, kRecordLength)
// under `name`; the caller computes it.
void setAnalyticalFlows(FrequencyFunction& f, const std::string& name);

// ---- The studies ----------------------------------------------------------------------------

// Writes the version 1.602 study: the old tables, "year.txt" in the study folder and the study
// file holding "1.602". A Study must exist (the engine context). Throws std::runtime_error on a
// write error.
void writeStudy1602(const fs::path& studyFolder, const fs::path& styPath);

// The same study at a larger size: `moreStructures` generated structures after the four above
// (spread over the stations of every reach, one in a hundred deleted) and `moreReaches` reaches
// of "Muddy Creek" after "Upper", each of 1000 stations. With 0 and 0 it is the study above.
void writeStudy1602(const fs::path& studyFolder, const fs::path& styPath, int moreStructures, int moreReaches);

// The names of the old files of the 1.602 study, as written.
std::vector<std::string> oldFiles1602();

// Builds the version 1.700 study: created by the study-creation program of the build
// (setProgramFolder must name it), filled through the model, closed, its tables turned back,
// and "1.700" written into the study file and its copy. No study may be open. Throws
// std::runtime_error when a step fails.
void writeStudy1700(const fs::path& studyFolder, const fs::path& styPath);

// The same old table layout helpers the fixtures use, for tests that write one of their own:
// a field of an old layout, and records as values by field name (memo fields take their bytes).
// writeOldTable throws std::runtime_error when the engine refuses a step.
struct OldField {
    const char* name;
    char type;
    unsigned short length;
    unsigned short decimals;
};
struct OldTag {
    const char* name;
    const char* expression;
};
struct OldRecord {
    std::vector<std::pair<std::string, std::string>> values;
    bool deleted = false;
};
void writeOldTable(const fs::path& path, const std::vector<OldField>& fields, const std::vector<OldRecord>& records,
                   const std::vector<OldTag>& tags = {});
std::string rawDoubles(const std::vector<double>& values);
std::string rawFloats(const std::vector<float>& values);
std::string rawInts(const std::vector<int>& values);

}  // namespace oldstudy
