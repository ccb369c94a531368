#pragma once
// What a kind of assigned function gives the shared function editor: new and copied objects of
// the kind, and the operations of its assignment manager by the names of a selection (plan,
// analysis year, stream, damage reach, damage category; the levels a kind does not use are
// empty). The frequency, profile, stage-discharge, levee and stage-damage editors each plug
// their kind in; reach-level kinds (frequency, stage-discharge, levee functions) share
// ReachFunctionKind.

#include "ReportBuilders.h"
#include "StatusCodes.h"
#include "Study.h"
#include "ZbObjectDataLook.h"

#include <memory>
#include <string>
#include <string_view>

// The names of a selection, each cut at 32 characters: the key of an assignment.
struct FunctionKey {
    std::string plan;
    std::string year;
    std::string stream;
    std::string reach;
    std::string category;
};

class FunctionKind {
public:
    virtual ~FunctionKind() = default;

    // ---- Objects of the kind -----------------------------------------------------------------
    virtual std::unique_ptr<ZbObjectDataLook> newFunction() const = 0;
    virtual std::unique_ptr<ZbObjectDataLook> copyOf(const ZbObjectDataLook& function) const = 0;

    // ---- The kind's assignment manager ----------------------------------------------------------
    // Whether the open study has the manager (none: every operation answers 44).
    virtual bool available() const = 0;
    // The function assigned at the key: 0, 43 when none is assigned there.
    virtual int readAssigned(ZbObjectDataLook& function, const FunctionKey& key) = 0;
    // The stored function of that name: 0, 43 when there is none.
    virtual int readByName(std::string_view name, ZbObjectDataLook& function) = 0;
    // The reference count of the function assigned at the key, 0 when none.
    virtual int assignedNumRefs(const FunctionKey& key) = 0;
    // Stores the function for this assignment alone: 0, 8 (the name is another function's), 55
    // (the record is assigned elsewhere) or a table code.
    virtual int storeAndAssign(ZbObjectDataLook& function, const FunctionKey& key) = 0;
    // Rewrites the function assigned at the key for every assignment that shares it: 0, 8 or a
    // table code.
    virtual int saveAssigned(ZbObjectDataLook& function, const FunctionKey& key) = 0;
    // Takes the stored function of that name over at the key: it is assigned there first, then the
    // key's own function released (deleted at its last use): 0, 43 when there is none, or the code
    // of a refused write before the key names it (the key keeps its own function).
    virtual int takeOver(std::string_view name, const FunctionKey& key) = 0;
    virtual int unassign(const FunctionKey& key) = 0;
    // The functions of the key's stream (and reach, category) the copy chooser lists: the
    // manager's drop-down report, run; none when it has nothing to list.
    virtual std::unique_ptr<QueryObject> functionsOfStream(const FunctionKey& key) = 0;
    // The manager's hooks around an editing session.
    virtual void beginEditing() {}
    virtual void endEditing() {}
};

// A kind assigned at plan, year, stream and damage reach, its manager a reach-level one
// (readAssignedByNames, storeAndAssignByNames ... with the four names).
template <class Object, class Manager>
class ReachFunctionKind : public FunctionKind {
public:
    std::unique_ptr<ZbObjectDataLook> newFunction() const override { return std::make_unique<Object>(); }
    std::unique_ptr<ZbObjectDataLook> copyOf(const ZbObjectDataLook& function) const override
    {
        return std::make_unique<Object>(static_cast<const Object&>(function));
    }
    bool available() const override { return manager() != nullptr; }
    int readAssigned(ZbObjectDataLook& function, const FunctionKey& key) override
    {
        Manager* m = manager();
        return m ? m->readAssignedByNames(typed(function), key.plan, key.year, key.stream, key.reach, "") : kNoStudy;
    }
    int assignedNumRefs(const FunctionKey& key) override
    {
        Manager* m = manager();
        return m ? m->getAssignedNumRefs(key.plan, key.year, key.stream, key.reach, "") : 0;
    }
    int storeAndAssign(ZbObjectDataLook& function, const FunctionKey& key) override
    {
        Manager* m = manager();
        return m ? m->storeAndAssignByNames(typed(function), key.plan, key.year, key.stream, key.reach) : kNoStudy;
    }
    int saveAssigned(ZbObjectDataLook& function, const FunctionKey& key) override
    {
        Manager* m = manager();
        return m ? m->saveAssignedByNames(typed(function), key.plan, key.year, key.stream, key.reach) : kNoStudy;
    }
    int takeOver(std::string_view name, const FunctionKey& key) override
    {
        Manager* m = manager();
        return m ? m->takeOverByNames(name, key.plan, key.year, key.stream, key.reach) : kNoStudy;
    }
    int unassign(const FunctionKey& key) override
    {
        Manager* m = manager();
        return m ? m->unassignByNames(key.plan, key.year, key.stream, key.reach) : kNoStudy;
    }
    std::unique_ptr<QueryObject> functionsOfStream(const FunctionKey& key) override
    {
        Manager* m = manager();
        if (!m) return nullptr;
        ReportArgs args;
        args.streamName = key.stream;
        args.reachName = key.reach;
        return createReport(*m, kDropdownReport, args);
    }
    void beginEditing() override
    {
        if (Manager* m = manager()) m->beginEditing();
    }
    void endEditing() override
    {
        if (Manager* m = manager()) m->endEditing();
    }

protected:
    static constexpr int kNoStudy = kStatusNoStudyOpen;
    // The open study's manager of the kind, none without a study.
    virtual Manager* manager() const = 0;
    static Object& typed(ZbObjectDataLook& function) { return static_cast<Object&>(function); }
};
