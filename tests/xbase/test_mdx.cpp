// The production index file: what we write is walked by an independent reader here, and
// tag definitions written by another engine are read and rebuilt.
#include "XbaseFixture.h"

#include "MdxFile.h"
#include "refused_writes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

uint32_t u32(const std::vector<unsigned char>& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}
uint16_t u16(const std::vector<unsigned char>& b, size_t o) { return uint16_t(b[o] | b[o + 1] << 8); }

struct LeafKey {
    std::string key;
    uint32_t rec;
};

// Walks a tag's B-tree from its root; every leaf must sit at one depth.
void walkTree(const std::vector<unsigned char>& f, uint32_t page, int keyLen, int item, int depth, int& leafDepth,
              std::vector<LeafKey>& out) {
    ASSERT_LT(depth, 16);
    const size_t o = size_t(page) * 512;
    ASSERT_LE(o + 1024, f.size());
    const uint32_t n = u32(f, o);
    const bool interior = u32(f, o + 8 + n * size_t(item)) != 0;
    if (!interior) {
        if (leafDepth < 0) leafDepth = depth;
        EXPECT_EQ(leafDepth, depth);
        for (uint32_t i = 0; i < n; ++i) {
            const size_t it = o + 8 + i * size_t(item);
            out.push_back({std::string(reinterpret_cast<const char*>(&f[it + 4]), size_t(keyLen)), u32(f, it)});
        }
        return;
    }
    for (uint32_t i = 0; i <= n; ++i) {
        const size_t before = out.size();
        walkTree(f, u32(f, o + 8 + i * size_t(item)), keyLen, item, depth + 1, leafDepth, out);
        if (i < n && out.size() > before) {  // key i is the greatest key of child i
            const size_t it = o + 8 + i * size_t(item);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[it + 4]), size_t(keyLen)), out.back().key);
        }
    }
}

