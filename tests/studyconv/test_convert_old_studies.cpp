// Studies of the older database versions, written here in their old layouts, brought forward by
// the study-creation program run as a process: every object arrives with its values and its
// assignments under new ids, the old study waits in the backup folder, the conversion trace tells
// what happened, and the expected-annual-damage program then computes on the converted study.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "EconPyParameters.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "ErrorDistribution.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "OldTable.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "YearList.h"
#include "old_study_fixtures.h"
#include "study_folder_support.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace oldstudy;
using studytest::readAll;

namespace {

const std::string kMkstudy = std::string(ZEB_PROGRAM_DIR) + "/mkstudy";
const std::string kEadrun = std::string(ZEB_PROGRAM_DIR) + "/eadrun";
const std::string kName = "Muddy";

std::size_t countOf(const std::string& text, const std::string& wanted)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size())) ++n;
    return n;
}

// A study of an older version written and converted by the program in a fresh folder.
struct ConvertedPlace {
    testsupport::TempFolder folder{"oldstudy"};
    fs::path root = folder.path();
    fs::path studyFolder = root / kName;
    fs::path sty = root / (kName + ".sty");
    fs::path backup = root / (kName + "_oldDb_Copy_000");
    std::map<std::string, std::string> oldBytes;  // every old file as written, by name
    studytest::RunResult conversion;

    // Writes the study with the writer in the place's working folder (a Study lives meanwhile
    // for the engine; the programs of the build can be started; what the writer prints is not
    // shown) and keeps the bytes of every file of the old study folder. A writer that fails
    // fails the test.
    void write(void (*writer)(const fs::path&, const fs::path&))
    {
        const fs::path previous = fs::current_path();
        fs::current_path(root);
        setProgramFolder(ZEB_PROGRAM_DIR);
        std::string failure;
        {
            RecordingHost host;
            ScopedHost scoped{host};
            Study engine;
            testing::internal::CaptureStdout();
            try {
                writer(studyFolder, sty);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            testing::internal::GetCapturedStdout();
        }
        setProgramFolder("");
        fs::current_path(previous);
        ASSERT_EQ(failure, "") << "writing the old study failed";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(studyFolder, ec))
            if (entry.is_regular_file()) oldBytes[entry.path().filename().string()] = readAll(entry.path());
    }
    void convert() { conversion = studytest::runIn(root, {kMkstudy, kName}, root / "mkstudy.txt"); }
    studytest::RunResult eadrun(const std::string& plan, const std::string& year)
    {
        return studytest::runIn(root, {kEadrun, kName, plan, year, "0"}, root / "eadrun.txt");
    }
};

// The converted study opened in this process with the model, in its own working folder.
class OpenedStudy {
public:
    explicit OpenedStudy(const ConvertedPlace& place) : m_previous(fs::current_path())
    {
        fs::current_path(place.root);
        setProgramFolder(ZEB_PROGRAM_DIR);
        setStudy(&study);
        openCode = study.openAt(place.studyFolder.string(), place.sty.string());
    }
    ~OpenedStudy()
    {
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
        setProgramFolder("");
        fs::current_path(m_previous);
    }
    int planId(const std::string& name) { return study.mp_planList->findIdByName(name); }
    int categoryId(const std::string& name) { return study.mp_damageCategoryList->findIdByName(name); }
    int reachId(const std::string& name) { return study.mp_damageReachList->findIdByName(name); }

    RecordingHost host;
    ScopedHost scoped{host};
    Study study;
    int openCode = -1;

private:
    fs::path m_previous;
};

// The expected annual damage of both categories at a reach, integrated independently.
double referenceReachEad(int reach) { return (referenceEad(0) + referenceEad(1)) * reachFactor(reach); }

// The graphical curve "Levee flows" of the "Levee Plan" in 2000 at "Lower" as both old studies
// hold it: its last row (the normal deviation where the study stores one).
void expectLeveeFlows(Study& s, std::optional<double> lastNormal)
{
    FrequencyFunction graph;
    ASSERT_EQ(s.mp_theFreqFuncAssignedManager->readAssignedByNames(graph, kLeveePlan, "2000", kStream, "Lower", ""), 0);
    EXPECT_EQ(graph.getTrimmedName(), "Levee flows");
    int rows = 0;
    const double *p = nullptr, *v = nullptr, *normal = nullptr, *logNormal = nullptr, *highs = nullptr, *lows = nullptr;
    graph.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
    ASSERT_EQ(rows, 3);
    EXPECT_DOUBLE_EQ(p[2], 0.01);
    EXPECT_DOUBLE_EQ(v[2], 8000);
    if (lastNormal) {
        EXPECT_DOUBLE_EQ(normal[2], *lastNormal);
    }
    EXPECT_DOUBLE_EQ(logNormal[2], 0.2);
    EXPECT_DOUBLE_EQ(highs[2], 9000);
    EXPECT_DOUBLE_EQ(lows[2], 7000);
}

// A study of an older version written by `kWriter` and converted once for all the tests of a
// suite; each test opens the converted study.
template <void (*kWriter)(const fs::path&, const fs::path&)>
class ConvertedStudy : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_place = std::make_unique<ConvertedPlace>();
        s_place->write(kWriter);
        s_place->convert();
    }
    static void TearDownTestSuite() { s_place.reset(); }
    void SetUp() override
    {
        ASSERT_FALSE(s_place->oldBytes.empty());
        ASSERT_EQ(s_place->conversion.status, 0) << s_place->conversion.output;
        opened = std::make_unique<OpenedStudy>(*s_place);
        ASSERT_EQ(opened->openCode, 0);
    }
    void TearDown() override { opened.reset(); }
    std::string trace() const { return readAll(s_place->studyFolder / "Zeb_TraceConversion.txt"); }
    Study& study() { return opened->study; }

    static inline std::unique_ptr<ConvertedPlace> s_place;
    std::unique_ptr<OpenedStudy> opened;
};

// eadrun computes the "Without" plan in 2000 on the place: its stored result at each reach is
// valid and holds the total expected annual damage of the independent integration within 0.5 %;
// `more` checks each result further (given the reach's index). The study is closed again before
// the caller's next program opens it.
void expectWithoutPlanComputed(ConvertedPlace& place,
                               const std::function<void(const EADResult&, int)>& more = {})
{
    const studytest::RunResult run = place.eadrun(kWithout, "2000");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\nCalculation successful\n"), std::string::npos) << run.output;

    OpenedStudy opened(place);
    ASSERT_EQ(opened.openCode, 0);
    for (int r = 0; r < 2; ++r) {
        const std::string& reach = kReaches[static_cast<std::size_t>(r)];
        EADResult result;
        ASSERT_EQ(opened.study.mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2000", kStream,
                                                                                 reach, ""),
                  0)
            << reach;
        EXPECT_EQ(result.validate(), 0);
        ASSERT_GE(result.categoryValues().size(), 3u);
        const double expected = referenceReachEad(r);
        EXPECT_NEAR(result.categoryValues()[2], expected, 0.005 * expected) << reach;
        if (more) more(result, r);
    }
}

