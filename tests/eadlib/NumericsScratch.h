#pragma once
// A fresh temporary working folder for tests whose numerics write files:
// the test process changes into it, and leaves and removes it at the end.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NumericsFrame.h"
#include "test_folders.h"

class NumericsScratch {
public:
    NumericsScratch() : previous_(std::filesystem::current_path()) {
        folder_ = testsupport::makeTempFolder("eadlib-test");
        if (folder_.empty()) std::abort();
        std::filesystem::current_path(folder_);
        eadlib::closeAllChannels();
        eadlib::setNumericsFolder({});
        eadlib::setStudyCreationFileNames(false);
    }
    ~NumericsScratch() {
        eadlib::closeAllChannels();
        eadlib::setNumericsFolder({});
        eadlib::setStudyCreationFileNames(false);
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(folder_, ec);
    }
    NumericsScratch(const NumericsScratch&) = delete;
    NumericsScratch& operator=(const NumericsScratch&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Whole content of a file in the scratch folder ("" when missing).
    std::string read(const std::filesystem::path& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The file's lines, without their line ends.
    std::vector<std::string> lines(const std::filesystem::path& name) const {
        std::vector<std::string> result;
        std::istringstream in(read(name));
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    bool exists(const std::filesystem::path& name) const { return std::filesystem::exists(folder_ / name); }

    void write(const std::filesystem::path& name, const std::string& text) const {
        std::ofstream out(folder_ / name, std::ios::binary);
        out << text;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
