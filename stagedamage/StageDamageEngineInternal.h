#pragma once
// The stage-damage engine itself, for the files of this library and its tests; programs and
// windows run it through StageDamageEngine.h.
//
// For one plan and analysis year of the open study the engine walks the structure inventory,
// samples each structure's first floor and values by Monte Carlo at every stage of its reach's
// stage grid, accumulates the damages per reach, category and component, and stores one
// aggregated stage-damage function per reach and category. Beside the functions it writes five
// text outputs into the study folder: the trace "ZEB_SDmg.txt", the rejected structures
// "ZEB_SdErrors.txt", the Monte Carlo trace "ZEB_SDev.txt", the structure details
// "ZEB_StrucDetail.txt" and the expected-annual-damage trace "ZEB_EadTrace.txt".
//
// Callers create one engine on the heap per run, call run with the plan and year names and
// delete it. Status lines go to the stage-damage status service and the cancel query is polled
// after every structure. The result code is 0 on success.

#include "AggDamgFuncAssignManager.h"
#include "CheckedOutFile.h"
#include "DamageCategory.h"
#include "DamageFunction.h"
#include "DamageReach.h"
#include "ErrorDistribution.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "RatingCurve.h"
#include "ReachAggregation.h"
#include "StageDamageEngine.h"
#include "StatAccumulator.h"
#include "Stream.h"
#include "Structure.h"
#include "UncertainPairedData.h"
#include "Wsp.h"

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ImportExportOptions;
class ReachLocator;
class StructureProgress;
class StageWorkers;
class StructureStatus;
class TextUtil;
class TextUtilRef;
class Timer;

class StageDamageEngine : public StageDamageCodes {
public:
    enum Output : int { kTrace = 0, kErrors, kStdDev, kStructDetail, kEadTrace, kOutputCount };
    static const char* const kDefaultNames[kOutputCount];
    static constexpr int kMaxCategories = ReachAggregation::kMaxCategories;

    // Needs an open study.
    StageDamageEngine();
    ~StageDamageEngine();
    StageDamageEngine(const StageDamageEngine&) = delete;
    StageDamageEngine& operator=(const StageDamageEngine&) = delete;

    [[nodiscard]] int run(std::string_view planName, std::string_view yearName);
    [[nodiscard]] int setPlanAndYear(std::string_view planName, std::string_view yearName);
    [[nodiscard]] int setPlan(std::string_view planName);
    [[nodiscard]] int compute();

    [[nodiscard]] int setTraceFileName(std::string_view name) { return setOutputName(kTrace, name); }
    [[nodiscard]] int setErrorFileName(std::string_view name) { return setOutputName(kErrors, name); }
    [[nodiscard]] int setStdDevFileName(std::string_view name) { return setOutputName(kStdDev, name); }
    [[nodiscard]] int setStructDetailFileName(std::string_view name) { return setOutputName(kStructDetail, name); }
    [[nodiscard]] int setEadTraceFileName(std::string_view name) { return setOutputName(kEadTrace, name); }
    [[nodiscard]] int openTraceFile() { return openOutput(kTrace); }
    [[nodiscard]] int openErrorFile() { return openOutput(kErrors); }
    [[nodiscard]] int openStdDevFile() { return openOutput(kStdDev); }
    [[nodiscard]] int openStructDetailFile() { return openOutput(kStructDetail); }
    [[nodiscard]] int openEadTraceFile() { return openOutput(kEadTrace); }
    void closeTraceFile() { closeOutput(kTrace); }
    void closeErrorFile() { closeOutput(kErrors); }
    void closeStdDevFile() { closeOutput(kStdDev); }
    void closeStructDetailFile() { closeOutput(kStructDetail); }
    void closeEadTraceFile() { closeOutput(kEadTrace); }
    const std::string& getOutputPath(Output output) const { return m_outputs[output].path; }
    bool isOutputOpen(Output output) const { return m_outputs[output].stream.is_open(); }

