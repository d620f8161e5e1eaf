#pragma once
#include "engine/core/Thing.h"
#include "game/shell/Level.h"
