#pragma once
// The commands a program's line names, read back as a user reads them to type them: each begins
// with the program's word and runs to the word "first", to a word that ends the clause (one
// ending in ";", "," or ".") or to a bracket that says what it does; a word in double quotes is
// one argument, quotes taken off. The roads the lines give are then followed as printed, not as
// the test would type them.

#include <string>
#include <vector>

namespace testsupport {

// The words of every command in the text that begins with `program` followed by a blank and the
// study, in the order they stand (the program's word first); the program's word in a sentence
// ("wspget built it") is no command.
inline std::vector<std::vector<std::string>> printedCommands(const std::string& text, const std::string& program,
                                                             const std::string& study)
{
    std::vector<std::vector<std::string>> commands;
    const std::string head = program + " ";
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        // A word of a longer word ("stagedmg" in "nostagedmg") is none.
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n' && text[at - 1] != '(') continue;
        std::vector<std::string> words;
        std::size_t i = at;
        bool ended = false;
        while (!ended && i < text.size() && text[i] != '\n') {
            while (i < text.size() && text[i] == ' ') ++i;
            if (i >= text.size() || text[i] == '\n') break;
            std::string word;
            if (text[i] == '"') {
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos) break;
                word = text.substr(i + 1, close - i - 1);
                i = close + 1;
                if (i < text.size() && (text[i] == ';' || text[i] == ',' || text[i] == '.')) {
                    ended = true;
                    ++i;
                }
            } else if (text[i] == '(') {
                // A bracket after the command says what it does.
                break;
            } else {
                const std::size_t end = text.find_first_of(" \n", i);
                word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
                i = end == std::string::npos ? text.size() : end;
                if (!word.empty() && (word.back() == ';' || word.back() == ',' || word.back() == '.')) {
                    word.pop_back();
                    ended = true;
                }
                if (word == "first") break;
            }
            words.push_back(word);
        }
        if (words.size() > 1 && words[1] == study) commands.push_back(words);
    }
    return commands;
}

// The first such command; empty when the text names none.
inline std::vector<std::string> printedCommand(const std::string& text, const std::string& program,
                                               const std::string& study)
{
    const std::vector<std::vector<std::string>> all = printedCommands(text, program, study);
    return all.empty() ? std::vector<std::string>{} : all.front();
}

}  // namespace testsupport
