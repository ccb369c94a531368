/*
 * Copies the assignments of one kind of function from one plan and year to one or all plans and
 * years, for one or all streams. Run loads the window and Prepare fills the lists, sets the kind
 * and opens it modally; the kind then selects the assignment manager in readAssigned, assign and
 * unassign. Copy expands the selections with range and locations into keys, then reads the source
 * and updates the targets key by key. Changes go straight to the study's managers, and a failure
 * part of the way leaves the earlier ones in place.
 */
#include "CopyGlobalDialog.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "KeptCompanion.h"
#include "Messages.h"
#include "ProgramState.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "PlanList.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StreamList.h"
#include "Study.h"
#include "TextUtil.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "Year.h"
#include "YearList.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// The status on which Copy clears the target and tries the assignment once more.
constexpr int kStatusAssignmentInTheWay = 61;
// Copy treats this status as an ordinary answer, not an error. assign and unassign also return it
// when no study is open.
constexpr int kStatusNothingAssigned = 43;

// The title and the missing-source message (none: no check) of each kind.
struct KindTexts {
    const char* title;
    const char* missing;
};
// Indexed directly by the kind, so the entries must stay in the order of the kind constants.
// Prepare turns away kinds outside kProfiles to kStageDamage before m_kind is set. A null second
// text makes Copy skip its check for missing sources.
constexpr KindTexts kKindTexts[] = {
    {"CopyProfilesTitle", "CopyProfilesMissing"},
    {"CopyFrequencyTitle", "CopyFrequencyMissing"},
    {"CopyStageDischargeTitle", "CopyStageDischargeMissing"},
    {"CopyLeveesTitle", nullptr},
    {"CopyStageDamageTitle", nullptr},
};

// Reads the function assigned at the key into an object of its kind: 0 with its name and id.
template <class Function, class Read>
void readInto(int& status, std::string& name, int& id, Read read)
{
    Function function;
    status = read(function);
    // On any other status the name and id keep the values the caller gave them, so they may be
    // used only after a 0.
    if (status == 0) {
        name = function.getTrimmedName();
        id = function.getId();
    }
}

void fillFromList(DescriptionCombobox* box, DbfFileZbDataManager* list, int order)
{
    if (!box || !list) return;
    const std::vector<ZbObjectDataIndexed>& entries = list->getRecordList(order);
    const int count = list->getListCount();
    // Bounded by both the list's count and the size of the vector, so a difference between the two
    // cannot lead past the end.
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const ZbObjectDataIndexed& entry = entries[static_cast<std::size_t>(i)];
        // Records with an id below 1 are not offered for selection.
        if (entry.getId() < 1) continue;
        box->AppendValue({QString::fromStdString(trimmedBlanks(entry.getName())), entry.getId(),
                          QString::fromStdString(trimmedTrailingBlanks(entry.getDescription()))});
    }
}

// A remembered index may no longer fit the freshly filled list; it is then ignored and the list
// stays without a selection.
void selectWithin(QComboBox* box, int index)
{
    if (box && index >= 0 && index < box->count()) box->setCurrentIndex(index);
}

} // namespace

// Returns without a word to the caller when the window cannot be loaded. Otherwise the window sees
// to its own deletion, through finish or, for an unknown kind, through Prepare.
void CopyGlobalDialog::Run(kit::Window& over, int kind)
{
    CopyGlobalDialog* copy = loadWindowAs<CopyGlobalDialog>("CopyGlobal", &over);
    if (!copy) return;
    copy->SetLeader(&over);
    copy->PlaceOver(&over);
    copy->Prepare(kind);
}

void CopyGlobalDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_fromPlan = DescriptionCombobox::FromTag(this, "FromPlan");
    m_toPlan = DescriptionCombobox::FromTag(this, "ToPlan");
    m_stream = DescriptionCombobox::FromTag(this, "Stream");
    m_fromYear = FindItem<QComboBox>("FromYear");
    m_toYear = FindItem<QComboBox>("ToYear");
    m_label = FindItem<QLabel>("CopyLabel");
    for (DescriptionCombobox* box : {m_fromPlan, m_toPlan, m_stream})
        box->SetNotify([this](ComboboxBase&, int kind) {
            // This kind is the box's notification kind and hides nothing of m_kind, the kind of
            // function being copied.
            if (kind == 3 || kind == 5) UpdateCommandStates();
        });
    for (QComboBox* box : {m_fromYear, m_toYear})
        if (box) connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateCommandStates(); });
    // The third member of CopyCmd decides whether the command is available. It depends on all five
    // lists, which is why each of them calls UpdateCommandStates when it changes.
    InstallCommands({
        {"CancelCmd", [this](kit::Window&) { return CancelCommand(); }, {}},
        {"CopyCmd", [this](kit::Window&) { return Copy(); }, [this](kit::Window&) { return selectionsComplete(); }},
    });
}

// A missing list counts as incomplete, so Copy stays unavailable if the form lacks one of the
// five.
bool CopyGlobalDialog::selectionsComplete() const
{
    const QComboBox* const lists[] = {m_fromPlan, m_toPlan, m_stream, m_fromYear, m_toYear};
    for (const QComboBox* box : lists)
        if (!box || box->currentIndex() < 0 || box->currentText().isEmpty()) return false;
    return true;
}

// Fills the lists anew from the open study, restores the remembered selections and opens the
// window for the kind. Without a study the lists hold at most the entry for all, so no source can
// be chosen.
void CopyGlobalDialog::Prepare(int kind)
{
    Study* study = getStudy();
    {
        // Clearing, filling and selecting would otherwise set off a command update at each step.
        // The blockers end with this block, and one UpdateCommandStates further down covers
        // everything.
        const QSignalBlocker a(m_fromPlan), b(m_toPlan), c(m_stream), d(m_fromYear), e(m_toYear);
        for (QComboBox* box : {static_cast<QComboBox*>(m_fromPlan), static_cast<QComboBox*>(m_toPlan),
                               static_cast<QComboBox*>(m_stream), m_fromYear, m_toYear})
            if (box) box->clear();
        if (study) {
            fillFromList(m_fromPlan, study->mp_planList.get(), DbfFileZbDataManager::kOrderNameSort);
            fillFromList(m_toPlan, study->mp_planList.get(), DbfFileZbDataManager::kOrderNameSort);
            fillFromList(m_stream, study->mp_streamList.get(), DbfFileZbDataManager::kOrderName);
            if (YearList* years = study->mp_yearList.get()) {
                // The orders the windows choose are tags of the table's own: the order cannot be refused.
                static_cast<void>(years->setOrder(DbfFileZbDataManager::kOrderName));
                Year year;
                for (int rc = years->goFirst(); rc == 0; rc = years->goNext()) {
                    // Unreadable records and those without a valid id or year are passed over; the
                    // loop still moves on through goNext.
                    if (years->readCurrent(year) != 0 || year.getId() < 1 || year.getYear() < 1) continue;
                    for (QComboBox* box : {m_fromYear, m_toYear})
                        if (box) box->addItem(QString::number(year.getYear()));
                }
            }
        }
        // The entry for all must be appended last, because range recognises it only in the last
        // position. The source lists do not get one, so a copy has exactly one source plan and
        // year.
        m_toPlan->AppendValue({kAll, -1, {}});
        m_stream->AppendValue({kAll, -1, {}});
        if (m_toYear) m_toYear->addItem(kAll);
        // A combo box selects its first item by itself when it is filled from empty, so the
        // selection is taken away again. The target plan and year then stay open until the user
        // picks them.
        for (QComboBox* box : {static_cast<QComboBox*>(m_fromPlan), static_cast<QComboBox*>(m_toPlan),
                               static_cast<QComboBox*>(m_stream), m_fromYear, m_toYear})
            if (box) box->setCurrentIndex(-1);
        selectWithin(m_fromYear, lastYearIndex);
        selectWithin(m_fromPlan, lastPlanIndex);
        selectWithin(m_stream, lastStreamIndex);
    }
    // Must stand before kKindTexts is indexed below. The window is already loaded at this point,
    // so it is given up for deletion and not just left.
    if (kind < kProfiles || kind > kStageDamage) {
        DeferDelete();
        return;
    }
    m_kind = kind;
    if (m_label) m_label->setText(messageText(kKindTexts[kind].title));
    UpdateCommandStates();
    // The base class's Open is named so that the window title gets the study name.
    RunModal([this] { Dialog::Open(); });
}