// ---- Version 1.602 ----------------------------------------------------------------------------

using Converted1602 = ConvertedStudy<writeStudy1602>;

TEST_F(Converted1602, TheOldStudyWaitsInTheBackupAndTheTraceTellsWhatHappened)
{
    const ConvertedPlace& place = *s_place;
    EXPECT_NE(place.conversion.output.find("ZEB Study Conversion complete..."), std::string::npos)
        << place.conversion.output;
    EXPECT_EQ(readAll(place.sty), "1.701");
    EXPECT_EQ(readAll(place.studyFolder / (kName + ".styBackup")), "1.701");

    // The backup holds the old study as it was written: same files, same bytes (nothing packed,
    // deleted records kept); the old names are gone from the study folder.
    EXPECT_EQ(readAll(place.backup / (kName + ".sty")), "1.602");
    for (const std::string& name : oldFiles1602()) EXPECT_TRUE(place.oldBytes.count(name)) << name;
    for (const auto& [name, bytes] : place.oldBytes) {
        EXPECT_EQ(readAll(place.backup / kName / name), bytes) << name;
    }
    for (const char* gone : {"Damreach.dbf", "Damcat.dbf", "DmgFun.dbf", "Module.dbf", "Freqdata.dbf", "Aggdfdat.dbf",
                             "Equivclc.dbf", "Equivcat.dbf", "FreqLook.dbf", "ModLook.dbf", "year.txt"})
        EXPECT_FALSE(fs::exists(place.studyFolder / gone)) << gone;

    const std::string text = trace();
    EXPECT_EQ(text.rfind(std::string(132, '=') + "\nBegin converting older databases to version 1.701 database.\n", 0),
              0u);
    EXPECT_EQ(countOf(text, "Process Parameter Type: "), 17u);
    EXPECT_NE(text.find("\"Residential\" merged into the record of id"), std::string::npos) << text;
    EXPECT_NE(text.find("Structure \"HOUSE A\" (old id 103) left out"), std::string::npos);
    EXPECT_EQ(text.find("Gone house"), std::string::npos);
    // The two old frequency-function assignments whose plan or reach was not converted (the
    // deleted one is passed over in silence), and nothing else is left out.
    EXPECT_NE(text.find("FreqLook.dbf left out: its plan has no new id."), std::string::npos);
    EXPECT_NE(text.find("FreqLook.dbf left out: its reach has no new id."), std::string::npos);
    EXPECT_EQ(countOf(text, "left out"), 3u);
    // The lookup pass: one block per old lookup file.
    EXPECT_EQ(countOf(text, "Entering openFilesLookup"), 8u);
    EXPECT_NE(text.find("Finished converting the equivalent Annual Damage files."), std::string::npos);
    EXPECT_GE(text.size(), 40u);
    EXPECT_EQ(text.substr(text.size() - 40), "\nLeaving UpdateStudyTo_1_7_00::updateDb\n");
}

TEST_F(Converted1602, TheStatusLinesComeInTheOrderOfTheConversion)
{
    const std::string& out = s_place->conversion.output;
    // Every percent the conversion shows, in order, from its start to the end of the opening.
    std::vector<std::string> percents;
    for (std::size_t at = out.find("Percent complete "); at != std::string::npos;
         at = out.find("Percent complete ", at + 1))
        percents.push_back(out.substr(at + 17, out.find('\n', at) - at - 17));
    const std::vector<std::string> expected = {"0", "0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1",  "1",
                                               "2", "2", "4", "6", "13", "19", "20", "86", "98", "98", "98", "99.5",
                                               "100"};
    EXPECT_EQ(percents, expected) << out;
    // The kinds of the data-file pass in their order, on standard output and in the trace.
    const std::vector<std::string> kinds = {"YEAR       ", "WSPPROB    ", "PLAN       ", "STREAM     ", "REACH      ",
                                            "CATEGORY   ", "OCCTYPE    ", "STRUCTGROUP", "STRUCTURES ", "WSP        ",
                                            "PROBFUNC   ", "RATINGCURVE", "LEVEE      ", "AGDAMAGE   ", "EAD        ",
                                            "STUDY      ", "ECONPARM   "};
    const std::string text = trace();
    std::vector<std::string> shown, traced;
    for (std::size_t at = out.find("\nProcess File: "); at != std::string::npos && shown.size() < kinds.size();
         at = out.find("\nProcess File: ", at + 1))
        shown.push_back(out.substr(at + 15, out.find('\n', at + 1) - at - 15));
    for (std::size_t at = text.find("Process Parameter Type: "); at != std::string::npos;
         at = text.find("Process Parameter Type: ", at + 1))
        traced.push_back(text.substr(at + 24, text.find('\n', at) - at - 24));
    EXPECT_EQ(shown, kinds);
    EXPECT_EQ(traced, kinds);
    // The date line twice, written directly and as a status line, each with its own line end.
    EXPECT_EQ(countOf(out, "\nDate: "), 2u) << out;
    const std::size_t date = out.find("\nDate: ");
    ASSERT_NE(date, std::string::npos);
    const std::string dateLine = out.substr(date, out.find('\n', date + 1) - date);
    EXPECT_NE(out.find(dateLine + "\n" + dateLine + "\n\n"), std::string::npos) << out;
    // The start, the conversion's own lines, the completion with 100, then the study is closed
    // and opened again.
    std::size_t last = 0;
    const std::vector<std::string> inOrder = {
        "ZEB Study Conversion start...\n", "Begin converting older databases to version 1.701 database.\n",
        "Move existing files into backup subdirectory\n", "Create a new study\n", "Begin converting the database\n",
        "\nUpdate the data files\n", "\nUpdate the look files\n", "\nProcess the Lookup Records\n",
        "\nUpdate the equivalent annual damage files\n", "\nFinished converting the Database.\n",
        "\nZEB Study Conversion complete...\nPercent complete 100\n\nClosing Study " + kName + "\n",
        "Prepare to close the study.\n", "\nClosing Study " + kName + "\n"};
    for (const std::string& line : inOrder) {
        const std::size_t at = out.find(line, last);
        EXPECT_NE(at, std::string::npos) << line << "\n" << out;
        if (at != std::string::npos) last = at + 1;
    }
}

