#pragma once
// The computation object of the damage analysis: expected annual damage and project
// performance of every damage reach of one plan and analysis year, and equivalent annual
// damage of one plan over its analysis years. A caller builds one, sets the run parameters and
// asks for one of the two computations; the results go into the open study's tables.
//
//     EADAnalysis analysis;
//     analysis.setParameters(1, 0.01, 5.0);
//     int rc = analysis.calculateExpectedDamage("Without", "2020");
//
// The reaches of one plan and year may be computed on several threads (setWorkerCount): the
// reaches' functions are read and their results stored on the caller's thread, in reach order,
// and only the numerics run on the workers, each in a working state and a scratch folder of its
// own. Logs, numerics files, progress lines and stored results come out as the reaches computed
// one after the other write them. While the caller's thread waits for a worker it calls the
// host's waitingForWorkers, where the window program lets its events through. Status lines go
// to the host's progress service, notices to its notice service. Names are written into every
// log as they stand: nothing in them is expanded.

#include "EADResult.h"
#include "ZbObjectDataLook.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileOutStream;
class Study;
struct EadArguments;
struct ReachComputation;
struct ReachFunctions;

class EADAnalysis : public ZbObjectDataLook {
public:
    // Limits of the data model: the per-reach stage-damage columns handed to the numerics, the
    // damage categories a result holds, and the table of the functions without uncertainty.
    static constexpr int kStageDamageValues = 2200;   // kdam
    static constexpr int kMaxCategories = EADResult::kMaxCategories;
    static constexpr int kMaxReadBackColumns = EADResult::kMaxWithoutUncertainty;
    static constexpr int kMaxReadBackRows = EADResult::kMaxFunctionRows;

    // Target stage handed to the numerics for the "Without" plan, which computes its own.
    static constexpr float kComputeTargetStage = -999999.99f;

    EADAnalysis();
    ~EADAnalysis() override;

    // Uncertainty flag (1 Monte Carlo with the uncertainty of every function, 0 without),
    // target exceedance probability and target damage fraction. Returns 0.
    int setParameters(int useUncertainty, double targetProbability, double targetDamageFraction);

    // Expected annual damage of every damage reach of every stream for the plan and year.
    // 0 when every reach succeeded; 24 without damage reaches; 50 or 43 for a plan or year the
    // lists do not hold; 87, 88, 89 for a frequency, stage-discharge or stage-damage function
    // missing or not usable (getFailedCheck); 13 when a file could not be written while it ran
    // (a numerics file of a reach, whose result is then not stored, or a log); else the code of
    // the last reach that failed (the others are still computed).
    int calculateExpectedDamage(std::string_view planName, std::string_view yearName);

    // One reach: gathers its functions, runs the numerics and stores the result. 0 when the
    // result is stored and assigned, else a status code (nothing stored). A plan other than
    // "Without" takes its target stage, where it has no levee, from the Without plan's result of
    // the year and reach, which must be valid and current (else 43). A Without result whose target
    // stage moves marks those plans' results of the reach not valid and out of date before it is
    // stored.
    int calculateReachDamage(std::string_view planName, std::string_view yearName, std::string_view streamName,
                             std::string_view reachName);

    // Equivalent annual damage of the plan for every reach and damage category, with the
    // benefit quantiles against the "Without" plan. 0, or 50, 24, 90, 91, 26, 6; 13 when a file
    // could not be written while it ran (a numerics file of a reach, whose result is then not
    // stored, or a log).
    int calculateEquivalents(std::string_view planName);

    // The threads that compute the reaches of a plan and year (1, the default: the caller's own).
    void setWorkerCount(int workers) { m_workers = workers < 1 ? 1 : workers; }
    int getWorkerCount() const { return m_workers; }

