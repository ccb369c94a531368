// The engine object: construction, the plan and year set-up, the order of one computation, the
// five outputs and the structure loop.

#include "StageDamageEngineInternal.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "ImportExportOptions.h"
#include "LookupKey.h"
#include "NextSteps.h"
#include "OwnFile.h"
#include "PlanList.h"
#include "ReachLocator.h"
#include "StageDamageHost.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "StageWorkers.h"
#include "StructureProgress.h"
#include "StructureStatus.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "Timer.h"
#include "UnwrittenFiles.h"
#include "Year.h"
#include "YearList.h"
#include "CurrentDate.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

const char* const StageDamageEngine::kDefaultNames[kOutputCount] = {
    "ZEB_SDmg.txt", "ZEB_SdErrors.txt", "ZEB_SDev.txt", "ZEB_StrucDetail.txt", "ZEB_EadTrace.txt"};

namespace {

// An owned object, or none when it cannot be made.
template <class T>
std::unique_ptr<T> make()
{
    return std::unique_ptr<T>(new (std::nothrow) T());
}

}  // namespace

StageDamageEngine::StageDamageEngine()
{
    m_timer = make<Timer>();
    m_progress = make<StructureProgress>();
    m_aggregations = make<ReachAggregationList>();
    m_options = make<ImportExportOptions>();
    m_textUtil = make<TextUtil>();
    m_status = make<StructureStatus>();
    m_sharedText = make<TextUtilRef>();
    m_locator = make<ReachLocator>();

    if (Study* study = getStudy()) {
        m_folder = study->getDirectory();
        if (study->mp_studyParameters) {
            const double index = study->mp_studyParameters->getPriceIndex();
            m_studyPriceFactor = std::fabs(index + 901.0) < 1e-7 ? 1.0 : index;
        }
        // The table's own order, which it has.
        if (study->mp_streamList) static_cast<void>(study->mp_streamList->setOrder(DbfFileZbDataManager::kOrderName));
        if (study->mp_damageReachList) {
            static_cast<void>(study->mp_damageReachList->setOrder(DbfFileZbDataManager::kOrderName));
            // No stream filter, and the caller's again afterwards: filters a list always takes.
            static_cast<void>(study->mp_damageReachList->setStreamFilter(-1));
        }
        // The table's own order, which it has.
        if (study->mp_damageFunctionList) static_cast<void>(study->mp_damageFunctionList->setOrder(DbfFileZbDataManager::kOrderId));
        if (study->mp_damageCategoryList) static_cast<void>(study->mp_damageCategoryList->setOrder(DbfFileZbDataManager::kOrderName));
        if (study->mp_structureModuleAssignedManager && study->mp_structureModuleAssignedManager->getModuleData())
            static_cast<void>(study->mp_structureModuleAssignedManager->getModuleData()->setOrder(DbfFileZbDataManager::kOrderId));
        if (study->mp_structureList) {
            static_cast<void>(study->mp_structureList->selectSortOrder(0));
            study->mp_structureList->clearFilters();
        }
    }
    m_priceFactor = m_studyPriceFactor;
    // A study without its "Without" plan keeps no plan chosen; run() sets the plan it is given.
    if (m_options) static_cast<void>(setPlan("Without"));
    for (int k = 0; k < kOutputCount; ++k) setOutputName(k, kDefaultNames[k]);
}

StageDamageEngine::~StageDamageEngine()
{
    for (int k = 0; k < kOutputCount; ++k) closeOutput(k);
}

bool StageDamageEngine::ownedObjectsReady() const
{
    return m_timer && m_progress && m_aggregations && m_options && m_textUtil && m_status && m_sharedText &&
           m_locator;
}

void StageDamageEngine::status(const std::string& text)
{
    if (m_progress) m_progress->status(text);
    else aggDamStatusAppend(text);
}

// ---- Plan and year -----------------------------------------------------------------------------

int StageDamageEngine::setPlan(std::string_view planName)
{
    if (planName.empty()) {
        status("The Calculation Plan Is Not Set");
        return 1;
    }
    Study* study = getStudy();
    if (!study || !study->mp_planList || study->mp_planList->findIdByName(planName) < 1) {
        status("\nSelected Plan (" + std::string(planName) + ") is not valid.");
        return 5;
    }
    m_planName.assign(planName);
    // The names were checked against the study above.
    if (m_options) static_cast<void>(m_options->setPlan(m_planName));
    return 0;
}

int StageDamageEngine::setPlanAndYear(std::string_view planName, std::string_view yearName)
{
    if (planName.empty()) {
        status("\nThe Plan Is Not Defined");
        return 1;
    }
    if (yearName.empty()) {
        status("\nThe Year Is Not Defined");
        return 2;
    }
    m_planName.assign(planName);
    m_yearName.assign(yearName);
    Study* study = getStudy();
    PlanList* plans = study ? study->mp_planList.get() : nullptr;
    // The table's own order, which it has.
    if (plans) static_cast<void>(plans->setOrder(DbfFileZbDataManager::kOrderName));
    if (!plans || plans->seekName(padded(m_planName, 33)) != 0) {
        status("\nSelected Plan (" + m_planName + ") is not valid.");
        return 5;
    }
    YearList* years = study->mp_yearList.get();
    bool found = false;
    if (years) {
        for (const ZbObjectDataIndexed& entry : years->getRecordList(DbfFileZbDataManager::kOrderId))
            if (sameIgnoringCase(trimmedTrailingBlanks(entry.getName()), m_yearName)) {
                m_yearName = trimmedTrailingBlanks(entry.getName());
                found = true;
                break;
            }
    }
    if (!found) {
        status("\nSelected Year (" + std::string(yearName) + ") is not valid.");
        return 6;
    }
    // The names were checked against the study above.
    static_cast<void>(m_options->setPlanAndYear(m_planName, m_yearName));
    return 0;
}

