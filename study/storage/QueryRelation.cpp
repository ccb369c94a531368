#include "QueryRelation.h"

void QueryRelation::free()
{
    if (mp_relation) relate4free(mp_relation, 0);
    mp_relation = nullptr;
    mp_second = nullptr;
}