void CopyGlobalDialog::finish() { DeferDelete(); }

// Unlike Dialog's version this does not ask CanClose: the selections are not data to be saved, and
// the window goes away for good.
int CopyGlobalDialog::HookClose()
{
    finish();
    return 0;
}

int CopyGlobalDialog::CancelCommand()
{
    Close();
    finish();
    return 1;
}

void CopyGlobalDialog::fail(const QString& text) { showMessageBox(this, "ZEB Error", text); }

// ---- The kinds ---------------------------------------------------------------------------------------

CopyGlobalDialog::Assigned CopyGlobalDialog::readAssigned(const Key& key) const
{
    Assigned found;
    Study* study = getStudy();
    if (!study) return found;
    // The parts of the key that count depend on the kind: profiles are found by plan, year and
    // stream, the other kinds also by reach, and only stage-damage functions by category as well.
    // With no study open, the default result is returned unread.
    switch (m_kind) {
    case kProfiles:
        readInto<Wsp>(found.status, found.name, found.id, [&](Wsp& set) {
            return study->mp_theWspAssignedManager->readAssignedByNames(set, key.plan, key.year, key.stream, "", "");
        });
        break;
    case kFrequency:
        readInto<FrequencyFunction>(found.status, found.name, found.id, [&](FrequencyFunction& function) {
            return study->mp_theFreqFuncAssignedManager->readAssignedByNames(function, key.plan, key.year, key.stream,
                                                                             key.reach, "");
        });
        break;
    case kStageDischarge:
        readInto<RatingCurve>(found.status, found.name, found.id, [&](RatingCurve& curve) {
            return study->mp_theRatingCurveAssignedManager->readAssignedByNames(curve, key.plan, key.year, key.stream,
                                                                                key.reach, "");
        });
        break;
    case kLevees:
        readInto<Levee>(found.status, found.name, found.id, [&](Levee& levee) {
            return study->mp_theLeveeAssignedManager->readAssignedByNames(levee, key.plan, key.year, key.stream,
                                                                          key.reach, "");
        });
        break;
    case kStageDamage:
        readInto<AggregateDamageFunction>(found.status, found.name, found.id, [&](AggregateDamageFunction& function) {
            return study->mp_theAggDamageAssignedManager->readAssignedByNames(function, key.plan, key.year, key.stream,
                                                                              key.reach, key.category);
        });
        break;
    }
    return found;
}

// Takes the function by name and ties it to the place the key describes; the function itself is
// not duplicated. Returns the manager's status, where 0 means success.
int CopyGlobalDialog::assign(const std::string& name, const Key& key) const
{
    Study* study = getStudy();
    if (!study) return kStatusNothingAssigned;
    switch (m_kind) {
    case kProfiles: return study->mp_theWspAssignedManager->assignByNames(name, key.plan, key.year, key.stream, "");
    case kFrequency:
        return study->mp_theFreqFuncAssignedManager->assignByNames(name, key.plan, key.year, key.stream, key.reach);
    case kStageDischarge:
        return study->mp_theRatingCurveAssignedManager->assignByNames(name, key.plan, key.year, key.stream, key.reach);
    case kLevees:
        return study->mp_theLeveeAssignedManager->assignByNames(name, key.plan, key.year, key.stream, key.reach);
    case kStageDamage:
        return study->mp_theAggDamageAssignedManager->assignByNames(name, key.plan, key.year, key.stream, key.reach,
                                                                    key.category);
    }
    return kStatusNothingAssigned;
}