TEST_F(Converted1602, ListsArriveUnderNewIdsWithRecordsOfOneNameMerged)
{
    Study& s = study();
    EXPECT_EQ(s.mp_planList->getRecordCount(), 2);
    EXPECT_GT(opened->planId(kWithout), 0);
    EXPECT_GT(opened->planId(kLeveePlan), 0);
    EXPECT_LT(opened->planId("Dropped plan"), 1);
    EXPECT_EQ(s.mp_studyParameters->getWithoutPlanId(), opened->planId(kWithout));

    EXPECT_EQ(s.mp_yearList->getRecordCount(), 2);
    for (int year : kYears) EXPECT_GT(s.mp_yearList->findIdByName(std::to_string(year)), 0) << year;

    EXPECT_EQ(s.mp_streamList->getRecordCount(), 2);
    const int stream = s.mp_streamList->findIdByName(kStream);
    ASSERT_GT(stream, 0);
    EXPECT_GT(s.mp_streamList->findIdByName(kOtherStream), 0);

    EXPECT_EQ(s.mp_damageReachList->getRecordCount(), 2);
    const double stations[2][3] = {{0, 500, 1000}, {1000, 1500, 2000}};
    for (int r = 0; r < 2; ++r) {
        DamageReach reach;
        ASSERT_EQ(s.mp_damageReachList->readByName(kReaches[static_cast<std::size_t>(r)], reach), 0);
        EXPECT_EQ(reach.getStreamId(), stream);
        EXPECT_EQ(reach.getBank(), 2);
        EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kBeginning), stations[r][0]);
        EXPECT_DOUBLE_EQ(reach.getStation(1), stations[r][1]);
        EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kEnding), stations[r][2]);
    }

    // Two old "Residential" records became one, written from the later one.
    EXPECT_EQ(s.mp_damageCategoryList->getRecordCount(), 2);
    DamageCategory residential, commercial;
    ASSERT_EQ(s.mp_damageCategoryList->readByName("Residential", residential), 0);
    ASSERT_EQ(s.mp_damageCategoryList->readByName("Commercial", commercial), 0);
    EXPECT_DOUBLE_EQ(residential.getPriceFactor(), 1.5);
    EXPECT_DOUBLE_EQ(commercial.getPriceFactor(), 1.25);
}

TEST_F(Converted1602, OccupancyTypesModulesAndStructuresTakeTheirNewReferences)
{
    Study& s = study();
    const int residential = opened->categoryId("Residential"), commercial = opened->categoryId("Commercial");

    DamageFunction oneStory;
    ASSERT_EQ(s.mp_damageFunctionList->readByName("One story", oneStory), 0);
    EXPECT_EQ(oneStory.getCategoryId(), residential);
    EXPECT_DOUBLE_EQ(oneStory.getContentRatio(), 0.5);
    EXPECT_DOUBLE_EQ(oneStory.getOtherRatio(), 0.1);
    const UncertainPairedData* structure = oneStory.getComponentTable(0);
    ASSERT_NE(structure, nullptr);
    ASSERT_EQ(structure->getNumRows(), 3);
    EXPECT_EQ(structure->getErrorType(), 1);
    EXPECT_DOUBLE_EQ(structure->getXValues()[2], 4);
    EXPECT_DOUBLE_EQ(structure->getYValues()[2], 40);
    EXPECT_DOUBLE_EQ(structure->getNormalStdDevs()[2], 4);
    const UncertainPairedData* content = oneStory.getComponentTable(1);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->getNumRows(), 2);
    EXPECT_EQ(content->getErrorType(), 3);
    EXPECT_DOUBLE_EQ(content->getYValues()[1], 30);
    EXPECT_DOUBLE_EQ(content->getTriangularLows()[1], 25);
    EXPECT_DOUBLE_EQ(content->getTriangularHighs()[1], 35);
    ErrorDistribution firstFloor, structureValue;
    ASSERT_EQ(oneStory.getErrorDistribution(0, firstFloor), 0);
    EXPECT_EQ(firstFloor.getType(), 1);
    EXPECT_DOUBLE_EQ(firstFloor.getStdDev(), 0.5);
    ASSERT_EQ(oneStory.getErrorDistribution(1, structureValue), 0);
    EXPECT_EQ(structureValue.getType(), 3);
    EXPECT_DOUBLE_EQ(structureValue.getTriangularLow(), 90);
    EXPECT_DOUBLE_EQ(structureValue.getTriangularHigh(), 110);

    DamageFunction shop;
    ASSERT_EQ(s.mp_damageFunctionList->readByName("Shop", shop), 0);
    EXPECT_EQ(shop.getCategoryId(), commercial);
    ASSERT_NE(shop.getComponentTable(0), nullptr);
    ASSERT_EQ(shop.getComponentTable(0)->getNumRows(), 2);
    EXPECT_DOUBLE_EQ(shop.getComponentTable(0)->getYValues()[1], 50);

    StructureModuleData& modules = *s.mp_structureModuleAssignedManager->getModuleData();
    StructureModule base, newHomes;
    ASSERT_EQ(modules.readByName("Base", base), 0);
    ASSERT_EQ(modules.readByName("New homes", newHomes), 0);
    EXPECT_EQ(base.getSortClass(), 0);
    EXPECT_EQ(s.mp_structureModuleAssignedManager->getBaseModuleId(), base.getId());

    // "House A" and "Shop B"; the second "House A" is left out, the deleted one passed over.
    StructureList& structures = *s.mp_structureList;
    EXPECT_EQ(structures.getRecordCount(), 2);
    int recordNo = -1;
    ASSERT_EQ(structures.findRecordByName("House A", recordNo), 0);
    Structure house;
    ASSERT_EQ(structures.readStructureAt(recordNo, house), 0);
    EXPECT_EQ(house.getYearInPlace(), 1985);
    EXPECT_EQ(house.getCategoryId(), residential);
    EXPECT_EQ(house.getStreamId(), s.mp_streamList->findIdByName(kStream));
    EXPECT_EQ(house.getBank(), 2);
    EXPECT_DOUBLE_EQ(house.getStation(), 400);
    EXPECT_EQ(house.getModuleId(), base.getId());
    EXPECT_EQ(house.getOccupancyTypeId(), oneStory.getId());
    EXPECT_EQ(house.getUserReachId(), opened->reachId("Lower"));
    EXPECT_EQ(house.getCalculatedReachId(), opened->reachId("Lower"));
    double firstFloorStage = 0;
    ASSERT_EQ(house.getElevation(Structure::kFirstFloor, firstFloorStage), 0);
    EXPECT_DOUBLE_EQ(firstFloorStage, 10.5);
    EXPECT_DOUBLE_EQ(house.getValueQuiet(Structure::kStructureValue), 150000);
    EXPECT_DOUBLE_EQ(house.getValueQuiet(Structure::kContentValue), 75000);
    EXPECT_DOUBLE_EQ(house.getValueQuiet(Structure::kCarValue), -901);
    EXPECT_EQ(house.getStreet(), "1 River Road");
    EXPECT_EQ(house.getCity(), "Mudville");
    EXPECT_EQ(house.getState(), "TE");
    EXPECT_EQ(house.getZipCode(), "77001");
    EXPECT_EQ(house.getMetaData(), "by the river");

    ASSERT_EQ(structures.findRecordByName("Shop B", recordNo), 0);
    Structure store;
    ASSERT_EQ(structures.readStructureAt(recordNo, store), 0);
    EXPECT_EQ(store.getCategoryId(), commercial);
    EXPECT_EQ(store.getModuleId(), newHomes.getId());
    EXPECT_EQ(store.getOccupancyTypeId(), shop.getId());
    EXPECT_EQ(store.getUserReachId(), opened->reachId("Upper"));
    EXPECT_EQ(store.getBank(), 1);
}

