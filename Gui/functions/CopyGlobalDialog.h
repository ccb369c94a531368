#pragma once
// The assignment copy window: copies every assignment of one function kind from one plan and
// analysis year to other plans and years (one, or "All   "), for one stream or all of them. The
// kinds: 0 water surface profiles (plan, year, stream), 1 exceedance-probability functions,
// 2 stage-discharge functions, 3 levees (plan, year, stream, reach) and 4 stage-damage functions
// (plan, year, stream, reach, damage category). Profiles, frequency and stage-discharge functions
// are copied only when every source exists; levees and stage-damage functions without a source
// take the target's assignment away. A copy that fails stops; what was copied stays.
//
// A function editor runs it modally (Run) with its kind; the window is gone when Run returns.

#include "WindowBases.h"

#include <QStringList>

#include <string>
#include <vector>

class DescriptionCombobox;
class QComboBox;
class QLabel;

class CopyGlobalDialog : public Dialog {
    Q_OBJECT
public:
    enum Kind : int { kProfiles = 0, kFrequency = 1, kStageDischarge = 2, kLevees = 3, kStageDamage = 4 };
    // The entry of the lists that stands for every other entry.
    static constexpr const char* kAll = "All   ";

    // Makes the window from the resource "CopyGlobal" over the window and runs it with the kind
    // until it is closed.
    static void Run(kit::Window& over, int kind);

    void LoadInit(QWidget* form) override;
    // Fills the lists (the remembered plan, year and stream chosen as the source), titles the
    // window by the kind and runs it until it closes; a kind outside 0 to 4 has the window gone
    // at once.
    void Prepare(int kind);
    int HookClose() override;
    int GetKind() const { return m_kind; }

    int Copy();
    int CancelCommand();

private:
    // The key of one assignment: plan, year, stream, reach and category names (unused ones empty).
    struct Key {
        std::string plan, year, stream, reach, category;
    };
    // What a kind's manager answers about the assignment at a key: 0 and the function's name and
    // id when one is assigned there.
    struct Assigned {
        int status = 43;
        std::string name;
        int id = -1;
    };
    Assigned readAssigned(const Key& key) const;
    int assign(const std::string& name, const Key& key) const;
    int unassign(const Key& key) const;
    // The texts of the entries a list's choice stands for ("All   " stands for all the others).
    static QStringList range(const QComboBox* list);
    // The keys of the kind below plan and year: per stream of the range, its reaches (kinds 1 to
    // 4) and, for kind 4, every damage category.
    std::vector<Key> locations(const QStringList& streams) const;
    bool selectionsComplete() const;
    void finish();
    void fail(const QString& text);

    DescriptionCombobox* m_fromPlan = nullptr;
    DescriptionCombobox* m_toPlan = nullptr;
    DescriptionCombobox* m_stream = nullptr;
    QComboBox* m_fromYear = nullptr;
    QComboBox* m_toYear = nullptr;
    QLabel* m_label = nullptr;
    int m_kind = -1;
};
