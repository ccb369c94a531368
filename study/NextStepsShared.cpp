// The pieces every family of next-step lines shares: quoting, command lines, keys by their names,
// the reaches of the study, and the routes to a function of the user's own.

#include "NextSteps.h"
#include "NextStepsShared.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "LookupKey.h"
#include "TextUtil.h"

#include <utility>

namespace next_steps_detail {

// Builds the text fragments that the step lines are put together from: quoted names, econload
// commands, lists of keys, and the advice on keeping a function that a run would replace. Both the
// import and the export command go through commandLine, so a study name with blanks is quoted the
// same way in each. The audience picks between console commands and window menus. everyReach
// stands apart: it reads the study's reaches and changes the list's stream filter for a moment,
// while the rest format what they are given.
std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::vector<DamageReach> everyReach(DamageReachList& reaches, int order)
{
    const int keptFilter = reaches.getStreamFilter();
    // -1 lifts the stream filter, so the list taken next spans the streams; left at the caller's
    // filter it would miss reaches.
    static_cast<void>(reaches.setStreamFilter(-1));
    const std::vector<ZbObjectDataIndexed> list = reaches.getRecordList(order);
    // Restored as soon as the list is taken; the reads below go by id.
    static_cast<void>(reaches.setStreamFilter(keptFilter));
    std::vector<DamageReach> all;
    for (const ZbObjectDataIndexed& entry : list) {
        DamageReach reach;
        // A reach that cannot be read is skipped without a word, so the result may be shorter than
        // the list.
        if (reaches.readById(entry.getId(), reach) == 0) all.push_back(std::move(reach));
    }
    return all;
}

// Expects a count of at least 1 and the name that goes with it. The text ends without a full stop,
// as the caller may carry the sentence on.
std::string amongThem(StepAudience audience, std::string_view study, std::size_t count, const std::string& first,
                      const std::string& what, bool windowExport)
{
    const bool console = audience == StepAudience::Console;
    const std::string exportCommand = commandLine({"econload", std::string(study), "0", "FILE"});
    const std::string records = " only that function's records cut from the export (its key record line, its header "
                                "line and its row lines), for an import of the whole file makes every function in it "
                                "your own";
    std::string keep;
    // The console is settled first, so windowExport matters to the window's wording alone.
    if (console)
        keep = "export the study with " + exportCommand + " beforehand, and afterwards import again with " +
               importCommand(study) + records;
    else if (windowExport)
        keep = "export the study with File > Export Study Data beforehand, and afterwards import again with File > "
               "Import Study Data" + records;
    else
        keep = "quit the window program (File > Quit) beforehand, run " + exportCommand +
               " (the window program's File > Export Study Data writes no stage-damage functions), start the window "
               "program again and open the study, compute, then import with File > Import Study Data" + records;
    return ", among them " + (count == 1 ? std::string("one") : std::to_string(count)) + " that " +
           (count == 1 ? "was " : "were ") + what + " (" + inQuotes(first) + (count == 1 ? "" : " first") +
           "): to keep one, " + keep;
}

std::string functionEditor(bool frequency)
{
    return frequency ? "Hydrology > Exceedance Probability Functions" : "Hydrology > Stage-Discharge Functions";
}

std::string ownFunctionRoute(StepAudience audience, std::string_view study, bool frequency, const std::string& record)
{
    const std::string editor = functionEditor(frequency);
    if (audience == StepAudience::Window) return editor;
    return record + " through " + importCommand(study) + ", or " + editor +
           " in the window program";
}

}  // namespace next_steps_detail

std::string commandLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        // An empty first word has already become a pair of quotes, so the separator still follows
        // it.
        if (!line.empty()) line += ' ';
        // An empty word is quoted to keep its place; without that the later arguments would move
        // up by one. With the words econload, My Study, 1, FILE the line reads: econload "My
        // Study" 1 FILE.
        const bool quote = word.empty() || word.find_first_of(" \t\"'") != std::string::npos;
        line += quote ? "\"" + word + "\"" : word;
    }
    return line;
}

std::string importCommand(std::string_view study) { return commandLine({"econload", std::string(study), "1", "FILE"}); }

std::string keysText(const std::vector<LookupKey>& keys)
{
    std::string text;
    // Commas part the names within a key, so semicolons part the keys. The names are taken as the
    // key holds them, so they must be filled beforehand.
    for (const LookupKey& key : keys)
        text += (text.empty() ? "" : "; ") + std::string("plan ") + trimmedTrailingBlanks(key.getPlanName()) +
                ", year " + trimmedTrailingBlanks(key.getYearName()) + ", reach " +
                trimmedTrailingBlanks(key.getReachName());
    return text;
}

std::string categoryKeyText(const LookupKey& key)
{
    return "plan " + trimmedTrailingBlanks(key.getPlanName()) + ", year " + trimmedTrailingBlanks(key.getYearName()) +
           ", reach " + trimmedTrailingBlanks(key.getReachName()) + ", category " +
           trimmedTrailingBlanks(key.getCategoryName());
}

std::string categoryKeysText(const std::vector<LookupKey>& keys)
{
    std::string text;
    for (const LookupKey& key : keys) text += (text.empty() ? "" : "; ") + categoryKeyText(key);
    return text;
}