TEST_F(Converted1602, FunctionsAndLeveesArriveAssignedToTheirPlansYearsAndReaches)
{
    Study& s = study();
    FreqFuncAssignManager& frequencies = *s.mp_theFreqFuncAssignedManager;
    for (int r = 0; r < 2; ++r) {
        const std::string& reach = kReaches[static_cast<std::size_t>(r)];
        SCOPED_TRACE(reach);
        FrequencyFunction f;
        ASSERT_EQ(frequencies.readAssignedByNames(f, kWithout, "2000", kStream, reach, ""), 0);
        EXPECT_EQ(f.getTrimmedName(), reach + " flows");
        EXPECT_EQ(f.getFunctionType(), FrequencyFunction::kAnalytical);
        EXPECT_EQ(f.getDataType(), FrequencyFunction::kDischarge);
        double mean = 0, sd = 0, skew = 0;
        ASSERT_EQ(f.getStatistics(mean, sd, skew), 0);
        EXPECT_DOUBLE_EQ(mean, kLogMean);
        EXPECT_DOUBLE_EQ(sd, kLogSd);
        EXPECT_DOUBLE_EQ(skew, 0);
        EXPECT_EQ(f.getEquivalentRecordLength(), kRecordLength);
        EXPECT_EQ(f.getStatisticsSource(), 1);

        RatingCurve c;
        ASSERT_EQ(s.mp_theRatingCurveAssignedManager->readAssignedByNames(c, kWithout, "2000", kStream, reach, ""), 0);
        EXPECT_EQ(c.getTrimmedName(), reach + " rating");
        ASSERT_EQ(c.getRowCount(), 8);
        EXPECT_DOUBLE_EQ(c.getStageColumn()[7], 30);
        EXPECT_DOUBLE_EQ(c.getFlowColumn()[7], 200000);

        for (int k = 0; k < 2; ++k) {
            const std::string& category = kCategories[static_cast<std::size_t>(k)];
            AggregateDamageFunction d;
            ASSERT_EQ(s.mp_theAggDamageAssignedManager->readAssignedByNames(d, kWithout, "2000", kStream, reach,
                                                                             category),
                      0)
                << category;
            std::string expectedName = reach + " " + category;
            expectedName[reach.size() + 1] = static_cast<char>(std::tolower(expectedName[reach.size() + 1]));
            EXPECT_EQ(d.getTrimmedName(), expectedName);
            EXPECT_EQ(d.getValidity(), 1);
            const UncertainPairedData* total = d.getComponentTable(DamageFunctionBase::kTotal);
            ASSERT_NE(total, nullptr);
            const std::vector<double>& values = kDamageValue[static_cast<std::size_t>(k)];
            ASSERT_EQ(total->getNumRows(), static_cast<int>(values.size()));
            EXPECT_DOUBLE_EQ(total->getYValues()[values.size() - 1], values.back() * reachFactor(r));
            ASSERT_NE(d.getComponentTable(DamageFunctionBase::kCar), nullptr);
            EXPECT_EQ(d.getComponentTable(DamageFunctionBase::kCar)->getNumRows(), 0);
        }
    }

    // The "Levee Plan" at "Lower": a graphical curve of raw arrays, a curve with normal errors,
    // the levee.
    ASSERT_NO_FATAL_FAILURE(expectLeveeFlows(s, std::nullopt));
    RatingCurve errors;
    ASSERT_EQ(s.mp_theRatingCurveAssignedManager->readAssignedByNames(errors, kLeveePlan, "2000", kStream, "Lower", ""),
              0);
    EXPECT_EQ(errors.getTrimmedName(), "Levee rating");
    EXPECT_EQ(errors.getErrorType(), 1);
    EXPECT_DOUBLE_EQ(errors.getNormalColumn()[1], 0.2);

    Levee levee;
    ASSERT_EQ(s.mp_theLeveeAssignedManager->readAssignedByNames(levee, kLeveePlan, "2000", kStream, "Lower", ""), 0);
    EXPECT_EQ(levee.getTrimmedName(), "Ring levee");
    EXPECT_DOUBLE_EQ(levee.getTopOfLevee(), 12.5);
    ASSERT_EQ(levee.getGeotechRowCount(), 2);
    double elevation = 0, probability = 0;
    ASSERT_EQ(levee.getGeotechRow(1, elevation, probability), 0);
    EXPECT_DOUBLE_EQ(elevation, 12.5);
    EXPECT_DOUBLE_EQ(probability, 1);
    ASSERT_EQ(levee.getInteriorExteriorRowCount(), 2);
    double exterior = 0, interior = 0;
    ASSERT_EQ(levee.getInteriorExteriorRow(1, exterior, interior), 0);
    EXPECT_DOUBLE_EQ(exterior, 12.5);
    EXPECT_DOUBLE_EQ(interior, 9);
    EXPECT_EQ(levee.getWaveHeightRowCount(), 0);

    // Old assignments whose plan or reach was not converted, or that are deleted, are dropped;
    // nothing stands at keys the old study did not assign.
    FrequencyFunction none;
    EXPECT_NE(frequencies.readAssignedByNames(none, kWithout, "2025", kStream, "Lower", ""), 0);
    EXPECT_NE(frequencies.readAssignedByNames(none, kLeveePlan, "2025", kStream, "Upper", ""), 0);
    // One function assigned at two keys is one function.
    ASSERT_EQ(frequencies.readAssignedByNames(none, kLeveePlan, "2000", kStream, "Upper", ""), 0);
    EXPECT_EQ(none.getTrimmedName(), "Upper flows");
    EXPECT_EQ(frequencies.getFunctionData()->getRecordCount(), 3);

    // The profile set with the study's profile probabilities.
    WspProbabilities& probabilities = *s.mp_wspProbabilities;
    ASSERT_EQ(probabilities.readTable(), 0);
    ASSERT_EQ(probabilities.getCount(), 3);
    EXPECT_DOUBLE_EQ(probabilities.getProbability(0), 0.5);
    EXPECT_DOUBLE_EQ(probabilities.getProbability(1), 0.1);
    EXPECT_DOUBLE_EQ(probabilities.getProbability(2), 0.01);
    Wsp set;
    ASSERT_EQ(s.mp_theWspAssignedManager->readAssignedByNames(set, kWithout, "2000", kStream, "", ""), 0);
    EXPECT_EQ(set.getTrimmedName(), "Existing profiles");
    EXPECT_EQ(set.getNotes(), "surveyed 1995");
    ASSERT_EQ(set.getNumSections(), 2);
    ASSERT_EQ(set.getNumProfiles(), 3);
    EXPECT_DOUBLE_EQ(set.stationAt(1), 1600);
    EXPECT_DOUBLE_EQ(set.invertAt(0), 95);
    double stage = 0, flow = 0;
    ASSERT_EQ(set.getStageAndDischarge(1, 2, stage, flow), 0);
    EXPECT_DOUBLE_EQ(stage, 13);
    EXPECT_DOUBLE_EQ(flow, 3100);
    ASSERT_EQ(set.getStageAndDischarge(0, 1, stage, flow), 0);
    EXPECT_DOUBLE_EQ(stage, 10.5);
    EXPECT_DOUBLE_EQ(flow, 2000);
}

