// The quick commands of woofsy-cli, run as a user would.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "AnalyticsClient.h"
#include "CliRunner.h"
#include "StateDirectories.h"
#include "StubLanguageModelServer.h"
#include "TemporaryHome.h"
#include "UserDefaults.h"

// Gives each test a home of its own, which the test process and the commands it starts both use.
// Tests prepare state by running commands or by opening the same SQLite stores directly, then
// judge exit status, standard output and standard error. A store opened directly sits in its own
// scope where a command has to read it afterwards, so that it is closed first. Tests that need a
// language model point the command at a stub server through the environment.
class Cli : public ::testing::Test {
 protected:
  TemporaryHome home;  // woofsy-cli inherits $WOOFSY_HOME
};

TEST_F(Cli, DefaultsSetStoresEachKindOfValueInTheAppsStore) {
  struct Case {
    const char* key;
    const char* value;
    DefaultsValue expected;
  };
  // For an unknown key the text decides the kind: a Boolean word, then a whole number, then a
  // fraction, and otherwise text. For a key the app knows the key decides, which is why "off"
  // becomes false for SEND_USAGE_DATA while "yes" stays text for KEY, and "42" stays text for
  // LAST_FOLDER.
  const std::vector<Case> cases = {
      {"KEY", "true", true},
      {"KEY", "FALSE", false},
      {"KEY", "True", true},
      {"KEY", "42", std::int64_t{42}},
      {"KEY", "0.5", 0.5},
      {"KEY", "two words", std::string("two words")},
      {"KEY", "yes", std::string("yes")},  // only true/false are Booleans for a key the app does not know
      {"ONBOARDING_KEY", "TRUE", true},
      {"SEND_USAGE_DATA", "off", false},
      {"RELEVANT_ACTION_COUNT_VAR3", "3", std::int64_t{3}},
      {"LAST_FOLDER", "42", std::string("42")},  // the app reads a folder, so text
  };
  for (const auto& c : cases) {
    auto run = runCli({"defaults", "set", c.key, c.value});
    ASSERT_EQ(run.status, 0) << run.describe();
    // Opened anew for each case, after the command has exited, so the value read is what reached
    // the disk.
    UserDefaults store(StateDirectories::config() / "defaults.sqlite");
    EXPECT_EQ(store.object(c.key), c.expected) << c.key << " " << c.value;
  }
  // KEY was overwritten by each case in turn and now holds the last one, "yes". Reordering the
  // cases changes this expectation.
  EXPECT_EQ(runCli({"defaults", "get", "KEY"}).out, "yes\n");
  EXPECT_EQ(runCli({"defaults", "delete", "KEY"}).status, 0);
  EXPECT_EQ(runCli({"defaults", "get", "KEY"}).status, 1);
}

TEST_F(Cli, DefaultsRefusesAValueOfTheWrongKindForAKeyTheAppKnows) {
  // A Boolean key refuses 2 although it is a valid number, so the check goes by what the key takes
  // and not by whether the text parses. The refusal must also leave nothing stored, which the
  // listing confirms.
  for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{
           {"ONBOARDING_KEY", "maybe"}, {"SEND_USAGE_DATA", "2"}, {"RELEVANT_ACTION_COUNT_VAR3", "many"}}) {
    auto run = runCli({"defaults", "set", key, value});
    EXPECT_EQ(run.status, 2) << run.describe();
    EXPECT_NE(run.err.find(key), std::string::npos) << run.err;
    EXPECT_EQ(runCli({"defaults", "list"}).out.find(std::string(key) + " = " + value), std::string::npos);
  }
}

