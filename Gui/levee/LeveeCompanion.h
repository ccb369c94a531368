#pragma once
// What the levee editor's companion windows share. A companion edits the levee the editor shows,
// in memory; it holds that levee through a link the editor breaks as soon as it replaces or drops
// the levee (a location loaded, the form cancelled, a levee taken over), so a companion left open
// meanwhile writes into nothing: its Save is refused with "Data_Not_Storable". Storing its table
// marks the editor changed; only the editor's Save stores the levee.

#include "WindowBases.h"

#include "Levee.h"

#include <memory>

// The editor's hold on the levee it shows; companions share it.
class LeveeLink {
public:
    explicit LeveeLink(Levee* levee) : m_levee(levee) {}
    Levee* levee() const { return m_levee; }
    // The editor let the levee go.
    void release() { m_levee = nullptr; }

private:
    Levee* m_levee;
};

class LeveeCompanion : public Dialog {
    Q_OBJECT
public:
    // The close box: asks "ChangesLost" when the table was changed (stays open unless OK), then
    // the editor's check boxes follow the levee and the levee is forgotten.
    int HookClose() override;

    // The levee to edit (through the editor's link) and the editor; none forgets both.
    void Prepare(std::shared_ptr<LeveeLink> link, kit::Window* owner);
    // The levee while the editor still holds it, else none.
    Levee* GetLevee() const { return m_link ? m_link->levee() : nullptr; }
    kit::Window* GetOwner() const { return m_owner; }

protected:
    void Forget() { Prepare(nullptr, nullptr); }
    // A copy of the edited levee's name and description: the levee of a plot or report.
    Levee TemporaryLevee() const;
    // Closes the window and forgets the levee; a changed table marks the editor changed.
    void CloseAfterStore();
    // Save: a store that found no levee (0) is told with "Data_Not_Storable" and the window stays;
    // else it closes after the store. The command's answer.
    int SaveAnswer(int stored);
    // The close and cancel commands: "ChangesLost" asked when changed, the window closed, the
    // editor's check boxes refreshed (or not), the levee forgotten.
    int CloseWindow(bool refreshOwner);
    // The editor's check boxes follow the levee again, then the levee is forgotten.
    void RefreshOwnerAndForget();

private:
    std::shared_ptr<LeveeLink> m_link;
    kit::Window* m_owner = nullptr;
};