TEST_F(Converted1602, StoredResultsFlagsModuleAssignmentsAndParametersArrive)
{
    Study& s = study();
    const int residential = opened->categoryId("Residential"), commercial = opened->categoryId("Commercial");

    // The expected-annual-damage result at its key, the study's category ids in name order.
    EADResult result;
    ASSERT_EQ(s.mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2000", kStream, "Lower", ""), 0);
    EXPECT_EQ(result.getName(), "Without 2000 Lower");
    EXPECT_EQ(result.getValidity(), 1);
    EXPECT_EQ(result.getVersionLabel(), "Version 1.2.5a, Oct 20, 2010; Order Statistics");
    EXPECT_EQ(result.getEquivalentRecordLength(), 50);  // the old NYEARS and DRATE are not carried
    EXPECT_DOUBLE_EQ(result.getDiscountRate(), 6.0);
    EXPECT_DOUBLE_EQ(result.getTargetProbability(), 0.02);
    ASSERT_EQ(result.getCategoryCount(), 2);
    ASSERT_GE(result.categoryIds().size(), 3u);
    EXPECT_EQ(result.categoryIds()[0], commercial);
    EXPECT_EQ(result.categoryIds()[1], residential);
    EXPECT_EQ(result.categoryIds()[2], -1);
    ASSERT_GE(result.categoryValues().size(), 3u);
    EXPECT_DOUBLE_EQ(result.categoryValues()[0], 12.5);
    EXPECT_DOUBLE_EQ(result.categoryValues()[1], 7.5);
    EXPECT_DOUBLE_EQ(result.categoryValues()[2], 20);  // the sum, not the old total
    EXPECT_EQ(result.averageDamage(), (std::vector<double>{0, 150, 5, 600, 5, 750}));
    ASSERT_EQ(result.getDistributionCount(), 5);
    // The probability 0.95 of single precision, as the grid text of 9 digits keeps it.
    EXPECT_DOUBLE_EQ(result.distributionA()[0], 0.949999988);

    // The equivalent result of "Without" at "Lower": category values in name order.
    EquivalentResults equivalent;
    ASSERT_EQ(s.mp_equivalentResults->readResults(opened->planId(kWithout), opened->reachId("Lower"), equivalent), 0);
    ASSERT_EQ(equivalent.getCategoryCount(), 2);
    ASSERT_GE(equivalent.categoryIds().size(), 2u);
    EXPECT_EQ(equivalent.categoryIds()[0], commercial);
    EXPECT_EQ(equivalent.categoryIds()[1], residential);
    ASSERT_GE(equivalent.categoryValues().size(), 2u);
    EXPECT_DOUBLE_EQ(equivalent.categoryValues()[0], 20.25);
    EXPECT_DOUBLE_EQ(equivalent.categoryValues()[1], 100.5);
    ASSERT_EQ(equivalent.getDistributionCount(), 5);
    EXPECT_EQ(equivalent.distributionValues(), (std::vector<double>{10, 20, 30, 40, 50}));
    // Deleted old records give nothing: no result of the "Levee Plan".
    EquivalentResults none;
    EXPECT_NE(s.mp_equivalentResults->readResults(opened->planId(kLeveePlan), opened->reachId("Lower"), none), 0);

    // The flags of the plan and year.
    int useReachName = -1, useReferenceFlood = -1, useRisk = -1;
    ASSERT_EQ(s.getEconCalcParams()->getEconPy()->readByNames(kWithout, "2000", useReachName, useReferenceFlood,
                                                              useRisk),
              0);
    EXPECT_EQ(useReachName, 1);
    EXPECT_EQ(useReferenceFlood, 0);
    EXPECT_EQ(useRisk, 1);

    // Structure modules assigned to plans and years.
    StructureModuleAssignManager& modules = *s.mp_structureModuleAssignedManager;
    EXPECT_EQ(modules.findAssignmentByNames("Base", kWithout, "2000"), 0);
    EXPECT_EQ(modules.findAssignmentByNames("Base", kWithout, "2025"), 0);
    EXPECT_EQ(modules.findAssignmentByNames("New homes", kLeveePlan, "2000"), 0);
    EXPECT_NE(modules.findAssignmentByNames("New homes", kWithout, "2000"), 0);
    EXPECT_NE(modules.findAssignmentByNames("New homes", kLeveePlan, "2025"), 0);  // a deleted record

    // The one-record tables; the old id counter has no field in the new layout.
    StudyParameters& parameters = *s.mp_studyParameters;
    EXPECT_EQ(parameters.getStudyName(), "Muddy Creek Study");
    EXPECT_EQ(parameters.getStudyDescription(), "A study of 1995");
    EXPECT_EQ(parameters.getProjectLife(), 50);
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 7.625);
    EXPECT_EQ(parameters.getPriceYear(), 1995);
    EconGlobalParameters& econ = *s.getEconCalcParams()->getEconParm();
    EXPECT_EQ(econ.getEconSdNumSim(), 250);
    EXPECT_EQ(econ.getMinSdOrds(), 15);
    EXPECT_EQ(econ.getMaxSdOrds(), 40);
}

