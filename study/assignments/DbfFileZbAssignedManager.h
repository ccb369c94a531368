#pragma once
// The base of the assignment managers: a data table of assignable objects and a
// lookup table saying which object is assigned to which plan, year, stream, reach
// and category, kept in step. It finds what is assigned at a key, decides how an
// object saved at a key is stored (in place, as a new object, or by reusing an
// object of the same name), keeps every object's reference count "NUM REFS" equal
// to the number of lookup records that name it, removes the assignments of a plan,
// stream or reach, and marks dependent results not valid.

#include "DbfFileZbDataLookManager.h"
#include "DbfFileZbLookupManager.h"

#include "StudyLinks.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct RemovalCount;

class DbfFileZbAssignedManager {
public:
    // Kinds of key part, as removeAssignmentsOf takes them.
    enum KeyKind { kKeyPlan = 0, kKeyYear = 1, kKeyStream = 2, kKeyReach = 3, kKeyCategory = 4 };
    // The recognised type codes, index 0 to 7.
    static constexpr const char* kTypeCodes[8] = {"WSP   ", "PROB  ", "RATE  ", "LEVEE ",
                                                  "AGDAMG", "EAD   ", "EQEAD ", "UNK   "};
    static constexpr int kNameWidth = 32;

    // The decisions of a save.
    struct SaveFlags {
        int addLookup = 0;
        int rewriteLookup = 0;
        int addFunction = 0;
        int replaceFunction = 0;
        int releaseOldFunction = 0;
        int countNewReference = 0;
    };

    DbfFileZbAssignedManager();
    virtual ~DbfFileZbAssignedManager();
    DbfFileZbAssignedManager(const DbfFileZbAssignedManager&) = delete;
    DbfFileZbAssignedManager& operator=(const DbfFileZbAssignedManager&) = delete;