int StageDamageEngine::run(std::string_view planName, std::string_view yearName)
{
    m_reachedStructures = false;
    // The computation relies on every object the engine owns: a run without one is refused
    // before anything is opened or marked.
    if (!ownedObjectsReady()) {
        aggDamStatusAppend("\nFailure to allocate memory for the stage-damage engine\nComputations cannot proceed.");
        return m_resultCode = kNoMemory;
    }
    if (!getStudy()) {
        aggDamStatusAppend("\nNo study is open.\nComputations cannot proceed.");
        return m_resultCode = kNotSetUp;
    }
    if (setPlanAndYear(planName, yearName) != 0) return m_resultCode = kPlanYearNotSet;
    // A frequency or stage-discharge function wspget built from a profile set changed since would
    // give the reach its stages and probabilities: nothing is computed from it.
    m_reachWithoutStageRange.reset();
    m_outOfDateBuilt = firstOutOfDateBuiltFunction(planName, yearName);
    if (m_outOfDateBuilt) {
        aggDamStatusAppend("\n" + m_outOfDateBuilt->describe());
        return m_resultCode = kBuiltFunctionOutOfDate;
    }
    // The functions of the plan and year the user typed or imported, which the store replaces.
    AggDamgFuncAssignManager* functions = getStudy()->mp_theAggDamageAssignedManager.get();
    LookupKey key;
    key.setNames(planName, yearName, "", "", "");
    const std::vector<AggDamgFuncAssignManager::UserFunction> typedBefore =
        functions ? functions->userFunctionsOf(key.getPlanId(), key.getYearId())
                  : std::vector<AggDamgFuncAssignManager::UserFunction>{};
    // And those the engine computed, the shares the user chose among them.
    const std::vector<AggDamgFuncAssignManager::ComputedFunction> computedBefore =
        functions ? functions->computedFunctionsOf(key.getPlanId(), key.getYearId())
                  : std::vector<AggDamgFuncAssignManager::ComputedFunction>{};
    // The keys of the plan and year that hold a function, and the functions the engine computed for
    // one of them that another key keeps: a key the run gives its first function is named with it.
    const std::vector<LookupKey> heldBefore =
        functions && functions->getLookupManager()
            ? functions->getLookupManager()->keysBeginningWith(key.getPlanId(), key.getYearId(), -1, -1)
            : std::vector<LookupKey>{};
    const std::vector<AggDamgFuncAssignManager::ComputedFunction> copiesBefore =
        functions ? functions->computedCopiesOf(key.getPlanId(), key.getYearId())
                  : std::vector<AggDamgFuncAssignManager::ComputedFunction>{};
    m_replacedUserFunctions.clear();
    m_replacedShares.clear();
    m_functionsLeftToOthers.clear();
    m_keysGivenAFunction.clear();
    m_resultCode = 0;
    m_resultCode = compute();
    if (functions) noteComputedFunctionsReplaced(*functions, computedBefore);
    if (functions)
        for (const AggDamgFuncAssignManager::UserFunction& typed : typedBefore)
            if (functions->computedByEngineAt(typed.key)) {
                // Where the engine wrote over the function it holds the computed one; where the
                // function was shared, the key was given a new one and the others keep it.
                // A key of this run that shared it and was computed after the key was given its
                // new one holds it written over for it.
                std::vector<LookupKey> keptAt, writtenOverFor;
                for (LookupKey& other : functions->keysAssigningName(typed.name)) {
                    if (other.atSameKey(typed.key)) continue;
                    other.fillNamesFromIds();
                    (functions->computedByEngineAt(other) ? writtenOverFor : keptAt).push_back(std::move(other));
                }
                AggDamgFuncAssignManager::FunctionMarks now;
                const LookupKey& at = typed.key;
                if (functions->readMarksAt(at.getPlanId(), at.getYearId(), at.getStreamId(), at.getReachId(),
                                           at.getCategoryId(), now) != 0)
                    now.name.clear();
                m_replacedUserFunctions.push_back({typed, keptAt, now.name, writtenOverFor, {}, {}, {}});
            }
    noteSharesToMakeAgain();
    if (functions && functions->getLookupManager()) noteKeysGivenAFunction(*functions, key, heldBefore, copiesBefore);
    return m_resultCode;
}

void StageDamageEngine::noteSharesToMakeAgain()
{
    for (ReplacedUserFunction& replaced : m_replacedUserFunctions) {
        // The line of a key given a new function tells the share: one that holds the old one
        // written over for it has the line of a key that was given one.
        if (replaced.newName.empty() || replaced.newName == replaced.typed.name) continue;
        std::vector<const ReplacedUserFunction*> users;
        for (const ReplacedUserFunction& other : m_replacedUserFunctions)
            if (other.typed.name == replaced.typed.name) users.push_back(&other);
        if (users.size() < 2) continue;
        // The key the function's record names (the one it was stored at), where it is among them.
        const ReplacedUserFunction* from = users.front();
        for (const ReplacedUserFunction* user : users)
            if (user->typed.key.atSameKey(replaced.typed.storedFor)) from = user;
        if (from->newName.empty()) continue;
        replaced.shareFrom = from->typed.key;
        replaced.shareName = from->newName;
        if (from != &replaced) {
            replaced.shareAt = {replaced.typed.key};
            continue;
        }
        // The keys that hold the old function written over for them, which no line of theirs
        // tells: the others were given new functions, and their lines tell theirs.
        for (const LookupKey& other : replaced.writtenOverFor) {
            const auto used = [&](const ReplacedUserFunction* user) { return user->typed.key.atSameKey(other); };
            if (std::any_of(users.begin(), users.end(), used)) replaced.shareAt.push_back(other);
        }
    }
}