// The expected-annual-damage program computes on a converted study: its own conversion, so that
// the results it stores do not meet the checks above.
TEST(Version1602Computation, ExpectedAnnualDamageIsComputedOnTheConvertedStudy)
{
    ConvertedPlace place;
    place.write(writeStudy1602);
    place.convert();
    ASSERT_EQ(place.conversion.status, 0) << place.conversion.output;

    ASSERT_NO_FATAL_FAILURE(expectWithoutPlanComputed(place, [](const EADResult& result, int r) {
        EXPECT_NE(result.getVersionLabel(), "Version 1.2.5a, Oct 20, 2010; Order Statistics");
        ASSERT_EQ(result.getCategoryCount(), 2);
        EXPECT_NEAR(result.categoryValues()[0], referenceEad(0) * reachFactor(r), 0.005 * referenceReachEad(r))
            << kReaches[static_cast<std::size_t>(r)];
    }));

    // The "Levee Plan": the converted levee, graphical curve and curve with errors take part in a
    // computation; at "Upper" the plan has the functions of "Without" and the same damage.
    const studytest::RunResult levee = place.eadrun(kLeveePlan, "2000");
    EXPECT_EQ(levee.status, 0) << levee.output;
    EXPECT_NE(levee.output.find("\nCalculation successful\n"), std::string::npos) << levee.output;
    EADResult without, plan;
    OpenedStudy again(place);
    ASSERT_EQ(again.openCode, 0);
    EadResultAssignManager& results = *again.study.mp_theEadResultsAssignedManager;
    ASSERT_EQ(results.getResultByNames(without, kWithout, "2000", kStream, "Upper", ""), 0);
    ASSERT_EQ(results.getResultByNames(plan, kLeveePlan, "2000", kStream, "Upper", ""), 0);
    ASSERT_GE(plan.categoryValues().size(), 3u);
    EXPECT_NEAR(plan.categoryValues()[2], without.categoryValues()[2], 1e-6 * without.categoryValues()[2]);
    ASSERT_EQ(results.getResultByNames(plan, kLeveePlan, "2000", kStream, "Lower", ""), 0);
    EXPECT_EQ(plan.validate(), 0);
    ASSERT_GE(plan.categoryValues().size(), 3u);
    EXPECT_GT(plan.categoryValues()[2], 0);
}