    // ---- Set-up and plumbing ---------------------------------------------------------------
    // Opens the data table, then the lookup table, and binds the lookup table's handles.
    [[nodiscard]] int openFiles();
    [[nodiscard]] int closeFiles();
    DbfFileZbDataLookManager* getDataManager() const { return mp_data.get(); }
    DbfFileZbLookupManager* getLookupManager() const { return mp_lookup.get(); }
    // P, Y, S, R or C (either case), anything else U; given to both tables.
    void setLevel(char level);
    char getLevel() const { return m_level; }
    // Up to 6 characters of the name, upper-cased and blank-padded, looked up among the
    // type codes: the code's index, or -1 with an empty type code.
    [[nodiscard]] int setFunctionType(std::string_view name);
    const std::string& getFunctionType() const { return m_typeCode; }
    int beginEditing() { return 0; }
    int endEditing() { return 0; }
    void setKeyIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    // Ids -1, then each non-empty name to its id through the study's lists (a reach within
    // the stream named with it).
    void setKeyFromNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                         std::string_view reachName, std::string_view categoryName);
    // The wanted name, cut or blank-padded to 32 characters.
    const std::string& setFunctionName(std::string_view name);
    // Packs the lookup table (13 on failure), then the data table (14 on failure).
    [[nodiscard]] int pack();
    // The pack of both tables after a delete whose marks are written: a refusal leaves the deleted
    // records in the files until their next pack, told as a warning in the trace.
    void packAfterDelete();
    // The data table's selection, shared with the study.
    StudySelection* getSelection() const { return mp_selection; }
    void setSelection(StudySelection* selection) { mp_selection = selection; }

    // ---- Finding assignments ---------------------------------------------------------------
    // Seeks the lookup table's key: 43 without a lookup record, 14 when its object is
    // missing, 0 with both tables on the records found.
    [[nodiscard]] int locateAssignment();
    [[nodiscard]] int locateAssignmentByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int selectByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int selectByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                    std::string_view reachName, std::string_view categoryName);
    [[nodiscard]] int locateByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                    std::string_view reachName, std::string_view categoryName, int& lookupRecord,
                                    int& dataRecord);
    // The ids the level uses from the lookup key into the object; without force only
    // when the object has no plan id above 0.
    void copyKeyIdsTo(ZbObjectDataLook& object, bool force);
    // The count of the object assigned at the names, 0 when none.
    int getAssignedNumRefs(std::string_view planName, std::string_view yearName, std::string_view streamName,
                           std::string_view reachName, std::string_view categoryName);
    // The plan and year of the first (next) lookup record of a function: 0, 1 when there
    // is none, 13 on an engine failure.
    [[nodiscard]] int firstKeyOfFunction(int functionId, int& planId, int& yearId);
    [[nodiscard]] int nextKeyOfFunction(int functionId, int& planId, int& yearId);

    // ---- Overridable operations ------------------------------------------------------------
    // Whether every reach (stream, category) has a valid assigned object: 1 yes, 0 no.
    [[nodiscard]] virtual int checkName(std::string_view planName, std::string_view yearName);
    // Marks not valid what depends on the reach's stage-damage functions.
    [[nodiscard]] virtual int invalidateReach(int reachId);
    [[nodiscard]] virtual int findCurrentAssignment(int& lookupRecord, int& dataRecord);
    [[nodiscard]] virtual int findAssignedByNames(ZbObjectDataLook& object, std::string_view planName,
                                                  std::string_view yearName, std::string_view streamName,
                                                  std::string_view reachName, std::string_view categoryName);
    [[nodiscard]] virtual int readAssignedAt(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                             int reachId, int categoryId);
    [[nodiscard]] virtual int findAssigned(ZbObjectDataLook& object);
    [[nodiscard]] virtual int readAssignedByIds(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                                int reachId, int categoryId);
    // Removes the assignment both tables stand on: the lookup record is marked deleted (the
    // commit), then the object's count lowered (countAfterUnassign), the object marked deleted when
    // no lookup record names it any more and its count was 1 or less. Nothing is packed. 13 when
    // the object's count or delete was refused after the lookup record's delete (a warning in the
    // trace as well): the removals of a plan's, stream's or reach's delete keep it then.
    [[nodiscard]] virtual int unassignCurrent();
    [[nodiscard]] virtual int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                          std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName,
                                          std::string_view categoryName);
    [[nodiscard]] virtual int saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                        int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] virtual int saveAtKey(ZbObjectDataLook& object);
    [[nodiscard]] virtual int getCurrentKeyIds(ZbObjectDataLook& object);
    [[nodiscard]] virtual int setKeyNames(ZbObjectDataLook& object, std::string_view planName,
                                          std::string_view yearName, std::string_view streamName,
                                          std::string_view reachName, std::string_view categoryName);
    // Assigns the object at the key in place of what is assigned there; the object it replaces
    // loses its use after the lookup record names the object (FunctionStore).
    [[nodiscard]] virtual int assignObject(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId,
                                           int categoryId);
    [[nodiscard]] virtual int readFunctionAt(int recordNo, ZbObjectDataLook& object);

    // ---- Saving, assigning, removing and invalidating --------------------------------------
    // The first step of a save by ids: 0, 85 when a new object would be added and appending is
    // not allowed, or 74 to 78 when an id the level needs is not set (below 0).
    [[nodiscard]] int prepareSave(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId, int yearId,
                                  int streamId, int reachId, int categoryId);
    // Adds an assignment where there is none: 61 when the key is assigned already. The object is
    // added (or written over the stored one of its name, which takes one use more), then the
    // lookup record, the commit; a refusal puts back what was written.
    [[nodiscard]] int assignAtKey(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId,
                                  int categoryId);
    [[nodiscard]] int assignAtCurrentKey(ZbObjectDataLook& object);
    // Removes the assignments whose key holds the id (kind 0 plan to 4 category; 27 for another
    // kind) one after the other, up to the first that fails, then packs what went: that removal's
    // code (the assignments after it stay), else 0. A refused pack is a warning in the trace.
    // `count`, when given, takes the assignments found and those that went.
    [[nodiscard]] int removeAssignmentsOf(int kind, int id, RemovalCount* count = nullptr);
    // Level R and C: marks the stored expected-annual-damage result of every key that
    // uses the function not valid.
    [[nodiscard]] int invalidateEadResultsOf(int functionId);
    [[nodiscard]] int setOutOfDate(int flag);
    [[nodiscard]] int setOutOfDateAt(int flag, int planId, int yearId, int streamId, int reachId, int categoryId);

    // What a save finds at the key, and the decision it takes.
    void analyzeKey();
    void decideSave();
    // After the decision: a save under the name of a stored function other than the key's own
    // writes over that function (use named function, replace, count new reference) and releases
    // the key's own function.
    void saveOverNamedFunction();
    // Carries the save flags out through FunctionStore: add or replace the function (a named one
    // with its count plus one), add or rewrite the lookup record (the commit), then lower the old
    // function's count; a save keeps a function whose count falls to 0.
    [[nodiscard]] int storeBySaveFlags(ZbObjectDataLook& object);

    // The code of the mark that stopped the last save, store or assignment before it wrote
    // anything (what it changes could not be marked out of date); 0 when none did.
    int getFailedMark() const { return m_failedMark; }

    // ---- State of the last locate or save --------------------------------------------------
    const SaveFlags& getSaveFlags() const { return m_flags; }
    // The id of the stored function the decided save writes over (the key's own, or the one of
    // the wanted name); -1 when it adds a function.
    int getRewrittenFunctionId() const
    {
        if (!m_flags.replaceFunction) return -1;
        return m_useNamedFunction ? m_namedFunctionId : m_confirmedFunctionId;
    }
    int getChosenId() const { return m_chosenId; }
    const std::string& getSaveName() const { return m_saveName; }
    const std::string& getCurrentFunctionName() const { return m_currentFunctionName; }
    const std::string& getWantedName() const { return m_wantedName; }
    int getUseNamedFunction() const { return m_useNamedFunction; }
    int getLookupRecord() const { return m_lookupRecord; }
    int getAssignedFunctionRecord() const { return m_assignedFunctionRecord; }
    int getNamedFunctionRecord() const { return m_namedFunctionRecord; }
    const std::string& getAssignedFunctionName() const { return m_assignedFunctionName; }
    int getAssignedFunctionId() const { return m_assignedFunctionId; }
    int getConfirmedFunctionId() const { return m_confirmedFunctionId; }
    int getNamedFunctionId() const { return m_namedFunctionId; }
    int getReferenceCount() const { return m_referenceCount; }
    bool isKeyAssigned() const { return m_keyAssigned; }
    int getKeyId(int kind) const { return m_key[kind]; }