    int getResultCode() const { return m_resultCode; }
    const std::optional<OutOfDateBuiltFunction>& outOfDateBuiltFunction() const { return m_outOfDateBuilt; }
    const std::optional<StageDamageReach>& reachWithoutStageRange() const { return m_reachWithoutStageRange; }
    bool stoppedBeforeComputing() const { return m_resultCode != 0 && !m_reachedStructures; }
    std::vector<std::string> replacedFunctionLines(StepAudience audience, std::string_view study) const;
    // The files the last run could not write in full, with the system's reasons ("the file PATH
    // (File too large)"); empty when it wrote every one.
    const std::string& getFilesNotWritten() const { return m_filesNotWritten; }
    // What the result code means, in the user's words (empty for success).
    std::string resultText() const;
    int getCancelFlag() const { return m_cancel; }
    int getStructureCount() const { return m_structureCount; }
    const std::string& getPlanName() const { return m_planName; }
    const std::string& getYearName() const { return m_yearName; }
    // The engine's aggregations (one per damage reach after a run) and its structure status.
    ReachAggregationList* aggregations() { return m_aggregations.get(); }
    StructureStatus* structureStatus() { return m_status.get(); }
    // Whether every object the engine owns was created.
    bool ownedObjectsReady() const;
    // The threads that share the structures (1, the default: the calling thread alone). Every
    // structure restarts the deviate sequence at every stage, so the structures are independent:
    // without trace tables the workers draw batches of structures while the calling thread reads
    // the next ones, and their damages are added in structure order. Every output is the same
    // whatever the number.
    void setWorkerCount(int n) { m_workerCount = n < 1 ? 1 : n; }
    int getWorkerCount() const { return m_workerCount; }

    // ---- Values of the current structure (public for the checks of the value rules) ---------
    double firstFloorElevation(int sample);
    void firstFloorRange(int sample, double& low, double& high);
    double structureValue(int sample);
    void contentValue(int sample, double structureValue, double& value, double& ratio);
    void otherValue(int sample, double structureValue, double& value, double& ratio);
    void carValue(int sample, double structureValue, double& value, double& ratio);
    // Sets the values of the current structure directly (first floor, structure, content and
    // content ratio, other and other ratio, car and car ratio; -901 unset) with its occupancy type.
    void setStructureValues(const DamageFunction& occupancy, double firstFloor, double structure, double content,
                            double contentRatio, double other, double otherRatio, double car = -901.0,
                            double carRatio = -901.0);

private:
    struct OutputFile {
        std::string path;
        zebos::CheckedOutFile stream;
        int openError = 0;  // the system's error number of the last open that failed
    };
    struct CategoryInfo {
        std::string name;
        int position = -1;
        double priceFactor = 1.0;
    };
    using Statistics = std::array<std::vector<StatAccumulator>, 11>;
    // What the Monte Carlo of one structure reads besides its occupancy type and tables.
    struct SampleInputs {
        double firstFloor = -901, structureStored = -901, contentStored = -901, contentRatio = -901,
               otherStored = -901, otherRatio = -901, carStored = -901, carRatio = -901;
        double priceFactor = 1.0, thresholdDepth = 999999.99;
        int useRisk = 1, samples = 1, directDollar = 0, stageCount = 0;
        bool valueStatistics = false;
    };
    // The per-stage trace line of the samples (trace level above 99).
    struct StageTrace {
        std::ostream* out = nullptr;
        const std::string* category = nullptr;
        const std::string* structure = nullptr;
        int traceLevel = 0;
    };
    // One structure drawn by a worker: its own copies of what the draws read and change, and the
    // statistics they give, added to the aggregation later in structure order.
    struct StructureJob {
        SampleInputs inputs;
        DamageFunction occupancy;
        std::array<UncertainPairedData, 4> tables;
        std::vector<double> stages;
        ReachAggregation* aggregation = nullptr;
        int categoryRow = -1;
        int replicas = 1;
        Statistics statistics;
        std::vector<double> meanTotalDamage;
    };
    struct OccupancyInfo {
        bool found = false;
        DamageFunction function;
    };