void StageDamageEngine::noteKeysGivenAFunction(
    AggDamgFuncAssignManager& functions, const LookupKey& planYear, const std::vector<LookupKey>& heldBefore,
    const std::vector<AggDamgFuncAssignManager::ComputedFunction>& copiesBefore)
{
    const int planId = planYear.getPlanId();
    const int yearId = planYear.getYearId();
    const std::vector<AggDamgFuncAssignManager::ComputedFunction> copiesAfter = functions.computedCopiesOf(planId, yearId);
    for (LookupKey given : functions.getLookupManager()->keysBeginningWith(planId, yearId, -1, -1)) {
        if (std::any_of(heldBefore.begin(), heldBefore.end(), [&](const LookupKey& held) { return held.atSameKey(given); }))
            continue;
        // A plan and year computed before gives a key its first function where a reach or a
        // category was added, or the key's function was removed: another key may keep the one
        // the engine computed for it, or have held it; the first computation of the plan and year
        // names no key.
        const auto copyOf = [&](const std::vector<AggDamgFuncAssignManager::ComputedFunction>& copies) {
            return std::find_if(copies.begin(), copies.end(), [&](const auto& copy) {
                return copy.computedFor.atSameKey(given) && copy.key.getPlanId() > 0;
            });
        };
        if (heldBefore.empty() && copyOf(copiesBefore) == copiesBefore.end()) continue;
        AggDamgFuncAssignManager::FunctionMarks marks;
        if (functions.readMarksAt(given.getPlanId(), given.getYearId(), given.getStreamId(), given.getReachId(),
                                  given.getCategoryId(), marks) != 0)
            continue;
        given.fillNamesFromIds();
        KeyGivenAFunction noted{given, marks.name, {}, {}};
        if (const auto copy = copyOf(copiesAfter); copy != copiesAfter.end()) {
            noted.copy = copy->name;
            for (LookupKey& holder : functions.keysAssigningName(copy->name)) {
                holder.fillNamesFromIds();
                noted.copyKeptAt.push_back(std::move(holder));
            }
        }
        m_keysGivenAFunction.push_back(std::move(noted));
    }
}

void StageDamageEngine::noteComputedFunctionsReplaced(
    AggDamgFuncAssignManager& functions, const std::vector<AggDamgFuncAssignManager::ComputedFunction>& before)
{
    if (before.empty()) return;
    const std::vector<AggDamgFuncAssignManager::ComputedFunction> after =
        functions.computedFunctionsOf(before.front().key.getPlanId(), before.front().key.getYearId());
    for (const AggDamgFuncAssignManager::ComputedFunction& computed : before) {
        const LookupKey& key = computed.key;
        const auto now =
            std::find_if(after.begin(), after.end(), [&](const auto& held) { return held.key.atSameKey(key); });
        // A key the run stored nothing at keeps what it held. One the engine computed again holds
        // another function, or the one it held written over for it (no other key used it then).
        if (now == after.end() ||
            (now->functionId == computed.functionId && now->sharedFromAnotherKey() == computed.sharedFromAnotherKey()))
            continue;
        if (computed.sharedFromAnotherKey()) {
            m_replacedShares.push_back(computed);
            continue;
        }
        if (now->functionId == computed.functionId) continue;
        // The keys of other plans and years: one of this plan and year the run stored its own at,
        // which may be the old function written over for it once no other key used it.
        std::vector<LookupKey> keptAt = functions.keysAssigningName(computed.name);
        keptAt.erase(std::remove_if(keptAt.begin(), keptAt.end(),
                                    [&](const LookupKey& other) {
                                        return other.getPlanId() == key.getPlanId() &&
                                               other.getYearId() == key.getYearId();
                                    }),
                     keptAt.end());
        if (keptAt.empty()) continue;
        m_functionsLeftToOthers.push_back({computed, now->name, std::move(keptAt)});
    }
}

