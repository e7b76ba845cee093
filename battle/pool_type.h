#pragma once
// PoolType: a designer's label on a pool. Both values behave the same: every pool pre-fills when
// poolSize is above 0 and grows on demand.
enum class PoolType { Dynamic = 0, Static = 1 };
