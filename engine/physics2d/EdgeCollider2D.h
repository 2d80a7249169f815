#pragma once
// The 2D colliders are small and live together.
#include "engine/physics2d/Collider2D.h"