// The stage-damage program computes from the converted inventory: the structure of the module
// assigned to the plan and year, its occupancy type, category, reach and the profile set.
TEST(Version1602Computation, StageDamageIsAggregatedFromTheConvertedInventory)
{
    ConvertedPlace place;
    place.write(writeStudy1602);
    place.convert();
    ASSERT_EQ(place.conversion.status, 0) << place.conversion.output;

    const studytest::RunResult run =
        studytest::runIn(place.root, {std::string(ZEB_PROGRAM_DIR) + "/stagedmg", kName, kWithout, "2000", "0", "0"},
                         place.root / "stagedmg.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    // "Shop B" belongs to no module of the plan and year.
    EXPECT_NE(run.output.find("Structure 1 of 1."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Calculations complete."), std::string::npos);
    EXPECT_EQ(run.output.find("were rejected"), std::string::npos);

    OpenedStudy opened(place);
    ASSERT_EQ(opened.openCode, 0);
    AggregateDamageFunction residential;
    ASSERT_EQ(opened.study.mp_theAggDamageAssignedManager->readAssignedByNames(residential, kWithout, "2000", kStream,
                                                                               "Lower", "Residential"),
              0);
    const UncertainPairedData* total = residential.getComponentTable(DamageFunctionBase::kTotal);
    ASSERT_NE(total, nullptr);
    ASSERT_GT(total->getNumRows(), 1);
    // No damage below the first floor of "House A", damage above it.
    for (int i = 0; i < total->getNumRows(); ++i) {
        const double stage = total->getXValues()[i], damage = total->getYValues()[i];
        if (stage <= 10.5)
            EXPECT_DOUBLE_EQ(damage, 0) << stage;
        else
            EXPECT_GT(damage, 0) << stage;
    }
}

// The id counters of the converted study stand beyond every converted id: new objects of every
// kind are added beside the converted ones.
// An old table that is there but cannot be read would convert into a study without its data:
// the conversion fails instead, the old study is put back as it was and the backup stays.
TEST(Version1602Study, AnOldTableThatCannotBeReadPutsTheOldStudyBack)
{
    for (const char* table : {"Damcat.dbf", "RatLook.dbf", "Equivcat.dbf"}) {
        ConvertedPlace place;
        place.write(writeStudy1602);
        std::ofstream(place.studyFolder / table, std::ios::binary | std::ios::trunc) << "not a table";
        place.oldBytes[table] = "not a table";
        place.convert();
        EXPECT_EQ(place.conversion.status, 63) << table << "\n" << place.conversion.output;
        EXPECT_EQ(place.conversion.output.find("ZEB Study Conversion complete..."), std::string::npos) << table;
        EXPECT_NE(place.conversion.output.find("\nZEB Study Conversion failed: the database is left at its older "
                                               "version.\n\n\nProblem creating study: "),
                  std::string::npos)
            << table << "\n" << place.conversion.output;
        EXPECT_FALSE(fs::exists(place.studyFolder / (kName + ".styBackup"))) << table;
        EXPECT_EQ(readAll(place.sty), "1.602") << table;
        for (const auto& [name, bytes] : place.oldBytes) {
            EXPECT_EQ(readAll(place.studyFolder / name), bytes) << table << ": " << name;
            EXPECT_EQ(readAll(place.backup / kName / name), bytes) << table << ": " << name;
        }
        EXPECT_FALSE(fs::exists(place.studyFolder / "NextId.dbf")) << table;
        const std::string trace = readAll(place.studyFolder / "Zeb_TraceConversion.txt");
        EXPECT_NE(trace.find("The old file " + (place.backup / kName / table).string() +
                             " is there but cannot be read: its data cannot be converted."),
                  std::string::npos)
            << table << "\n" << trace;
        EXPECT_NE(trace.find("The conversion cannot be completed: 1 old file(s) could not be read."), std::string::npos)
            << table;
    }
}

TEST(Version1602Study, NewObjectsAreAddedBesideTheConvertedOnes)
{
    ConvertedPlace place;
    place.write(writeStudy1602);
    place.convert();
    ASSERT_EQ(place.conversion.status, 0) << place.conversion.output;
    OpenedStudy opened(place);
    ASSERT_EQ(opened.openCode, 0);
    Study& s = opened.study;

    Plan plan;
    ASSERT_EQ(plan.setName("Channel Plan"), 0);
    ASSERT_EQ(s.mp_planList->append(plan), 0);
    EXPECT_EQ(s.mp_planList->getRecordCount(), 3);
    Stream stream;
    ASSERT_EQ(stream.setName("Clear Fork"), 0);
    ASSERT_EQ(s.mp_streamList->append(stream), 0);
    DamageCategory category;
    ASSERT_EQ(category.setName("Public"), 0);
    ASSERT_EQ(s.mp_damageCategoryList->append(category), 0);
    EXPECT_EQ(s.mp_damageCategoryList->getRecordCount(), 3);
    DamageReach reach;
    ASSERT_EQ(reach.setName("Middle"), 0);
    ASSERT_EQ(reach.setStreamByName(kStream), 0);
    ASSERT_EQ(s.mp_damageReachList->append(reach), 0);

    Structure house;
    ASSERT_EQ(house.setName("House C"), 0);
    ASSERT_EQ(house.setCategoryByName("Public"), 0);
    ASSERT_EQ(house.setStreamByName(kStream), 0);
    ASSERT_EQ(house.setOccupancyTypeByName("One story"), 0);
    ASSERT_EQ(s.mp_structureList->addStructure(house), 0);
    EXPECT_EQ(s.mp_structureList->getRecordCount(), 3);

    FrequencyFunction f;
    setAnalyticalFlows(f, "New flows");
    ASSERT_EQ(f.computeAnalytical(), 0);
    ASSERT_EQ(s.mp_theFreqFuncAssignedManager->storeAndAssignByNames(f, kWithout, "2025", kStream, "Lower"), 0);
    EXPECT_EQ(s.mp_theFreqFuncAssignedManager->getFunctionData()->getRecordCount(), 4);
    FrequencyFunction lower;
    ASSERT_EQ(s.mp_theFreqFuncAssignedManager->readAssignedByNames(lower, kWithout, "2000", kStream, "Lower", ""), 0);
    EXPECT_EQ(lower.getTrimmedName(), "Lower flows");
    EXPECT_NE(lower.getId(), f.getId());
}

// ---- Version 1.700 ----------------------------------------------------------------------------

// The bytes of the file of that name in any backup folder beside the study (empty: none).
std::string backedUp(const ConvertedPlace& place, const std::string& name)
{
    for (const auto& entry : fs::directory_iterator(place.root)) {
        const std::string folder = entry.path().filename().string();
        if (!entry.is_directory() || folder.rfind(kName + "_oldDb_Copy_", 0) != 0) continue;
        const fs::path file = entry.path() / kName / name;
        if (fs::exists(file)) return readAll(file);
    }
    return std::string();
}

using Converted1700 = ConvertedStudy<writeStudy1700>;

TEST_F(Converted1700, TheUpdateAndTheCheckRebuildTheOlderTablesAndKeepThemInTheBackup)
{
    const ConvertedPlace& place = *s_place;
    const std::string& output = place.conversion.output;
    EXPECT_EQ(readAll(place.sty), "1.701");
    EXPECT_EQ(readAll(place.studyFolder / (kName + ".styBackup")), "1.701");
    EXPECT_EQ(readAll(place.backup / (kName + ".sty")), "1.700");
    // Every table that was rebuilt waits unchanged in a backup folder.
    for (const char* table : {"EadData.dbf", "SgrpData.dbf", "STRUCT.dbf", "OccType.dbf", "ImpArea.dbf", "SgrpLook.dbf",
                              "EconParm.dbf", "study.dbf", "WspData.dbf", "ProbData.dbf"}) {
        ASSERT_TRUE(place.oldBytes.count(table)) << table;
        EXPECT_EQ(backedUp(place, table), place.oldBytes.at(table)) << table;
    }
    // The tables the update leaves are not touched.
    for (const char* table : {"Plan.dbf", "Category.dbf", "RatData.dbf", "SdmgData.dbf", "ProbLook.dbf"})
        EXPECT_EQ(readAll(place.studyFolder / table), place.oldBytes.at(table)) << table;
    EXPECT_NE(output.find("Water Surface Profile database file must be updated."), std::string::npos) << output;
    EXPECT_NE(output.find("Probability Function database file must be uypdated."), std::string::npos);
    EXPECT_NE(output.find("Structure file meets criteria."), std::string::npos);
    EXPECT_NE(output.find("Plan List database file meets criteria."), std::string::npos);
}

TEST_F(Converted1700, EveryObjectArrivesWithItsValuesAndAssignments)
{
    Study& s = study();
    StudyParameters& parameters = *s.mp_studyParameters;
    EXPECT_EQ(parameters.getDatabaseVersion().substr(0, 6), "1.701 ");
    EXPECT_EQ(parameters.getStudyDescription(), "A study of 2014");
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 3.125);
    EXPECT_EQ(parameters.getWithoutPlanId(), opened->planId(kWithout));
    const EconGlobalParameters& econ = *s.getEconCalcParams()->getEconParm();
    EXPECT_EQ(econ.getEconSdNumSim(), 250);
    EXPECT_EQ(econ.getExportPlans(), 1);
    EXPECT_EQ(econ.getExportStageDamage(), 0);  // not carried by the update

    const int stream = s.mp_streamList->findIdByName(kStream);
    DamageReach upper;
    ASSERT_EQ(s.mp_damageReachList->readByName("Upper", upper), 0);
    EXPECT_EQ(upper.getStreamId(), stream);
    EXPECT_EQ(upper.getBank(), 2);
    EXPECT_DOUBLE_EQ(upper.getStation(DamageReach::kEnding), 2000);

    const int residential = opened->categoryId("Residential");
    DamageFunction oneStory;
    ASSERT_EQ(s.mp_damageFunctionList->readByName("One story", oneStory), 0);
    EXPECT_EQ(oneStory.getCategoryId(), residential);
    EXPECT_DOUBLE_EQ(oneStory.getContentRatio(), 0.5);
    ASSERT_NE(oneStory.getComponentTable(0), nullptr);
    ASSERT_EQ(oneStory.getComponentTable(0)->getNumRows(), 3);
    EXPECT_DOUBLE_EQ(oneStory.getComponentTable(0)->getNormalStdDevs()[2], 4);
    ASSERT_NE(oneStory.getComponentTable(1), nullptr);
    ASSERT_EQ(oneStory.getComponentTable(1)->getNumRows(), 2);
    EXPECT_DOUBLE_EQ(oneStory.getComponentTable(1)->getTriangularHighs()[1], 35);
    ErrorDistribution contentValue;
    ASSERT_EQ(oneStory.getErrorDistribution(2, contentValue), 0);
    EXPECT_EQ(contentValue.getType(), 3);
    EXPECT_DOUBLE_EQ(contentValue.getTriangularLow(), 80);  // stored under "ERLO_CVALL"
    EXPECT_DOUBLE_EQ(contentValue.getTriangularHigh(), 120);

    StructureModuleAssignManager& modules = *s.mp_structureModuleAssignedManager;
    StructureModule newHomes;
    ASSERT_EQ(modules.getModuleData()->readByName("New homes", newHomes), 0);
    EXPECT_EQ(newHomes.getNumRefs(), 1);
    EXPECT_EQ(modules.findAssignmentByNames("Base", kWithout, "2000"), 0);
    EXPECT_EQ(modules.findAssignmentByNames("New homes", kLeveePlan, "2000"), 0);

    int recordNo = -1;
    ASSERT_EQ(s.mp_structureList->findRecordByName("House A", recordNo), 0);
    Structure house;
    ASSERT_EQ(s.mp_structureList->readStructureAt(recordNo, house), 0);
    EXPECT_EQ(house.getYearInPlace(), 1985);
    EXPECT_EQ(house.getCategoryId(), residential);
    EXPECT_EQ(house.getStreamId(), stream);
    EXPECT_DOUBLE_EQ(house.getStation(), 400);
    EXPECT_EQ(house.getModuleId(), modules.getBaseModuleId());
    EXPECT_EQ(house.getOccupancyTypeId(), oneStory.getId());
    EXPECT_DOUBLE_EQ(house.getValueQuiet(Structure::kStructureValue), 150000);
    EXPECT_EQ(house.getStreet(), "1 River Road");
    EXPECT_EQ(house.getParcelNumber(), "");  // the 1.700 layout had no parcel number

    EADResult result;
    ASSERT_EQ(s.mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2000", kStream, "Lower", ""), 0);
    OldTable oldResults;
    ASSERT_TRUE(oldResults.open((s_place->backup / kName / "EadData.dbf").string()));
    ASSERT_TRUE(oldResults.first());
    EXPECT_EQ(result.getName(), oldResults.textOf("NAME_EADRS"));
    EXPECT_EQ(result.getId(), oldResults.intOf("ID_EADRES"));
    ASSERT_EQ(oldResults.close(), 0);
    EXPECT_EQ(result.getVersionLabel(), "Version 1.4, Sep 2014, Less Simple Method (0.010)");
    ASSERT_EQ(result.getCategoryCount(), 2);
    ASSERT_GE(result.categoryValues().size(), 2u);
    EXPECT_EQ(result.categoryIds()[1], residential);
    EXPECT_DOUBLE_EQ(result.categoryValues()[1], 7.5);
    ASSERT_EQ(result.getDistributionCount(), 5);
    EXPECT_DOUBLE_EQ(result.distributionB()[4], 30);
    EXPECT_EQ(result.calcIntegers(), (std::vector<int>{7, 8}));
    EXPECT_EQ(result.cumulativeEad(), (std::vector<double>{4, 6}));

    // The frequency functions rebuilt by the check: the statistics, and a graph of six columns
    // whose every column keeps its place.
    FrequencyFunction lower;
    ASSERT_EQ(s.mp_theFreqFuncAssignedManager->readAssignedByNames(lower, kWithout, "2000", kStream, "Lower", ""), 0);
    EXPECT_EQ(lower.getTrimmedName(), "Lower flows");
    double mean = 0, sd = 0, skew = 0;
    ASSERT_EQ(lower.getStatistics(mean, sd, skew), 0);
    EXPECT_DOUBLE_EQ(mean, kLogMean);
    EXPECT_DOUBLE_EQ(sd, kLogSd);
    ASSERT_NO_FATAL_FAILURE(expectLeveeFlows(s, 400));

    // The profile set rebuilt by the check, its stages and discharges in the newer fields, still
    // assigned.
    Wsp set;
    ASSERT_EQ(s.mp_theWspAssignedManager->readAssignedByNames(set, kWithout, "2000", kStream, "", ""), 0);
    EXPECT_EQ(set.getId(), 7);
    EXPECT_EQ(set.getTrimmedName(), "Existing profiles");
    EXPECT_EQ(set.getNotes(), "surveyed 2014");
    ASSERT_EQ(set.getNumSections(), 2);
    ASSERT_EQ(set.getNumProfiles(), 3);
    double stage = 0, flow = 0;
    ASSERT_EQ(set.getStageAndDischarge(1, 2, stage, flow), 0);
    EXPECT_DOUBLE_EQ(stage, 106);
    EXPECT_DOUBLE_EQ(flow, 3100);
}

TEST(Version1700Computation, ExpectedAnnualDamageIsComputedOnTheUpdatedStudy)
{
    ConvertedPlace place;
    place.write(writeStudy1700);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    place.convert();
    ASSERT_EQ(place.conversion.status, 0) << place.conversion.output;
    ASSERT_EQ(readAll(place.sty), "1.701");

    expectWithoutPlanComputed(place);
}

// ---- Both versions ---------------------------------------------------------------------------

// The tables of a folder (tables, memo and index files) by name.
std::map<std::string, std::string> tableFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const char* extension : {".dbf", ".dbt", ".mdx"}) {
        const auto some = studytest::filesWithExtension(folder, extension);
        files.insert(some.begin(), some.end());
    }
    return files;
}

std::size_t backupFolderCount(const fs::path& root)
{
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory() && entry.path().filename().string().rfind(kName + "_oldDb_Copy_", 0) == 0) ++n;
    return n;
}

