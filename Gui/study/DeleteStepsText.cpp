/*
 * Turns the record of a delete that stopped short into one sentence for the user. The parts go
 * from DeletePart values to words, then into two lists, removed and kept, and which of the lists
 * is empty picks the message.
 */
#include "DeleteStepsText.h"

#include "Messages.h"

#include "DeleteSteps.h"

#include <QStringList>

namespace {

QString partWords(DeletePart part)
{
    switch (part) {
    case DeletePart::EadResults: return messageText("DeletedEadResults");
    case DeletePart::EquivalentResults: return messageText("DeletedEquivalentResults");
    case DeletePart::StageDamageFunctions: return messageText("DeletedStageDamageFunctions");
    case DeletePart::ProfileSets: return messageText("DeletedProfileSets");
    case DeletePart::FrequencyFunctions: return messageText("DeletedFrequencyFunctions");
    case DeletePart::StageDischargeFunctions: return messageText("DeletedStageDischargeFunctions");
    case DeletePart::Levees: return messageText("DeletedLevees");
    case DeletePart::StructureModules: return messageText("DeletedStructureModules");
    case DeletePart::DamageReaches: return messageText("DeletedDamageReaches");
    case DeletePart::Structures: return messageText("DeletedStructures");
    }
    return {};
}

// "a", "a and b", "a, b and c".
QString inSentence(const QStringList& items)
{
    // One item comes back as it is and none gives an empty string. Three items join the first two
    // with ", " and put " and " before the last.
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(", ") + " and " + items.back();
}

QStringList wordsOf(const std::vector<DeletePart>& parts)
{
    QStringList words;
    for (DeletePart part : parts) words << partWords(part);
    return words;
}

}  // namespace

QString deleteStepsText(const DeleteSteps& steps, const QString& record)
{
    if (steps.parts().empty()) return messageText("DeleteRemovesNothing", {record});
    QStringList removed = wordsOf(steps.wholeParts());
    QStringList kept = wordsOf(steps.keptParts());
    // A part removed halfway stands in both lists: last among the removed, first among the kept.
    // With one whole part, Levees in part and Structures kept, each list has two entries.
    if (const std::optional<DeletePart> inPart = steps.partRemovedInPart()) {
        removed << messageText("DeletedSomeOf", {partWords(*inPart)});
        kept.prepend(messageText("DeletedRestOf", {partWords(*inPart)}));
    }
    // Tested after the partial part is added, so an empty list here means that not even a piece of
    // a part went.
    if (removed.isEmpty()) return messageText("DeleteRemovedNothingYet", {record, inSentence(kept)});
    if (kept.isEmpty()) return messageText("DeleteRemovedAll", {inSentence(removed), record});
    return messageText("DeleteRemovedSome", {inSentence(removed), record, inSentence(kept)});
}
