#include "LeveeCompanion.h"

#include "LeveeFeaturesDialog.h"

void LeveeCompanion::Prepare(std::shared_ptr<LeveeLink> link, kit::Window* owner)
{
    m_link = std::move(link);
    m_owner = owner;
}

Levee LeveeCompanion::TemporaryLevee() const
{
    Levee temporary;
    if (const Levee* levee = GetLevee()) {
        temporary.setName(levee->getName());
        temporary.setDescription(levee->getDescription());
    }
    return temporary;
}

void LeveeCompanion::CloseAfterStore()
{
    const bool changed = IsModified() != 0;
    kit::Window* owner = m_owner;
    CanClose(0);
    Close();
    Forget();
    if (changed && owner) owner->SetModified(1);
}

void LeveeCompanion::RefreshOwnerAndForget()
{
    if (auto* editor = qobject_cast<LeveeFeaturesDialog*>(m_owner)) editor->RefreshChecks();
    Forget();
}