std::vector<std::string> StageDamageEngine::replacedFunctionLines(StepAudience audience, std::string_view study) const
{
    std::vector<std::string> lines;
    const auto otherKeys = [](std::size_t count) {
        return count == 1 ? std::string("other key that uses it (") : std::to_string(count) + " other keys that use it (";
    };
    for (const ReplacedUserFunction& replaced : m_replacedUserFunctions) {
        const AggDamgFuncAssignManager::UserFunction& typed = replaced.typed;
        std::string line = "Replaced the stage-damage function \"" + typed.name + "\" of " + categoryKeyText(typed.key) +
                           ", which was typed, imported or converted: ";
        // A function other keys share was not written over: the key was given a computed one.
        const std::size_t others = replaced.keptAt.size();
        const std::string computed = "computed from the structures (zeros where none of the category lies at the reach)";
        if (others == 0 && !replaced.newName.empty() && replaced.newName != typed.name) {
            // Split between keys of this run: the key was given a new function, and the one it
            // held went on with the damage computed for the other key that used it.
            line += "that key now uses a new function, \"" + replaced.newName + "\", " + computed;
            const std::size_t sharers = replaced.writtenOverFor.size();
            if (sharers > 0)
                line += ", and \"" + typed.name + "\" now holds the damage computed for the " +
                        (sharers == 1 ? std::string("other key of this run that used it (")
                                      : std::to_string(sharers) + " other keys of this run that use it (") +
                        categoryKeysText(replaced.writtenOverFor) + ")";
        } else if (others == 0)
            line += "it now holds the damage " + computed;
        else
            line += "that key now uses a new function" +
                    (replaced.newName.empty() ? std::string() : ", \"" + replaced.newName + "\",") + " " + computed +
                    ", and \"" + typed.name + "\" stays, unchanged, with the " + otherKeys(others) +
                    categoryKeyText(replaced.keptAt.front()) + (others == 1 ? ")" : " first)");
        // Keys of this run that shared the function now hold one each.
        if (!replaced.shareAt.empty())
            line += "; " + shareAfterRunStep(audience, study, replaced.shareName, replaced.shareFrom, replaced.shareAt);
        lines.push_back(line + ".");
    }
    for (const AggDamgFuncAssignManager::ComputedFunction& share : m_replacedShares)
        lines.push_back("Replaced the stage-damage function \"" + share.name + "\" of " + categoryKeyText(share.key) +
                        ", which the engine computed for " + computedForText(share.computedFor) +
                        " and which was assigned here by you: this key now holds the damage computed from the "
                        "structures (zeros where none of the category lies at the reach); " +
                        shareAgainStep(audience, study, share, false) + ".");
    for (const FunctionLeftToOthers& left : m_functionsLeftToOthers) {
        lines.push_back("Gave " + categoryKeyText(left.held.key) + " a new stage-damage function, \"" + left.newName +
                        "\": the one it held, \"" + left.held.name + "\", stays, unchanged, with the " +
                        otherKeys(left.keptAt.size()) + categoryKeysText(left.keptAt) + ").");
    }
    for (const KeyGivenAFunction& given : m_keysGivenAFunction) {
        std::string line = "Gave " + categoryKeyText(given.key) + " a stage-damage function, \"" + given.name +
                           "\": it held none before this run";
        if (!given.copy.empty())
            line += ", and \"" + given.copy + "\", which the engine computed for it earlier, stays, unchanged, with the " +
                    otherKeys(given.copyKeptAt.size()) + categoryKeysText(given.copyKeptAt) + ")";
        lines.push_back(line + ".");
    }
    return lines;
}

std::string StageDamageEngine::resultText() const
{
    if (m_resultCode == kFileNotWritten && !m_filesNotWritten.empty()) {
        if (m_stoppedWith == 0)
            return "The stage-damage functions were computed, but " + m_filesNotWritten +
                   " could not be written in full.";
        // A run that stopped before it computed (a trace refused at its name, for one) stored
        // nothing; what else stopped it is told after the files.
        const bool openFailure = m_stoppedWith == kTraceNotOpened || m_stoppedWith == kStdDevTraceNotOpened ||
                                 m_stoppedWith == kDetailNotOpened;
        return "No stage-damage function was computed: " + m_filesNotWritten + " could not be written." +
               (openFailure ? std::string() : " " + codeText(m_stoppedWith));
    }
    return codeText(m_resultCode);
}

std::string StageDamageEngine::codeText(int code) const
{
    if (code == 0) return std::string();
    // Why the output did not open, where the system told it.
    const std::string opened = m_openFailure.empty() ? std::string(".") : ": " + m_openFailure + ".";
    // The two results that are counts or codes of another table, told apart by what set them.
    if (m_badFunctionCount > 0 && code == m_badFunctionCount)
        return std::to_string(code) + " stage-damage function(s) are bad: they could not be stored, or their "
                                      "damage falls as the stage rises.";
    if (m_addDamageFailure != 0 && code == m_addDamageFailure)
        return "The damage of a structure could not be added to the functions of its reach.";
    if (code > 30 && code < 38) return "Not enough memory for the stage-damage data of the reaches.";
    switch (code) {
    case kPlanYearNotSet: return "The plan or the analysis year is not given, or the study does not hold it.";
    case kNotSetUp: return "The plan or the analysis year was not set when the computation began.";
    case kTraceNotOpened:
        return "The trace ZEB_SDmg.txt or the error file ZEB_SdErrors.txt could not be opened" + opened;
    case kStdDevTraceNotOpened: return "The Monte Carlo trace ZEB_SDev.txt could not be opened" + opened;
    case kDetailNotOpened:
        return "The structure details ZEB_StrucDetail.txt or the trace ZEB_EadTrace.txt could not be opened" + opened;
    case kStructuresNotFiltered: return "The structures of the plan and year could not be selected.";
    case kNoStreamsOrReaches: return "The study has no stream or no damage reach.";
    case kCategoryCountBad:
        // The window shows this text; stagedmg prints the console's words of the same line.
        if (m_categoryCount > kMaxCategories) return categoryLimitStep(StepAudience::Window, m_categoryCount);
        return "The study has no damage category.";
    case kNoModules: return "The study has no structure module.";
    case kNoMemory: return "Not enough memory for the stage-damage computation.";
    case kNoGridMemory: return "Not enough memory for the stage grid of a damage reach.";
    case kNoStageRange:
        return "The range of stages of a damage reach could not be found: it needs an exceedance probability "
               "function, a stage-discharge function or water surface profiles for the plan and year.";
    case kDamagedTable: return "A table of the study could not be read or written; no function was stored.";
    case kBuiltFunctionOutOfDate:
        if (m_outOfDateBuilt) return m_outOfDateBuilt->describe() + " No function was computed or stored.";
        return "A function wspget built from the profiles is out of date; no function was computed or stored.";
    case kNoneAcceptedForBadData:
        if (m_status && m_status->badDataStructures() < m_status->countedStructures())
            return "No structure was accepted, and one or more were rejected for bad data; no function was stored "
                   "(see ZEB_SdErrors.txt).";
        return "Every structure was rejected for bad data; no function was stored (see ZEB_SdErrors.txt).";
    default: return "The stage-damage computation failed.";
    }
}

