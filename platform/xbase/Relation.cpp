// Relations: a master table, slave tables whose tag key equals a master expression, and a
// query over the fields of all of them. A composite record is a master record together with
// slave records that let the query through; a master record whose slave has no matching
// record is seen with a blank slave record.
#include "Table.h"

#include "Bytes.h"
#include "NumberText.h"

#include <memory>
#include <new>

struct RELATE4 {
    RELATE4* top = nullptr;
    RELATE4* parent = nullptr;
    DATA4* data = nullptr;
    xb::Expression masterExpr;  // on the parent's table
    TAG4* slaveTag = nullptr;
    std::vector<std::unique_ptr<RELATE4>> children;

    // Top only: the query and the tables it reads (0 = master, then slaves as added).
    std::string queryText;
    xb::Expression query;
    bool queryBad = false;
    std::vector<RELATE4*> nodes;
};

namespace {

int parseQuery(RELATE4* top) {
    top->query = xb::Expression();
    top->queryBad = false;
    const std::string q = xb::trim(top->queryText);
    if (q.empty()) return 0;
    xb::FieldResolver resolve = [top](const std::string& alias, const std::string& name, xb::FieldRef& out) {
        for (size_t i = 0; i < top->nodes.size(); ++i) {
            DATA4* d = top->nodes[i]->data;
            if (alias.empty() ? i != 0 : xb::upper(alias) != xb::upper(d->alias)) continue;
            if (!d->resolver()(std::string(), name, out)) return false;
            out.table = int(i);
            return true;
        }
        return false;
    };
    if (!top->query.parse(q, resolve) || top->query.resultType() != 'L') {
        top->queryBad = true;
        return e4expr;
    }
    return 0;
}

// Tries the slaves from node k on, each over its matching records; true when the query passes.
bool matchFrom(RELATE4* top, size_t k, xb::RecordSet& recs) {
    if (k == top->nodes.size()) return !top->query.valid() || top->query.evaluate(recs).logical;
    RELATE4* n = top->nodes[k];
    DATA4* slave = n->data;
    TAG4* tag = n->slaveTag;
    const DATA4* master = n->parent->data;
    const xb::Value v = n->masterExpr.evaluate(master->buf.data());
    xb::TagEntry probe;
    std::string text;
    if (tag->numeric()) {
        probe.num = v.type == 'N' ? v.num : xb::parseNumber(v.text.data(), v.text.size());
    } else {
        text = v.type == 'N' ? xb::formatNumber(v.num, tag->keyLength(), 0) : v.text;
        if (text.size() > size_t(tag->keyLength())) text.resize(size_t(tag->keyLength()));
        probe.key = text;
        if (tag->def.descending) probe.key.resize(size_t(tag->keyLength()), '\xFF');
    }
    bool any = false;
    for (auto it = tag->entries.lowerBound(probe); it; it = tag->entries.upperBound(*it)) {
        const bool same = tag->numeric() ? it->num == probe.num : it->key.compare(0, text.size(), text) == 0;
        if (!same) break;
        any = true;
        if (slave->load(it->rec) != 0) return false;
        slave->syncPosition();
        recs[k] = slave->buf.data();
        if (matchFrom(top, k + 1, recs)) return true;
    }
    if (any) return false;
    slave->setEof();
    recs[k] = nullptr;
    return matchFrom(top, k + 1, recs);
}

// Whether the composite record of the master's current record passes. A slave's edited record
// is stored first: 0, or the code of the write that failed.
int passes(RELATE4* top, bool& pass) {
    pass = false;
    xb::RecordSet recs(top->nodes.size(), nullptr);
    recs[0] = top->data->buf.data();
    for (size_t i = 1; i < top->nodes.size(); ++i)
        if (int rc = top->nodes[i]->data->writeBack()) return rc;
    pass = matchFrom(top, 1, recs);
    return 0;
}

// Moves the master in direction dir until a composite record passes.
int advance(RELATE4* top, long dir) {
    for (bool pass = false; !pass;) {
        if (int rc = d4skip(top->data, dir)) return rc;
        if (int rc = passes(top, pass)) return rc;
    }
    return 0;
}

}  // namespace

RELATE4* relate4init(DATA4* master) {
    if (!master) return nullptr;
    auto* r = new (std::nothrow) RELATE4;
    if (!r) return nullptr;
    r->top = r;
    r->data = master;
    r->nodes.push_back(r);
    return r;
}

RELATE4* relate4createSlave(RELATE4* master, DATA4* slave, const char* masterExpr, TAG4* slaveTag) {
    if (!master || !slave || !masterExpr || !slaveTag || slaveTag->data != slave) return nullptr;
    try {
        auto child = std::make_unique<RELATE4>();
        child->top = master->top;
        child->parent = master;
        child->data = slave;
        child->slaveTag = slaveTag;
        if (!child->masterExpr.parse(masterExpr, master->data->resolver())) {
            master->data->fail(e4expr);
            return nullptr;
        }
        RELATE4* raw = child.get();
        master->children.push_back(std::move(child));
        master->top->nodes.push_back(raw);
        if (!master->top->queryText.empty()) parseQuery(master->top);
        return raw;
    } catch (...) {
        return nullptr;
    }
}

int relate4querySet(RELATE4* r, const char* query) {
    if (!r) return e4parm;
    try {
        r->top->queryText = query ? query : "";
        const int rc = parseQuery(r->top);
        if (rc) r->top->data->fail(rc);
        return rc;
    } catch (...) {
        return e4fail;
    }
}

int relate4top(RELATE4* r) {
    if (!r) return e4parm;
    try {
        RELATE4* top = r->top;
        if (top->queryBad) return top->data->fail(e4expr);
        if (int rc = d4top(top->data)) return rc;
        bool pass = false;
        if (int rc = passes(top, pass)) return rc;
        return pass ? 0 : advance(top, 1);
    } catch (...) {
        return e4fail;
    }
}

int relate4skip(RELATE4* r, long n) {
    if (!r) return e4parm;
    try {
        RELATE4* top = r->top;
        if (top->queryBad) return top->data->fail(e4expr);
        for (long i = 0; i < n; ++i)
            if (int rc = advance(top, 1)) return rc;
        for (long i = 0; i > n; --i)
            if (int rc = advance(top, -1)) return rc;
        return 0;
    } catch (...) {
        return e4fail;
    }
}

int relate4free(RELATE4* r, int closeFiles) {
    if (!r) return e4parm;
    RELATE4* top = r->top;
    std::vector<DATA4*> tables;
    for (RELATE4* n : top->nodes) tables.push_back(n->data);
    delete top;
    int rc = 0;
    if (closeFiles)
        for (DATA4* d : tables)
            if (int c = d4close(d); c && !rc) rc = c;
    return rc;
}