    int getUseUncertainty() const { return m_iunc; }
    double getTargetProbability() const { return m_ptarg; }
    double getTargetDamageFraction() const { return m_fdmtrg; }
    // The result of the last reach computed (kept until the next reach clears it).
    const EADResult& getResult() const { return m_result; }
    int getNoCategories() const { return m_noCategories; }
    // The lines of warnings and errors the last calculateExpectedDamage wrote into the study's
    // warning-message log (its banners and outcome lines not counted), so that a run that
    // succeeded can still point the user at them.
    int getWarningLineCount() const { return m_warningLines; }
    // The damage reaches whose computation failed in the last calculateExpectedDamage, in the
    // order they were computed; their causes stand in the warning-message log.
    const std::vector<std::string>& getFailedReaches() const { return m_failedReaches; }
    // The same reaches as a line names them, each with its frequency function: "reach Lower
    // (frequency function "Flow 2")", "reaches Lower (...), Upper (...)"; empty when none failed.
    // A reach stopped by the "Without" plan's result is not among them, nor one whose result was
    // not stored because a file could not be written (its functions are not the cause).
    std::string describeFailedReaches() const;
    // The reaches whose result was not stored because a file could not be written while they
    // were computed (a numerics file, the results table): "reach Lower", "reaches Lower, Upper";
    // empty when none.
    std::string describeReachesFailedByFiles() const;
    // The files the last calculateExpectedDamage could not write, each with the system's reason:
    // the study's tables first ("The table PATH.dbf could not be written: REASON.", and a table
    // it found damaged), then the logs and numerics files ("The file PATH could not be written:
    // REASON."), each once; empty when it wrote every file.
    const std::vector<std::string>& getFilesNotWritten() const { return m_filesNotWritten; }
    // Whether the file (a log, a numerics file) is among them.
    bool couldNotWrite(const std::string& path) const;
    // The line naming the reaches the last calculateExpectedDamage stopped at because the result of
    // the "Without" plan of the year there, which gives a reach without a levee its target stage, is
    // missing or out of date; empty when it stopped at none.
    std::string describeReachesStoppedByWithout() const;
    // For each reach among them whose numerics failed on a frequency function they can draw no
    // curve from (a log-Pearson type III function whose standard deviation is not above 0), found
    // before they ran: the line that names the function, the reach and why. Also written into the
    // warning-message log under the reach.
    const std::vector<std::string>& getFailureCauses() const { return m_failureCauses; }
    // After a calculateExpectedDamage refused with 87, 88 or 89: the line that names the
    // frequency, stage-discharge or stage-damage function of the plan and year that is missing or
    // cannot be used, and why. The run shows it as a status line and writes it whole into the
    // warning-message log; empty after any other outcome.
    const std::string& getFailedCheck() const { return m_failedCheck; }

private:
    // One reach's computation in three sections: its functions gathered into the numerics'
    // arguments (0, or the code of what is missing), the numerics run by `numerics`, and the
    // result stored. computeReach runs them in that order, the gathering only when the reach is
    // not prepared yet, with the numerics files of the earlier reach removed first.
    int computeReach(ReachComputation& reach, bool prepared, const std::function<void()>& numerics);
    int prepareReach(ReachComputation& reach);
    // The sections of the gathering, in the order prepareReach runs them; each answers 0 or the
    // code of what is missing or invalid (the steps without a check answer nothing).
    // The arguments emptied, the run settings of the study and the size of the category columns.
    int setUpArguments(Study& study, ReachComputation& reach, ReachFunctions& functions);
    // The reach's frequency, stage-discharge and levee functions, and the options they give.
    int readReachFunctions(Study& study, ReachComputation& reach, ReachFunctions& functions);
    // The frequency curve: analytical statistics or the graphical ordinates with their errors.
    int gatherFrequencyCurve(EadArguments& a, ReachFunctions& functions);
    // The inflow-outflow transform rows with their errors.
    void gatherTransform(EadArguments& a, ReachFunctions& functions);
    // The stage-discharge rows and their (global or row) errors, when the reach has the function.
    int gatherRatingCurve(EadArguments& a, ReachFunctions& functions);
    // The target stage: computed for the "Without" plan, taken from its stored result otherwise.
    int findTargetStage(Study& study, ReachComputation& reach, ReachFunctions& functions);
    // The levee's top, failure, wave and interior-exterior tables, when the reach has one.
    int gatherLevee(EadArguments& a, ReachFunctions& functions);
    // The stage-damage functions of every damage category (or the one "Total" of a levee reach of
    // a study without categories), side by side in the numerics' columns.
    int gatherDamageCategories(Study& study, ReachComputation& reach, ReachFunctions& functions);
    // The target probability, damage fraction and stage.
    void setRunParameters(EadArguments& a, float targetStage);
    // The same gathering ahead of the reach's turn, with nothing shown or logged: true when the
    // reach is ready for a worker; otherwise it is gathered again in its turn.
    bool prepareAhead(ReachComputation& reach);
    int storeReachResult(ReachComputation& reach);
    // The end of a calculateExpectedDamage: the files it could not write since it started are
    // kept for getFilesNotWritten; answers the code (stored as the last status code when not 0).
    // The table notes are those made since the run's StoreFailureNotes.
    int finishRun(int code, long unwrittenNotesAtStart);

    // The warning-message log of the study, opened for appending by the driver.
    FileOutStream* warnings();
    void warningLine(std::string_view text);
    // A status line through the host and, when asked, into the warning-message log.
    void statusLine(std::string_view text, bool alsoWarningLog);
    // The separator lines and the begin message of a reach in the study's numerics files.
    void writeReachBanner(Study& study, const std::string& beginMessage);
    // Copies the numerics' warning file of the working folder into the warning-message log.
    void copyNumericsWarnings();
    // The failed reaches the test takes (by their index), in the order they were computed, as a
    // line names them: "reach Lower", "reaches Lower, Upper", each with its frequency function
    // ("Lower (frequency function "Flow 2")") when withFunctions and it has one; empty when the
    // test takes none.
    std::string namedFailedReaches(const std::function<bool(std::size_t)>& taken, bool withFunctions) const;

    int m_workers = 1;
    bool m_quiet = false;  // gathering ahead: no line is logged
    int m_iunc = 1;
    double m_ptarg = 0.01;
    double m_fdmtrg = 5.0;
    float m_fPtarg = 0.01f;
    float m_fFdmtrg = 5.0f;
    EADResult m_result;
    int m_noCategories = 0;
    int m_warningLines = 0;
    std::vector<std::string> m_failedReaches;
    std::vector<std::string> m_failedFrequencyFunctions;  // beside m_failedReaches
    std::vector<bool> m_stoppedByWithout;                 // beside m_failedReaches
    std::vector<bool> m_failedByFiles;                    // beside m_failedReaches
    std::vector<std::string> m_filesNotWritten;
    std::vector<std::string> m_pathsNotWritten;           // the files of m_filesNotWritten that are no table
    std::string m_withoutPlan, m_year;                    // of the last calculateExpectedDamage
    std::vector<std::string> m_failureCauses;
    std::string m_failedCheck;
};