// ---- Outputs ------------------------------------------------------------------------------------

int StageDamageEngine::setOutputName(int output, std::string_view name)
{
    closeOutput(output);
    if (name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos) {
        m_outputs[output].path.assign(name);
        return 0;
    }
    const std::string folder = trimmedTrailingBlanks(m_folder);
    m_outputs[output].path =
        folder.empty() ? std::string(name) : (std::filesystem::path(folder) / std::string(name)).string();
    return 0;
}

int StageDamageEngine::appendSwitch(int output) const
{
    if (!m_options) return 0;
    switch (output) {
    case kTrace:
    case kErrors: return m_options->getAppendTrace();
    case kStdDev: return m_options->getAppendStdDevTrace();
    default: return m_options->getAppendStructDetail();
    }
}

int StageDamageEngine::openOutput(int output)
{
    closeOutput(output);
    OutputFile& file = m_outputs[output];
    file.stream.clear();
    errno = 0;
    file.stream.open(file.path, appendSwitch(output) ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
    file.openError = 0;
    if (!file.stream.is_open()) {
        file.openError = errno != 0 ? errno : EIO;
        return 2;
    }
    file.stream << std::string(80, '=') << '\n'
                << "File " << file.path << " opened on " << getClockText(false) << "\n\n";
    return 0;
}

std::string StageDamageEngine::openFailure(int output)
{
    const int error = m_outputs[output].openError;
    // A name that holds what the program does not write into is named, with what stands there,
    // among the files the run could not write.
    if (error == 0 || error == zebos::kNotOwnFile) return std::string();
    const std::string reason = zebos::fileErrorText(error);
    m_openFailure = std::filesystem::path(m_outputs[output].path).filename().string() + ": " + reason;
    return ": " + reason;
}

void StageDamageEngine::closeOutput(int output)
{
    OutputFile& file = m_outputs[output];
    if (!file.stream.is_open()) return;
    file.stream.flush();
    file.stream.close();
}

// ---- The computation ------------------------------------------------------------------------------

int StageDamageEngine::compute()
{
    Study* study = getStudy();
    int rc = 0;
    m_damagedTable = false;
    m_filesNotWritten.clear();
    m_stoppedWith = 0;
    m_openFailure.clear();
    m_markedKeys.clear();
    m_markedFunctions.clear();
    m_resultsMarkedWith.clear();
    const long notesAtStart = zebos::unwrittenFileNotes();
    status("\nSetup the compute stage-damage operation.");
    rc = setupComputation();
    if (rc == 0) rc = prepareAggregations();
    if (rc == 0) rc = fillReachProbabilities();
    if (rc == 0) rc = writeReachFrequencies();
    if (rc == 0) {
        m_reachedStructures = true;
        if (m_traceLevel > 0) out(kTrace) << "\nQuery the structure inventory" << '\n';
        status("\nQuery the structure inventory.");
        StructureList* structures = study->mp_structureList.get();
        int modules = 0;
        structures->filterIdArray(StructureList::kFilterModule, modules);
        // A plan and year without structure modules select no structure.
        m_structureCount = modules > 0 ? structures->queryStructures(1) : 0;
        m_progress->setTotal(m_structureCount);
        m_timer->start();
        m_progress->start();
        m_status->clearCounts();
        if (m_traceLevel > 0) out(kTrace) << "Begin loop through structures" << '\n';
        status("\nBegin computing stage-aggregated damage.");
        m_structureIndex = 0;
        if (modules > 0) walkStructures();
        m_status->writeSummary(out(kErrors), m_traceLevel);
        storeResults();
        putBackMarksOfFunctionsLeft();
        markResultsOverFunctionsLeftMarked();
        // The duration goes into the trace before the outputs close.
        writeDuration();
        for (int k = 0; k < kOutputCount; ++k) closeOutput(k);
        m_progress->closeStatusFile();
        rc = m_resultCode;
    } else {
        m_resultCode = m_stoppedWith = rc;
        // A stop after the mark stores nothing: the functions it marked stay so.
        markResultsOverFunctionsLeftMarked();
    }
    if (study && study->mp_structureList) study->mp_structureList->getQuery().free();
    // A file the run could not write in full (an output, the progress timings, the study's
    // trace) fails it whatever else it did: the functions it stored are sound, for they read
    // nothing back, but what the run was to tell is not all there.
    m_filesNotWritten = zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notesAtStart));
    if (!m_filesNotWritten.empty()) rc = m_resultCode = kFileNotWritten;
    return rc;
}

