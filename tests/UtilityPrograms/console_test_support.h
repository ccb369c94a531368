#pragma once
// Small helpers of the console program tests: argument vectors as main receives them, and a
// fresh working folder for tests that compose or open studies.

#include <gtest/gtest.h>

#include "test_folders.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace console_test {

// An argument vector with the program name first and a null entry last, as main gets it.
class Argv {
public:
    Argv(std::initializer_list<std::string> args) : m_args(args)
    {
        for (const std::string& a : m_args) m_pointers.push_back(a.c_str());
        m_pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(m_args.size()); }
    const char* const* argv() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<const char*> m_pointers;
};

// Runs the test in a fresh temporary folder made the working folder, removed afterwards.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::makeTempFolder("zeb_console");
        ASSERT_FALSE(m_dir.empty());
        m_dir = std::filesystem::canonical(m_dir);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
};

} // namespace console_test
