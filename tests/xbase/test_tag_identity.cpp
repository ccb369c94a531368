// Seeks and walks through the tags give the results the earlier set-based tags gave (their digests
// are kept below), for an empty table, one record and 100,000: every walk in both directions, seeks
// that hit, miss and run past the end, unique refusals on append and rewrite, re-keyed and deleted
// records, and the tags rebuilt from the records on reopening. The outcome of every step is folded
// into one digest.
#include "XbaseFixture.h"

#include <cstdint>
#include <cstdio>

namespace {

const FIELD4INFO kFields[] = {
    {"ID", 'N', 10, 0, 0}, {"NAME", 'C', 24, 0, 0}, {"GRP", 'N', 4, 0, 0}, {"STA", 'F', 14, 4, 0},
    {nullptr, 0, 0, 0, 0},
};
const TAG4INFO kTags[] = {
    {"ID_TAG", "ID", ".NOT. DELETED()", r4unique, 0},
    {"NAME_TAG", "UPPER(NAME)", ".NOT. DELETED()", r4unique, 0},
    {"GRP_STA", "STR(GRP,4,0) + STR(STA,14,4)", nullptr, 0, 0},
    {"GRP_DOWN", "STR(GRP,4,0) + UPPER(NAME)", nullptr, 0, 1},
    {"STA_TAG", "STA", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

class Digest {
public:
    void add(long v) {
        for (int i = 0; i < 8; ++i) h_ = (h_ ^ ((unsigned long long)v >> (8 * i) & 0xFF)) * 1099511628211ull;
    }
    std::string hex() const {
        char t[20];
        std::snprintf(t, sizeof t, "%016llx", h_);
        return t;
    }

private:
    unsigned long long h_ = 1469598103934665603ull;
};

long idOf(long i, long n) { return (i * 7919L) % n + 1; }

void fill(DATA4* d, long id, long i) {
    char name[32];
    std::snprintf(name, sizeof name, "Item %07ld", (id * 104729L) % 9999991L);
    EXPECT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
    EXPECT_EQ(f4assign(d4field(d, "NAME"), name), 0);
    EXPECT_EQ(f4assignLong(d4field(d, "GRP"), i % 17), 0);
    EXPECT_EQ(f4assignDouble(d4field(d, "STA"), double((i * 31) % 5003) * 0.25), 0);
}

// Every tag walked from the top and from the bottom: record numbers and end codes.
void walks(DATA4* d, Digest& g) {
    for (const TAG4INFO* t = kTags; t->name; ++t) {
        d4tagSelect(d, d4tag(d, t->name));
        long count = 0;
        int rc = d4top(d);
        for (; rc == 0; rc = d4skip(d, 1), ++count) g.add(d4recNo(d));
        g.add(rc);
        g.add(count);
        for (rc = d4bottom(d); rc == 0; rc = d4skip(d, -1)) g.add(d4recNo(d));
        g.add(rc);
    }
}

// Seeks in every tag: keys present, absent and past the end, and the next records of a key.
void seeks(DATA4* d, long n, Digest& g) {
    d4tagSelect(d, d4tag(d, "ID_TAG"));
    for (double v : {1.0, 2.0, double(n), double(n) / 2, double(n + 1), 0.5, -3.0}) {
        g.add(d4seekDouble(d, v));
        g.add(d4recNo(d));
    }
    d4tagSelect(d, d4tag(d, "NAME_TAG"));
    for (const char* k : {"ITEM 0104729", "ITEM", "ITEM 5", "ZZZ", "", "A"}) {
        g.add(d4seek(d, k));
        g.add(d4recNo(d));
    }
    d4tagSelect(d, d4tag(d, "GRP_STA"));
    for (const char* k : {"   3", "   0", "  16", "  99", "   5       12.5000"}) {
        int rc = d4seek(d, k);
        g.add(rc);
        for (int i = 0; i < 4 && rc == 0; ++i) {
            g.add(d4recNo(d));
            rc = d4seekNext(d, k);
            g.add(rc);
        }
    }
    d4tagSelect(d, d4tag(d, "GRP_DOWN"));
    for (const char* k : {"  16", "   0", "   7ITEM"}) {
        g.add(d4seek(d, k));
        g.add(d4recNo(d));
    }
    d4tagSelect(d, d4tag(d, "STA_TAG"));
    for (double v : {0.0, 0.25, 1250.5, 99999.0}) {
        int rc = d4seekDouble(d, v);
        g.add(rc);
        for (int i = 0; i < 3 && rc == 0; ++i) {
            g.add(d4recNo(d));
            rc = d4seekNextDouble(d, v);
            g.add(rc);
        }
    }
}

// Refused duplicates, records given new keys, records deleted.
void changes(DATA4* d, long n, Digest& g) {
    d4tagSelect(d, nullptr);
    EXPECT_EQ(d4appendStart(d, 0), 0);
    fill(d, 1, 5);  // the id of an existing record when there is one
    g.add(d4append(d));
    g.add(d4recCountDo(d));
    if (n >= 2) {
        EXPECT_EQ(d4go(d, 2), 0);
        char name[32];
        std::snprintf(name, sizeof name, "Item %07ld", (idOf(0, n) * 104729L) % 9999991L);
        EXPECT_EQ(f4assign(d4field(d, "NAME"), name), 0);  // the name of record 1
        g.add(d4flush(d));
        g.add(d4go(d, 2));
    }
    for (long r = 3; r <= n; r += std::max(1L, n / 50)) {
        EXPECT_EQ(d4go(d, r), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), n + 10 + r), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "GRP"), (r * 3) % 17), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "STA"), double(r % 97)), 0);
        g.add(d4flush(d));
    }
    for (long r = 4; r <= n; r += std::max(1L, n / 40)) {
        EXPECT_EQ(d4go(d, r), 0);
        d4delete(d);
        g.add(d4flush(d));
    }
}

std::string runAll(XbaseTest& t, const std::string& file, long n) {
    Digest g;
    CODE4 code;
    EXPECT_EQ(code4initLow(&code, nullptr, 6200), 0);
    DATA4* d = d4create(&code, file.c_str(), kFields, kTags);
    EXPECT_NE(d, nullptr);
    if (!d) return "";
    for (long i = 0; i < n; ++i) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        fill(d, idOf(i, n), i);
        EXPECT_EQ(d4append(d), 0);
    }
    walks(d, g);
    seeks(d, n, g);
    changes(d, n, g);
    walks(d, g);
    seeks(d, n, g);
    EXPECT_EQ(d4close(d), 0);
    d = d4open(&code, file.c_str());
    EXPECT_NE(d, nullptr);
    if (d) {
        walks(d, g);
        seeks(d, n, g);
        EXPECT_EQ(d4close(d), 0);
    }
    EXPECT_EQ(code4initUndo(&code), 0);
    (void)t;
    return g.hex();
}

class TagIdentity : public XbaseTest {};

TEST_F(TagIdentity, SeeksAndWalksAreThoseOfTheSetBasedTags) {
    const struct {
        long records;
        const char* digest;
    } cases[] = {
        {0, "46edd6be5b132301"},
        {1, "24dfc44b76b415b3"},
        {100000, "820837d237098382"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        EXPECT_EQ(runAll(*this, path("T" + std::to_string(c.records) + ".dbf"), c.records), c.digest);
    }
}

}  // namespace
