// velqor-services: looks at and edits what the game's services keep in its data folder: the
// analytics queues, their counters and identities, and the remote configs. Keys are never shown,
// only whether they are set. Commands that change a queue or an identity refuse while a game
// holds the folder; remote-config edits are atomic, so a running game picks them up.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/DataFolders.h"
#include "engine/core/Log.h"
#include "engine/services/EventQueue.h"
#include "engine/services/RemoteConfigStore.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServiceTypes.h"

namespace {

namespace fs = std::filesystem;

// One analytics queue the tool can act on: the name matched by --service and printed at the start
// of its output lines, and the folder holding its queue file and identity.json. The commands get
// these from Chosen and loop over them, so one command body serves one queue or both. The name
// points at a string literal, so copies of a Service can share it.
struct Service {
    const char* name;
    fs::path folder;
};

// An empty name means both services, game first. An unknown name gives an empty list, and the
// callers would then do nothing and return 0; the IsMember checks in main stop such a name before
// it gets here.
std::vector<Service> Chosen(const fs::path& aData, const std::string& aService) {
    std::vector<Service> all = {{"game", Engine::ServiceHub::GameStatsFolder(aData)},
                                {"product", Engine::ServiceHub::ProductStatsFolder(aData)}};
    if (aService.empty()) return all;
    std::vector<Service> one;
    for (const Service& s : all)
        if (aService == s.name) one.push_back(s);
    return one;
}

// The event's own fields pick the layout: one with event_type is shown with its properties, any
// other by category. The event must be a JSON object, since value() throws on other kinds.
std::string Summary(const char* aService, const nlohmann::json& aEvent) {
    if (aEvent.contains("event_type")) {
        std::string properties = aEvent.contains("event_properties") ? aEvent["event_properties"].dump() : "{}";
        // The padded columns take 32 + 1 + 40 = 73 characters, the same as the single 73-wide
        // column below, so "session" lines up in both layouts. Longer text is not cut; it pushes
        // the session to the right.
        return fmt::format("{:<32} {:<40} session {}", aEvent.value("event_type", ""), properties,
                           aEvent.contains("session_id") ? aEvent["session_id"].dump() : "-");
    }
    // Optional parts are added only when present: category "design", event_id "Jump" and length 12
    // give "design Jump length 12 s".
    std::string what = aEvent.value("category", "");
    if (aEvent.contains("event_id")) what += " " + aEvent["event_id"].get<std::string>();
    if (aEvent.contains("length")) what += " length " + aEvent["length"].dump() + " s";
    return fmt::format("{:<73} session {}", what, aEvent.value("session_num", 0));
}

// Reads the files through ReadFolder without opening an EventQueue, so unlike Clear it has no
// writable check to pass.
int ShowQueue(const fs::path& aData, const std::string& aService, bool aJson) {
    for (const Service& service : Chosen(aData, aService)) {
        // ReadFolder needs somewhere to put this count; only ShowStats prints it.
        std::int64_t dropped = 0;
        Engine::QueueFileContent content = Engine::EventQueue::ReadFolder(service.folder, dropped);
        for (const Engine::QueuedRecord& record : content.records) {
            if (aJson) {
                // A list of pairs that each start with a string becomes a JSON object. dump()
                // without an indent escapes line breaks inside strings, which keeps each event on
                // one line.
                nlohmann::json line = {{"service", service.name}, {"seq", record.seq}, {"queued_at", record.queuedAt},
                                       {"event", record.event}};
                std::printf("%s\n", line.dump().c_str());
            } else {
                std::printf("%-7s %6lld  %s\n", service.name, static_cast<long long>(record.seq), Summary(service.name, record.event).c_str());
            }
        }
        // Damage is reported on stderr, so the JSON lines on stdout stay parseable, and it leaves
        // the exit status at 0.
        if (content.tornTail || !content.badLines.empty())
            std::fprintf(stderr, "%s: %s has damaged lines; the game repairs it when it next starts\n", service.name,
                         (service.folder / Engine::EventQueue::kFileName).c_str());
    }
    return 0;
}

int ShowStats(const fs::path& aData) {
    // Taken once, so both services' ages are measured from the same moment.
    const std::int64_t now = Engine::ServiceClock::System().unixMilliseconds();
    for (const Service& service : Chosen(aData, "")) {
        std::int64_t dropped = 0;
        Engine::QueueFileContent content = Engine::EventQueue::ReadFolder(service.folder, dropped);
        nlohmann::json identity = Engine::LoadStateFile(service.folder / "identity.json");
        // The front record is taken as the oldest. Times are in milliseconds, so a record queued
        // 90,000 ms ago shows as "90 s"; an empty queue has no front and shows "-".
        std::string oldest = content.records.empty()
                                 ? "-"
                                 : fmt::format("{:.0f} s", (now - content.records.front().queuedAt) / 1000.0);
        std::printf("%s: %zu queued, oldest %s, %lld dropped", service.name, content.records.size(), oldest.c_str(),
                    static_cast<long long>(dropped));
        if (identity.contains("session_num")) std::printf(", session %s", identity["session_num"].dump().c_str());
        std::printf(", sender off (local queue only)\n");
    }
    std::vector<std::string> problems;
    Engine::ServiceSettings settings = Engine::ServiceSettings::Load(aData / Engine::ServiceSettings::kFileName, problems);
    // Problems in the settings are only reported; the key line is still printed from what Load
    // returned.
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    // Each key goes through SecretState. Printing a field directly would put the key itself on the
    // terminal.
    std::printf("keys: game key %s, secret key %s, API key %s, client token %s\n",
                Engine::SecretState(settings.gameStats.gameKey).c_str(), Engine::SecretState(settings.gameStats.secretKey).c_str(),
                Engine::SecretState(settings.productStats.apiKey).c_str(), Engine::SecretState(settings.social.clientToken).c_str());
    return 0;
}

// A service that cannot be cleared does not stop the other one from being tried; the status is 1
// if either failed.
int Clear(const fs::path& aData, const std::string& aService) {
    int status = 0;
    for (const Service& service : Chosen(aData, aService)) {
        Engine::EventQueue queue(service.folder, {}, Engine::ServiceClock::System());
        std::string problem;
        // Open comes first, and IsWritable is asked only once it succeeds: a queue can open and
        // still not be writable.
        if (!queue.Open(problem)) {
            std::fprintf(stderr, "%s: %s\n", service.name, problem.c_str());
            status = 1;
        } else if (!queue.IsWritable()) {
            std::fprintf(stderr, "%s: a running game holds the queue; quit it first\n", service.name);
            status = 1;
        } else {
            // Counted before Clear, because the message tells how many events were removed.
            std::size_t count = queue.Count();
            queue.Clear();
            std::printf("%s: cleared %zu events\n", service.name, count);
        }
    }
    return status;
}

// A file that does not exist is a valid empty config, with aOk true, so the first "set" can create
// it. aOk turns false only when Parse rejects the text; warnings are printed but do not change it.
Engine::RemoteConfigStore::Content ReadRemoteConfigs(const fs::path& aFile, bool& aOk) {
    Engine::RemoteConfigStore::Content content;
    aOk = true;
    if (!fs::exists(aFile)) return content;
    std::string problem;
    std::vector<std::string> warnings;
    std::ifstream in(aFile, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of a string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    aOk = Engine::RemoteConfigStore::Parse(text, aFile.string(), content, problem, warnings);
    if (!aOk) std::fprintf(stderr, "%s\n", problem.c_str());
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    return content;
}

// Reads the whole config, changes it in memory and saves it whole, so entries the command did not
// touch survive. "show" returns before the save. Status 1 means the file could not be read or
// written, 2 a wrong command line.
int RemoteConfigCommand(const fs::path& aData, const std::vector<std::string>& aArgs) {
    const fs::path file = Engine::ServiceHub::RemoteConfigFile(aData);
    bool ok = false;
    Engine::RemoteConfigStore::Content content = ReadRemoteConfigs(file, ok);
    if (!ok) return 1;  // a broken file is the user's to mend; it is not overwritten
    // The two choices differ in type, so this makes a temporary string, which the reference keeps
    // alive to the end of the function.
    const std::string& verb = aArgs.empty() ? "show" : aArgs[0];
    // The count includes the verb: "set KEY VALUE" is 3 words. A value with spaces must be quoted
    // in the shell, or it arrives as extra words and is refused.
    auto need = [&](std::size_t aCount, const char* aUsage) {
        if (aArgs.size() == aCount) return true;
        std::fprintf(stderr, "usage: velqor-services remote-config %s\n", aUsage);
        return false;
    };
    if (verb == "show") {
        for (const auto& [key, value] : content.configs) std::printf("%s = %s\n", key.c_str(), value.c_str());
        if (!content.abTestId.empty()) std::printf("A/B test %s, variant %s\n", content.abTestId.c_str(), content.abVariantId.c_str());
        if (!fs::exists(file)) std::printf("(no %s: the game uses its defaults)\n", file.c_str());
        return 0;
    }
    if (verb == "set") {
        if (!need(3, "set KEY VALUE")) return 2;
        content.configs[aArgs[1]] = aArgs[2];
    } else if (verb == "unset") {
        if (!need(2, "unset KEY")) return 2;
        // An unknown key is only mentioned; the file is still saved and the status is 0.
        if (content.configs.erase(aArgs[1]) == 0) std::fprintf(stderr, "no config named %s\n", aArgs[1].c_str());
    } else if (verb == "ab") {
        if (!need(3, "ab TEST VARIANT")) return 2;
        content.abTestId = aArgs[1];
        content.abVariantId = aArgs[2];
    } else {
        std::fprintf(stderr, "remote-config: expected show, set, unset or ab, got \"%s\"\n", verb.c_str());
        return 2;
    }
    std::string error;
    if (!Engine::RemoteConfigStore::Save(file, content, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", file.c_str());
    return 0;
}

// "show" only reads the two identity files, while "reset" must first get hold of each queue.
int IdentityCommand(const fs::path& aData, const std::string& aVerb) {
    if (aVerb == "show") {
        nlohmann::json game = Engine::LoadStateFile(Engine::ServiceHub::GameStatsFolder(aData) / "identity.json");
        nlohmann::json product = Engine::LoadStateFile(Engine::ServiceHub::ProductStatsFolder(aData) / "identity.json");
        std::printf("game analytics user id: %s, sessions: %s\n", game.value("user_id", "(none yet)").c_str(),
                    game.contains("session_num") ? game["session_num"].dump().c_str() : "0");
        std::printf("product analytics device id: %s\n", product.value("device_id", "(none yet)").c_str());
        return 0;
    }
    if (aVerb != "reset") {
        std::fprintf(stderr, "identity: expected show or reset, got \"%s\"\n", aVerb.c_str());
        return 2;
    }
    int status = 0;
    for (const Service& service : Chosen(aData, "")) {
        // Opened for its hold on the folder, not for its events, which stay queued. It must stay
        // in scope until identity.json is removed.
        Engine::EventQueue lock(service.folder, {}, Engine::ServiceClock::System());
        std::string problem;
        if (!lock.Open(problem) || !lock.IsWritable()) {
            // An empty problem here is taken to mean that the queue opened but is not writable.
            std::fprintf(stderr, "%s: %s\n", service.name, problem.empty() ? "a running game holds the folder; quit it first" : problem.c_str());
            status = 1;
            continue;
        }
        std::error_code error;
        // The error_code form does not throw, and a folder that has no identity.json is not an
        // error.
        fs::remove(service.folder / "identity.json", error);
        std::printf("%s: identity reset; the next run makes a new one\n", service.name);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Shows and edits the game's analytics queues, identities and remote configs."};
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "The game's data folder (default: the platform's)");
    // Exactly one subcommand must be given; otherwise parsing fails and main returns from
    // CLI11_PARSE.
    cli.require_subcommand(1);

    // Shared by "queue" and "clear", which cannot both run. Left empty, it selects both services
    // in Chosen.
    std::string service;
    bool json = false;
    CLI::App* queue = cli.add_subcommand("queue", "List the queued events");
    queue->add_option("--service", service, "game or product")->check(CLI::IsMember({"game", "product"}));
    queue->add_flag("--json", json, "One JSON line per event");
    cli.add_subcommand("stats", "Counts, ages, drops, sessions and whether keys are set");
    CLI::App* clear = cli.add_subcommand("clear", "Remove every queued event");
    clear->add_option("--service", service, "game or product")->check(CLI::IsMember({"game", "product"}));
    std::vector<std::string> remoteArgs;
    CLI::App* remote = cli.add_subcommand("remote-config", "show | set KEY VALUE | unset KEY | ab TEST VARIANT");
    // Takes the words in order, so "remote-config unset KEY" arrives as {"unset", "KEY"};
    // RemoteConfigCommand checks verb and count itself.
    remote->add_option("args", remoteArgs, "The command and its words");
    std::string identityVerb = "show";
    CLI::App* identity = cli.add_subcommand("identity", "show | reset");
    identity->add_option("verb", identityVerb, "show or reset");
    CLI11_PARSE(cli, argc, argv);

    Engine::Log::SetConsoleEnabled(false);
    const fs::path data = Engine::DataFolders::Resolve("velqor", dataDir).data;
    // A subcommand pointer tests true when that subcommand was on the command line.
    if (*queue) return ShowQueue(data, service, json);
    if (cli.got_subcommand("stats")) return ShowStats(data);
    if (*clear) return Clear(data, service);
    if (*remote) return RemoteConfigCommand(data, remoteArgs);
    if (*identity) return IdentityCommand(data, identityVerb);
    return 2;
}