TEST(NumericKeys, PackedDecimalExamples) {
    struct Case { double v; std::vector<unsigned char> head; };
    const Case cases[] = {
        {0, {0x34, 0x01, 0x00}}, {10, {0x36, 0x09, 0x10}}, {12, {0x36, 0x09, 0x12}}, {-12, {0x36, 0x89, 0x12}},
        {1.5, {0x35, 0x09, 0x15}}, {1234, {0x38, 0x11, 0x12, 0x34}}, {0.05, {0x33, 0x09, 0x50}},
        {100000, {0x3A, 0x09, 0x10}}, {-1e15, {0x44, 0x89, 0x10}},
        {999999999999999, {0x43, 0x41, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        const std::string k = xb::encodeNumericKey(c.v);
        ASSERT_EQ(k.size(), 12u);
        for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(k[i]), c.head[i]) << i;
        EXPECT_DOUBLE_EQ(xb::decodeNumericKey(reinterpret_cast<const unsigned char*>(k.data())), c.v);
    }
}

class MdxTest : public XbaseTest {};

TEST_F(MdxTest, WrittenIndexHoldsEveryKeyInATree) {
    const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 20, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"ID_TAG", "ID", ".NOT. DELETED()", 20, 0},
                             {"NAME_TAG", "UPPER(NAME)", "", 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(&code_, path("Big.dbf").c_str(), fields, tags);
    ASSERT_NE(d, nullptr);
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        const long id = (i * 7919L) % 10007;  // distinct, unordered
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
        char name[32];
        std::snprintf(name, sizeof name, "name %05d", (i * 31) % 1000);
        EXPECT_EQ(f4assign(d4field(d, "NAME"), name), 0);
        ASSERT_EQ(d4append(d), 0);
    }
    ASSERT_EQ(d4go(d, 10), 0);
    d4delete(d);
    ASSERT_EQ(d4close(d), 0);

    const auto dbf = readFile("Big.dbf");
    EXPECT_EQ(dbf[28], 1);           // production index
    EXPECT_EQ(dbf[32 + 31], 1);      // ID is a tag's whole key
    EXPECT_EQ(dbf[64 + 31], 0);      // NAME is not (UPPER(NAME))
    const auto f = readFile("Big.mdx");
    ASSERT_GE(f.size(), 2048u);
    EXPECT_EQ(f[0], 2);
    EXPECT_EQ(u16(f, 20), 2);
    EXPECT_EQ(u16(f, 22), 1024);
    EXPECT_EQ(f[24], 1);
    EXPECT_EQ(f[25], 48);
    EXPECT_EQ(f[26], 32);
    EXPECT_EQ(u16(f, 28), 2);
    EXPECT_EQ(size_t(u32(f, 32)) * 512, f.size());
    EXPECT_EQ(f[529], 1);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const size_t slot = 544 + 32 * size_t(t);
        EXPECT_STREQ(reinterpret_cast<const char*>(&f[slot + 4]), tags[t].name);
        EXPECT_EQ(f[slot + 15], 0x10);
        EXPECT_EQ(f[slot + 19], 0x02);
        const size_t h = size_t(u32(f, slot)) * 512;
        EXPECT_EQ(f[h + 9], t == 0 ? 'N' : 'C');
        EXPECT_EQ(f[slot + 20], f[h + 9]);
        const int keyLen = u16(f, h + 12), item = u16(f, h + 18);
        EXPECT_EQ(keyLen, t == 0 ? 12 : 20);
        EXPECT_EQ(item, t == 0 ? 16 : 24);
        EXPECT_EQ(u16(f, h + 14), (1024 - 12) / item);
        EXPECT_EQ(f[h + 23], t == 0 ? 1 : 0);
        EXPECT_EQ(f[h + 8] & 0x40, t == 0 ? 0x40 : 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(&f[h + 24]), tags[t].expression);
        EXPECT_EQ(f[h + 245], t == 0 ? 1 : 0);
        if (t == 0) {
            EXPECT_STREQ(reinterpret_cast<const char*>(&f[h + 762]), ".NOT. DELETED()");
        }
        std::vector<LeafKey> keys;
        int leafDepth = -1;
        walkTree(f, u32(f, h), keyLen, item, 0, leafDepth, keys);
        EXPECT_GE(leafDepth, 1);  // enough keys for interior nodes
        EXPECT_EQ(keys.size(), size_t(t == 0 ? n - 1 : n));  // the deleted record is filtered out of ID_TAG
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t == 0) {
                const double a = xb::decodeNumericKey(reinterpret_cast<const unsigned char*>(keys[i - 1].key.data()));
                const double b = xb::decodeNumericKey(reinterpret_cast<const unsigned char*>(keys[i].key.data()));
                EXPECT_LT(a, b);
            } else {
                EXPECT_TRUE(keys[i - 1].key < keys[i].key || (keys[i - 1].key == keys[i].key && keys[i - 1].rec < keys[i].rec));
            }
        }
        for (auto& k : keys) EXPECT_TRUE(k.rec >= 1 && k.rec <= uint32_t(n));
    }
}