// Must choose the same manager and key parts as assign for each kind, or Copy would clear a
// different place from the one it fills.
int CopyGlobalDialog::unassign(const Key& key) const
{
    Study* study = getStudy();
    if (!study) return kStatusNothingAssigned;
    switch (m_kind) {
    case kProfiles: return study->mp_theWspAssignedManager->unassignByNames(key.plan, key.year, key.stream, "");
    case kFrequency:
        return study->mp_theFreqFuncAssignedManager->unassignByNames(key.plan, key.year, key.stream, key.reach);
    case kStageDischarge:
        return study->mp_theRatingCurveAssignedManager->unassignByNames(key.plan, key.year, key.stream, key.reach);
    case kLevees: return study->mp_theLeveeAssignedManager->unassignByNames(key.plan, key.year, key.stream, key.reach);
    case kStageDamage:
        return study->mp_theAggDamageAssignedManager->unassignByNames(key.plan, key.year, key.stream, key.reach,
                                                                      key.category);
    }
    return kStatusNothingAssigned;
}

// Turns a list's selection into the texts to work through; no selection gives an empty list.
QStringList CopyGlobalDialog::range(const QComboBox* list)
{
    QStringList texts;
    if (!list || list->currentIndex() < 0) return texts;
    const int last = list->count() - 1;
    // For a list of "Base", "Alt" and the entry for all, selecting "Alt" gives just "Alt", and
    // selecting the last entry gives "Base" and "Alt". An item with the same text elsewhere in the
    // list is taken as an ordinary name.
    if (list->currentIndex() != last || list->itemText(last) != kAll) return {list->currentText()};
    for (int i = 0; i < last; ++i) texts << list->itemText(i);
    return texts;
}

// Builds the places to copy, with plan and year left empty; Copy fills these in for the source and
// for each target.
std::vector<CopyGlobalDialog::Key> CopyGlobalDialog::locations(const QStringList& streams) const
{
    std::vector<Key> keys;
    Study* study = getStudy();
    if (!study) return keys;
    // Profiles belong to a whole stream, so there is one key per stream and the reaches need not
    // be loaded.
    if (m_kind == kProfiles) {
        for (const QString& stream : streams) keys.push_back({{}, {}, stream.toStdString(), {}, {}});
        return keys;
    }
    // Every reach of the study in name order, whatever stream the reach list shows.
    std::unique_ptr<DamageReachCache> reaches = study->mp_damageReachList->loadAllReaches();
    std::vector<std::string> categories;
    if (m_kind == kStageDamage && study->mp_damageCategoryList) {
        DamageCategoryList& list = *study->mp_damageCategoryList;
        const std::vector<ZbObjectDataIndexed>& entries = list.getRecordList(DbfFileZbDataManager::kOrderName);
        const int count = list.getListCount();
        for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i)
            if (entries[static_cast<std::size_t>(i)].getId() > 0)
                categories.push_back(trimmedBlanks(entries[static_cast<std::size_t>(i)].getName()));
    }
    for (const QString& stream : streams) {
        const std::string streamName = stream.toStdString();
        for (DamageReach& reach : reaches->reaches()) {
            // The stored stream name is trimmed just as fillFromList trimmed it for the list,
            // since padding blanks would otherwise keep the two from matching.
            if (reach.getId() < 1 || trimmedBlanks(reach.getStreamName()) != streamName) continue;
            const std::string reachName = reach.getTrimmedName();
            if (m_kind != kStageDamage) {
                keys.push_back({{}, {}, streamName, reachName, {}});
                continue;
            }
            // One key per category: 2 streams with 3 reaches each and 4 categories give 2 * 3 * 4
            // = 24 keys. A study without categories gives none, and the copy then changes nothing.
            for (const std::string& category : categories) keys.push_back({{}, {}, streamName, reachName, category});
        }
    }
    return keys;
}

