// Storage engine speed over a table shaped like the structure inventory (47 fields, 9 tags
// with character and numeric keys). Each step runs at two sizes so that the growth with the
// record count shows: every step should stay near O(n log n).
#include "Table.h"
#include "xbase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

const FIELD4INFO kFields[] = {
    {"ID_STRUCT", 'N', 10, 0, 0}, {"NM_STRUCT", 'C', 32, 0, 0}, {"DE_STRUCT", 'C', 64, 0, 0},
    {"SORT_KEY", 'N', 10, 0, 0}, {"SORT_CLASS", 'N', 1, 0, 0}, {"NEW_RECORD", 'N', 1, 0, 0},
    {"DATE", 'C', 80, 0, 0}, {"FL_VALID", 'N', 1, 0, 0}, {"FL_OUTDATD", 'N', 1, 0, 0},
    {"META_DATA", 'M', 10, 0, 0}, {"YEAR_SRVC", 'C', 4, 0, 0}, {"ID_CATEGRY", 'N', 10, 0, 0},
    {"ID_STREAM", 'N', 10, 0, 0}, {"BANK", 'N', 1, 0, 0}, {"STA_STRUC", 'F', 14, 4, 0},
    {"ID_IA_CALC", 'N', 10, 0, 0}, {"ID_IMPAREA", 'N', 10, 0, 0}, {"ID_SGRP", 'N', 10, 0, 0},
    {"FL_USE_FF", 'N', 1, 0, 0}, {"EL_1FLOOR", 'F', 10, 3, 0}, {"EL_GROUND", 'F', 10, 3, 0},
    {"HT_FOUND", 'F', 10, 3, 0}, {"DP_ZERODMG", 'F', 10, 3, 0}, {"AUTODIFF", 'F', 10, 3, 0},
    {"ID_OCCTYPE", 'N', 10, 0, 0}, {"VAL_STRUC", 'F', 16, 3, 0}, {"VAL_CONT", 'F', 16, 3, 0},
    {"VAL_OTHER", 'F', 16, 3, 0}, {"VAL_CAR", 'F', 16, 3, 0}, {"STREET", 'C', 32, 0, 0},
    {"CITY", 'C', 32, 0, 0}, {"ID_STATE", 'C', 4, 0, 0}, {"ZIP", 'C', 10, 0, 0},
    {"STR_NORTH", 'F', 19, 6, 0}, {"STR_EAST", 'F', 19, 6, 0}, {"ST_ZONE", 'F', 10, 2, 0},
    {"NUM_STRUCT", 'N', 6, 0, 0}, {"IMAGE", 'M', 10, 0, 0}, {"ST_AUTOSTN", 'L', 1, 0, 0},
    {"ST_AUTOSTR", 'L', 1, 0, 0}, {"ST_AUTOIA", 'L', 1, 0, 0}, {"ST_AUTOSIA", 'L', 1, 0, 0},
    {"ST_AUTOCRD", 'L', 1, 0, 0}, {"ST_AUTOBNK", 'L', 1, 0, 0}, {"ST_AUTOELE", 'L', 1, 0, 0},
    {"NUM_CARS", 'N', 8, 1, 0}, {"PARCEL_NUM", 'C', 32, 0, 0}, {nullptr, 0, 0, 0, 0},
};

