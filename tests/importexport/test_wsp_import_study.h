#pragma once
// A study for the profile and structure inventory import tests, made by the study creation
// program in a fresh temporary folder that is the working folder while the test runs: the
// "Without" plan, the year 1999 and the stream "Creek", with the test host answering questions.

#include "DamageReach.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "ProgramFolder.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "StreamList.h"
#include "Study.h"
#include "Year.h"
#include "YearList.h"

#include "fixed_columns.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace importtest {

namespace fs = std::filesystem;

using testsupport::Columns;
using testsupport::readAll;
using testsupport::writeFile;

class ImportStudyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::makeTempFolder("zebwsp");
        ASSERT_FALSE(root.empty());
        previousFolder = fs::current_path();
        fs::current_path(root);
        previousHost = setHost(&host);
        setProgramFolder(ZEB_PROGRAM_DIR);
        study = std::make_unique<Study>();
        setStudy(study.get());
        testing::internal::CaptureStdout();
        const int rc = study->createAt((root / "Creek").string(), (root / "Creek.sty").string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0) << "the study could not be created (is mkstudy built?)";
        folder = study->getDirectory();
        Year year(1999);
        ASSERT_EQ(study->mp_yearList->append(year), 0);
        addStream("Creek");
        study->getEconCalcParams()->getEconParm()->setSeparators("\t");
    }

    void TearDown() override
    {
        if (study) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(study->close(), 0);
            testing::internal::GetCapturedStdout();
        }
        setStudy(nullptr);
        study.reset();
        setProgramFolder("");
        setHost(previousHost);
        std::error_code ec;
        fs::current_path(previousFolder, ec);
        fs::remove_all(root, ec);
    }

    void addStream(const std::string& name)
    {
        Stream stream;
        ASSERT_EQ(stream.setName(name), 0);
        ASSERT_EQ(study->mp_streamList->append(stream), 0);
    }

    // A reach of the stream with its three stations (-901 for unset).
    void addReach(const std::string& stream, const std::string& name, double beginning, double index, double ending,
                  int bank = 2)
    {
        DamageReach reach;
        ASSERT_EQ(reach.setName(name), 0);
        ASSERT_EQ(reach.setStreamByName(stream), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kBeginning, beginning), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kIndex, index), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kEnding, ending), 0);
        reach.setBank(bank);
        ASSERT_EQ(study->mp_damageReachList->append(reach), 0);
    }

    // The reach of that name on that stream; false when there is none.
    bool readReach(const std::string& stream, const std::string& name, DamageReach& reach)
    {
        DamageReachList& reaches = *study->mp_damageReachList;
        const int streamId = study->mp_streamList->findIdByName(stream);
        const int id = streamId > 0 ? reaches.findIdByNameInStream(streamId, name) : -1;
        return id > 0 && reaches.readById(id, reach) == 0;
    }

    RecordingHost host;
    HostServices* previousHost = nullptr;
    fs::path root;
    fs::path previousFolder;
    std::string folder;
    std::unique_ptr<Study> study;
};

} // namespace importtest
