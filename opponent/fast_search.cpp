#include "opponent/fast_search.h"

struct cgFastSearch::State {};

bool cgFastSearch::supports(const cgBoard&) { return false; }

cgFastSearch::cgFastSearch(const cgBoard&) : _state(new State) {}

cgFastSearch::~cgFastSearch() { delete _state; }

std::int32_t cgFastSearch::scoreRootMove(const cgSimpleMove&, int, bool) { return 0; }
