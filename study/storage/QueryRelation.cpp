#include "QueryRelation.h"

void QueryRelation::free()
{
    // Freeing a relation over tables it does not close releases memory only.
    if (mp_relation) static_cast<void>(relate4free(mp_relation, 0));
    mp_relation = nullptr;
    mp_second = nullptr;
}