TEST_F(Cli, DefaultsAnswerAsTheAppReadsOnAFreshStore) {
  // Nothing stored yet: every key the app reads shows, with what the app takes.
  auto list = runCli({"defaults", "list"});
  ASSERT_EQ(list.status, 0) << list.describe();
  for (const char* line : {"SEND_USAGE_DATA = true (default)", "ONBOARDING_KEY = false (default)",
                           "ACHIEVED_SUCCESS = false (default)", "DID_REQUEST = false (default)",
                           "RELEVANT_ACTION_COUNT_VAR3 = 0 (default)", "LAST_FOLDER = (not set)",
                           "LLM_CACHE = (not set)"}) {
    // The line end is part of the search, so extra text after the source in brackets would fail.
    EXPECT_NE(list.out.find(std::string(line) + "\n"), std::string::npos) << line << " in\n" << list.out;
  }
  EXPECT_EQ(runCli({"defaults", "get", "ONBOARDING_KEY"}).out, "false\n");
  EXPECT_EQ(runCli({"defaults", "get", "SEND_USAGE_DATA"}).out, "true\n") << "on until switched off";
  // LAST_FOLDER has no default to fall back on, so reading it fails, while the two keys above
  // answer with theirs.
  EXPECT_EQ(runCli({"defaults", "get", "LAST_FOLDER"}).status, 1) << "no folder was ever used";

  ASSERT_EQ(runCli({"defaults", "set", "SEND_USAGE_DATA", "false"}).status, 0);
  ASSERT_EQ(runCli({"defaults", "set", "MY_OWN", "x"}).status, 0);
  list = runCli({"defaults", "list"});
  EXPECT_NE(list.out.find("SEND_USAGE_DATA = false (stored)\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("MY_OWN = x (stored)\n"), std::string::npos) << "keys the app does not know show too";
  // Deleting a stored value brings the default back instead of leaving the key unset.
  ASSERT_EQ(runCli({"defaults", "delete", "SEND_USAGE_DATA"}).status, 0);
  EXPECT_EQ(runCli({"defaults", "get", "SEND_USAGE_DATA"}).out, "true\n");
}

// One line on stderr, naming the command and what was typed, whichever of
// the two programs parses it and whether CLI11 or the command sees it.
TEST_F(Cli, BadUsageExitsWithTwoAndOneLineNamingTheCommandAndTheWord) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  // The same ending closes every message of identify, so it is joined on below to keep the cases
  // short.
  const std::string identify = " (woofsy-cli identify --help)";
  // The cases go from the bare program through its groups to single commands, since each level
  // adds its own name to the message and to the help it points at. An ID that is not valid is
  // reported under "history", not "history delete", because that command checks it itself.
  const std::vector<Case> cases = {
      {{}, "woofsy-cli: a command is required (woofsy-cli --help)"},
      {{"frobnicate"}, "woofsy-cli: no command frobnicate (woofsy-cli --help)"},
      {{"help", "frobnicate"}, "woofsy-cli: no command frobnicate (woofsy-cli --help)"},
      {{"-V"}, "woofsy-cli: unknown option -V (woofsy-cli --help)"},
      {{"--nonsense"}, "woofsy-cli: unknown option --nonsense (woofsy-cli --help)"},
      {{"defaults"},
       "woofsy-cli defaults: a command is required: list, get, set or delete (woofsy-cli defaults --help)"},
      {{"defaults", "frobnicate"},
       "woofsy-cli defaults: no command frobnicate: list, get, set or delete (woofsy-cli defaults --help)"},
      {{"defaults", "get"}, "woofsy-cli defaults get: KEY is required (woofsy-cli defaults get --help)"},
      {{"defaults", "set", "ONLY_KEY"}, "woofsy-cli defaults set: VALUE is required (woofsy-cli defaults set --help)"},
      {{"defaults", "list", "--loud"},
       "woofsy-cli defaults list: unknown option --loud (woofsy-cli defaults list --help)"},
      {{"analytics", "x"}, "woofsy-cli analytics: unexpected argument x (woofsy-cli analytics --help)"},
      {{"breed"}, "woofsy-cli breed: BREED is required (woofsy-cli breed --help)"},
      {{"breed", "--loud", "beagle"}, "woofsy-cli breed: unknown option --loud (woofsy-cli breed --help)"},
      {{"breed", "beagle", "pug"}, "woofsy-cli breed: unexpected argument pug (woofsy-cli breed --help)"},
      {{"identify", "--loud", "x.jpg"}, "woofsy-cli identify: unknown option --loud" + identify},
      {{"identify", "--jobs", "0", "x.jpg"}, "woofsy-cli identify: --jobs: Value 0 not in range 1 to 64" + identify},
      {{"identify", "--format", "pdf", "x.jpg"},
       "woofsy-cli identify: --format: pdf not in {text,jsonl,csv,html}" + identify},
      {{"identify", "--shard", "3/2", "x.jpg"},
       "woofsy-cli identify: --shard takes K/N with 1 <= K <= N, e.g. 2/8" + identify},
      {{"identify", "--resume", "x.jpg"}, "woofsy-cli identify: --resume needs --output FILE" + identify},
      {{"identify", "--format", "html", "--output", "r.html", "--resume", "x.jpg"},
       "woofsy-cli identify: --resume works with --format jsonl or csv" + identify},
      {{"identify"}, "woofsy-cli identify: no photo given (PHOTO... or --files-from FILE)" + identify},
      {{"scan"}, "woofsy-cli scan: VIDEO is required (woofsy-cli scan --help)"},
      {{"scan", "--average", "0", "x.mp4"},
       "woofsy-cli scan: --average: Value 0 not in range 1 to 1000 (woofsy-cli scan --help)"},
      {{"history", "export", "--format", "pdf"},
       "woofsy-cli history export: --format: pdf not in {csv,html} (woofsy-cli history export --help)"},
      {{"history", "delete", "x"}, "woofsy-cli history: not an ID: x (woofsy-cli history --help)"},
      {{"model", "info"}, "woofsy-cli model info: DIR is required (woofsy-cli model info --help)"},
  };
  for (const auto& c : cases) {
    auto run = runCli(c.arguments);
    EXPECT_EQ(run.status, 2) << run.describe();
    // The whole of standard error is compared, so a second line, a usage text or a library's own
    // message would fail the case.
    EXPECT_EQ(run.err, c.line + "\n") << run.describe();
  }
}

TEST_F(Cli, DoubleDashEndsTheOptionsSoAFileMayStartWithADash) {
  auto run = runCli({"identify", "--", "-missing.jpg"});
  EXPECT_EQ(run.status, 1) << run.describe();
  // The comparison is with the start of the message, because the system's reason follows it.
  // Status 1 rather than 2 shows that the name was taken as a file and not as an unknown option.
  EXPECT_EQ(run.err.rfind("woofsy-cli identify: -missing.jpg: cannot be opened: ", 0), 0u) << run.describe();
  EXPECT_EQ(runCli({"breed", "--", "--json"}).status, 1) << "a breed called --json, which does not exist";
}

TEST_F(Cli, HelpAndVersionAnswerForEveryCommand) {
  auto help = runCli({"--help"});
  EXPECT_EQ(help.status, 0) << help.describe();
  for (const char* command :
       {"analytics", "breed", "breeds", "compare", "defaults", "history", "identify", "model", "profile", "scan"}) {
    // The spaces on either side make this a match for a whole name in the command list. Without
    // the last one, "breed" would be found inside "breeds".
    EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command << " in\n" << help.out;
    auto own = runCli({command, "--help"});
    EXPECT_EQ(own.status, 0) << own.describe();
    EXPECT_NE(own.out.find(std::string("woofsy-cli ") + command), std::string::npos) << own.out;
  }
  EXPECT_NE(runCli({"scan", "--help"}).out.find("--every-frame"), std::string::npos);
  EXPECT_EQ(runCli({"--version"}).out, "woofsy-cli " WOOFSY_VERSION "\n");
}

// Every command's help says what an option takes in the same words (N, FILE,
// a|b|c), never CLI11's types, and `help COMMAND` is that command's own help.
TEST_F(Cli, EveryHelpNamesWhatItsOptionsTakeAlike) {
  // Commands with a second word are listed as well, because each level has its own help text that
  // could go its own way.
  const std::vector<std::vector<std::string>> commands = {
      {"identify"}, {"scan"},         {"breed"},           {"breeds"},       {"compare"},     {"profile"},
      {"history"},  {"history", "export"}, {"history", "delete"}, {"defaults", "list"}, {"defaults", "set"},
      {"analytics"}, {"model", "info"}, {"model", "bench"}};
  for (const auto& command : commands) {
    auto arguments = command;
    arguments.push_back("--help");
    auto own = runCli(arguments);
    ASSERT_EQ(own.status, 0) << own.describe();
    // These are the marks that CLI11's own formatting leaves for types, ranges and sets. One of
    // them in the output means that an option was added without its own wording.
    for (const char* word : {"UINT", ":INT", " INT ", "TEXT REQUIRED", "FLOAT", ":{", " in ["}) {
      EXPECT_EQ(own.out.find(word), std::string::npos) << word << " in\n" << own.out;
    }
    EXPECT_NE(own.out.find("--verbose"), std::string::npos) << own.out;
    // Swaps the trailing --help for a leading help, so {"history", "export", "--help"} becomes
    // {"help", "history", "export"}. The two outputs must be equal to the byte.
    arguments.pop_back();
    arguments.insert(arguments.begin(), "help");
    auto asked = runCli(arguments);
    EXPECT_EQ(asked.status, 0) << asked.describe();
    EXPECT_EQ(asked.out, own.out) << "woofsy-cli help " << command.front();
  }
  for (auto [command, line] : std::vector<std::pair<std::string, std::string>>{
           {"identify", "  --format text|jsonl|csv|html\n"},
           {"identify", "  -j,--jobs N "},
           {"identify", "  --dog-check strict|any-of-five\n"},
           {"scan", "  --average N "}}) {
    EXPECT_NE(runCli({command, "--help"}).out.find(line), std::string::npos) << command << ": " << line;
  }
}

// Every command that prints data prints it as JSON too, one object a line.
TEST_F(Cli, EveryCommandThatPrintsDataTakesJson) {
  {
    AnalyticsClient client(StateDirectories::data() / "analytics.sqlite");
    client.logEvent("started_tutorial", AnalyticsParameters{{"step", "1"}});
  }
  struct Case {
    std::vector<std::string> arguments;
    nlohmann::json first;  // what the first line holds, in part
  };
  // Each expectation names some keys of the first line, and others on that line are ignored. A
  // nested value is compared whole, so compare's "first" must hold exactly the identifier and the
  // name.
  const std::vector<Case> cases = {
      {{"defaults", "list", "--json"}, {{"key", "SEND_USAGE_DATA"}, {"value", true}, {"source", "default"}}},
      {{"defaults", "get", "ONBOARDING_KEY", "--json"}, {{"key", "ONBOARDING_KEY"}, {"value", false}}},
      {{"analytics", "--json"}, {{"name", "started_tutorial"}, {"parameters", {{"step", "1"}}}}},
      {{"breeds", "--json"}, {{"identifier", "affenpinscher"}}},
      {{"breed", "beagle", "--json"}, {{"identifier", "beagle"}, {"name", "Beagle"}}},
      {{"compare", "pug", "beagle", "--json"}, {{"first", {{"identifier", "pug"}, {"name", "Pug"}}}}},
  };
  for (const auto& c : cases) {
    auto run = runCli(c.arguments);
    ASSERT_EQ(run.status, 0) << run.describe();
    ASSERT_FALSE(run.lines().empty()) << run.describe();
    // Every line is parsed by itself, which rules out JSON spread over several lines and headings
    // mixed in with the data.
    for (const auto& line : run.lines()) {
      EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
    }
    auto first = nlohmann::json::parse(run.lines().front());
    for (const auto& [key, value] : c.first.items()) EXPECT_EQ(first[key], value) << key << " in " << first.dump();
  }
  ASSERT_EQ(runCli({"defaults", "set", "LLM_CACHE", "{\"Pug\":1}"}).status, 0);
  auto data = runCli({"defaults", "get", "LLM_CACHE", "--json"});
  // The stored value is itself JSON, but it comes back as one string and not as a nested object,
  // so a reader gets the same text that was set.
  EXPECT_EQ(nlohmann::json::parse(data.out)["value"], "{\"Pug\":1}") << "data as its text";
}

TEST_F(Cli, QuickCommandsLoadNeitherOpenCVNorTheModels) {
  // The dynamic loader lists every library it opens; these commands must not
  // pay for OpenCV's hundreds.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--version"},
                                            {"defaults", "get", "SEND_USAGE_DATA"},
                                            {"breed", "beagle"},
                                            {"breeds"},
                                            {"compare", "pug", "beagle"}}) {
    CliOptions options;
    // With this setting the loader reports the libraries it looks for on standard error, which is
    // where the checks below search.
    options.environment = {{"LD_DEBUG", "libs"}};
    auto run = runCli(arguments, options);
    EXPECT_EQ(run.status, 0) << run.describe();
    EXPECT_EQ(run.err.find("libopencv"), std::string::npos) << arguments.front();
    // Proves that the report was produced. Without it, a system whose loader ignores the setting
    // would pass the OpenCV check for want of any output.
    EXPECT_NE(run.err.find("libc.so"), std::string::npos) << "the loader's own report is there";
  }
}

