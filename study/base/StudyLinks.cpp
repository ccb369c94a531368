/*
 * Keeps one process-wide pointer to the installed links and falls back to a do-nothing set when it
 * is null.
 */
#include "StudyLinks.h"

namespace {

StudyLinks g_noStudy;
StudyLinks* g_links = nullptr;

}  // namespace

StudyLinks& studyLinks() { return g_links ? *g_links : g_noStudy; }

StudyLinks* setStudyLinks(StudyLinks* links)
{
    StudyLinks* old = g_links;
    g_links = links;
    return old;
}

int StudyLinks::setWithoutPlanId(int /*planId*/)
{
    return 0;
}
