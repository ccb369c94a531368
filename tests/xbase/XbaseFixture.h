// A fresh folder and an engine context per test.
#pragma once

#include "xbase.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Gives a test its own temporary folder and an engine context, with helpers that move whole files
// between disk and byte vectors. A test builds a table through code_, closes it, changes the bytes
// and opens it again. TearDown ends the engine before it removes the folder, so the files are let
// go first.
class XbaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::makeTempFolder("xbase_test");
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(code4initLow(&code_, nullptr, 6200), 0);
    }
    void TearDown() override {
        EXPECT_EQ(code4initUndo(&code_), 0);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<unsigned char> readFile(const std::string& name) const {
        // A file that cannot be opened gives an empty vector, not a failure.
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::filesystem::path dir_;
    CODE4 code_;
};

// Trailing blanks cut.
inline std::string trimmed(const char* s) {
    // Null counts as an empty text.
    std::string t = s ? s : "";
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

