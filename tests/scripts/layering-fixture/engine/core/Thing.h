#pragma once
#include "engine/render/Drawing.h"
#include "engine/core/Thing.h"
