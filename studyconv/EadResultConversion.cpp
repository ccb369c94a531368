/*
 * Carries the computed results of an old database table into the new one. readOldEadResults walks
 * the old table record by record, checks that each record's arrays are as long as its counts
 * demand, and builds an EADResult from it, while a record that fails is logged and left out.
 * IdListEad::transferRecordsZbData then gives each built result a fresh id from the target table,
 * writes it and notes the old and new id as a pair in m_ids. The reader's results and idPairs grow
 * in step, so one index serves both. The old table has to be closed by its id list before the
 * reader opens it.
 */
#include "EadResultConversion.h"

#include "DamageCategoryList.h"
#include "DbfFileManager.h"
#include "EadResultData.h"
#include "FileOutStream.h"
#include "IdListFamily.h"
#include "ProgressStatus.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TableHandle.h"
#include "xbase.h"

#include <cstring>

namespace {

constexpr int kMaxCategories = 20;
// Also the length of the table below, so checkRecord's limit on NETBL keeps the later copy loop
// inside that table.
constexpr int kDistributionPoints = 5;
const float kDistributionProbabilities[kDistributionPoints] = {0.95f, 0.75f, 0.5f, 0.25f, 0.05f};

// Copies a memo field's raw bytes into a vector of T, so the values stay usable after the record
// changes. A missing field or a null memo pointer gives an empty vector, which checkRecord refuses
// only if the record's counts need values there.
template <class T>
std::vector<T> memoArray(DATA4* d, const char* name)
{
    std::vector<T> values;
    FIELD4* f = d4field(d, name);
    if (f == nullptr) return values;
    const unsigned length = f4memoLen(f);
    const char* bytes = f4memoPtr(f);
    if (bytes == nullptr) return values;
    // Whole elements only: a memo of 10 bytes read as 4-byte floats gives 2 values, and the last 2
    // bytes are dropped.
    values.resize(length / sizeof(T));
    if (!values.empty()) std::memcpy(values.data(), bytes, values.size() * sizeof(T));
    return values;
}

// A missing field reads as 0, so a count whose column is absent simply asks for no values.
long number(DATA4* d, const char* name)
{
    FIELD4* f = d4field(d, name);
    return f == nullptr ? 0 : f4long(f);
}

double real(DATA4* d, const char* name)
{
    FIELD4* f = d4field(d, name);
    return f == nullptr ? 0.0 : f4double(f);
}

// Copies the field's text at once, because f4str hands out a buffer the engine uses again, then
// strips the blanks that pad a fixed-width field: "Plan A   " becomes "Plan A".
std::string text(DATA4* d, const char* name)
{
    FIELD4* f = d4field(d, name);
    std::string value = f == nullptr ? std::string() : std::string(f4str(f));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

// Turns the first count floats into doubles. The loop indexes values without a check of its own,
// so values must hold at least count entries; readOldEadResults calls it only after checkRecord
// has established that. A count of zero or less gives an empty vector.
std::vector<double> widen(const std::vector<float>& values, int count)
{
    std::vector<double> out(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = values[i];
    return out;
}

// Empty when the record fits, else why it does not.
std::string checkRecord(int ncat, int netbl, int nstics, int ncalc, int nfr, int nevent, int nevstp, int nrisk,
                        const std::vector<std::pair<const char*, std::pair<std::size_t, long>>>& arrays)
{
    if (ncat > kMaxCategories)
        return "NCAT " + std::to_string(ncat) + " exceeds " + std::to_string(kMaxCategories) + " categories";
    if (netbl > kDistributionPoints)
        return "NETBL " + std::to_string(netbl) + " exceeds " + std::to_string(kDistributionPoints) + " points";
    // This has to come before the length test below, since a negative needed length would be met
    // by an array of any size, even an empty one.
    for (int count : {ncat, netbl, nstics, ncalc, nfr, nevent, nevstp, nrisk})
        if (count < 0) return "a negative count";
    // The conditional values form a full grid of NCALC by NEVENT: with 8 and 5, NEVSTP must be 40.
    // Zero is accepted as a record without such values.
    if (nevstp > 0 && static_cast<long>(nevstp) != static_cast<long>(ncalc) * nevent)
        return "NEVSTP " + std::to_string(nevstp) + " is not NCALC times NEVENT";
    // Only too short an array is refused; surplus values are ignored. DMEAN with 7 values and
    // NSTICS of 8 gives "DMEAN holds 7 values, 8 needed".
    for (const auto& [name, lengths] : arrays)
        if (static_cast<long>(lengths.first) < lengths.second)
            return std::string(name) + " holds " + std::to_string(lengths.first) + " values, " +
                   std::to_string(lengths.second) + " needed";
    return std::string();
}

}  // namespace

// Returns 52 when the engine context or the old table is not available, otherwise 0, even if
// records were left out; those are told in outcome.traceLines and, when log is not null, in the
// log. The ids given here count up from firstNewId, and the caller may replace them.
int readOldEadResults(const std::filesystem::path& oldTable, const std::vector<int>& categoryIds, int firstNewId,
                      FileOutStream* log, OldEadConversion& outcome)
{
    CODE4* context = DbfFileManager::getEngineContext();
    if (context == nullptr) return 52;
    // Only read: the owner closes it on every path.
    const TableHandle table(d4open(context, oldTable.string().c_str()));
    DATA4* d = table.get();
    if (d == nullptr) return 52;
    int nextId = firstNewId;
    const long records = d4recCountDo(d);
    for (long rec = 1; rec <= records; ++rec) {
        if (d4go(d, rec) != 0) break;
        // The record count includes records marked as deleted, so they are passed over here.
        if (d4deleted(d)) continue;
        const int oldId = static_cast<int>(number(d, "ZB_ID"));
        const std::string name = text(d, "ZB_NAME");
        const int nstics = static_cast<int>(number(d, "NSTICS"));
        const int ncalc = static_cast<int>(number(d, "NCALC"));
        const int nfr = static_cast<int>(number(d, "NFR"));
        const int nevent = static_cast<int>(number(d, "NEVENT"));
        const int nevstp = static_cast<int>(number(d, "NEVSTP"));
        const int nrisk = static_cast<int>(number(d, "NRISK"));
        const int ncat = static_cast<int>(number(d, "NCAT"));
        const int netbl = static_cast<int>(number(d, "NETBL"));
        const auto dmean = memoArray<float>(d, "DMEAN"), dsdev = memoArray<float>(d, "DSDEV"),
                   dskew = memoArray<float>(d, "DSKEW"), pcalc = memoArray<float>(d, "PCALC"),
                   cead = memoArray<float>(d, "CEAD"), prob = memoArray<float>(d, "PROB"),
                   qprob = memoArray<float>(d, "QPROB"), qtprob = memoArray<float>(d, "QTPROB"),
                   stprob = memoArray<float>(d, "STPROB"), dprob = memoArray<float>(d, "DPROB"),
                   pevent = memoArray<float>(d, "PEVENT"), targev = memoArray<float>(d, "TARGEV"),
                   sevent = memoArray<float>(d, "SEVENT"), targyr = memoArray<float>(d, "TARGYR"),
                   targrk = memoArray<float>(d, "TARGRK"), ead = memoArray<float>(d, "EAD"),
                   ctead = memoArray<float>(d, "CTEAD");
        const auto ntable = memoArray<int>(d, "NTABLE");
        // The distribution needs all three counts. If one is zero, EAD, CEAD and CTEAD are
        // required to hold nothing and setDistribution is not called.
        const bool withCategories = ncat > 0 && ncalc > 0 && netbl > 0;
        // Must run before the result is built: the setters below receive bare pointers with counts
        // and cannot tell how long the arrays are. DPROB needs a value for each pair of point and
        // category, so NFR 100 with NCAT 3 asks for 300.
        const std::string fault = checkRecord(
            ncat, netbl, nstics, ncalc, nfr, nevent, nevstp, nrisk,
            {{"DMEAN", {dmean.size(), nstics}}, {"DSDEV", {dsdev.size(), nstics}},
             {"DSKEW", {dskew.size(), nstics}}, {"PCALC", {pcalc.size(), ncalc}},
             {"NTABLE", {ntable.size(), ncalc}}, {"PROB", {prob.size(), nfr}}, {"QPROB", {qprob.size(), nfr}},
             {"QTPROB", {qtprob.size(), nfr}}, {"STPROB", {stprob.size(), nfr}},
             {"DPROB", {dprob.size(), static_cast<long>(nfr) * ncat}}, {"PEVENT", {pevent.size(), nevent}},
             {"TARGEV", {targev.size(), nevent}}, {"SEVENT", {sevent.size(), nevstp}},
             {"TARGYR", {targyr.size(), nrisk}}, {"TARGRK", {targrk.size(), nrisk}},
             {"EAD", {ead.size(), withCategories ? ncat : 0}},
             {"CEAD", {cead.size(), withCategories && nstics > 0 ? ncalc : 0}},
             {"CTEAD", {ctead.size(), withCategories ? netbl : 0}}});
        if (!fault.empty()) {
            const std::string line = "Result \"" + name + "\" (old id " + std::to_string(oldId) +
                                     ") left out: " + fault + ".";
            outcome.traceLines.push_back(line);
            if (log != nullptr) log->writeLine(line);
            continue;
        }

        // An old table the result did not take: a line of the trace; the result is carried with
        // what was taken.
        auto noteRefused = [&](int code) {
            if (code == 0) return;
            const std::string line = "Result \"" + name + "\" (old id " + std::to_string(oldId) +
                                     "): a value was not taken: " + std::string(statusCodeText(code)) + ".";
            outcome.traceLines.push_back(line);
            if (log != nullptr) log->writeLine(line);
        };
        auto result = std::make_unique<EADResult>();
        noteRefused(result->setName(name));
        noteRefused(result->setDescription(text(d, "ZB_DESC")));
        result->setNumRefs(static_cast<int>(number(d, "ZEB_REF")));
        noteRefused(result->setDate(text(d, "DATE")));
        // A missing VALIDITY field also reads as 0 and lands here; with another value the result
        // keeps the validity it was created with.
        if (number(d, "VALIDITY") == 0) result->setValidity(0);
        result->setRunParameters(static_cast<int>(number(d, "IUNC")), real(d, "PTARG"), real(d, "FDMTRG"));
        // NYEARS and DRATE are not carried: the result keeps its own defaults.
        const auto mean = widen(dmean, nstics), sdev = widen(dsdev, nstics), skew = widen(dskew, nstics);
        noteRefused(result->setStatsTable(static_cast<int>(number(d, "ISTICS")), nstics, mean.data(), sdev.data(), skew.data()));
        const auto pc = widen(pcalc, ncalc);
        noteRefused(result->setProbabilityTable(ncalc, pc.data(), ntable.data()));
        noteRefused(result->setAverageFunctionsFromFloats(nfr, prob.data(), qprob.data(), qtprob.data(), stprob.data(), ncat,
                                              dprob.data()));
        result->setTargetStageResults(real(d, "STARG"), real(d, "PARGMN"), real(d, "PARGMD"));
        // The old conditional values run ordinate first within each event, as the result keeps them.
        const auto pe = widen(pevent, nevent), te = widen(targev, nevent), se = widen(sevent, nevstp),
                   ty = widen(targyr, nrisk), tr = widen(targrk, nrisk);
        noteRefused(result->setPerformanceTables(nevent, pe.data(), nevstp, se.data(), nrisk, ty.data(), tr.data(), te.data()));
        if (withCategories) {
            // The old values carry no category ids, so ids are matched by position alone. That is
            // possible only when the list has exactly NCAT entries; with NCAT 3 and a list of 4,
            // all three ids stay -1.
            std::vector<int> ids(static_cast<std::size_t>(ncat), -1);
            if (static_cast<int>(categoryIds.size()) == ncat) ids = categoryIds;
            const auto values = widen(ead, ncat);
            std::vector<double> cumulative(static_cast<std::size_t>(ncalc), 0.0);
            // CEAD was checked for length only when NSTICS is above zero, so it may be read only
            // then; otherwise the cumulative values stay at zero.
            if (nstics > 0) cumulative = widen(cead, ncalc);
            std::vector<double> points(static_cast<std::size_t>(netbl));
            // The probabilities come from the fixed table, not from the record: NETBL 3 takes
            // 0.95, 0.75 and 0.5.
            for (int i = 0; i < netbl; ++i) points[static_cast<std::size_t>(i)] = kDistributionProbabilities[i];
            const auto pointEad = widen(ctead, netbl);
            noteRefused(result->setDistribution(ncat, ids.data(), values.data(), ncalc, cumulative.data(), netbl, points.data(),
                                    pointEad.data()));
        }
        result->setVersionLabel("Version 1.2.5a, Oct 20, 2010; Order Statistics");
        result->setId(nextId);
        result->setSortOrder(nextId);
        result->setOutOfDate(0);
        // Added in the same pass as the result itself, so idPairs[i] belongs to results[i].
        outcome.idPairs.emplace_back(oldId, nextId);
        // Advances only for a result that is kept, so left-out records leave no gap: starting at
        // 1, with the second of three records refused, the others get 1 and 2.
        ++nextId;
        outcome.results.push_back(std::move(result));
    }
    return 0;
}

// ---- The id list of the results ------------------------------------------------------------------

std::vector<int> IdListEad::collectCategoryIds()
{
    // Stays empty without a study or a category list; the reader then gives the categories of a
    // distribution the id -1.
    std::vector<int> ids;
    Study* study = getStudy();
    if (study == nullptr || !study->mp_damageCategoryList)
        return ids;
    // The order by name matters, because the reader pairs these ids with the old values by
    // position.
    for (const ZbObjectDataIndexed& entry :
         study->mp_damageCategoryList->getRecordList(DbfFileZbDataManager::kOrderName))
        ids.push_back(entry.getId());
    return ids;
}

// Each result is written on its own: one that fails is logged and skipped, and the rest go on.
// m_written counts only those that were written.
void IdListEad::transferRecordsZbData(FileOutStream& log)
{
    m_written = 0;
    // Whether the table was open, and its path, are taken before the close below, as both are
    // still needed after it.
    const bool opened = getTable() != nullptr;
    const std::string path = getPath();
    // The reader opens the old table on its own.
    if (isOpen())
        // The old table was only read: its close writes nothing.
        static_cast<void>(close());
    // A missing target, or one of another type, gives null here, and nothing is converted.
    EadResultData* target = dynamic_cast<EadResultData*>(getTarget());
    if (!opened || target == nullptr)
        return;

    OldEadConversion outcome;
    // The ids starting at 1 are provisional; the loop below replaces them with ids of the target
    // table.
    if (readOldEadResults(path, collectCategoryIds(), 1, &log, outcome) != 0) {
        log.writeLine("The old table " + path + " could not be read: no results are converted.");
        return;
    }
    ProgressStatus localProgress;
    // The local object stands in when no shared progress was given, so the loop can count without
    // a null test; only the shared one is reported.
    ProgressStatus& progress = mp_progress ? *mp_progress : localProgress;
    progress.setTotal(static_cast<int>(outcome.results.size()), " Processed ");
    progress.start();
    for (std::size_t i = 0; i < outcome.results.size(); ++i) {
        progress.setCurrent(static_cast<int>(i) + 1);
        if (mp_progress != nullptr)
            progress.reportToConversion();
        EADResult& result = *outcome.results[i];
        const int oldId = outcome.idPairs[i].first;
        const int newId = target->newId();
        result.setId(newId);
        result.setSortOrder(newId);
        // The record is written only if it could be filled from the result; a failure to fill it
        // counts as a file error.
        const int rc = target->resultToRecord(result, EadResultData::TargetEvents::withEvents) != 0
                           ? kStatusFileError
                           : target->writeRecord(1);
        if (rc != 0) {
            log.writeLine("Result \"" + result.getName() + "\" (old id " + std::to_string(oldId) +
                          ") could not be written (code " + std::to_string(rc) + ").");
            continue;
        }
        ++m_written;
        // The position of the old id in the list keeps its new id (the result's own id: a
        // result without a name is given one by the table).
        bool paired = false;
        // Takes the first position with this old id that has no new id yet. If old id 7 is listed
        // twice, a second result with id 7 therefore fills the second position and does not
        // overwrite the first.
        for (int position = 0; position < m_ids.getUsedCount() && !paired; ++position)
            if (m_ids.getOldId(position) == oldId && m_ids.getNewId(position) < 0) {
                m_ids.setNewId(position, result.getId());
                paired = true;
            }
        if (!paired) {
            // An old id with no open position is added at the end. The count is read once so that
            // both ids go to the same position.
            const int position = m_ids.getUsedCount();
            m_ids.setOldId(position, oldId);
            m_ids.setNewId(position, result.getId());
        }
    }
    // One flush after the loop covers all the written records; its failure is only traced and
    // leaves m_written and the id pairs as they are.
    if (target->flush() != 0) traceLine("The table " + target->getPath() + " could not be written to the disk.");
}
