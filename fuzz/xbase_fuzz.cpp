// Opens and reads a table made of the fuzzer's bytes. The input holds up to three files, each
// as a 4-byte little-endian length and its bytes: the .dbf, the .dbt and the .mdx (a missing
// or empty part means that file is absent).
#include "xbase.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

char folderName[64];  // plain storage: still there when the exit handler runs

void removeFolder() {
    std::error_code ec;
    if (folderName[0]) std::filesystem::remove_all(folderName, ec);
}

std::string folder() {
    // A memory file system when there is one: the engine syncs its files, which a disk makes slow.
    static std::string dir = [] {
        char inMemory[] = "/dev/shm/xbase_fuzz_XXXXXX";
        std::string onDisk = (std::filesystem::temp_directory_path() / "xbase_fuzz_XXXXXX").string();
        const char* made = mkdtemp(inMemory);
        if (!made) made = mkdtemp(onDisk.data());
        if (!made) std::abort();
        std::atexit(removeFolder);
        std::snprintf(folderName, sizeof folderName, "%s", made);
        return std::string(made);
    }();
    return dir;
}

void putFile(const std::string& path, const uint8_t*& p, size_t& left) {
    std::remove(path.c_str());
    if (left < 4) return;
    size_t n = size_t(p[0]) | size_t(p[1]) << 8 | size_t(p[2]) << 16 | size_t(p[3]) << 24;
    p += 4;
    left -= 4;
    if (n > left) n = left;
    if (n == 0) return;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(p, 1, n, f);
        std::fclose(f);
    }
    p += n;
    left -= n;
}

void readAll(DATA4* d) {
    int records = 0;
    for (int rc = d4top(d); rc == 0 && records < 200; rc = d4skip(d, 1), ++records) {
        for (short j = 1; j <= d4numFields(d); ++j) {
            FIELD4* f = d4fieldJ(d, j);
            (void)f4str(f);
            (void)f4long(f);
            (void)f4double(f);
            (void)f4memoLen(f);
            (void)d4deleted(d);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string base = folder() + "/t";
    const uint8_t* p = data;
    size_t left = size;
    putFile(base + ".dbf", p, left);
    putFile(base + ".dbt", p, left);
    putFile(base + ".mdx", p, left);

    CODE4 code;
    code4initLow(&code, nullptr, 6200);
    if (DATA4* d = d4open(&code, (base + ".dbf").c_str())) {
        readAll(d);
        if (TAG4INFO* info = i4tagInfo(d4index(d, nullptr))) {
            for (int i = 0; info[i].name; ++i) {
                TAG4* t = d4tag(d, info[i].name);
                if (!t) continue;
                d4tagSelect(d, t);
                readAll(d);
                (void)d4seek(d, "1");
                (void)d4seekNext(d, "1");
                (void)d4seekDouble(d, 1.0);
                (void)d4bottom(d);
                (void)d4skip(d, -1);
            }
            u4freeDefault(info);
        }
        d4tagSelect(d, nullptr);
        // A write that goes through the memo file and every tag.
        if (d4recCountDo(d) < 500 && d4appendStart(d, 0) == 0) {
            for (short j = 1; j <= d4numFields(d); ++j) f4memoAssign(d4fieldJ(d, j), "7");
            (void)d4append(d);
        }
        d4close(d);
    }
    code4initUndo(&code);
    return 0;
}