// ---- Copying -----------------------------------------------------------------------------------------

int CopyGlobalDialog::Copy()
{
    // An unselected list gives an empty text here, which the check below reports to the user.
    const QString fromPlan = m_fromPlan->currentIndex() >= 0 ? m_fromPlan->currentText() : QString();
    const QString toPlan = m_toPlan->currentIndex() >= 0 ? m_toPlan->currentText() : QString();
    const QString fromYear = m_fromYear && m_fromYear->currentIndex() >= 0 ? m_fromYear->currentText() : QString();
    const QString toYear = m_toYear && m_toYear->currentIndex() >= 0 ? m_toYear->currentText() : QString();
    const QString stream = m_stream->currentIndex() >= 0 ? m_stream->currentText() : QString();
    if (fromPlan.isEmpty() || toPlan.isEmpty() || fromYear.isEmpty() || toYear.isEmpty() || stream.isEmpty()) {
        showMessageBox(this, "Selection Error", messageText("CopyMissingSelection"));
        return 1;
    }
    // Any answer other than 1 ends the command with nothing changed.
    if (askQuestion(this, "Global Assignment Copy",
                    messageText("CopyQuestion", {fromPlan, fromYear, toPlan, toYear, stream})) != 1)
        return 1;
    const QStringList plans = range(m_toPlan);
    const QStringList years = range(m_toYear);
    const std::vector<Key> places = locations(range(m_stream));
    // Takes the key by value, so the place itself keeps its empty plan and year for the targets.
    auto withSource = [&](Key key) {
        key.plan = fromPlan.toStdString();
        key.year = fromYear.toStdString();
        return key;
    };

    // Profiles, frequency and stage-discharge functions: every source must exist before anything
    // changes.
    if (const char* missing = kKindTexts[m_kind].missing) {
        // A pass that only reads: one missing source among many places stops the command before
        // the first target is touched. Levees and stage-damage functions have no such message and
        // go straight to the copying.
        for (const Key& place : places) {
            const Assigned source = readAssigned(withSource(place));
            if (source.status == 0) continue;
            fail(source.status == kStatusNothingAssigned ? messageText(missing) : messageText("CopyFailed"));
            return 1;
        }
    }
    for (const Key& place : places) {
        const Assigned source = readAssigned(withSource(place));
        // A source that cannot be read for another reason than none being assigned stops the copy:
        // it is no reason to take target assignments away.
        if (source.status != 0 && source.status != kStatusNothingAssigned) {
            fail(messageText("CopyFailed"));
            return 1;
        }
        // Each place meets every chosen plan and year: 5 places, 3 plans and 2 years make 30
        // targets.
        for (const QString& plan : plans) {
            for (const QString& year : years) {
                Key target = place;
                target.plan = plan.toStdString();
                target.year = year.toStdString();
                const Assigned present = readAssigned(target);
                // Both name and id must agree for a target to count as up to date. This also
                // covers the source's own place, which is among the targets when all plans and
                // years are chosen, so its assignment is not removed and made again.
                if (source.status == 0 && present.status == 0 && present.name == source.name && present.id == source.id)
                    continue;
                // The old assignment goes even when the source has none, so the target ends up
                // like the source: if the source place has no levee, a levee assigned at the
                // target is taken away and nothing is put in its place.
                if (present.status == 0) unassign(target);
                if (source.status != 0) continue;
                int rc = assign(source.name, target);
                // The target is cleared and the assignment tried once more; a second refusal of
                // any sort counts as a failure below.
                if (rc == kStatusAssignmentInTheWay) {
                    unassign(target);
                    rc = assign(source.name, target);
                }
                if (rc != 0) {
                    // Stops at the first failure. Targets already handled keep their new
                    // assignments, and this one may have lost its old one.
                    fail(messageText("CopyFailed"));
                    return 1;
                }
            }
        }
    }
    // The same value is returned after success, refusal and failure, so it does not tell whether
    // anything was copied. The window stays open for another copy.
    return 1;
}