TEST_F(Cli, AnalyticsListsTheLoggedEventsOldestFirst) {
  {
    AnalyticsClient client(StateDirectories::data() / "analytics.sqlite");
    client.logEvent("started_tutorial");
    client.logEvent("developer_tapped");
  }
  auto result = runCli({"analytics"});
  EXPECT_EQ(result.status, 0);
  // The positions in the output stand for the order of the events, so the layout of a line can
  // change without touching this test.
  auto first = result.out.find("started_tutorial");
  auto second = result.out.find("developer_tapped");
  ASSERT_NE(first, std::string::npos) << result.out;
  ASSERT_NE(second, std::string::npos) << result.out;
  EXPECT_LT(first, second);
}

TEST_F(Cli, BreedsAreFoundByLabelOrNameInAnyCase) {
  for (const char* typed : {"beagle", "Beagle", "BEAGLE"}) {
    auto run = runCli({"breed", typed});
    ASSERT_EQ(run.status, 0) << run.describe();
    EXPECT_EQ(run.lines().front(), "Beagle");
  }
  auto json = runCli({"breed", "bernese mountain dog", "--json"});
  ASSERT_EQ(json.status, 0) << json.describe();
  auto object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object["identifier"], "bernese_mountain_dog");
  EXPECT_EQ(object["name"], "Bernese Mountain Dog");
  for (const char* key : {"description", "personality", "height", "weight", "originCountry", "litterSize", "lifeSpan"}) {
    EXPECT_TRUE(object[key].is_string()) << key << " in " << json.out;
  }

  // Part of a name is not enough: "Bernese" finds nothing although "bernese mountain dog" does.
  // Case is forgiven, a shortened name is not.
  auto missing = runCli({"breed", "Bernese"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no such breed: Bernese"), std::string::npos) << missing.err;
  EXPECT_EQ(runCli({"profile", "no such dog"}).status, 1) << "a profile is only for a breed Woofsy knows";
}

TEST_F(Cli, BreedsListsEveryBreedOnce) {
  auto text = runCli({"breeds"});
  ASSERT_EQ(text.status, 0) << text.describe();
  auto json = runCli({"breeds", "--json"});
  ASSERT_EQ(json.status, 0) << json.describe();
  auto lines = json.lines();
  // A lower bound, so breeds can be added freely. Whether the list repeats one is settled by the
  // set of identifiers, which must be as large as the number of lines.
  EXPECT_GE(lines.size(), 100u);
  EXPECT_EQ(text.lines().size(), lines.size());
  std::set<std::string> identifiers;
  for (const auto& line : lines) {
    auto object = nlohmann::json::parse(line);
    identifiers.insert(object["identifier"].get<std::string>());
    // Every listed breed can be looked up by the name shown.
    if (object["identifier"] == "beagle") {
      EXPECT_EQ(object["name"], "Beagle");
    }
  }
  EXPECT_EQ(identifiers.size(), lines.size());
  EXPECT_EQ(runCli({"breed", "Airedale Terrier"}).status, 0);
}

TEST_F(Cli, AnalyticsReadsRowsWithNullColumnsAndParametersNestedTooDeep) {
  // A log written by something other than the app: no NOT NULL constraints.
  const auto file = StateDirectories::data() / "analytics.sqlite";
  // SQLite creates the database file but not its folder, and no command has run in this home yet
  // to make it.
  std::filesystem::create_directories(file.parent_path());
  // A million arrays inside each other. A reader that calls itself once for each level could
  // exhaust its stack on this, so the command has to get past it without recursing that deep.
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  const auto script = home.path() / "log.sql";
  std::ofstream(script) << "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, name TEXT, "
                           "parameters TEXT);"
                           "INSERT INTO events (time, name, parameters) VALUES (NULL, 'no_time', NULL), "
                           "('2026-01-01T00:00:00Z', NULL, NULL), ('2026-01-01T00:00:01Z', 'deep', '{\"k\":"
                        << deep << "}'), ('2026-01-01T00:00:02Z', 'last', NULL);";
  CliOptions fromScript;
  fromScript.standardInput = script;
  // The table is built with the sqlite3 program rather than AnalyticsClient, because the test
  // needs columns that allow NULL. The program must be installed where the tests run.
  auto made = runProgram({"sqlite3", file.string()}, fromScript);
  ASSERT_EQ(made.status, 0) << made.describe();

  auto result = runCli({"analytics"});
  EXPECT_EQ(result.status, 0) << result.describe();
  EXPECT_NE(result.out.find("no_time"), std::string::npos) << result.out;
  // The event called "last" comes after the deep one, so finding it shows that a row with
  // unreadable parameters does not end the listing.
  EXPECT_NE(result.out.find("last"), std::string::npos) << result.out;
}

TEST_F(Cli, ProfileFromTheCacheShowsNoControlCharacters) {
  // Holds terminal sequences that would set the window title and clear the screen. They could come
  // from a model's answer, so they must lose their effect before they are printed.
  nlohmann::json profile = {{"description", "Merry\x1b]0;owned\x07 hound.\x1b[2J"}, {"homeAndOwner", "a"},
                            {"diet", "b"},  {"health", "c"}, {"suggestedExercise", "d"}, {"funnyDetail", "e"}};
  const std::string cache = nlohmann::json{{"Beagle", profile}}.dump();
  {
    UserDefaults store(StateDirectories::config() / "defaults.sqlite");
    // The cache is kept as bytes and not as text: one JSON object with a profile under each
    // breed's name. All six fields are filled, as in the other profiles here.
    store.set(Data(cache.begin(), cache.end()), "LLM_CACHE");
  }
  CliOptions noServer;
  noServer.environment = {{"WOOFSY_LLM_URL", ""}};
  auto result = runCli({"profile", "Beagle"}, noServer);
  EXPECT_EQ(result.status, 0) << result.describe();
  // Just the escape and bell characters go, and the printable rest of each sequence stays as plain
  // text. A change that removed whole sequences would need a new expectation here.
  EXPECT_NE(result.out.find("Description: Merry]0;owned hound.[2J\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find_first_of("\x1b\x07"), std::string::npos);
}

// A new profile replaces the kept one only once it is complete: a server
// that refuses or never answers leaves the old one in place.
TEST_F(Cli, RegeneratingAProfileKeepsTheOldOneUntilTheNewOneArrives) {
  auto profile = [](const std::string& description) {
    return nlohmann::json{{"description", description}, {"homeAndOwner", "a"}, {"diet", "b"},
                          {"health", "c"}, {"suggestedExercise", "d"}, {"funnyDetail", "e"}};
  };
  const std::string cache = nlohmann::json{{"Beagle", profile("The kept one.")}}.dump();
  {
    UserDefaults store(StateDirectories::config() / "defaults.sqlite");
    store.set(Data(cache.begin(), cache.end()), "LLM_CACHE");
  }
  StubLanguageModelServer server;
  server.setModels({"stub-model"});
  CliOptions toServer;
  // The second failure is a server that does not answer, so the timeout sets how long that case
  // takes.
  toServer.environment = {{"WOOFSY_LLM_URL", server.url()}, {"WOOFSY_LLM_TIMEOUT", "2"}};
  const std::vector<StubLanguageModelServer::Reply> failures = {{500, "{\"error\":\"overloaded\"}", false},
                                                                {200, "", true}};
  for (const auto& failure : failures) {
    server.setChatReply(failure);
    auto failed = runCli({"profile", "--regenerate", "Beagle"}, toServer);
    EXPECT_EQ(failed.status, 1) << failed.describe();
    // Asked without --regenerate while the server is still failing, so the description can come
    // from the cache alone.
    auto kept = runCli({"profile", "Beagle"}, toServer);
    EXPECT_NE(kept.out.find("Description: The kept one."), std::string::npos) << kept.describe();
  }
  // The model's answer is itself JSON, so the profile is passed on as text inside the chat reply.
  server.setChatContent(profile("A new one.").dump());
  auto regenerated = runCli({"profile", "--regenerate", "Beagle"}, toServer);
  EXPECT_EQ(regenerated.status, 0) << regenerated.describe();
  auto now = runCli({"profile", "Beagle"}, toServer);
  EXPECT_NE(now.out.find("Description: A new one."), std::string::npos) << now.describe();
}

// The app's console lines are the app's: a command shows them only with
// --verbose, while a problem the person must hear of shows either way; and
// OpenCV's own lines (for a file whose name reads as an image sequence)
// never reach them unless asked for.
TEST_F(Cli, TheAppsAndTheLibrariesOwnLinesShowOnlyWithVerbose) {
  StubLanguageModelServer server;
  server.setModels({"stub-model"});
  server.setChatContent(nlohmann::json{{"description", "A hound."}, {"homeAndOwner", "a"}, {"diet", "b"},
                                       {"health", "c"}, {"suggestedExercise", "d"}, {"funnyDetail", "e"}}
                            .dump());
  CliOptions toServer;
  // A timeout that is not a number is the problem to be reported in both passes. The command still
  // succeeds, so a bad setting is passed over and does not stop it.
  toServer.environment = {{"WOOFSY_LLM_URL", server.url()}, {"WOOFSY_LLM_TIMEOUT", "soon"}};
  const std::string ignoredSetting = "WOOFSY_LLM_TIMEOUT=soon is not a number of seconds";
  const std::vector<std::string> chatter = {"INITIALIZING MANAGER", "Prompting model...", "Got response!"};
  const std::filesystem::path video = home.path() / "clip%s.mp4";
  std::ofstream(video) << "not a video";

  for (bool verbose : {false, true}) {
    // With --regenerate the second pass asks the model again. From the cache it would print the
    // same profile without the lines about prompting, and the check for --verbose would fail.
    std::vector<std::string> profile = {"profile", "--regenerate", "beagle"};
    std::vector<std::string> scan = {"scan", video.string()};
    if (verbose) {
      profile.push_back("--verbose");
      scan.push_back("--verbose");
    }
    auto asked = runCli(profile, toServer);
    ASSERT_EQ(asked.status, 0) << asked.describe();
    EXPECT_NE(asked.out.find("Description: A hound."), std::string::npos) << asked.out;
    EXPECT_NE(asked.err.find(ignoredSetting), std::string::npos) << asked.err;
    // One comparison covers both directions: each line must be present with --verbose and absent
    // without it.
    for (const auto& line : chatter) EXPECT_EQ(asked.err.find(line) != std::string::npos, verbose) << asked.err;

    auto scanned = runCli(scan);
    EXPECT_EQ(scanned.status, 1) << scanned.describe();
    const std::string said = "woofsy-cli scan: cannot read " + video.string() + " as a video\n";
    // With --verbose other lines may surround the message, so it is searched for. Without it the
    // message has to be all there is on standard error.
    if (verbose) {
      EXPECT_NE(scanned.err.find("[ERROR:"), std::string::npos) << scanned.err;
      EXPECT_NE(scanned.err.find(said), std::string::npos) << scanned.err;
    } else {
      EXPECT_EQ(scanned.err, said);
    }
  }
}

// Ctrl-C while the language model writes: the command ends at once with
// 130, as every command does, and the kept profile is still the one shown.
TEST_F(Cli, CtrlCWhileAProfileIsWrittenExitsWith130AndKeepsTheKeptOne) {
  const nlohmann::json kept = {{"description", "The kept one."}, {"homeAndOwner", "a"}, {"diet", "b"},
                               {"health", "c"}, {"suggestedExercise", "d"}, {"funnyDetail", "e"}};
  const std::string cache = nlohmann::json{{"Beagle", kept}}.dump();
  {
    UserDefaults store(StateDirectories::config() / "defaults.sqlite");
    store.set(Data(cache.begin(), cache.end()), "LLM_CACHE");
  }
  StubLanguageModelServer server;
  server.setModels({"stub-model"});
  // A reply that is held back keeps the command waiting for as long as the test needs.
  server.setChatReply({200, "", true});
  CliOptions toServer;
  toServer.environment = {{"WOOFSY_LLM_URL", server.url()}};
  // Started in the background with its output going to files, because the test has to act while
  // the command is still running.
  auto started = startCli({"profile", "--regenerate", "Beagle"}, home.path() / "out", home.path() / "err", toServer);
  ASSERT_TRUE(started);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The signal must arrive while the command waits for the model, so the test first waits until
  // the server has seen the request. The loop also ends if the command exits early or 30 seconds
  // pass, and the assertion after it then shows what was on standard error.
  while (server.chatRequestCount() == 0 && started->running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(server.chatRequestCount(), 1u) << readWholeFile(home.path() / "err");
  ::kill(started->pid(), SIGINT);
  auto ending = started->wait(10);
  ASSERT_TRUE(ending) << "Ctrl-C ends the wait at once";
  // 130 is 128 plus 2, the number of SIGINT. The words "exit status" matter: the command catches
  // the signal, prints its message and exits by itself instead of being killed by it.
  EXPECT_EQ(ending->describe(), "exit status 130") << readWholeFile(home.path() / "err");
  EXPECT_EQ(readWholeFile(home.path() / "err"),
            "woofsy-cli profile: interrupted before the language model answered; no profile was changed\n");
  // The server still holds its replies back, so this profile has to come from the cache. It shows
  // that the interrupted run neither removed nor emptied the entry.
  auto shown = runCli({"profile", "Beagle"}, toServer);
  EXPECT_NE(shown.out.find("Description: The kept one."), std::string::npos) << shown.describe();
}