    // ---- Run (StageDamageEngine.cpp) --------------------------------------------------------
    int setOutputName(int output, std::string_view name);
    [[nodiscard]] int openOutput(int output);
    // ": REASON" of the output's failed open for its status line (kept for resultText); empty
    // when the name was refused, which the files not written tell.
    std::string openFailure(int output);
    // What a result code means, in the user's words (empty for 0).
    std::string codeText(int code) const;
    void closeOutput(int output);
    [[nodiscard]] int appendSwitch(int output) const;
    std::ostream& out(int output) { return m_outputs[output].stream; }
    void status(const std::string& text);
    [[nodiscard]] int setupComputation();
    [[nodiscard]] int checkCounts();
    // Marks the stored functions and results of the plan and year out of date: 0 or the first
    // mark that failed.
    [[nodiscard]] int markResultsOutOfDate();
    // A function the marks reached through a key of the plan and year that no such key names
    // once the functions are stored (another plan's or year's, shared until this run gave the
    // key its own) gets back the flags it had before.
    void putBackMarksOfFunctionsLeft();
    // After the run: of the functions the engine had computed that were assigned at the plan's and
    // year's keys when it began, those the run replaced at a key where the user assigned them from
    // another key, and those it left to the other keys that share them.
    void noteComputedFunctionsReplaced(AggDamgFuncAssignManager& functions,
                                       const std::vector<AggDamgFuncAssignManager::ComputedFunction>& before);
    // After the run: the keys of the plan and year of planYear (its ids) it gave their first
    // function (none held at the keys heldBefore names), with the copies the engine had computed for
    // them (copiesBefore), as m_keysGivenAFunction holds them.
    void noteKeysGivenAFunction(AggDamgFuncAssignManager& functions, const LookupKey& planYear,
                                const std::vector<LookupKey>& heldBefore,
                                const std::vector<AggDamgFuncAssignManager::ComputedFunction>& copiesBefore);
    // Whatever way the run ends after its mark: a function the mark reached that stays marked
    // has the results of every key that uses it marked too (those of a function marked before the
    // run were marked with the run's mark), so that no result reads current over it; a mark that
    // failed is told. The run's notes of the keys and functions are let go.
    void markResultsOverFunctionsLeftMarked();
    void writeHeadings();
    void loadStudyTables();
    void walkStructures();

    // ---- Aggregations and scaling (StageScaling.cpp) ----------------------------------------
    [[nodiscard]] int prepareAggregations();
    [[nodiscard]] int createReachAggregations();
    [[nodiscard]] int scaleStages();
    int fillReachProbabilities();
    int writeReachFrequencies();
    int rangeFromFrequency(const std::string& streamName, const std::string& reachName, int& found,
                                         double& lowFlow, double& highFlow, double& lowStage, double& highStage);
    int rangeFromRating(const std::string& streamName, const std::string& reachName, int fromFlows,
                                      double& lowFlow, double& highFlow, double& lowStage, double& highStage);
    int rangeFromProfiles(const std::string& streamName, const std::string& reachName, double& lowFlow,
                                        double& highFlow, double& lowStage, double& highStage, int& profileCount);
    [[nodiscard]] int widenByLevee(const std::string& streamName, const std::string& reachName, double lowStage,
                                   double highStage, double& interiorLow, double& interiorHigh);
    void frequencyStagesAtProfiles(ReachAggregation& aggregation);
    // The stage-discharge function assigned to the reach, when one is and it validates. One that
    // does not validate is used for nothing (the reach is taken as one without), and the line
    // that names the reach, the function and why is kept for tellUnusableRatings, once a run.
    bool readUsableRating(const std::string& streamName, const std::string& reachName, RatingCurve& rating);
    // Writes the lines readUsableRating kept to the status and the trace.
    void tellUnusableRatings();
    int buildStageGrid(ReachAggregation& aggregation);
    void applyTestErrors();
    void sizeStageArrays(int count);

