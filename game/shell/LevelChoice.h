#pragma once
// The level a run was asked to play first (the command line's --level), held by the world for the
// start-up flow. The saved progress is not touched: it moves only when a level is won and claimed.
#include <string>
#include <utility>

#include "engine/core/WorldModule.h"

namespace Velqor {

class LevelChoice : public Engine::WorldModule {
public:
    explicit LevelChoice(std::string aLevel) : _level(std::move(aLevel)) {}
    const std::string& Level() const { return _level; }

private:
    std::string _level;
};

} // namespace Velqor
