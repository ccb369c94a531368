/*
 * Carries a companion window from the moment it is handed a levee to the moment it lets go.
 * Prepare sets the link and the owner together, and the ways of closing here end by clearing both,
 * so a reopened companion must be prepared again first.
 */
#include "LeveeCompanion.h"

#include "LeveeFeaturesDialog.h"

#include "HostWindows.h"
#include "Messages.h"

#include "Notices.h"

void LeveeCompanion::Prepare(std::shared_ptr<LeveeLink> link, kit::Window* owner)
{
    m_link = std::move(link);
    m_owner = owner;
}

Levee LeveeCompanion::TemporaryLevee() const
{
    Levee temporary;
    if (const Levee* levee = GetLevee()) {
        // The editor's levee already holds them: neither is refused.
        static_cast<void>(temporary.setName(levee->getName()));
        static_cast<void>(temporary.setDescription(levee->getDescription()));
    }
    return temporary;
}

void LeveeCompanion::CloseAfterStore()
{
    // Forget clears m_owner, so the owner is copied first; without the copy the editor would not
    // be marked changed.
    const bool changed = IsModified() != 0;
    kit::Window* owner = m_owner;
    CanClose(0);
    Close();
    Forget();
    if (changed && owner) owner->SetModified(1);
}

int LeveeCompanion::SaveAnswer(int stored)
{
    if (!stored) {
        showMessageBox(this, "ZEB Notice", messageText("Data_Not_Storable"));
        return 1;
    }
    CloseAfterStore();
    return 1;
}

int LeveeCompanion::CloseWindow(bool refreshOwner)
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    CanClose(0);
    Close();
    if (refreshOwner) RefreshOwnerAndForget();
    else Forget();
    return 1;
}

int LeveeCompanion::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    RefreshOwnerAndForget();
    return 0;
}

void LeveeCompanion::RefreshOwnerAndForget()
{
    // Refreshed before Forget drops the owner; an owner that is none or no LeveeFeaturesDialog is
    // passed over.
    if (auto* editor = qobject_cast<LeveeFeaturesDialog*>(m_owner)) editor->RefreshChecks();
    Forget();
}
