#pragma once
// BulletPool: the pool of one gun level's bullets.
#include "battle/bullet_controller.h"
#include "battle/generic_pool.h"

class BulletPool : public GenericPool<BulletController> {};
