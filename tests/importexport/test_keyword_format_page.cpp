// The keyword format page (docs/keyword-format.md) names every keyword and every row code the
// import knows, each as code (in backticks), so the page cannot fall behind the import.

#include "AsciiImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path repositoryFile(const std::string& relative)
{
    return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / relative;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KeywordFormatPage, NamesEveryKeywordAndRowCodeTheImportKnows)
{
    const fs::path page = repositoryFile("docs/keyword-format.md");
    ASSERT_TRUE(fs::exists(page)) << page;
    const std::string text = readAll(page);
    int keywords = 0;
    for (int kind = 0; kind < AsciiImportExport::kRecordKindCount; ++kind) {
        for (int k = 0; k < AsciiImportExport::getKeywordCount(kind); ++k) {
            const std::string& keyword = AsciiImportExport::getKeyword(kind, k);
            EXPECT_NE(text.find("`" + keyword + "`"), std::string::npos) << "keyword " << keyword;
            ++keywords;
        }
        for (std::string_view code : AsciiImport::getRowCodes(kind))
            EXPECT_NE(text.find("`" + std::string(code) + "`"), std::string::npos) << "row code " << code;
    }
    EXPECT_EQ(keywords, AsciiImportExport::kKeywordTotal);

    // Every record kind has a section whose heading names its first keyword.
    std::string headings;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("### ", 0) == 0) headings += line + "\n";
    for (int kind = 0; kind < AsciiImportExport::kRecordKindCount; ++kind) {
        const std::string& first = AsciiImportExport::getKeyword(kind, 0);
        EXPECT_NE(headings.find("`" + first + "`"), std::string::npos) << "section of " << first;
    }
}

} // namespace
