/*
 * Keeps the missed lookups in one process-wide list and puts a miss into words.
 */
#include "Lookups.h"

namespace kit {

namespace {

// A program that misses the same lookup over and over keeps only the first ones.
constexpr std::size_t kMaxKept = 1000;

std::vector<MissedLookup>& misses()
{
    static std::vector<MissedLookup> kept;
    return kept;
}

} // namespace

void recordMissedLookup(LookupKind kind, const QString& tag, const QString& where)
{
    // Once 1000 misses are kept, further ones are dropped until the list is cleared.
    if (misses().size() < kMaxKept) misses().push_back({kind, tag, where});
}

const std::vector<MissedLookup>& missedLookups() { return misses(); }

void clearMissedLookups() { misses().clear(); }

QString describeMissedLookup(const MissedLookup& miss)
{
    // Both strings go into one arg() call, which fills the places in a single pass: a tag
    // containing "%2" stays intact.
    switch (miss.kind) {
    case LookupKind::Item: return QStringLiteral("item \"%1\" of window \"%2\"").arg(miss.tag, miss.where);
    case LookupKind::Command: return QStringLiteral("command \"%1\" of window \"%2\"").arg(miss.tag, miss.where);
    case LookupKind::Message: return QStringLiteral("message \"%1\" of \"%2\"").arg(miss.tag, miss.where);
    }
    return miss.tag;
}

} // namespace kit