    // ---- Structure retrieval (StructureRetrieval.cpp) -------------------------------------
    int retrieveStructure();
    void locateStructureReach();
    [[nodiscard]] int loadDepthDamageFunctions();
    int retrieveProfile();
    void writeStructureDescription();

    // ---- Monte Carlo (StructureDamage.cpp) --------------------------------------------------
    int computeStructure();
    static void resetErrorBand();
    void selectStatistics(int index);
    int findZeroDamageDepth();
    void stagesAtStructure();
    void stagesFromReach();
    [[nodiscard]] int checkHighestProfile(int traceLevel);
    int checkValueDistributions();
    // The number of samples at a stage, once the value distributions are checked.
    int prepareSampling();
    SampleInputs sampleInputs() const;
    // The samples of every stage from the highest down, until three stages gave no damage.
    static void sampleStructure(const SampleInputs& in, const double* stages, DamageFunction& occupancy,
                                std::array<UncertainPairedData, 4>& tables, Statistics& statistics,
                                std::vector<double>& meanTotalDamage, const StageTrace& trace);
    static void sampleDamageAtStage(const SampleInputs& in, int index, double stage, DamageFunction& occupancy,
                                    std::array<UncertainPairedData, 4>& tables, Statistics& statistics,
                                    const StageTrace& trace);
    static void resetStatistics(Statistics& statistics, int index);
    void sampleStages();
    // Whether the structures go to the workers: more than one, and no trace reads a structure's
    // samples before the next structure is read.
    bool structuresDeferred() const { return m_workerCount > 1 && m_traceLevel <= 4; }
    void deferStructure();
    // Hands the batch read so far to the workers and adds the batch they finished before.
    void drawDeferredStructures();
    // Waits for the workers and adds every structure still outstanding.
    void finishDeferredStructures();
    void addFinishedStructures(std::vector<StructureJob>& jobs);
    void addStageToAggregation(ReachAggregation& aggregation, int row, const Statistics& statistics, int index);
    void addStageToAggregation(int index);
    void replicateStructure();
    void writeDamageTable();
    void writeDamageTableRow(int index);
    void writeMonteCarloTable();
    void structureEadAndLines();
    static double percentDamage(std::array<UncertainPairedData, 4>& tables, int component, double depth,
                                int useRisk);
    double firstFloorFrom(DamageFunction& occupancy, int sample) const;
    double structureValueFrom(DamageFunction& occupancy, int sample) const;

    // ---- Reports (EngineReports.cpp) --------------------------------------------------------
    void writeDetailHeaders();
    void writeStructureDetail(int computable, int inService, int withDamage);
    void writeAggregatedMatrices(std::ostream& trace, ReachAggregation& aggregation);
    void writeBadFunctionList(int count, const std::vector<int>& streamIds, const std::vector<int>& reachIds,
                              const std::vector<int>& categoryIds, const std::vector<int>& notStored,
                              const std::vector<int>& decreasing);
    void writeDuration();
    void storeResults();
    // The line that tells a run in which no structure was accepted and one or more had bad data,
    // with the rejections counted by reason.
    std::string noneAcceptedLine() const;
    // In a run that stores its functions, the line that names each damage category and
    // occupancy type whose every structure was rejected for bad data, to the status service,
    // the trace and the study's trace log; nothing when there is none.
    void writeStructuresLostLine();
    void writeFloodZoneSummary();

    // ---- Owned objects ------------------------------------------------------------------------
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<StructureProgress> m_progress;
    std::unique_ptr<ReachAggregationList> m_aggregations;
    std::unique_ptr<ImportExportOptions> m_options;
    std::unique_ptr<TextUtil> m_textUtil;
    std::unique_ptr<StructureStatus> m_status;
    std::unique_ptr<TextUtilRef> m_sharedText;
    std::unique_ptr<ReachLocator> m_locator;
    // The reaches structures count in, as the study places them, taken with the locator's load.
    std::shared_ptr<const CountingReaches> m_countingReaches = std::make_shared<const CountingReaches>();