protected:
    friend class FunctionStore;
    // The writes of a function record a store makes: a new record (or, as the data table's append
    // does, the record of the object's id or name), and one written over. A kind whose objects the
    // data table writes its own way gives its own.
    [[nodiscard]] virtual int appendFunctionRecord(ZbObjectDataLook& object);
    // What a kind does to every object a store writes, before it is written (a kind whose objects
    // carry a note of what built them clears it where the store is not that builder's).
    virtual void prepareObjectForStore(ZbObjectDataLook& /*object*/) {}
    [[nodiscard]] virtual int writeFunctionRecordAt(int recordNo, ZbObjectDataLook& object);
    // The count of the function of the id a decision between writing over it and adding a function
    // goes by: the larger of its stored count and the lookup records that name it.
    int usesOf(int functionId, int storedCount);

    // The subclass constructors hand over the two tables they create.
    void setTables(std::unique_ptr<DbfFileZbDataLookManager> data, std::unique_ptr<DbfFileZbLookupManager> lookup);
    bool tablesReady() const { return mp_data && mp_lookup; }
    // Whether a change at a key marks the stored expected-annual-damage result not valid.
    virtual bool marksResults() const { return false; }
    // Whether the stage-damage engine computes from the kind's functions, so that a change at a
    // key marks the functions it computed there out of date (profiles, frequency, stage-discharge
    // and levee functions).
    virtual bool marksComputedStageDamage() const { return false; }
    // Whether wspget builds functions from the kind's objects (profile sets), so that a change at a
    // key marks the functions it built from the set there out of date.
    virtual bool marksFunctionsBuiltFromIt() const { return false; }
    // What every write that changes what a key uses marks first, the one rule of every store,
    // assignment, append and removal, so that a write refused or cut short leaves nothing shown
    // current over a changed function: at the key, and, when the write goes over a stored
    // function (its id above 0), at every key that function is assigned to, each once, the
    // result (marksResults), the engine's stage-damage functions (marksComputedStageDamage) and
    // the functions wspget built from a profile set there (marksFunctionsBuiltFromIt). 0, or the
    // first mark that failed (also kept for getFailedMark): then the caller writes nothing.
    [[nodiscard]] int markBeforeWrite(int rewrittenId, int planId, int yearId, int streamId, int reachId);
    // Marks the expected-annual-damage result of the key not valid: 0 (also when the key has none)
    // or the failed mark.
    [[nodiscard]] int markResult(int planId, int yearId, int streamId, int reachId);
    // For such a kind, the engine's stage-damage functions at the plan, year, stream and reach
    // (every reach of the stream when reachId is below 1) marked out of date and not valid, with
    // the results computed from them: the first failed mark's code, else 0.
    [[nodiscard]] int markComputedStageDamageAt(int planId, int yearId, int streamId, int reachId);
    // What was computed from what the key uses: its result (marksResults), then the engine's
    // stage-damage functions there (marksComputedStageDamage). 0, or the first failed mark.
    [[nodiscard]] int markComputedAt(int planId, int yearId, int streamId, int reachId);
    // The lookup keys that assign the object of an id, in the lookup table's order; the table is
    // put back on its record.
    std::vector<LookupKey> keysAssigning(int functionId);
    // The count field of the data table's current record, or -1.
    int currentNumRefs();
    // The id of the data table's current record; -1 when it has none.
    int currentFunctionId();
    // The live lookup records whose FUNCTION ID is the id (the lookup table is put back on its
    // record); -1 when they cannot be read.
    int countLookupsNaming(int functionId);
    // The count a function keeps when one of its lookup records has gone (deleted or marked so):
    // one lower, never below the lookup records still naming it. 0: none names it and its count
    // was 1 or less, so the function goes too.
    int countAfterUnassign(int functionId, int count);
    // Sets the count field of the data record and writes the record.
    [[nodiscard]] int writeNumRefsAt(int recordNo, int count);
    void clearSaveState();
    void setLevelIdsInKey(int planId, int yearId, int streamId, int reachId, int categoryId);
    // From the lookup table's current record on, to the next record of the function.
    [[nodiscard]] int walkToFunction(int functionId, int& planId, int& yearId);

    std::string m_typeCode;
    char m_level = 'U';
    int m_key[5] = {-1, -1, -1, -1, -1};
    int m_chosenId = -1;
    std::string m_saveName;
    std::string m_currentFunctionName;
    SaveFlags m_flags;
    int m_appendAllowed = 0;
    int m_secondFlag = 0;
    int m_useNamedFunction = 0;
    std::string m_wantedName;
    int m_lookupRecord = -1;
    int m_assignedFunctionRecord = -1;
    int m_namedFunctionRecord = -1;
    std::string m_assignedFunctionName;
    int m_assignedFunctionId = -1;
    int m_confirmedFunctionId = -1;
    int m_namedFunctionId = -1;
    int m_referenceCount = 0;
    bool m_keyAssigned = false;
    int m_failedMark = 0;
    std::unique_ptr<DbfFileZbDataLookManager> mp_data;
    std::unique_ptr<DbfFileZbLookupManager> mp_lookup;
    StudySelection* mp_selection = nullptr;
};

// The kinds among `tested` (in that order) whose lookup table (or, for the kinds in
// `dataTableKinds`, data table) holds a record with the id in the field of that description.
std::vector<AssignKind> assignKindsHolding(std::span<const AssignKind> tested, int id, std::string_view description,
                                           std::span<const AssignKind> dataTableKinds = {});
// Removes the assignments naming the id of the list's kind from each manager of `order` that is
// among `holders`, in that order, up to the first removal that fails (its code is answered). The
// steps take each kind removed whole, and the kind it stopped in when some of it went.
[[nodiscard]] int removeAssignmentsFrom(std::span<const AssignKind> order, const std::vector<AssignKind>& holders,
                                       StudyList key, int id, DeleteSteps& steps);