// A converted study is current: the next open checks it, finds every table meeting the criteria
// and changes nothing.
TEST(OlderStudies, AConvertedStudyMeetsEveryCriterionWhenItIsOpenedAgain)
{
    struct Case {
        const char* version;
        void (*writer)(const fs::path&, const fs::path&);
    };
    for (const Case& c : {Case{"1.602", writeStudy1602}, Case{"1.700", writeStudy1700}}) {
        SCOPED_TRACE(c.version);
        ConvertedPlace place;
        place.write(c.writer);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_EQ(readAll(place.sty), c.version);
        place.convert();
        ASSERT_EQ(place.conversion.status, 0) << place.conversion.output;
        ASSERT_EQ(readAll(place.sty), "1.701");
        const auto before = tableFiles(place.studyFolder);
        const std::size_t backups = backupFolderCount(place.root);

        place.convert();
        EXPECT_EQ(place.conversion.status, 0) << place.conversion.output;
        EXPECT_EQ(countOf(place.conversion.output, "meets criteria"), 10u) << place.conversion.output;
        EXPECT_EQ(place.conversion.output.find("must be"), std::string::npos);
        EXPECT_EQ(tableFiles(place.studyFolder), before);
        EXPECT_EQ(backupFolderCount(place.root), backups);
        EXPECT_EQ(readAll(place.sty), "1.701");
    }
}

}  // namespace
