// The production index checked against the tags a table's definition gives, and the keys its
// file stores checked against the records.
#include "XbaseFixture.h"

#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<unsigned char>;

const FIELD4INFO kFields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 12, 0, 0}, {nullptr, 0, 0, 0, 0}};
const TAG4INFO kTags[] = {{"ID_TAG", "ID", ".NOT. DELETED()", 20, 0},
                          {"NAME_TAG", "UPPER(NAME)", ".NOT. DELETED()", 0, 0},
                          {nullptr, nullptr, nullptr, 0, 0}};

uint32_t u32(const Bytes& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}
uint16_t u16(const Bytes& b, size_t o) { return uint16_t(b[o] | b[o + 1] << 8); }

class IndexCheckTest : public XbaseTest {
protected:
    // A table of the definition's layout and tags holding `records` records.
    void make(const std::string& name, const TAG4INFO* tags, int records) {
        DATA4* d = d4create(&code_, path(name + ".dbf").c_str(), kFields, tags);
        ASSERT_NE(d, nullptr);
        for (long id = 1; id <= records; ++id) {
            ASSERT_EQ(d4appendStart(d, 0), 0);
            ASSERT_EQ(f4assignLong(d4field(d, "ID"), (id * 37) % 1009), 0);
            ASSERT_EQ(f4assign(d4field(d, "NAME"), ("name " + std::to_string(id % 7)).c_str()), 0);
            ASSERT_EQ(d4append(d), 0);
        }
        ASSERT_EQ(d4close(d), 0);
    }
    // T opened with its index file as written and then damaged; placed receives the damaged bytes.
    DATA4* openDamaged(const Bytes& written, const std::function<void(Bytes&)>& damage, Bytes& placed) {
        placed = written;
        damage(placed);
        writeFile("T.mdx", placed);
        return d4open(&code_, path("T.dbf").c_str());
    }
    // The header offset of a tag's header block in an index file's bytes.
    static size_t tagHeader(const Bytes& mdx, int slot) { return size_t(u32(mdx, 544 + 32 * size_t(slot))) * 512; }
};

TEST_F(IndexCheckTest, TheIndexMustBeTheTablesOwnAndHoldEachDefinedTagAsDefined) {
    struct Case {
        const char* what;
        std::function<void(Bytes& mdx)> damage;  // on T.mdx as written for kTags
        std::vector<TAG4INFO> definition;        // null-name ended
        int code;
        const char* differs;  // the tag named as differing; null: another table's index
    };
    const TAG4INFO end = {nullptr, nullptr, nullptr, 0, 0};
    const std::vector<TAG4INFO> defined = {kTags[0], kTags[1], end};
    const Case cases[] = {
        {"as written", [](Bytes&) {}, defined, 0, nullptr},
        {"names and expressions in another case and spacing",
         [](Bytes&) {}, {kTags[0], {"name_tag", "upper( name )", ".not.deleted()", 0, 0}, end}, 0, nullptr},
        {"a tag the definition does not name", [](Bytes&) {}, {kTags[1], end}, 0, nullptr},
        {"no table named in the header", [](Bytes& m) { std::memset(&m[4], 0, 16); }, defined, 0, nullptr},
        {"another table named in the header", [](Bytes& m) { std::memcpy(&m[4], "OTHER\0", 6); }, defined, e4index,
         nullptr},
        {"a defined tag missing", [](Bytes&) {}, {kTags[0], {"NEW_TAG", "NAME", "", 0, 0}, end}, e4index, "NEW_TAG"},
        {"another expression", [](Bytes&) {}, {kTags[0], {"NAME_TAG", "NAME", ".NOT. DELETED()", 0, 0}, end}, e4index,
         "NAME_TAG"},
        {"another filter", [](Bytes&) {}, {kTags[0], {"NAME_TAG", "UPPER(NAME)", "", 0, 0}, end}, e4index, "NAME_TAG"},
        {"unique where the index is not", [](Bytes&) {},
         {kTags[0], {"NAME_TAG", "UPPER(NAME)", ".NOT. DELETED()", 20, 0}, end}, e4index, "NAME_TAG"},
        {"not unique where the index is", [](Bytes& m) { m[tagHeader(m, 0) + 23] = 0; m[tagHeader(m, 0) + 8] &= 0xBF; },
         defined, e4index, "ID_TAG"},
        {"descending where the definition is not", [](Bytes& m) { m[tagHeader(m, 1) + 8] |= 0x08; }, defined, e4index,
         "NAME_TAG"},
        {"ascending where the definition is descending", [](Bytes&) {},
         {kTags[0], {"NAME_TAG", "UPPER(NAME)", ".NOT. DELETED()", 0, 1}, end}, e4index, "NAME_TAG"},
    };
    make("T", kTags, 5);
    const Bytes written = readFile("T.mdx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes mdx;
        DATA4* d = openDamaged(written, c.damage, mdx);
        ASSERT_NE(d, nullptr);
        const TAG4INFO* differs = &end;
        EXPECT_EQ(d4indexMatches(d, c.definition.data(), &differs), c.code);
        if (c.differs) {
            ASSERT_NE(differs, nullptr);
            EXPECT_STREQ(differs->name, c.differs);
        } else {
            EXPECT_EQ(differs, nullptr);
        }
        EXPECT_EQ(d4close(d), 0);
        EXPECT_EQ(readFile("T.mdx"), mdx) << "the check writes nothing";
    }
}