// An index laid out as another engine would: its own slot flags, zero links, and key pages
// that hold nothing useful. The tags must still be listed and rebuilt from their definitions.
TEST_F(MdxTest, ForeignIndexDefinitionsAreReadAndTagsRebuilt) {
    const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
    DATA4* d = d4create(&code_, path("Other.dbf").c_str(), fields, nullptr);
    ASSERT_NE(d, nullptr);
    for (long id : {3, 1, 2}) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
        EXPECT_EQ(f4assign(d4field(d, "NAME"), id == 1 ? "zed" : (id == 2 ? "amy" : "kim")), 0);
        EXPECT_EQ(d4append(d), 0);
    }
    ASSERT_EQ(d4close(d), 0);
    auto dbf = readFile("Other.dbf");
    dbf[28] = 1;
    writeFile("Other.dbf", dbf);

    struct Def { const char* name; const char* expr; const char* filter; char type; int len; unsigned char flags; int unique; };
    const Def defs[] = {{"BYID", "ID", "", 'N', 12, 0x10, 1},
                        {"BYNAME", "UPPER(NAME)", ".NOT.DELETED()", 'C', 10, 0x08, 0},
                        {"ODD", "DTOC(ID)", "", 'C', 8, 0x00, 0}};
    std::vector<unsigned char> m(2048 + 3 * 1024 + 3 * 1024, 0);
    m[0] = 2;
    m[20] = 2; m[22] = 0x00; m[23] = 0x04;
    m[25] = 48; m[26] = 32; m[28] = 3;
    for (int t = 0; t < 3; ++t) {
        const uint32_t page = 4 + 4 * uint32_t(t);
        const size_t slot = 544 + 32 * size_t(t);
        m[slot] = uint8_t(page);
        std::memcpy(&m[slot + 4], defs[t].name, std::strlen(defs[t].name));
        m[slot + 20] = uint8_t(defs[t].type);
        const size_t h = size_t(page) * 512;
        m[h] = uint8_t(page + 2);  // root: a page of junk
        m[h + 8] = defs[t].flags;
        m[h + 9] = uint8_t(defs[t].type);
        m[h + 12] = uint8_t(defs[t].len);
        m[h + 23] = uint8_t(defs[t].unique);
        std::memcpy(&m[h + 24], defs[t].expr, std::strlen(defs[t].expr));
        if (*defs[t].filter) {
            m[h + 245] = 1;
            std::memcpy(&m[h + 762], defs[t].filter, std::strlen(defs[t].filter));
        }
        std::fill(&m[h + 1024], &m[h + 2048], 0xEE);
    }
    m[32] = uint8_t(m.size() / 512);
    writeFile("other.MDX", m);

    d = d4open(&code_, path("Other.dbf").c_str());
    ASSERT_NE(d, nullptr);
    TAG4INFO* info = i4tagInfo(d4index(d, nullptr));
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info[0].name, "BYID");
    EXPECT_EQ(info[0].unique, 20);
    EXPECT_STREQ(info[1].expression, "UPPER(NAME)");
    EXPECT_STREQ(info[1].filter, ".NOT.DELETED()");
    EXPECT_EQ(info[1].descending, 1);
    EXPECT_STREQ(info[2].name, "ODD");
    EXPECT_EQ(info[3].name, nullptr);
    u4freeDefault(info);
    EXPECT_EQ(d4tag(d, "ODD"), nullptr);  // listed, but its key is not one we can build
    d4tagSelect(d, d4tag(d, "BYNAME"));   // descending
    std::vector<std::string> names;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) names.push_back(trimmed(f4str(d4field(d, "NAME"))));
    EXPECT_EQ(names, (std::vector<std::string>{"zed", "kim", "amy"}));
    d4tagSelect(d, d4tag(d, "BYID"));
    EXPECT_EQ(d4seekDouble(d, 2), 0);
    EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), "amy");
    EXPECT_EQ(f4assign(d4field(d, "NAME"), "ann"), 0);
    ASSERT_EQ(d4close(d), 0);
    EXPECT_EQ(readFile("other.MDX"), m);  // an index with a tag we cannot build is left as found
}

TEST_F(MdxTest, CreateWithoutTagsWritesNoIndexAndClearsTheFlag) {
    const FIELD4INFO fields[] = {{"A", 'C', 2, 0, 0}, {nullptr, 0, 0, 0, 0}};
    DATA4* d = d4create(&code_, path("Plain.dbf").c_str(), fields, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4index(d, nullptr), nullptr);
    ASSERT_EQ(d4close(d), 0);
    EXPECT_FALSE(std::filesystem::exists(path("Plain.mdx")));
    EXPECT_EQ(readFile("Plain.dbf")[28], 0);
}


