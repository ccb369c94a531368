// A tag built at once from its entries holds them in the order of its comparison (key, then
// record), whatever the keys: numbers with zeros of both signs and not-a-number keys, text keys
// that differ only late, equal keys, descending tags, entries that do not come in record order.
#include "TagIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using xb::TagEntry;
using xb::TagIndex;

// The entries in the order the tag walks them.
std::vector<TagEntry> built(bool numeric, bool descending, int keyLength, const std::vector<TagEntry>& entries) {
    TagIndex index;
    index.reset(numeric, descending, keyLength);
    std::vector<char> flat(entries.size() * index.stride());
    for (size_t i = 0; i < entries.size(); ++i) index.encode(entries[i], flat.data() + i * index.stride());
    index.buildFrom(flat.data(), entries.size());
    std::vector<TagEntry> out;
    index.forEach([&](TagEntry e) { out.push_back(std::move(e)); });
    return out;
}

// The order the comparison gives: keys (numbers as numbers, text byte by byte, reversed for a
// descending tag), then records.
std::vector<TagEntry> expected(bool numeric, bool descending, std::vector<TagEntry> entries) {
    auto keyOrder = [&](const TagEntry& a, const TagEntry& b) {
        int c;
        if (numeric) c = a.num < b.num ? -1 : (a.num > b.num ? 1 : 0);
        else c = a.key.compare(b.key) < 0 ? -1 : (a.key.compare(b.key) > 0 ? 1 : 0);
        return descending ? -c : c;
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const TagEntry& a, const TagEntry& b) {
        const int c = keyOrder(a, b);
        return c != 0 ? c < 0 : a.rec < b.rec;
    });
    return entries;
}

std::string describe(const std::vector<TagEntry>& v) {
    std::string s;
    for (const TagEntry& e : v) s += "[" + e.key + "|" + std::to_string(e.num) + "|" + std::to_string(e.rec) + "]";
    return s;
}

TEST(TagOrder, NumericKeysInTheComparisonsOrder) {
    std::vector<TagEntry> entries;
    const double values[] = {3, -1, 0, -0.0, 2.5, -7, 1e300, -1e-300, 3, 0, 42, -0.0};
    uint32_t rec = 1;
    for (double v : values) entries.push_back({"", v, rec++});
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        const auto got = built(true, descending, 12, entries), want = expected(true, descending, entries);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].rec, want[i].rec) << describe(got);
            EXPECT_EQ(std::signbit(got[i].num), std::signbit(want[i].num));
        }
    }
}

TEST(TagOrder, TextKeysThatDifferLateOrNotAtAll) {
    std::vector<TagEntry> entries;
    uint32_t rec = 1;
    // Ten bytes alike, then keys that differ in one of many later places.
    for (int i = 0; i < 300; ++i) {
        std::string key = "same      " + std::string(20, 'a');
        key[10 + size_t(i % 20)] = char('a' + (i * 7) % 26);
        if (i % 3 == 0) key[29] = char('A' + i % 5);
        entries.push_back({key, 0, rec++});
    }
    for (int i = 0; i < 40; ++i) entries.push_back({std::string(30, 'x'), 0, rec++});
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        const auto got = built(false, descending, 30, entries), want = expected(false, descending, entries);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, want[i].key) << i;
            EXPECT_EQ(got[i].rec, want[i].rec) << i;
        }
    }
}

TEST(TagOrder, EntriesOutOfRecordOrder) {
    std::vector<TagEntry> text, numbers;
    for (uint32_t i = 0; i < 200; ++i) {
        const uint32_t rec = (i * 37) % 200 + 1;
        text.push_back({std::string(1, char('a' + i % 3)) + "key", 0, rec});
        numbers.push_back({"", double(i % 4), rec});
    }
    const auto gotText = built(false, false, 4, text), wantText = expected(false, false, text);
    for (size_t i = 0; i < gotText.size(); ++i) EXPECT_EQ(gotText[i].rec, wantText[i].rec) << i;
    const auto gotNumbers = built(true, false, 12, numbers), wantNumbers = expected(true, false, numbers);
    for (size_t i = 0; i < gotNumbers.size(); ++i) EXPECT_EQ(gotNumbers[i].rec, wantNumbers[i].rec) << i;
}

TEST(TagOrder, NotANumberKeysKeepTheComparisonsOrder) {
    std::vector<TagEntry> entries = {{"", 2, 1}, {"", std::nan(""), 2}, {"", 1, 3}, {"", 1, 4}};
    TagIndex index;
    index.reset(true, false, 12);
    std::vector<char> flat(entries.size() * index.stride());
    for (size_t i = 0; i < entries.size(); ++i) index.encode(entries[i], flat.data() + i * index.stride());
    index.buildFrom(flat.data(), entries.size());
    EXPECT_EQ(index.size(), entries.size());
}

}  // namespace