void StageDamageEngine::walkStructures()
{
    Study* study = getStudy();
    StructureList* structures = study->mp_structureList.get();
    for (int rc = structures->goFirst(); rc == 0; rc = structures->goNext()) {
        m_progress->setCurrent(m_structureIndex);
        // A line tells the structures computed before this one, and its timing sets when the
        // next is due: the workers finish those they hold first.
        if (m_progress->lineDue()) finishDeferredStructures();
        m_progress->report();
        m_status->addCounted();
        m_status->resetStructure();
        m_status->setPlanYear(m_planName, m_yearName);
        retrieveStructure();
        if (m_structureIndex == 0 && m_traceLevel > 6 && m_writeDetails && m_aggregations->count() > 0)
            (m_currentAggregation ? *m_currentAggregation : m_aggregations->at(0))
                .writeStructureEadHeader(out(kEadTrace), m_traceLevel);
        retrieveProfile();
        computeStructure();
        m_status->countStructure();
        if (m_traceLevel > 9 || m_status->hasComputationErrors())
            m_status->writeErrorRow(out(kErrors), m_traceLevel, m_structure);
        else if (m_structureIndex == 0)
            m_status->writeErrorHeader(out(kErrors), m_traceLevel);
        m_status->warn(out(kTrace), m_traceLevel, m_progress->getInterval());
        if (aggDamCancelRequested()) m_cancel = 1;
        if (m_cancel || m_damagedTable) break;
        ++m_structureIndex;
    }
    finishDeferredStructures();
}

int StageDamageEngine::setupComputation()
{
    Study* study = getStudy();
    // The names were checked against the study above.
    static_cast<void>(m_options->setPlanAndYear(m_planName, m_yearName));
    m_options->reloadStudyOptions();
    m_options->readEconPyFlags();
    m_traceLevel = m_options->getTraceLevel();
    m_writeDetails = m_options->getWriteStructDetails();
    m_useRisk = m_options->getUseRisk();
    m_numSimulations = std::max(1, m_options->getNumSimulations());
    m_progress->setInterval(10);
    m_status->setCalculatedReachMode(m_options->getUseImpAreaName() ? 0 : 1);
    m_status->setCalculatedProfilesMode(m_options->getUseReferenceFlood() ? 0 : 1);
    m_options->readSeparator(m_blankSeparator, m_separator);

    m_resultCode = kNotSetUp;
    if (m_planName.empty() || m_yearName.empty()) {
        status("\nFailure To Set Plan or Year");
        return kNotSetUp;
    }
    m_resultCode = 0;
    m_year = std::atoi(m_yearName.c_str());

    if (m_traceLevel > 0) {
        m_resultCode = kTraceNotOpened;
        if (!isOutputOpen(kTrace) && openTraceFile() != 0) {
            status("\nFailure To Open the Trace Output File (ZEB_SDmg.txt)" + openFailure(kTrace));
            return kTraceNotOpened;
        }
        if (!isOutputOpen(kErrors) && openErrorFile() != 0) {
            status("\nFailure To Open the Error Output File (ZEB_SdErrors.txt)" + openFailure(kErrors));
            return kTraceNotOpened;
        }
        if (m_traceLevel > 49 && !isOutputOpen(kStdDev)) {
            m_resultCode = kStdDevTraceNotOpened;
            if (openStdDevFile() != 0) {
                status("\nFailure To Open the Trace Monte-Carlo File (ZEB_SDev.txt)" + openFailure(kStdDev));
                return kStdDevTraceNotOpened;
            }
        }
    }
    if (m_writeDetails) {
        m_status->setForceDetails(1);
        if (!isOutputOpen(kStructDetail)) {
            m_resultCode = kDetailNotOpened;
            if (openStructDetailFile() != 0) {
                status("\nFailure To Open the Detailed Structure Output File (ZEB_StrucDetail.txt)" +
                       openFailure(kStructDetail));
                return kDetailNotOpened;
            }
        }
    }
    if (m_traceLevel > 0 && !isOutputOpen(kEadTrace) && openEadTraceFile() != 0) {
        m_resultCode = kDetailNotOpened;
        status("\nFailure To Open the Trace EAD file (ZEB_EadTrace.txt)" + openFailure(kEadTrace));
        return kDetailNotOpened;
    }
    m_folder = study->getDirectory();
    writeHeadings();

    m_resultCode = 0;
    if (const int rc = checkCounts()) return m_resultCode = rc;

    status("\nFilter the structure inventory.");
    if (study->mp_structureList->filterByPlanYearModules(m_planName, m_yearName) != 0) {
        m_resultCode = kStructuresNotFiltered;
        if (m_traceLevel > 0)
            out(kTrace) << "\nFailure to filter structures for:" << '\n'
                        << "\tPlan:  " << m_planName << '\n'
                        << "\tYear:  " << m_yearName << '\n';
        status("\nFailure To Filter Structures For the Selected Plan / Year");
        return kStructuresNotFiltered;
    }
    m_resultCode = 0;
    m_locator->load();
    m_countingReaches = study->mp_damageReachList->countingReaches();
    loadStudyTables();
    if (markResultsOutOfDate() != 0) {
        status("\nThe stored functions and results of the plan and year could not be marked out of date.\n"
               "Computations cannot proceed.");
        return m_resultCode = kDamagedTable;
    }
    return m_resultCode;
}

void StageDamageEngine::writeHeadings()
{
    Study* study = getStudy();
    const StudyParameters* parameters = study->mp_studyParameters.get();
    const std::string lines[6] = {
        "Study:        \t" + (parameters ? parameters->getStudyName() : std::string()),
        "Description:  \t" + (parameters ? parameters->getStudyDescription() : std::string()),
        "Pathname:     \t" + m_folder,
        "Plan:         \t" + m_planName,
        "Year:         \t" + m_yearName,
        "Use Risk:     \t" + std::to_string(m_useRisk ? 1 : 0)};
    auto write = [&](int output, int count) {
        for (int i = 0; i < count; ++i) out(output) << lines[i] << '\n';
    };
    if (m_traceLevel != 0) {
        write(kTrace, 6);
        write(kErrors, 6);
    }
    if (m_traceLevel > 49 && isOutputOpen(kStdDev) && out(kStdDev).good()) write(kStdDev, 5);
    if (m_writeDetails) {
        write(kStructDetail, 5);
        writeDetailHeaders();
    }
    if (m_traceLevel > 4 && m_writeDetails) write(kEadTrace, 6);
}