    // ---- Plan, year, names and outputs ------------------------------------------------------
    std::string m_planName;
    std::string m_yearName;
    int m_year = 0;
    std::string m_folder;
    std::array<OutputFile, kOutputCount> m_outputs;
    std::string m_streamName, m_reachName, m_categoryName;
    // Set by rangeFromRating when the frequency function's flows reach beyond the rating's: the
    // line that tells it, written after the reach's scaling row.
    std::string m_ratingShortLine;
    // The lines of stage-discharge functions that do not validate, not yet written, and the reaches
    // (stream and reach name) told of in the run.
    std::vector<std::string> m_unusableRatingLines;
    std::set<std::pair<std::string, std::string>> m_unusableRatingReaches;

    // ---- Run state ----------------------------------------------------------------------------
    int m_traceLevel = 0;
    int m_resultCode = 0;
    std::string m_filesNotWritten;
    // The code the last run stopped with before it computed (0 when it computed), and why an
    // output did not open ("ZEB_SDmg.txt: Permission denied").
    int m_stoppedWith = 0;
    std::string m_openFailure;
    // Whether the last run came as far as its structures.
    bool m_reachedStructures = false;
    std::optional<OutOfDateBuiltFunction> m_outOfDateBuilt;
    std::optional<StageDamageReach> m_reachWithoutStageRange;
    // The stage-damage functions of the plan and year the engine had not computed when the run
    // began that its store replaced, each with the keys of other plans and years that still use it
    // (a function shared by its assignments stays there, unchanged).
    struct ReplacedUserFunction {
        AggDamgFuncAssignManager::UserFunction typed;
        std::vector<LookupKey> keptAt;
        // The name of the function the key holds after the run (a new one where others keep it).
        std::string newName;
        // Where the key was given a new function while another key of the run still used the one
        // it held, which the run then wrote over for that key: those keys.
        std::vector<LookupKey> writtenOverFor;
        // Where other keys of the run used the function too and the run gave each key its own:
        // the keys the line tells to assign, to share one function again, the function the key
        // `shareFrom` holds after the run (`shareName`): the other keys where this key is that one,
        // else this key itself (none: the line of another key tells it).
        LookupKey shareFrom;
        std::string shareName;
        std::vector<LookupKey> shareAt;
    };
    std::vector<ReplacedUserFunction> m_replacedUserFunctions;
    // For each function of the user's own that keys of the run shared, which key's function they
    // share again after the run: that of the key the function's record names (the key it was
    // stored at before it was assigned at the others) where that key is among them, else that of
    // the first of them.
    void noteSharesToMakeAgain();
    // The functions the engine computed for another key that the user assigned at a key of the plan
    // and year, which the store replaced there.
    std::vector<AggDamgFuncAssignManager::ComputedFunction> m_replacedShares;
    // The functions the engine computed for a key of the plan and year that the run left to the
    // other keys that share them, giving the key a new one: each with the name of the key's new
    // function and those other keys.
    struct FunctionLeftToOthers {
        AggDamgFuncAssignManager::ComputedFunction held;
        std::string newName;
        std::vector<LookupKey> keptAt;
    };
    std::vector<FunctionLeftToOthers> m_functionsLeftToOthers;
    // The keys of the plan and year that held no function before the run and hold one after it,
    // where the plan and year held functions before or a function the engine computed for the key
    // was kept by another: each with the name of its function, and the copy another key keeps
    // with the keys that hold it.
    struct KeyGivenAFunction {
        LookupKey key;
        std::string name;
        std::string copy;
        std::vector<LookupKey> copyKeptAt;
    };
    std::vector<KeyGivenAFunction> m_keysGivenAFunction;
    int m_structureCount = 0;
    int m_structureIndex = 0;
    int m_reachCount = 0;
    int m_categoryCount = 0;
    int m_cancel = 0;
    // An occupancy type could not be read from its damaged table: the run stops and stores nothing.
    bool m_damagedTable = false;
    int m_blankSeparator = 0;
    char m_separator = '\t';
    int m_writeDetails = 0;
    int m_useRisk = 1;
    int m_numSimulations = 1;
    int m_addDamageFailure = 0;
    // The functions found bad by the store step, whose number becomes the result code.
    int m_badFunctionCount = 0;
    double m_studyPriceFactor = 1.0;
    double m_priceFactor = 1.0;

