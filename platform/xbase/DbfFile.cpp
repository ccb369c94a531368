#include "DbfFile.h"
#include "FileIo.h"

#include "Bytes.h"
#include "Parallel.h"
#include "xbase.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xb {

namespace {

bool validName(const std::string& n) {
    if (n.empty() || n.size() > 10) return false;
    if (!((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'))) return false;
    // Past the first letter any printable character but a blank: dBASE tables carry names
    // such as DF_DIRECT$ or PART#.
    for (char c : n)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Width rules per type; decimals only for N and F.
bool validWidth(char type, int len, int dec) {
    switch (type) {
        case 'C': return len >= 1 && len <= 254 && dec == 0;
        case 'N':
        case 'F': return len >= 1 && len <= 20 && dec >= 0 && dec <= 18 && (dec == 0 || len >= dec + 2);
        case 'L': return len == 1 && dec == 0;
        case 'D': return len == 8 && dec == 0;
        case 'M': return len == 10 && dec == 0;
        default: return false;
    }
}

int readFull(int fd, void* p, size_t n, long long off) { return preadAll(fd, p, n, off, e4read); }

constexpr size_t kCacheLimit = size_t(256) << 20;  // bytes of records kept in memory

}  // namespace

DbfFile::~DbfFile() { close(); }

void DbfFile::dropCache() {
    cached_ = false;
    cache_.reset(0);
}

void DbfFile::close() {
    fd_.reset();
    dropCache();
    stamp_ = nextStamp();
}

uint64_t DbfFile::nextStamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

bool DbfFile::hasMemo() const {
    for (const auto& f : fields_) if (f.type == 'M') return true;
    return false;
}

int DbfFile::validateFields(const std::vector<FieldDef>& fields) {
    if (fields.empty() || fields.size() > 255) return e4parm;
    int total = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!validName(fields[i].name) || !validWidth(fields[i].type, fields[i].len, fields[i].dec)) return e4parm;
        for (size_t j = 0; j < i; ++j)
            if (upper(fields[j].name) == upper(fields[i].name)) return e4parm;
        total += fields[i].len;
    }
    return total > 4000 ? e4parm : 0;
}

int DbfFile::open(const std::string& path) {
    close();
    path_ = path;
    fd_.reset(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd_.isOpen()) return e4open;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return e4read;
    const long long size = st.st_size;
    unsigned char h[32];
    if (size < 32 || readFull(fd_.get(), h, 32, 0) != 0) return e4data;
    version_ = h[0];
    if (version_ != 0x03 && version_ != 0x83 && version_ != 0x8B) return e4data;
    if (h[15] != 0) return e4data;  // encrypted
    count_ = get32(h + 4);
    headerLen_ = get16(h + 8);
    recLen_ = get16(h + 10);
    prodIndex_ = h[28] == 1;
    ldid_ = h[29];
    if (headerLen_ < 32 + 32 + 1 || headerLen_ > size || recLen_ < 2) return e4data;
    std::vector<unsigned char> desc(size_t(headerLen_ - 32));
    if (readFull(fd_.get(), desc.data(), desc.size(), 32) != 0) return e4data;
    fields_.clear();
    size_t pos = 0;
    bool terminated = false;
    int offset = 1;
    while (pos < desc.size()) {
        if (desc[pos] == 0x0D) { terminated = true; break; }
        if (pos + 32 > desc.size()) break;
        const unsigned char* d = desc.data() + pos;
        FieldDef f;
        f.name = fixedText(d, 11);
        f.type = char(d[11]);
        f.len = d[16];
        f.dec = f.type == 'C' ? 0 : d[17];
        f.indexed = d[31] == 1;
        f.offset = offset;
        if (!validName(f.name) || !validWidth(f.type, f.len, f.dec)) return e4data;
        offset += f.len;
        fields_.push_back(f);
        pos += 32;
    }
    if (!terminated || fields_.empty() || offset != recLen_) return e4data;
    const long long available = (size - headerLen_) / recLen_;
    if (count_ > available) return e4data;
    // One record past the count is what an append stopped before it raised the count leaves
    // (appendRecord writes the record first): the next append takes its place. Two or more are
    // records the count lost.
    if (available - count_ >= 2) return e4data;
    return 0;
}

std::vector<DbfFile::Run> DbfFile::keptRuns() const {
    // Runs of about 1 MiB that stay within one of the cache's blocks.
    std::vector<Run> runs;
    const size_t perBlock = cache_.perBlock();
    const size_t perRun = std::max<size_t>(1, std::min<size_t>(perBlock, (size_t(1) << 20) / size_t(recLen_)));
    for (size_t block = 0; block < count_; block += perBlock)
        for (size_t first = block; first < std::min<size_t>(block + perBlock, count_); first += perRun)
            runs.push_back({uint32_t(first), uint32_t(std::min<size_t>({perRun, block + perBlock - first, count_ - first}))});
    return runs;
}

bool DbfFile::worthThreads() const { return size_t(count_) * size_t(recLen_) >= (size_t(4) << 20); }

int DbfFile::loadRecords(const RecordVisitor& visit) {
    if (!fd_.isOpen()) return 0;
    if (size_t(count_) * size_t(recLen_) > kCacheLimit) return visit ? visitRecords(visit) : 0;
    cache_.reset(size_t(recLen_), count_);
    cache_.allocate(count_);
    const std::vector<Run> runs = keptRuns();
    std::atomic<int> failed{0};
    forEachInParallel(runs.size(), worthThreads(), [&](size_t i) {
        const Run r = runs[i];
        char* at = cache_.at(r.first);
        if (readFull(fd_.get(), at, size_t(r.count) * size_t(recLen_), headerLen_ + (long long)r.first * recLen_) != 0) {
            failed = e4read;
            return;
        }
        if (visit) visit(at, r.first + 1, r.count);
    });
    if (failed) {
        dropCache();
        return failed;
    }
    cached_ = true;
    return 0;
}

int DbfFile::visitRecords(const RecordVisitor& visit) const {
    if (cached_) {
        const std::vector<Run> runs = keptRuns();
        forEachInParallel(runs.size(), worthThreads(), [&](size_t i) { visit(cache_.at(runs[i].first), runs[i].first + 1, runs[i].count); });
        return 0;
    }
    if (!fd_.isOpen()) return e4parm;
    // Records too many to keep in memory: read in large blocks, each spread over threads.
    const uint32_t chunk = 8192, run = 1024;
    const size_t len = size_t(recLen_);
    std::vector<char> block(len * std::min(chunk, count_));
    for (uint32_t first = 0; first < count_; first += chunk) {
        const uint32_t count = std::min(chunk, count_ - first);
        if (int rc = readFull(fd_.get(), block.data(), len * count, headerLen_ + (long long)first * recLen_)) return rc;
        forEachInParallel((count + run - 1) / run, true, [&](size_t k) {
            const uint32_t from = uint32_t(k) * run;
            visit(block.data() + from * len, first + from + 1, std::min(run, count - from));
        });
    }
    return 0;
}

std::vector<unsigned char> DbfFile::headerBytes() const {
    std::vector<unsigned char> h(size_t(headerLen_), 0);
    h[0] = version_;
    std::time_t now = std::time(nullptr);
    std::tm tmv {};
    localtime_r(&now, &tmv);
    h[1] = uint8_t(tmv.tm_year);
    h[2] = uint8_t(tmv.tm_mon + 1);
    h[3] = uint8_t(tmv.tm_mday);
    put32(&h[4], count_);
    put16(&h[8], uint32_t(headerLen_));
    put16(&h[10], uint32_t(recLen_));
    h[28] = prodIndex_ ? 1 : 0;
    h[29] = ldid_;
    for (size_t i = 0; i < fields_.size(); ++i) {
        unsigned char* d = &h[32 + 32 * i];
        const FieldDef& f = fields_[i];
        std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
        d[11] = uint8_t(f.type);
        d[16] = uint8_t(f.len);
        d[17] = uint8_t(f.dec);
        d[31] = (prodIndex_ && f.indexed) ? 1 : 0;
    }
    h[32 + 32 * fields_.size()] = 0x0D;
    return h;
}

int DbfFile::create(const std::string& path, const std::vector<FieldDef>& fields) {
    close();
    if (int rc = validateFields(fields)) return rc;
    path_ = path;
    fields_ = fields;
    int offset = 1;
    for (auto& f : fields_) {
        f.name = upper(f.name);
        f.offset = offset;
        offset += f.len;
    }
    recLen_ = offset;
    headerLen_ = 32 + 32 * int(fields_.size()) + 1;
    count_ = 0;
    version_ = hasMemo() ? 0x8B : 0x03;
    prodIndex_ = false;
    ldid_ = 0x57;
    fd_.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd_.isOpen()) return e4create;
    cached_ = true;
    cache_.reset(size_t(recLen_));
    std::vector<unsigned char> h = headerBytes();
    h.push_back(0x1A);
    return writeAll(h.data(), h.size(), 0);
}

int DbfFile::writeAll(const void* p, size_t n, long long off) const { return pwriteAll(fd_.get(), p, n, off, e4write); }

int DbfFile::readRecord(uint32_t rec, char* buf) const {
    if (!fd_.isOpen() || rec < 1 || rec > count_) return e4parm;
    if (cached_) {
        std::memcpy(buf, cache_.at(rec - 1), size_t(recLen_));
        return 0;
    }
    return readFull(fd_.get(), buf, size_t(recLen_), headerLen_ + (long long)(rec - 1) * recLen_);
}

int DbfFile::writeRecord(uint32_t rec, const char* buf) {
    if (!fd_.isOpen() || rec < 1 || rec > count_) return e4parm;
    noteRecordWrite();
    const int rc = writeAll(buf, size_t(recLen_), headerLen_ + (long long)(rec - 1) * recLen_);
    if (rc != 0) {
        dropCache();  // the file may hold part of the record now
        return rc;
    }
    if (cached_) std::memcpy(cache_.at(rec - 1), buf, size_t(recLen_));
    return 0;
}

int DbfFile::appendRecord(const char* buf) {
    if (!fd_.isOpen()) return e4parm;
    noteRecordWrite();
    const long long end = headerLen_ + (long long)count_ * recLen_;
    const unsigned long long changesBefore = changesMade;
    scratch_.assign(buf, buf + recLen_);
    scratch_.push_back(0x1A);
    if (int rc = writeAll(scratch_.data(), scratch_.size(), end)) return putBackEnd(end, rc, changesBefore);
    unsigned char n[4];
    put32(n, count_ + 1);
    if (int rc = writeAll(n, 4, 4)) return putBackEnd(end, rc, changesBefore);
    ++count_;
    if (cached_) {
        if (cache_.bytes() + size_t(recLen_) > kCacheLimit) dropCache();
        else cache_.push(buf);
    }
    return 0;
}

int DbfFile::putBackEnd(long long end, int rc, unsigned long long changesBefore) {
    // The failed write's reason is the one told, whatever the put-back meets.
    const int reason = errno;
    const unsigned char mark = 0x1A;
    bool putBack = writeAll(&mark, 1, end) == 0;
    // Past the mark no reader looks; without it, the file cut at the old end ends the table there.
    if (putBack) (void)truncateTo(fd_.get(), end + 1, rc);
    else putBack = truncateTo(fd_.get(), end, rc) == 0;
    if (!putBack) {
        // A write that failed before it moved a byte left the old end as it was.
        unsigned char at = 0;
        const ssize_t got = ::pread(fd_.get(), &at, 1, end);
        putBack = got == 0 || (got == 1 && at == mark);
    }
    // The table ends as it did: the append changed nothing.
    if (putBack) changesMade = changesBefore;
    errno = reason;
    return putBack ? rc : e4restore;
}

int DbfFile::writeHeader() {
    if (!fd_.isOpen()) return e4parm;
    std::vector<unsigned char> h = headerBytes();
    return writeAll(h.data(), h.size(), 0);
}

int DbfFile::sync() const {
    if (!fd_.isOpen()) return 0;
    return ::fdatasync(fd_.get()) == 0 ? 0 : e4write;
}

int DbfFile::rewriteWith(const std::vector<uint32_t>& keep) {
    return writeWhole(uint32_t(keep.size()), [&](uint32_t i, char* buf) { return readRecord(keep[i], buf); });
}

int DbfFile::replaceRecords(const char* records, uint32_t count) {
    std::unique_ptr<PreparedFile> prepared;
    if (int rc = prepareRecords(records, count, prepared)) return rc;
    return commitPrepared(*prepared);
}

int DbfFile::prepareRecords(const char* records, uint32_t count, std::unique_ptr<PreparedFile>& prepared) {
    if (count > 0 && !records) return e4parm;
    const size_t len = size_t(recLen_);
    return prepareWhole(count, [&](uint32_t i, char* buf) {
        std::memcpy(buf, records + size_t(i) * len, len);
        return 0;
    }, prepared);
}

int DbfFile::writeWhole(uint32_t count, const RecordSource& record) {
    std::unique_ptr<PreparedFile> prepared;
    if (int rc = prepareWhole(count, record, prepared)) return rc;
    return commitPrepared(*prepared);
}

int DbfFile::prepareWhole(uint32_t count, const RecordSource& record, std::unique_ptr<PreparedFile>& prepared) {
    prepared.reset();
    if (!fd_.isOpen()) return e4parm;
    noteRecordWrite();
    auto made = std::make_unique<PreparedFile>(path_);
    ReplacementFile& out = made->out;
    // Told apart from a failed write: what stands in the way is the file beside the table.
    if (out.create(e4replacement) != 0) return e4replacement;
    const uint32_t oldCount = count_;
    count_ = count;
    std::vector<unsigned char> h = headerBytes();
    count_ = oldCount;
    long long written = 0;
    auto emit = [&](const void* p, size_t n) -> int {
        const int rc = pwriteAllBeside(out.fd(), p, n, written, e4write);
        written += (long long)n;
        return rc;
    };
    int rc = emit(h.data(), h.size());
    // The records kept in memory are those of the new file.
    made->keepInMemory = cached_ && size_t(count) * size_t(recLen_) <= kCacheLimit;
    if (made->keepInMemory) made->kept.reset(size_t(recLen_), count);
    // Records go out in batches; a batch of neighbouring records is read in one call.
    const size_t batch = 1024;
    std::vector<char> chunk;
    chunk.reserve(batch * size_t(recLen_));
    std::vector<char> rec(static_cast<size_t>(recLen_));
    for (uint32_t i = 0; rc == 0 && i < count; ++i) {
        if ((rc = record(i, rec.data())) != 0) break;
        if (made->keepInMemory) made->kept.push(rec.data());
        chunk.insert(chunk.end(), rec.begin(), rec.end());
        if (chunk.size() >= batch * size_t(recLen_)) {
            rc = emit(chunk.data(), chunk.size());
            chunk.clear();
        }
    }
    chunk.push_back(0x1A);
    if (rc == 0) rc = emit(chunk.data(), chunk.size());
    // On the disk before any table changes: a disk that takes the bytes only when they are
    // synced refuses them here, where nothing is in place yet.
    if (rc == 0) rc = out.sync(e4write);
    // The new file is opened before it takes the table's place, so that nothing is left to fail
    // once it has: the file made above, whatever has come to stand under its name since.
    if (rc == 0) {
        made->next.reset(::fcntl(out.fd(), F_DUPFD_CLOEXEC, 0));
        if (!made->next.isOpen()) rc = e4open;
    }
    if (rc != 0) return rc;
    made->count = count;
    prepared = std::move(made);
    return 0;
}

int DbfFile::commitPrepared(PreparedFile& prepared) {
    // The records change here, not when they were prepared: a copy read in between is of the old.
    noteRecordWrite();
    if (int rc = prepared.out.commit(e4write)) return rc;
    fd_ = std::move(prepared.next);
    count_ = prepared.count;
    cached_ = prepared.keepInMemory;
    cache_ = std::move(prepared.kept);
    return 0;
}

}  // namespace xb
