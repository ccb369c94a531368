// Relations over the queries the model builds: numeric fields, aliases, .AND. / .OR.
#include "XbaseFixture.h"
#include "refused_writes.h"

namespace {

// Builds two small tables for each test, a data table of four named records and a lookup table
// that links record ids to streams, and checks how a relation joins and filters them. The data
// table is the master, and its ID_WSP value is looked up through the slave's L_ID_TAG. A query is
// set on the relation, then relate4top and relate4skip walk the records that satisfy it. The
// expected name lists rest on the rows stored in SetUp and on the tag it selects last.
class RelationTest : public XbaseTest {
protected:
    void SetUp() override {
        XbaseTest::SetUp();
        // Some names are padded with blanks here, yet the fields are looked up below without them.
        // NM_WSP must stay second, since the tests read it by position.
        const FIELD4INFO dataFields[] = {{"ID_WSP    ", 'N', 10, 0, 0}, {"NM_WSP", 'C', 32, 0, 0},
                                         {"DE_WSP", 'C', 64, 0, 0}, {"DATA_TYPE ", 'N', 2, 0, 0},
                                         {"ID_SGRP", 'N', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
        const TAG4INFO dataTags[] = {{"NAME_TAG", "UPPER(NM_WSP)", ".NOT. DELETED()", 20, 0},
                                     {nullptr, nullptr, nullptr, 0, 0}};
        const FIELD4INFO lookFields[] = {{"ID_PLAN", 'N', 10, 0, 0}, {"ID_STREAM", 'N', 10, 0, 0},
                                         {"ID_WSP", 'N', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
        // This tag has to accept repeated keys: wsp 1 has two lookup rows.
        const TAG4INFO lookTags[] = {{"L_ID_TAG", "ID_WSP", ".NOT. DELETED()", 0, 0},
                                     {nullptr, nullptr, nullptr, 0, 0}};
        data_ = d4create(&code_, path("WspData.dbf").c_str(), dataFields, dataTags);
        look_ = d4create(&code_, path("WspLook.dbf").c_str(), lookFields, lookTags);
        ASSERT_TRUE(data_ && look_);
        // id, name, data type, module
        const struct { long id; const char* name; long type; long sgrp; } rows[] = {
            {1, "delta", 1, 3}, {2, "alpha", 1, 5}, {3, "charlie", 2, 3}, {4, "bravo", 1, 9}};
        for (auto& r : rows) {
            EXPECT_EQ(d4appendStart(data_, 0), 0);
            EXPECT_EQ(f4assignLong(d4field(data_, "ID_WSP"), r.id), 0);
            EXPECT_EQ(f4assign(d4field(data_, "NM_WSP"), r.name), 0);
            EXPECT_EQ(f4assignLong(d4field(data_, "DATA_TYPE"), r.type), 0);
            EXPECT_EQ(f4assignLong(d4field(data_, "ID_SGRP"), r.sgrp), 0);
            ASSERT_EQ(d4append(data_), 0);
        }
        // (plan, stream, wsp): profile 1 on stream 4 and 6, profile 2 on stream 6, profile 3 on stream 4.
        const long looks[][3] = {{1, 6, 1}, {1, 4, 1}, {1, 6, 2}, {1, 4, 3}};
        for (auto& l : looks) {
            EXPECT_EQ(d4appendStart(look_, 0), 0);
            EXPECT_EQ(f4assignLong(d4field(look_, "ID_PLAN"), l[0]), 0);
            EXPECT_EQ(f4assignLong(d4field(look_, "ID_STREAM"), l[1]), 0);
            EXPECT_EQ(f4assignLong(d4field(look_, "ID_WSP"), l[2]), 0);
            ASSERT_EQ(d4append(look_), 0);
        }
        // The rows go in as delta, alpha, charlie, bravo; this tag makes the walks return them
        // alphabetically, as the expected lists require.
        d4tagSelect(data_, d4tag(data_, "NAME_TAG"));
    }

    // Names of the composite records, as a drop-down list reads them.
    std::vector<std::string> run(const char* query, bool withSlave = true) {
        RELATE4* r = relate4init(data_);
        EXPECT_NE(r, nullptr);
        if (withSlave) {
            EXPECT_NE(relate4createSlave(r, look_, "ID_WSP", d4tag(look_, "L_ID_TAG")), nullptr);
        }
        EXPECT_EQ(relate4querySet(r, query), 0);
        std::vector<std::string> names;
        // Any nonzero code ends the walk, so a failed move gives a short list just as the end of
        // the file does.
        for (int rc = relate4top(r); rc == 0; rc = relate4skip(r, 1)) names.push_back(trimmed(f4str(d4fieldJ(data_, 2))));
        EXPECT_EQ(relate4free(r, 0), 0);
        return names;
    }

    DATA4* data_ = nullptr;
    DATA4* look_ = nullptr;
};

TEST_F(RelationTest, QueriesOfTheModel) {
    using V = std::vector<std::string>;
    struct Case { const char* query; V names; };
    // Delta has lookup rows on streams 6 and 4, so it must match either stream, yet appear once
    // under the empty query. Bravo has no lookup row and is still listed when the query does not
    // test the slave. In the sixth case modules 9 and 3 give bravo, charlie and delta, and .NOT.
    // drops charlie, whose data type is 2.
    const Case cases[] = {
        {"DATA_TYPE  = 1 .AND. WspLook->ID_STREAM  = 4", V{"delta"}},
        {"DATA_TYPE  = 1 .AND. WSPLOOK->ID_STREAM  = 6", V{"alpha", "delta"}},
        {"wsplook->ID_STREAM = 4", V{"charlie", "delta"}},
        {"ID_SGRP = 3 .OR. ID_SGRP = 5", V{"alpha", "charlie", "delta"}},
        {"WspLook->ID_STREAM = -1", V{}},
        {"(ID_SGRP = 9 .OR. ID_SGRP = 3) .AND. .NOT. DATA_TYPE = 2", V{"bravo", "delta"}},
        {"", V{"alpha", "bravo", "charlie", "delta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(run(c.query), c.names);
    }
    EXPECT_EQ(run("ID_SGRP = 3 .OR. ID_SGRP = 5", false), (V{"alpha", "charlie", "delta"}));
}

TEST_F(RelationTest, RewindsAtTheEndAndRefusesBadQueries) {
    RELATE4* r = relate4init(data_);
    ASSERT_NE(relate4createSlave(r, look_, "ID_WSP", d4tag(look_, "L_ID_TAG")), nullptr);
    ASSERT_EQ(relate4querySet(r, "RATLOOK->ID_STREAM = 4"), e4expr);  // no table of that alias
    // After a refused query the move must fail, not walk the table unfiltered.
    EXPECT_LT(relate4top(r), 0);
    // The same relation recovers with a valid query: stream 6 holds wsp 1 and 2, and only 2 is in
    // module 5.
    ASSERT_EQ(relate4querySet(r, "WspLook->ID_STREAM = 6 .AND. ID_SGRP = 5"), 0);
    ASSERT_EQ(relate4top(r), 0);
    EXPECT_EQ(f4long(d4field(look_, "ID_WSP")), 2);  // the slave is on the matching record
    EXPECT_EQ(relate4skip(r, 1), r4eof);
    ASSERT_EQ(relate4top(r), 0);
    EXPECT_EQ(trimmed(f4str(d4fieldJ(data_, 2))), "alpha");
    for (const char* bad : {"ID_SGRP = ", "ID_SGRP = 3 .AND.", "X->ID_SGRP = 3", "ID_SGRP = 'a'", "DELETE FILE x"})
        EXPECT_EQ(relate4querySet(r, bad), e4expr) << bad;
    EXPECT_EQ(relate4free(r, 0), 0);
    EXPECT_EQ(d4recCountDo(data_), 4);  // tables stay open
}

TEST_F(RelationTest, ASlaveRecordThatCannotBeStoredStopsTheMoveWithTheFailure) {
    RELATE4* r = relate4init(data_);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(relate4createSlave(r, look_, "ID_WSP", d4tag(look_, "L_ID_TAG")), nullptr);
    ASSERT_EQ(relate4querySet(r, ""), 0);
    ASSERT_EQ(relate4top(r), 0);
    // This changes the slave's record buffer only; the write comes when the relation moves on.
    EXPECT_EQ(f4assignLong(d4field(look_, "ID_STREAM"), 9), 0);
    {
        // The refusal ends with this block, so the free and the reads below meet a working disk.
        testsupport::RefusedEngineWrite refuse(1);
        EXPECT_EQ(relate4skip(r, 1), e4write);
    }
    EXPECT_EQ(relate4free(r, 0), 0);
    // No lookup row was built with stream 9, so finding it would mean the refused change was
    // stored after all.
    for (long rec = 1; rec <= 4; ++rec) {
        ASSERT_EQ(d4go(look_, rec), 0);
        EXPECT_NE(f4long(d4field(look_, "ID_STREAM")), 9) << rec;
    }
}

}  // namespace