    // Study lookups read once per run.
    std::map<int, std::string> m_streamNames;
    std::map<int, CategoryInfo> m_categories;
    std::map<int, OccupancyInfo> m_occupancies;
    std::map<int, std::string> m_moduleNames;
    std::map<std::string, double> m_leveeTops;
    std::vector<std::string> m_categoryNamesInOrder;
    std::vector<double> m_studyProbabilities;
    // The keys of the plan and year that were marked, and the functions they named with the
    // flags each had before its first mark.
    std::vector<std::array<int, 5>> m_markedKeys;
    std::vector<AggDamgFuncAssignManager::FunctionMarks> m_markedFunctions;
    // The functions among them marked before the run whose results at every key were marked by
    // the run's mark.
    std::vector<int> m_resultsMarkedWith;

    // ---- The current structure --------------------------------------------------------------
    Structure m_structure;
    Stream m_stream;
    DamageReach m_reach;
    DamageCategory m_category;
    DamageFunction m_occupancy;
    std::array<UncertainPairedData, 4> m_tables;
    std::array<ErrorDistribution, 4> m_testErrors;
    std::string m_structureName, m_occupancyName, m_moduleName, m_street, m_city, m_state, m_zip;
    std::string m_metaData, m_imageFileName;
    std::string m_userReachName, m_userStreamName, m_stationReachName, m_stationStreamName;
    int m_userReachId = -901, m_stationReachId = -901, m_chosenReachId = -901, m_byUser = 0;
    int m_categoryPosition = -1;
    int m_directDollar = 0;
    double m_structureValueStored = -901, m_contentValueStored = -901, m_otherValueStored = -901,
           m_carValueStored = -901;
    double m_contentRatioStored = -901, m_otherRatioStored = -901, m_carRatioStored = -901;
    double m_contentValueUsed = 0, m_otherValueUsed = 0, m_contentRatioUsed = 0, m_otherRatioUsed = 0;
    double m_firstFloor = -901, m_ground = -901, m_foundation = -901;
    int m_numberOfStructures = 1;
    double m_station = -901;
    int m_yearInService = 1900;
    int m_rowCounts[3] = {};
    // Per component: bits 0-3 the missing flags (depth, damage, first and second error), bits 4
    // and 5 the decreasing flags (depth, damage).
    int m_componentFlags[3] = {};
    int m_firstOrdinateDamage = 0;
    bool m_aggregationFound = false;
    std::map<int, std::pair<bool, DamageReach>> m_reaches;
    int m_depthDamageStatus = 0;
    double m_topOfLevee = -1e30;
    double m_zeroDamageDepthOwn = -901;
    double m_thresholdDepth = 999999.99, m_thresholdStage = 999999.99;
    int m_aboveHighest = 0;

    // Profiles.
    Wsp m_wsp;
    int m_wspCached = 0;
    std::string m_cachedPlan, m_cachedYear, m_cachedStream;
    double m_lowStation = -901, m_highStation = -901;
    int m_stagesFromReach = 0;
    std::vector<double> m_profileStages;

    // Monte Carlo.
    std::array<std::vector<StatAccumulator>, 11> m_statistics;
    std::vector<double> m_meanTotalDamage;
    std::vector<double> m_damageBuffer;
    std::vector<double> m_stageBuffer;
    int m_stageCount = 0;
    ReachAggregation* m_currentAggregation = nullptr;
    int m_samplesPerStage = 1;
    int m_workerCount = 1;
    std::unique_ptr<StageWorkers> m_workers;
    // Structures read and not yet drawn, and the batch the workers are drawing.
    std::vector<StructureJob> m_pendingJobs;
    std::vector<StructureJob> m_drawingJobs;
    bool m_deferredCurrent = false;
};
