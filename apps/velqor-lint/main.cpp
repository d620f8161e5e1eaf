// velqor-lint: checks every scene, template and data asset under an assets folder and prints each
// problem as "file: object/path: field: what is wrong". Exit status 1 when anything is wrong.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/scene/AssetLint.h"
#include "game/shell/GameTypes.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks the game's scene, template and data files."};
    std::string assets = VELQOR_ASSETS_DIR;
    cli.add_option("assets", assets, "The assets folder to check")->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    Velqor::RegisterGameTypes();
    Engine::AssetLint lint(assets);
    Engine::AddEngineAssetCheckers(lint);
    Velqor::AddGameAssetRules(lint);
    std::vector<std::string> problems = lint.Run();
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    if (!problems.empty()) std::fprintf(stderr, "velqor-lint: %zu problem(s) in %s\n", problems.size(), assets.c_str());
    return problems.empty() ? 0 : 1;
}