// A close writes the changed record, the index file, then the table's header. When only the index
// file cannot be written the close says so with its own code (and the system's reason in errno):
// the records and the header are stored, the old index file stays as it was, and the table opens
// again with every record, its tags built from them. A refused record or header write is the
// table's failure.
TEST_F(MdxTest, ACloseWhoseIndexFileIsNotWrittenIsToldApartAndTheTableOpensWithItsTagsRebuilt) {
    const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 12, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"BYID", "ID", ".NOT. DELETED()", 20, 0},
                             {"BYNAME", "UPPER(NAME)", ".NOT. DELETED()", 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    constexpr int kRecords = 400;  // keys over several pages of each tag
    constexpr int kChanged = 7;    // the record whose change the close writes
    const auto nameOf = [](int id) { return "n" + std::to_string(id); };
    DATA4* d = nullptr;
    std::vector<unsigned char> indexBefore;
    const auto prepare = [&] {
        d = d4create(&code_, path("Gauge.dbf").c_str(), fields, tags);
        ASSERT_NE(d, nullptr);
        for (int id = 1; id <= kRecords; ++id) {
            ASSERT_EQ(d4appendStart(d, 0), 0);
            ASSERT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
            ASSERT_EQ(f4assign(d4field(d, "NAME"), nameOf(id).c_str()), 0);
            ASSERT_EQ(d4append(d), 0);
        }
        ASSERT_EQ(d4go(d, kChanged), 0);
        ASSERT_EQ(f4assign(d4field(d, "NAME"), "changed"), 0);
        indexBefore = readFile("Gauge.mdx");
    };
    // Every record found through both tags of the table opened again; the changed one as it was
    // stored.
    const auto expectEveryRecord = [&](bool changeStored) {
        DATA4* again = d4open(&code_, path("Gauge.dbf").c_str());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(d4recCountDo(again), kRecords);
        d4tagSelect(again, d4tag(again, "BYID"));
        for (int id = 1; id <= kRecords; ++id) {
            ASSERT_EQ(d4seekDouble(again, id), 0) << id;
            EXPECT_EQ(trimmed(f4str(d4field(again, "NAME"))), id == kChanged && changeStored ? "changed" : nameOf(id));
        }
        d4tagSelect(again, d4tag(again, "BYNAME"));
        EXPECT_EQ(d4seek(again, "CHANGED"), changeStored ? 0 : r4after);
        if (changeStored) {
            EXPECT_EQ(d4recNo(again), kChanged);
        }
        EXPECT_EQ(d4close(again), 0);
    };

    prepare();
    const int closeWrites = testsupport::writesMadeBy([&] { EXPECT_EQ(d4close(d), 0); });
    ASSERT_GT(closeWrites, 3);  // the record, the index file's pages and its rename, the header
    const int walked = testsupport::forEachRefusedWrite(
        prepare, [&] { return d4close(d); },
        [&](int n, int code) {
            SCOPED_TRACE("write " + std::to_string(n) + " of the close refused");
            const bool index = n > 1 && n < closeWrites;
            EXPECT_EQ(code, n == 0 ? 0 : index ? e4indexWrite : e4write);
            if (index) {
                EXPECT_EQ(readFile("Gauge.mdx"), indexBefore);
            }
            EXPECT_FALSE(std::filesystem::exists(path("Gauge.mdx.tmp")));
            expectEveryRecord(n != 1);
        });
    EXPECT_EQ(walked, closeWrites);

    // The index file and the header refused alike: the table's failure.
    prepare();
    {
        const testsupport::EngineWritesRefusedFrom refused(2);
        EXPECT_EQ(d4close(d), e4write);
    }
    expectEveryRecord(true);

    // No room for the index file alone (no file may grow beyond the table's size, which the
    // index file's new copy passes): its reason is the system's.
    prepare();
    {
        const testsupport::FileSizeLimit full(static_cast<rlim_t>(std::filesystem::file_size(path("Gauge.dbf"))));
        ASSERT_TRUE(full.active());
        errno = 0;
        EXPECT_EQ(d4close(d), e4indexWrite);
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(readFile("Gauge.mdx"), indexBefore);
    expectEveryRecord(true);
}

}  // namespace