const char* kNotDeleted = ".NOT. DELETED()";
const TAG4INFO kTags[] = {
    {"ID_TAG", "ID_STRUCT", kNotDeleted, 20, 0},
    {"NAME_TAG", "UPPER(NM_STRUCT)", kNotDeleted, 20, 0},
    {"STR_STATN", "STR(ID_STREAM,10,0) + STR(STA_STRUC, 14, 4)", kNotDeleted, 0, 0},
    {"STR_ALPHA", "STR(ID_STREAM,10,0) + UPPER(NM_STRUCT)", kNotDeleted, 0, 0},
    {"CAT_ALPHA", "STR(ID_CATEGRY,10,0) + UPPER(NM_STRUCT)", kNotDeleted, 0, 0},
    {"MOD_ALPHA", "UPPER(NM_STRUCT) + STR(ID_SGRP,10,0)", kNotDeleted, 0, 0},
    {"MOD_STATN", "STR(ID_SGRP,10,0) + STR(ID_STREAM,10,0) + STR(STA_STRUC, 14, 4)", kNotDeleted, 0, 0},
    {"STR_CAT_OT", "STR(ID_STREAM,10,0) + STR(ID_CATEGRY,10,0) + STR(ID_SGRP,10,0)", kNotDeleted, 0, 0},
    {"SGRP_T", "ID_SGRP", kNotDeleted, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

std::string folderFor(int64_t n) {
    static std::map<int64_t, std::string> folders;
    auto& f = folders[n];
    if (f.empty()) {
        std::random_device rd;
        f = (std::filesystem::temp_directory_path() / ("xbase_bench_" + std::to_string(rd()) + "_" + std::to_string(n))).string();
        std::filesystem::create_directories(f);
    }
    return f;
}

std::string tablePath(int64_t n) { return folderFor(n) + "/STRUCT.dbf"; }

// Structure ids are a scrambled permutation of 1..n so the id tag is not filled in order.
long structureId(long i, long n) { return (i * 7919L) % n + 1; }

// False when a field refuses its value.
bool fill(DATA4* d, long id) {
    char name[40];
    std::snprintf(name, sizeof name, "Structure %08ld", (id * 104729L) % 99999989L);
    return f4assignLong(d4field(d, "ID_STRUCT"), id) == 0 && f4assign(d4field(d, "NM_STRUCT"), name) == 0 &&
           f4assign(d4field(d, "DE_STRUCT"), "A residential structure of the benchmark inventory") == 0 &&
           f4assignLong(d4field(d, "ID_STREAM"), id % 7 + 1) == 0 &&
           f4assignLong(d4field(d, "ID_CATEGRY"), id % 5 + 1) == 0 &&
           f4assignLong(d4field(d, "ID_SGRP"), id % 11 + 1) == 0 &&
           f4assignLong(d4field(d, "ID_OCCTYPE"), id % 13 + 1) == 0 &&
           f4assignDouble(d4field(d, "STA_STRUC"), double(id % 9973) * 3.25) == 0 &&
           f4assignDouble(d4field(d, "EL_1FLOOR"), 100 + double(id % 97) / 10) == 0 &&
           f4assignDouble(d4field(d, "VAL_STRUC"), 150000 + double(id % 1000)) == 0 &&
           f4assign(d4field(d, "CITY"), "Riverton") == 0 && f4assignChar(d4field(d, "ST_AUTOSTN"), 'F') == 0 &&
           f4assignDouble(d4field(d, "NUM_CARS"), 2) == 0;
}

// Every table of the context is closed (and checked) before it is released, so the release has
// nothing left to write back: its code is not read.
void release(CODE4& code) { (void)code4initUndo(&code); }

void createAndAppend(benchmark::State& state, const std::string& path, const TAG4INFO* tags) {
    const long n = long(state.range(0));
    for (auto _ : state) {
        CODE4 code;
        if (code4initLow(&code, nullptr, 6200) != 0) { state.SkipWithError("engine start failed"); break; }
        DATA4* d = d4create(&code, path.c_str(), kFields, tags);
        const char* failed = d ? nullptr : "create failed";
        for (long i = 0; !failed && i < n; ++i) {
            if (d4appendStart(d, 0) != 0) failed = "append start failed";
            else if (!fill(d, structureId(i, n))) failed = "record fill failed";
            else if (d4append(d) != 0) failed = "append failed";
        }
        if (d && d4close(d) != 0 && !failed) failed = "close failed";
        release(code);
        if (failed) { state.SkipWithError(failed); break; }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same records with the 9 tags, and into a table without tags (the measure of the tags' cost).
void BM_CreateAndAppend(benchmark::State& state) { createAndAppend(state, tablePath(state.range(0)), kTags); }
void BM_CreateAndAppendWithoutTags(benchmark::State& state) {
    createAndAppend(state, folderFor(state.range(0)) + "/PLAIN.dbf", nullptr);
}

template <class Body>
void withTable(benchmark::State& state, Body body) {
    const long n = long(state.range(0));
    CODE4 code;
    if (code4initLow(&code, nullptr, 6200) != 0) {
        state.SkipWithError("engine start failed");
        return;
    }
    DATA4* d = d4open(&code, tablePath(n).c_str());
    if (!d) {
        state.SkipWithError("open failed");
        release(code);
        return;
    }
    for (auto _ : state) body(d, n);
    // The next step opens what this one wrote.
    if (d4close(d) != 0 && !state.error_occurred()) state.SkipWithError("close failed");
    release(code);
    state.SetItemsProcessed(state.iterations() * n);
}

// tagBytesPerKeyByte: the memory of the tags' entries over the bytes of their keys.
void BM_ReopenRebuildingTags(benchmark::State& state) {
    const long n = long(state.range(0));
    double memory = 0, keys = 0;
    for (auto _ : state) {
        CODE4 code;
        if (code4initLow(&code, nullptr, 6200) != 0) { state.SkipWithError("engine start failed"); break; }
        DATA4* d = d4open(&code, tablePath(n).c_str());
        const char* failed = (!d || d4recCountDo(d) != n) ? "reopen failed" : nullptr;
        if (d) {
            memory = keys = 0;
            for (auto& t : d->tags) {
                memory += double(t->entries.memoryBytes());
                keys += double(t->entries.size()) * t->keyLength();
            }
            if (d4close(d) != 0 && !failed) failed = "close failed";
        }
        release(code);
        if (failed) { state.SkipWithError(failed); break; }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tagBytesPerKeyByte"] = keys > 0 ? memory / keys : 0;
}

// Opening the same records without tags: every record read from the file once.
void BM_ReopenWithoutTags(benchmark::State& state) {
    const long n = long(state.range(0));
    for (auto _ : state) {
        CODE4 code;
        if (code4initLow(&code, nullptr, 6200) != 0) { state.SkipWithError("engine start failed"); break; }
        DATA4* d = d4open(&code, (folderFor(n) + "/PLAIN.dbf").c_str());
        const char* failed = (!d || d4recCountDo(d) != n) ? "reopen failed" : nullptr;
        if (d && d4close(d) != 0 && !failed) failed = "close failed";
        release(code);
        if (failed) { state.SkipWithError(failed); break; }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// One full read of the records in record order, on the table already open: the measure of the
// opening's cost.
void BM_ReadEveryRecord(benchmark::State& state) {
    withTable(state, [&](DATA4* d, long n) {
        d4tagSelect(d, nullptr);
        long seen = 0;
        for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) ++seen;
        if (seen != n) state.SkipWithError("read lost records");
        benchmark::DoNotOptimize(seen);
    });
}

void BM_WalkEveryTag(benchmark::State& state) {
    withTable(state, [&](DATA4* d, long n) {
        long seen = 0;
        for (const TAG4INFO* t = kTags; t->name; ++t) {
            d4tagSelect(d, d4tag(d, t->name));
            for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) ++seen;
        }
        if (seen != 9 * n) state.SkipWithError("walk lost records");
        benchmark::DoNotOptimize(seen);
    });
}

void BM_SeekEveryId(benchmark::State& state) {
    withTable(state, [&](DATA4* d, long n) {
        d4tagSelect(d, d4tag(d, "ID_TAG"));
        for (long id = 1; id <= n; ++id)
            if (d4seekDouble(d, double(id)) != 0) { state.SkipWithError("seek missed"); break; }
    });
}

void BM_RewriteTenPercent(benchmark::State& state) {
    withTable(state, [&](DATA4* d, long n) {
        d4tagSelect(d, nullptr);
        for (long r = 1; r <= n; r += 10) {
            if (d4go(d, r) != 0 || f4assignLong(d4field(d, "ID_STREAM"), (r % 3) + 20) != 0 ||
                f4assignDouble(d4field(d, "STA_STRUC"), double(r) / 7) != 0) {
                state.SkipWithError("rewrite failed");
                return;
            }
        }
        if (d4flush(d) != 0) state.SkipWithError("rewrite failed");
    });
}

// The two memos of every tenth record, of a length that changes with the round: the first round
// writes new memos, the second changes them, each into blocks no record points at.
std::string memoText(long r, int round, size_t base) {
    std::string text = "record " + std::to_string(r) + " round " + std::to_string(round) + ": ";
    text.resize(base + size_t((r * 37 + round * 101) % 400), char('a' + r % 26));
    return text;
}

void writeMemosOfTenPercent(benchmark::State& state, int round) {
    withTable(state, [&](DATA4* d, long n) {
        d4tagSelect(d, nullptr);
        for (long r = 1; r <= n; r += 10) {
            if (d4go(d, r) != 0 || f4memoAssign(d4field(d, "META_DATA"), memoText(r, round, 200).c_str()) != 0 ||
                f4memoAssign(d4field(d, "IMAGE"), memoText(r, round, 700).c_str()) != 0) {
                state.SkipWithError("memo write failed");
                return;
            }
        }
        if (d4flush(d) != 0) state.SkipWithError("memo write failed");
    });
}

void BM_WriteMemosOfTenPercent(benchmark::State& state) { writeMemosOfTenPercent(state, 1); }
void BM_ChangeMemosOfTenPercent(benchmark::State& state) { writeMemosOfTenPercent(state, 2); }

void BM_DeleteTenPercentAndPack(benchmark::State& state) {
    withTable(state, [&](DATA4* d, long n) {
        d4tagSelect(d, nullptr);
        for (long r = 5; r <= n; r += 10) {
            if (d4go(d, r) != 0) {
                state.SkipWithError("delete failed");
                return;
            }
            d4delete(d);
        }
        if (d4pack(d) != 0 || d4recCountDo(d) != n - n / 10) state.SkipWithError("pack failed");
    });
}

// After the pack, the memo file holds the blocks the first round of memos left: the compression
// moves nearly every memo of the second round down.
void BM_MemoCompress(benchmark::State& state) {
    withTable(state, [&](DATA4* d, long) {
        if (d4memoCompress(d) != 0) state.SkipWithError("memo compression failed");
    });
}

void BM_Cleanup(benchmark::State& state) {
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(folderFor(state.range(0)), ec);
    }
}

#define STEP(fn) BENCHMARK(fn)->Arg(25000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)
// The steps whose ratios are the engine's measures (tags against none, opening against one full
// read) run several times, each on its own, and report the median as well: one run of a few
// milliseconds swings with whatever else the machine does. The steps after them change the table
// and run once.
#define REPEATED_STEP(fn, times) STEP(fn)->Repetitions(times)->ReportAggregatesOnly(true)
REPEATED_STEP(BM_CreateAndAppend, 3);
REPEATED_STEP(BM_CreateAndAppendWithoutTags, 3);
REPEATED_STEP(BM_ReopenRebuildingTags, 9);
REPEATED_STEP(BM_ReopenWithoutTags, 9);
REPEATED_STEP(BM_ReadEveryRecord, 9);
STEP(BM_WalkEveryTag);
STEP(BM_SeekEveryId);
STEP(BM_RewriteTenPercent);
STEP(BM_WriteMemosOfTenPercent);
STEP(BM_ChangeMemosOfTenPercent);
STEP(BM_DeleteTenPercentAndPack);
STEP(BM_MemoCompress);
STEP(BM_Cleanup);

}  // namespace
