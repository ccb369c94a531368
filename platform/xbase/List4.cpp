// The intrusive list: items begin with a LINK4 and belong to the caller.
#include "xbase.h"

namespace {
LINK4* link(void* p) { return static_cast<LINK4*>(p); }
}

// The nodes form a ring and the list holds only its last node, so the first is the one after it.
void* l4first(const LIST4* l) { return l && l->lastNode ? l->lastNode->n : nullptr; }
void* l4last(const LIST4* l) { return l ? l->lastNode : nullptr; }

void* l4next(const LIST4* l, const void* item) {
    if (!l || !l->lastNode) return nullptr;
    if (!item) return l4first(l);
    // The ring would lead back to the first item, so the end is recognised by comparing with
    // lastNode.
    if (item == l->lastNode) return nullptr;
    return static_cast<const LINK4*>(item)->n;
}

void l4addAfter(LIST4* l, void* anchor, void* item) {
    if (!l || !item) return;
    LINK4* it = link(item);
    if (!l->lastNode) {
        it->n = it->p = it;
        l->lastNode = it;
    } else if (!anchor) {  // at the front
        LINK4* first = l->lastNode->n;
        it->n = first;
        it->p = l->lastNode;
        l->lastNode->n = it;
        first->p = it;
    } else {
        LINK4* a = link(anchor);
        it->n = a->n;
        it->p = a;
        // The old successor is reached through a->n, so it is relinked before a->n changes.
        a->n->p = it;
        a->n = it;
        if (a == l->lastNode) l->lastNode = it;
    }
    ++l->nLink;
}

// On an empty list the anchor is null too, but addAfter tests for emptiness before it takes a null
// anchor as the front.
void l4add(LIST4* l, void* item) { l4addAfter(l, l ? l->lastNode : nullptr, item); }

void l4remove(LIST4* l, void* item) {
    if (!l || !item || !l->lastNode) return;
    // The item must be in this list, as its links are followed unchecked.
    LINK4* it = link(item);
    if (it->n == it) {
        l->lastNode = nullptr;
    } else {
        it->p->n = it->n;
        it->n->p = it->p;
        if (l->lastNode == it) l->lastNode = it->p;
    }
    if (l->selected == item) l->selected = nullptr;
    it->n = it->p = nullptr;
    --l->nLink;
}

void* l4pop(LIST4* l) {
    if (!l || !l->lastNode) return nullptr;
    void* last = l->lastNode;
    l4remove(l, last);
    return last;
}