TEST_F(IndexCheckTest, AnIndexCopiedFromAnotherTableIsNotTheTablesOwn) {
    make("Mine", kTags, 3);
    make("Theirs", kTags, 4);
    std::filesystem::copy_file(path("Theirs.mdx"), path("Mine.mdx"), std::filesystem::copy_options::overwrite_existing);
    DATA4* d = d4open(&code_, path("Mine.dbf").c_str());
    ASSERT_NE(d, nullptr);
    const TAG4INFO* differs = &kTags[0];
    EXPECT_EQ(d4indexMatches(d, kTags, &differs), e4index);
    EXPECT_EQ(differs, nullptr);
    // Read as its own file describes it, the table opens with it and its keys are built from
    // its records: only the stored keys tell.
    EXPECT_EQ(d4recCountDo(d), 3);
    EXPECT_EQ(d4check(d), e4index);
    EXPECT_EQ(d4close(d), 0);

    // A table with no production index holds none of the defined tags.
    DATA4* bare = d4create(&code_, path("Bare.dbf").c_str(), kFields, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(d4indexMatches(bare, kTags, &differs), e4index);
    EXPECT_STREQ(differs ? differs->name : "", "ID_TAG");
    EXPECT_EQ(d4indexMatches(bare, nullptr, nullptr), 0);
    EXPECT_EQ(d4close(bare), 0);
}

TEST_F(IndexCheckTest, StoredKeysMustAgreeWithTheRecords) {
    // 200 records: the tags have interior nodes above their leaves.
    make("T", kTags, 200);
    const Bytes written = readFile("T.mdx");
    // The first leaf of a tag: the root's first child (the root is interior here).
    const auto firstLeaf = [](const Bytes& m, int slot) {
        const size_t root = size_t(u32(m, tagHeader(m, slot))) * 512;
        return size_t(u32(m, root + 8)) * 512;
    };
    struct Case {
        const char* what;
        std::function<void(Bytes& mdx)> damage;
        int code;
    };
    const Case cases[] = {
        {"as written", [](Bytes&) {}, 0},
        {"a text key changed", [&](Bytes& m) { m[firstLeaf(m, 1) + 8 + 4] ^= 0x20; }, e4index},
        {"a numeric key changed", [&](Bytes& m) { m[firstLeaf(m, 0) + 8 + 4 + 2] ^= 0x10; }, e4index},
        {"two records swapped",
         [&](Bytes& m) {
             const size_t leaf = firstLeaf(m, 1), item = u16(m, tagHeader(m, 1) + 18);
             std::swap_ranges(&m[leaf + 8], &m[leaf + 12], &m[leaf + 8 + item]);
         },
         e4index},
        {"a key left out", [&](Bytes& m) { --m[firstLeaf(m, 0)]; }, e4index},
        {"a node that is its own child",
         [&](Bytes& m) {
             const size_t root = u32(m, tagHeader(m, 0));
             std::memcpy(&m[root * 512 + 8], &m[tagHeader(m, 0)], 4);
         },
         e4index},
        {"a child outside the file", [&](Bytes& m) { std::memset(&m[size_t(u32(m, tagHeader(m, 0))) * 512 + 8], 0x7F, 4); },
         e4index},
        {"more keys than a node holds", [&](Bytes& m) { m[firstLeaf(m, 1) + 1] = 0x10; }, e4index},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes mdx;
        DATA4* d = openDamaged(written, c.damage, mdx);
        ASSERT_NE(d, nullptr) << "the open does not read the stored keys";
        EXPECT_EQ(d4check(d), c.code);
        EXPECT_EQ(d4close(d), 0);
        EXPECT_EQ(readFile("T.mdx"), mdx) << "the check writes nothing";
    }

    // Records added since the index file was written: it is written first, and then agrees.
    writeFile("T.mdx", written);
    DATA4* d = d4open(&code_, path("T.dbf").c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4appendStart(d, 0), 0);
    ASSERT_EQ(f4assignLong(d4field(d, "ID"), 500), 0);
    ASSERT_EQ(d4append(d), 0);
    EXPECT_EQ(d4check(d), 0);
    EXPECT_NE(readFile("T.mdx"), written);
    EXPECT_EQ(d4close(d), 0);
    d = d4open(&code_, path("T.dbf").c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4check(d), 0);
    EXPECT_EQ(d4close(d), 0);
}

}  // namespace
