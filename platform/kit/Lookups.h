#pragma once
// Lookups by tag that found nothing. The program goes on after such a miss (an item it did not
// find is left alone, a command nobody answers does nothing, a message it did not find shows its
// tag), so a wrong or missing tag would pass unseen: every miss is recorded here, and the window
// tests fail a test during which one happened.
//
// A lookup that may miss by design (a window base probing for an item only some of its windows
// have) asks with the "has" forms, which record nothing.

#include <QString>

#include <vector>

namespace kit {

enum class LookupKind { Item, Command, Message };

struct MissedLookup {
    LookupKind kind;
    QString tag;    // what was looked up
    QString where;  // the window tag (or the dictionary) it was looked up in
};

void recordMissedLookup(LookupKind kind, const QString& tag, const QString& where);
// The misses since the last clear, oldest first.
const std::vector<MissedLookup>& missedLookups();
void clearMissedLookups();
// "item \"Tag\" of window \"Where\"", "command ...", "message ...".
QString describeMissedLookup(const MissedLookup& miss);

} // namespace kit