int StageDamageEngine::checkCounts()
{
    Study* study = getStudy();
    auto fail = [&](int code, const std::string& traceLine, const std::string& statusText) {
        if (m_traceLevel > 0) out(kTrace) << traceLine << '\n' << "\tComputations cannot proceed." << '\n';
        status(statusText);
        return code;
    };
    if (study->mp_streamList->getRecordList(DbfFileZbDataManager::kOrderName).size() < 1)
        return fail(kNoStreamsOrReaches, "\nThe number of streams is less than 1!",
                    "\nThe number of streams is less than 1\nComputations cannot proceed.");
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(study->mp_damageReachList->setStreamFilter(-1));
    m_reachCount = static_cast<int>(study->mp_damageReachList->getRecordList(DbfFileZbDataManager::kOrderName).size());
    if (m_reachCount < 1)
        return fail(kNoStreamsOrReaches, "\nThe number of reaches is less than 1!",
                    "\nThe number of reaches is less than 1\nComputations cannot proceed.");
    m_categoryCount =
        static_cast<int>(study->mp_damageCategoryList->getRecordList(DbfFileZbDataManager::kOrderName).size());
    if (m_categoryCount < 1)
        return fail(kCategoryCountBad, "\nThe number of damage categories is less than 1!",
                    "\nThe number of damage categories is less than 1\nComputations cannot proceed.");
    // A reach aggregation holds at most 20 categories, as the expected-annual-damage side does: the
    // damage of further categories would be lost.
    if (m_categoryCount > kMaxCategories) {
        const std::string limit = std::to_string(kMaxCategories);
        return fail(kCategoryCountBad, "\nThe number of damage categories is more than " + limit + "!",
                    "\nThe number of damage categories is more than " + limit + "\nComputations cannot proceed.");
    }
    StructureModuleData* modules = study->mp_structureModuleAssignedManager
                                       ? study->mp_structureModuleAssignedManager->getModuleData()
                                       : nullptr;
    if (!modules || modules->getRecordList(DbfFileZbDataManager::kOrderId).size() < 1)
        return fail(kNoModules, "\nThe number of structure modules is less than 1!",
                    "\nThe number of structure modules is less then 1\nComputations cannot proceed.");
    return 0;
}

void StageDamageEngine::loadStudyTables()
{
    Study* study = getStudy();
    m_streamNames.clear();
    for (const ZbObjectDataIndexed& entry : study->mp_streamList->getRecordList(DbfFileZbDataManager::kOrderName))
        m_streamNames[entry.getId()] = trimmedTrailingBlanks(entry.getName());
    m_categories.clear();
    m_categoryNamesInOrder.clear();
    std::vector<std::pair<int, std::string>> categories;
    for (const ZbObjectDataIndexed& entry :
         study->mp_damageCategoryList->getRecordList(DbfFileZbDataManager::kOrderName))
        categories.emplace_back(entry.getId(), trimmedTrailingBlanks(entry.getName()));
    for (std::size_t i = 0; i < categories.size(); ++i) {
        CategoryInfo info;
        info.name = categories[i].second;
        info.position = static_cast<int>(i);
        DamageCategory category;
        info.priceFactor = study->mp_damageCategoryList->readById(categories[i].first, category) == 0
                               ? category.getEffectivePriceFactor()
                               : m_studyPriceFactor;
        m_categories[categories[i].first] = info;
        m_categoryNamesInOrder.push_back(info.name);
    }
    m_occupancies.clear();
    m_moduleNames.clear();
    m_leveeTops.clear();
    m_studyProbabilities.clear();
    if (study->mp_wspProbabilities) {
        int n = 0;
        const double* p = study->mp_wspProbabilities->getProbabilities(n);
        if (p) m_studyProbabilities.assign(p, p + n);
    }
    m_wspCached = 0;
}

int StageDamageEngine::markResultsOutOfDate()
{
    // Every function and result of the plan and year is marked (a key without one has nothing
    // to mark); the first mark that failed is passed on.
    FirstFailure noted;
    auto mark = [&noted](int rc) { noted(markFailure(rc)); };
    Study* study = getStudy();
    status("\nMark Stage-Damage records invalid for plan " + m_planName + " and year " + m_yearName);
    const int planId = study->mp_planList->findIdByName(m_planName);
    const int yearId = study->mp_yearList->findIdByName(m_yearName);
    DamageReachList* reaches = study->mp_damageReachList.get();
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(reaches->setStreamFilter(-1));
    const std::vector<ZbObjectDataIndexed> entries = reaches->getRecordList(DamageReachList::kOrderStreamReach);
    std::vector<int> categoryIds;
    for (const auto& [id, info] : m_categories) categoryIds.push_back(id);
    AggDamgFuncAssignManager* functions = study->mp_theAggDamageAssignedManager.get();
    m_markedKeys.clear();
    m_markedFunctions.clear();
    m_resultsMarkedWith.clear();
    for (const ZbObjectDataIndexed& entry : entries) {
        DamageReach reach;
        if (reaches->readAtRecord(entry.getRecordNo(), reach) != 0) continue;
        status("\n\tMark records out-of-date for reach " + trimmedTrailingBlanks(reach.getName()));
        const int reachId = reach.getId();
        const int streamId = reach.getStreamId();
        if (reachId <= 0 || streamId <= 0) continue;
        for (int categoryId : categoryIds) {
            // A function two keys of the plan and year share is noted at its first, before any mark.
            AggDamgFuncAssignManager::FunctionMarks marks;
            if (functions->readMarksAt(planId, yearId, streamId, reachId, categoryId, marks) == 0 &&
                std::none_of(m_markedFunctions.begin(), m_markedFunctions.end(),
                             [&](const auto& kept) { return kept.functionId == marks.functionId; })) {
                m_markedFunctions.push_back(marks);
                // Marked before the run (by a run stopped or killed after its mark, or by a walk that
                // marked the results of its own key alone): the results of every key that uses it
                // may read current over it, and they are marked now.
                if (marks.validity == 0) {
                    const int rc = markFailure(functions->markResultsOfEveryKeyUsing(marks.functionId));
                    noted(rc);
                    if (rc == 0) m_resultsMarkedWith.push_back(marks.functionId);
                }
            }
            m_markedKeys.push_back({planId, yearId, streamId, reachId, categoryId});
            // The results of this plan and year alone, not those of the other plans and years that
            // share the function: nothing the function was computed from changed. The run marks it
            // because it computes this plan's and year's functions again, and it stores them at its
            // own keys, a shared one as a new function (the shared one is not written over). Once the
            // run has stored, a shared function no key of the plan and year names any more gets its
            // flags back (putBackMarksOfFunctionsLeft), as right for the other keys as before, and
            // their results stay as they were: marked here, they would stay out of date over a
            // current function, to be computed again for nothing. A function the run leaves marked
            // (a stop after this mark, a cancel, a key whose store failed) takes the results of every
            // key that uses it with it (markResultsOverFunctionsLeftMarked).
            mark(functions->setValidityAt(0, planId, yearId, streamId, reachId, categoryId,
                                          AggDamgFuncAssignManager::ResultsMarked::ThisKeyOnly));
        }
        mark(study->mp_theEadResultsAssignedManager->setResultValidity(0, planId, yearId, streamId, reachId));
        if (study->mp_equivalentResults) mark(study->mp_equivalentResults->markPlanReach(0, planId, reachId));
    }
    noted(study->mp_theAggDamageAssignedManager->getDataManager()->flush());
    noted(study->mp_theEadResultsAssignedManager->getDataManager()->flush());
    // The table's own order, which it has.
    static_cast<void>(reaches->setOrder(DbfFileZbDataManager::kOrderName));
    return noted.code();
}

void StageDamageEngine::putBackMarksOfFunctionsLeft()
{
    if (m_markedFunctions.empty()) return;
    AggDamgFuncAssignManager* functions = getStudy()->mp_theAggDamageAssignedManager.get();
    std::vector<int> named;
    for (const std::array<int, 5>& key : m_markedKeys)
        if (functions->locateAssignmentByIds(key[0], key[1], key[2], key[3], key[4]) == 0)
            named.push_back(functions->getConfirmedFunctionId());
    for (const AggDamgFuncAssignManager::FunctionMarks& marks : m_markedFunctions) {
        // Still this plan's and year's (a key whose store failed, a run that stored nothing): the
        // marks stay. One that was marked already had nothing changed.
        if (std::find(named.begin(), named.end(), marks.functionId) != named.end()) continue;
        if (marks.validity == 0 && marks.outOfDate == 1) continue;
        const int rc = functions->putBackMarks(marks);
        // A function deleted since has no flags to give back.
        if (rc == 0 || rc == kStatusNotFound) continue;
        // Marked out of date, the function is only computed again where it is used: safe.
        const std::string line = "\nWarning, the stage-damage function " + marks.name + ", which plan " + m_planName +
                                 " and year " + m_yearName +
                                 " no longer use, could not be given back the validity it had before this run (" +
                                 std::string(statusCodeText(rc)) +
                                 "): it stays marked out of date where other plans and years use it.";
        status(line);
        if (m_traceLevel > 0 && isOutputOpen(kTrace)) out(kTrace) << line << '\n';
    }
}

void StageDamageEngine::markResultsOverFunctionsLeftMarked()
{
    AggDamgFuncAssignManager* functions =
        getStudy() ? getStudy()->mp_theAggDamageAssignedManager.get() : nullptr;
    DbfFileZbDataLookManager* data = functions ? functions->getDataManager() : nullptr;
    FIELD4* validity = data ? data->getFieldHandleByDescription("VALIDITY") : nullptr;
    if (validity) {
        for (const AggDamgFuncAssignManager::FunctionMarks& marks : m_markedFunctions) {
            if (std::find(m_resultsMarkedWith.begin(), m_resultsMarkedWith.end(), marks.functionId) !=
                m_resultsMarkedWith.end())
                continue;
            // Its flags as the run leaves them: marked still where a key of the plan and year names
            // it (nothing stored there: a stop, a cancel, a refused store), or where they could not
            // be given back. A function deleted since has no results.
            if (data->seekId(marks.functionId) != 0 || f4long(validity) != 0) continue;
            const int rc = markFailure(functions->markResultsOfEveryKeyUsing(marks.functionId));
            if (rc == 0) continue;
            const std::string line =
                "\nWarning, the stage-damage function " + marks.name +
                " stays marked out of date, and the results computed from it where other plans and years use it "
                "could not all be marked out of date with it (" +
                std::string(statusCodeText(rc)) +
                "): one that reads current is not; the next stage-damage run of a plan and year that uses the "
                "function marks them.";
            status(line);
            if (m_traceLevel > 0 && isOutputOpen(kTrace)) out(kTrace) << line << '\n';
        }
    }
    m_markedKeys.clear();
    m_markedFunctions.clear();
    m_resultsMarkedWith.clear();
}
